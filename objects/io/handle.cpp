// Memory handles and the checked entry points over every handle.
#include "objects/io/handle.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

class MemoryHandle final : public RyIOHandle
{
  public:
    MemoryHandle(const uint8_t *bytes, size_t size)
        : m_buffer(const_cast<uint8_t *>(bytes)), m_length(size)
    {
    }

    void Close() override
    {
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
        m_exhausted = count < size;
        r_count = count;
        return true;
    }
    bool Write(const void *buffer, size_t size) override
    {
        if (m_capacity == 0 && m_buffer != nullptr) return false;
        if (size > SIZE_MAX / 2 - m_position - 4096) return false;
        if (m_capacity < m_position + size)
        {
            // Growing by half again at least keeps a long run of small writes linear.
            size_t needed = (m_position + size + 4096) / 4096 * 4096;
            size_t capacity =
                needed > m_capacity + m_capacity / 2 ? needed : m_capacity + m_capacity / 2;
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
            bytes = std::realloc(m_buffer, m_length == 0 ? 1 : m_length);
            if (bytes == nullptr) return false;
        }
        r_bytes = bytes;
        r_size = m_length;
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

class CustomHandle final : public RyIOHandle
{
  public:
    CustomHandle(const RyIOHandleCallbacks *callbacks, void *context)
        : m_callbacks(callbacks), m_context(context)
    {
    }

    void Close() override { delete this; }
    bool IsExhausted() override { return m_exhausted; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        if (m_callbacks->read == nullptr) return false;
        r_count = 0;
        uint32_t result = m_callbacks->read(m_context, buffer, size, r_count);
        m_exhausted = result == kRyIOStatusEndOfData;
        return result == kRyIOStatusNormal;
    }
    bool Write(const void *, size_t) override { return false; }
    bool Seek(int64_t offset, int32_t origin) override
    {
        if (origin == kRyIOSeekCurrent)
            return m_callbacks->seek_current != nullptr &&
                   m_callbacks->seek_current(m_context, offset) == 0;
        if (origin >= kRyIOSeekStart)
            return m_callbacks->seek_set != nullptr &&
                   m_callbacks->seek_set(m_context, offset) == 0;
        return false;
    }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override
    {
        return m_callbacks->tell != nullptr ? m_callbacks->tell(m_context) : 0;
    }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override { return 0; }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    const RyIOHandleCallbacks *m_callbacks;
    void *m_context;
    bool m_exhausted = false;
};

RyIOStatus StatusOf(bool ok)
{
    return ok ? kRyIOStatusNormal : kRyIOStatusError;
}

} // namespace

bool RyIOAbortFlag = false;
RyIOHandle *RyIOStandardInput = nullptr;

bool RyIOHandleCreateCustom(const RyIOHandleCallbacks *callbacks, void *context,
                            RyIOHandle *&r_handle)
{
    auto *handle = new (std::nothrow) CustomHandle(callbacks, context);
    if (handle == nullptr) return false;
    r_handle = handle;
    return true;
}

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
    handle->Close();
    return StatusOf(taken);
}

RyIOStatus RyIOHandleCloseTakingBuffer32(RyIOHandle *handle, void *&r_bytes, uint32_t &r_size)
{
    void *bytes;
    size_t size;
    if (RyIOHandleCloseTakingBuffer(handle, bytes, size) != kRyIOStatusNormal)
        return kRyIOStatusError;
    if (size > UINT32_MAX)
    {
        std::free(bytes);
        return kRyIOStatusError;
    }
    r_bytes = bytes;
    r_size = uint32_t(size);
    return kRyIOStatusNormal;
}

RyIOStatus RyIOHandleRead(void *buffer, size_t size, RyIOHandle *handle)
{
    if (RyIOAbortFlag || buffer == nullptr || handle == nullptr) return kRyIOStatusError;
    size_t count = 0;
    return StatusOf(handle->Read(buffer, size, count) && count == size);
}

