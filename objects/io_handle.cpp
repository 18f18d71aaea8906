// Memory handles and the checked entry points over every handle.
#include "objects/io_handle.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// Keeps a byte stream in memory, and wraps the calls on any handle in functions that turn bool
// results into a status. One class serves two kinds of stream, told apart by m_capacity and
// m_buffer: capacity zero with a buffer is a view that refuses writing and truncation, while
// capacity zero without one is a stream that has yet to grow. Reads, writes and seeks share
// m_position, which stays between 0 and m_length, so the count of bytes left cannot wrap.
class MemoryHandle final : public RyIOHandle
{
  public:
    MemoryHandle(const uint8_t *bytes, size_t size)
        : m_buffer(const_cast<uint8_t *>(bytes)), m_length(size)
    {
    }

    void Close() override
    {
        // Only a grown buffer has a capacity, so a view's bytes are left to their owner.
        if (m_capacity != 0) std::free(m_buffer);
        delete this;
    }
    bool IsExhausted() override { return m_exhausted; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        size_t left = m_length - m_position;
        size_t count = size < left ? size : left;
        if (count != 0) std::memcpy(buffer, m_buffer + m_position, count);
        m_position += count;
        // Reading exactly up to the end does not set the flag: with 10 bytes left, asking for 10
        // leaves it clear, while asking for 16 returns 10 and sets it.
        m_exhausted = count < size;
        r_count = count;
        return true;
    }
    bool Write(const void *buffer, size_t size) override
    {
        if (m_capacity == 0 && m_buffer != nullptr) return false;
        // Leaves room for the rounding below, so the capacity sum cannot overflow.
        if (size > SIZE_MAX - m_position - 4096) return false;
        if (m_capacity < m_position + size)
        {
            // Rounds up to a multiple of 4096 that is strictly larger than needed: 10 gives 4096,
            // and 4096 gives 8192.
            size_t capacity = (m_position + size + 4096) / 4096 * 4096;
            auto *grown = static_cast<uint8_t *>(std::realloc(m_buffer, capacity));
            if (grown == nullptr) return false;
            m_buffer = grown;
            m_capacity = capacity;
        }
        if (size != 0) std::memcpy(m_buffer + m_position, buffer, size);
        m_position += size;
        m_exhausted = false;
        if (m_position > m_length) m_length = m_position;
        return true;
    }
    bool Seek(int64_t offset, int32_t origin) override
    {
        int64_t base = origin == kRyIOSeekCurrent ? int64_t(m_position)
                       : origin > 0               ? 0
                                                  : int64_t(m_length);
        if ((offset > 0 && base > INT64_MAX - offset)) return false;
        int64_t target = base + offset;
        // The end itself is a valid target but nothing past it is, so no write can leave a gap.
        if (target < 0 || uint64_t(target) > m_length) return false;
        m_position = size_t(target);
        m_exhausted = false;
        return true;
    }
    bool Truncate() override
    {
        if (m_capacity == 0 && m_buffer != nullptr) return false;
        m_length = m_position;
        return true;
    }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override
    {
        if (m_position == 0) return false;
        m_position--;
        return true;
    }
    int64_t Tell() override { return int64_t(m_position); }
    void *GetNativeHandle() override { return m_buffer; }
    int64_t GetFileSize() override { return int64_t(m_length); }
    bool TakeBuffer(void *&r_bytes, size_t &r_size) override
    {
        void *bytes;
        if (m_capacity == 0)
        {
            // A view or an empty stream: the caller still gets a buffer of its own.
            bytes = std::malloc(m_length == 0 ? 1 : m_length);
            if (bytes == nullptr) return false;
            if (m_length != 0) std::memcpy(bytes, m_buffer, m_length);
        }
        else
        {
            // Trims the spare capacity. Asking for at least one byte avoids a zero-size realloc,
            // which may free the block and return null.
            bytes = std::realloc(m_buffer, m_length == 0 ? 1 : m_length);
            if (bytes == nullptr) return false;
        }
        r_bytes = bytes;
        r_size = m_length;
        // The caller now owns the returned block. Clearing these fields keeps Close from freeing
        // it and turns even a view into an empty growable stream.
        m_buffer = nullptr;
        m_capacity = m_length = m_position = 0;
        return true;
    }

