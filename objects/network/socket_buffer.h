// The bytes a stream socket has received and not yet delivered. Reads take them from the front
// through an offset; what is left is moved down only once the part taken is at least as large,
// so delivering is linear in the bytes however small the reads that take them.
#pragma once

#include <cstddef>
#include <string>

class RySocketBuffer
{
  public:
    static constexpr size_t npos = std::string::npos;

    size_t size() const { return m_bytes.size() - m_start; }
    bool empty() const { return m_start == m_bytes.size(); }
    // Where the text first lies at or after `from` (both counted from the front); npos when not.
    size_t find(const std::string &text, size_t from = 0) const
    {
        size_t at = m_bytes.find(text, m_start + from);
        return at == std::string::npos ? npos : at - m_start;
    }
    // Room for `count` more bytes at the end, for a read to fill; Unfill gives back what it did
    // not.
    char *Fill(size_t count)
    {
        m_bytes.resize(m_bytes.size() + count);
        return m_bytes.data() + m_bytes.size() - count;
    }
    void Unfill(size_t count) { m_bytes.resize(m_bytes.size() - count); }
    // The first `count` bytes (no more than are held), taken off the front.
    std::string Take(size_t count)
    {
        std::string bytes = m_bytes.substr(m_start, count);
        m_start += bytes.size();
        if (m_start == m_bytes.size())
            clear();
        else if (m_start >= m_bytes.size() - m_start)
        {
            m_bytes.erase(0, m_start);
            m_start = 0;
        }
        return bytes;
    }
    void clear()
    {
        m_bytes.clear();
        m_start = 0;
    }

  private:
    std::string m_bytes;
    size_t m_start = 0;
};