RyIOStatus RyIOHandleReadUpTo(void *buffer, size_t size, RyIOHandle *handle, size_t &r_count)
{
    if (RyIOAbortFlag || buffer == nullptr || handle == nullptr) return kRyIOStatusError;
    r_count = 0;
    bool read = handle->Read(buffer, size, r_count);
    if (handle->IsExhausted()) return kRyIOStatusEndOfData;
    return StatusOf(read);
}

RyIOStatus RyIOHandleWrite(const void *buffer, size_t element_size, size_t count,
                           RyIOHandle *handle)
{
    if (handle != nullptr && handle == RyIOStandardInput) return kRyIOStatusNormal;
    if (handle == nullptr) return kRyIOStatusError;
    if (count != 0 && element_size > SIZE_MAX / count) return kRyIOStatusError;
    return StatusOf(handle->Write(buffer, element_size * count));
}

RyIOStatus RyIOHandleWriteAt(const void *bytes, size_t size, int64_t offset, RyIOHandle *handle)
{
    int64_t position = handle->Tell();
    bool ok = handle->Seek(offset, kRyIOSeekStart);
    ok = ok && handle->Write(bytes, size);
    // Back to where the caller was, whatever happened.
    ok = handle->Seek(position, kRyIOSeekStart) && ok;
    return StatusOf(ok);
}

RyIOStatus RyIOHandlePutBack(char character, RyIOHandle *handle)
{
    return StatusOf(handle->PutBack(character));
}

RyIOStatus RyIOHandleTruncate(RyIOHandle *handle)
{
    return StatusOf(handle->Truncate());
}

RyIOStatus RyIOHandleFlush(RyIOHandle *handle)
{
    return StatusOf(handle->Flush());
}

RyIOStatus RyIOHandleSync(RyIOHandle *handle)
{
    return StatusOf(handle->Sync());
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
    return handle->GetFileSize() == handle->Tell();
}

RyTextFileEncoding RyDetectTextEncodingOfBytes(const void *bytes, size_t size,
                                               uint32_t &r_mark_length)
{
    const auto *b = static_cast<const uint8_t *>(bytes);
    struct Mark
    {
        uint8_t bytes[4];
        uint32_t length;
        RyTextFileEncoding encoding;
    };
    // In this order: the UTF-32 little-endian mark begins with the UTF-16 one.
    static const Mark kMarks[] = {
        {{0xFF, 0xFE, 0x00, 0x00}, 4, kRyTextFileUTF32LE},
        {{0x00, 0x00, 0xFE, 0xFF}, 4, kRyTextFileUTF32BE},
        {{0xFE, 0xFF}, 2, kRyTextFileUTF16BE},
        {{0xFF, 0xFE}, 2, kRyTextFileUTF16LE},
        {{0xEF, 0xBB, 0xBF}, 3, kRyTextFileUTF8},
    };
    for (const Mark &mark : kMarks)
        if (size >= mark.length && memcmp(b, mark.bytes, mark.length) == 0)
        {
            r_mark_length = mark.length;
            return mark.encoding;
        }
    r_mark_length = 0;
    return kRyTextFileNative;
}

RyTextFileEncoding RyIOHandleDetectTextEncoding(RyIOHandle *handle, uint32_t &r_mark_length)
{
    int64_t position = handle->Tell();
    uint8_t first[4];
    size_t count = 0;
    if (!handle->Seek(0, kRyIOSeekStart) || !handle->Read(first, sizeof first, count)) count = 0;
    (void)handle->Seek(position, kRyIOSeekStart);
    return RyDetectTextEncodingOfBytes(first, count, r_mark_length);
}

uint32_t RyTextFileEncodingToStringEncoding(RyTextFileEncoding encoding)
{
    // Native, UTF-8, UTF-16 (host, LE, BE), UTF-32 (host, LE, BE) as string_encoding.h numbers
    // them.
    static const uint32_t kStringEncodings[9] = {1, 1, 4, 9, 5, 6, 10, 7, 8};
    return encoding < 9 ? kStringEncodings[encoding] : 1;
}
