// The bytes a stream socket has received and not yet delivered. Reads take them from the front
// through an offset; what is left is moved down only once enough has been taken to pay for the
// move, so delivering is linear in the bytes however small the reads that take them. Room for a
// read is not cleared before the read fills it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

class RySocketBuffer
{
  public:
    static constexpr size_t npos = std::string::npos;

    size_t size() const { return m_end - m_start; }
    bool empty() const { return m_end == m_start; }
    // The bytes held, from the front.
    const char *data() const { return m_storage.get() + m_start; }
    // Where the text first lies at or after `from` (both counted from the front); npos when not.
    size_t find(const std::string &text, size_t from = 0) const
    {
        if (text.empty()) return npos;
        return std::string_view(data(), size()).find(text, from);
    }
    // Room for `count` more bytes at the end, for a read to fill; Unfill gives back what it did
    // not. False when no storage could be had.
    [[nodiscard]] char *Fill(size_t count)
    {
        if (m_capacity - m_end < count && !Reserve(count)) return nullptr;
        m_end += count;
        return m_storage.get() + m_end - count;
    }
    void Unfill(size_t count) { m_end -= count; }
    // Drops the first `count` bytes (no more than are held).
    void Drop(size_t count)
    {
        m_start += count < size() ? count : size();
        if (m_start == m_end)
            m_start = m_end = 0;
        else if (m_start >= m_end - m_start)
        {
            std::memmove(m_storage.get(), data(), size());
            m_end -= m_start;
            m_start = 0;
        }
    }
    void clear() { m_start = m_end = 0; }

  private:
    // Room for `count` bytes after the held ones. Moving the held bytes down is paid for by the
    // bytes taken since they last moved, so it is done only when those are at least half as many
    // as the held ones; otherwise the storage doubles.
    bool Reserve(size_t count)
    {
        if (m_start >= size() / 2 && size() + count <= m_capacity)
        {
            std::memmove(m_storage.get(), data(), size());
            m_end -= m_start;
            m_start = 0;
            return true;
        }
        size_t capacity = m_capacity < 65536 ? 65536 : m_capacity * 2;
        while (capacity < size() + count)
            capacity *= 2;
        std::unique_ptr<char[]> storage(new (std::nothrow) char[capacity]);
        if (storage == nullptr) return false;
        if (!empty()) std::memcpy(storage.get(), data(), size());
        m_end -= m_start;
        m_start = 0;
        m_storage = std::move(storage);
        m_capacity = capacity;
        return true;
    }

    std::unique_ptr<char[]> m_storage;
    size_t m_capacity = 0;
    size_t m_start = 0;
    size_t m_end = 0;
};