  private:
    uint8_t *m_buffer;
    size_t m_position = 0;
    size_t m_length;
    size_t m_capacity = 0;
    bool m_exhausted = false;
};

RyIOStatus StatusOf(bool ok)
{
    return ok ? kRyIOStatusNormal : kRyIOStatusError;
}

} // namespace

bool RyIOHandleCreateWithData(const void *bytes, size_t size, RyIOHandle *&r_handle)
{
    // A view needs a buffer to tell it from a growable stream.
    static const uint8_t s_empty = 0;
    auto *handle = new (std::nothrow)
        MemoryHandle(bytes != nullptr ? static_cast<const uint8_t *>(bytes) : &s_empty, size);
    if (handle == nullptr) return false;
    r_handle = handle;
    return true;
}

bool RyIOHandleCreateMemory(RyIOHandle *&r_handle)
{
    auto *handle = new (std::nothrow) MemoryHandle(nullptr, 0);
    if (handle == nullptr) return false;
    r_handle = handle;
    return true;
}

void RyIOHandleClose(RyIOHandle *handle)
{
    if (handle != nullptr) handle->Close();
}

RyIOStatus RyIOHandleCloseTakingBuffer(RyIOHandle *handle, void *&r_bytes, size_t &r_size)
{
    bool taken = handle->TakeBuffer(r_bytes, r_size);
    // The handle is closed even when the take failed, so the caller must not use it afterwards.
    handle->Close();
    return StatusOf(taken);
}

RyIOStatus RyIOHandleRead(void *buffer, size_t size, RyIOHandle *handle)
{
    if (buffer == nullptr || handle == nullptr) return kRyIOStatusError;
    size_t count = 0;
    // A short read is an error, though the bytes that were there may already have been consumed.
    return StatusOf(handle->Read(buffer, size, count) && count == size);
}

RyIOStatus RyIOHandleReadUpTo(void *buffer, size_t size, RyIOHandle *handle, size_t &r_count)
{
    if (buffer == nullptr || handle == nullptr) return kRyIOStatusError;
    r_count = 0;
    bool read = handle->Read(buffer, size, r_count);
    // Checked before the read's own result, so a short read is reported as the end of data while
    // r_count still tells how many bytes arrived.
    if (handle->IsExhausted()) return kRyIOStatusEndOfData;
    return StatusOf(read);
}

RyIOStatus RyIOHandleWrite(const void *buffer, size_t element_size, size_t count,
                           RyIOHandle *handle)
{
    if (handle == nullptr) return kRyIOStatusError;
    if (count != 0 && element_size > SIZE_MAX / count) return kRyIOStatusError;
    return StatusOf(handle->Write(buffer, element_size * count));
}

RyIOStatus RyIOHandleSeekCurrent(RyIOHandle *handle, int64_t offset)
{
    return StatusOf(handle->Seek(offset, kRyIOSeekCurrent));
}

RyIOStatus RyIOHandleSeekSet(RyIOHandle *handle, int64_t offset)
{
    return StatusOf(handle->Seek(offset, kRyIOSeekStart));
}

RyIOStatus RyIOHandleSeekEnd(RyIOHandle *handle, int64_t offset)
{
    return StatusOf(handle->Seek(offset, kRyIOSeekEnd));
}

int64_t RyIOHandleTell(RyIOHandle *handle)
{
    return handle->Tell();
}

int64_t RyIOHandleGetFileSize(RyIOHandle *handle)
{
    return handle->GetFileSize();
}

bool RyIOHandleIsAtEnd(RyIOHandle *handle)
{
    // Compares positions, so unlike IsExhausted it can be true before any read has run short.
    return handle->GetFileSize() == handle->Tell();
}
