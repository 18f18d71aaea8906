// Byte streams: the one interface through which file formats read and write, whatever holds
// the bytes. A memory handle views bytes the caller owns or grows its own buffer, a custom
// handle reads through a caller's callbacks, and the platform's services make handles on
// files; the free functions below are the checked entry points every format calls, answering
// an I/O status rather than a bool so that the end of data can be told from an error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/api.h"

enum RyIOStatus : uint32_t
{
    kRyIOStatusNormal = 0,
    kRyIOStatusError = 2,
    kRyIOStatusEndOfData = 3,
};

// Answers the status of a read or write that did not end normally, from the function it runs in.
#define RY_IO_TRY(expression)                                                                      \
    do                                                                                             \
    {                                                                                              \
        RyIOStatus ry_io_status = (expression);                                                    \
        if (ry_io_status != kRyIOStatusNormal) return ry_io_status;                                \
    } while (false)

// Seek origins.
constexpr int32_t kRyIOSeekCurrent = 0;
constexpr int32_t kRyIOSeekStart = 1;
constexpr int32_t kRyIOSeekEnd = -1;

class RyIOHandle
{
  public:
    RyIOHandle() = default;
    RyIOHandle(const RyIOHandle &) = delete;
    RyIOHandle &operator=(const RyIOHandle &) = delete;

    // Releases what the handle owns and deletes it.
    virtual void Close() = 0;
    // Whether the last read hit the end.
    virtual bool IsExhausted() = 0;
    [[nodiscard]] virtual bool Read(void *buffer, size_t size, size_t &r_count) = 0;
    [[nodiscard]] virtual bool Write(const void *buffer, size_t size) = 0;
    [[nodiscard]] virtual bool Seek(int64_t offset, int32_t origin) = 0;
    [[nodiscard]] virtual bool Truncate() = 0;
    [[nodiscard]] virtual bool Sync() = 0;
    [[nodiscard]] virtual bool Flush() = 0;
    [[nodiscard]] virtual bool PutBack(char character) = 0;
    virtual int64_t Tell() = 0;
    virtual void *GetNativeHandle() = 0;
    virtual int64_t GetFileSize() = 0;
    // Hands the bytes written over to the caller (malloc'ed) and leaves the handle empty.
    [[nodiscard]] virtual bool TakeBuffer(void *&r_bytes, size_t &r_size) = 0;

  protected:
    virtual ~RyIOHandle() = default;
};

// Set by the engine's interrupt handling: while it is set every read fails with status 2.
extern bool RyIOAbortFlag;
// The standard-input handle the services open at start-up; writes to it do nothing.
extern RyIOHandle *RyIOStandardInput;

// The callbacks of a custom handle. read answers 0 for success, 3 at the end of data and
// anything else for an error; the seeks answer 0 on success.
struct RyIOHandleCallbacks
{
    uint32_t (*read)(void *context, void *buffer, size_t size, size_t &r_count);
    int64_t (*tell)(void *context);
    uint32_t (*seek_set)(void *context, int64_t offset);
    uint32_t (*seek_current)(void *context, int64_t offset);
};

// A read-only view over bytes the caller keeps alive until the handle is closed.
RY_API [[nodiscard]] bool RyIOHandleCreateWithData(const void *bytes, size_t size,
                                                   RyIOHandle *&r_handle);
// An empty memory stream that grows as it is written.
RY_API [[nodiscard]] bool RyIOHandleCreateMemory(RyIOHandle *&r_handle);

// A stream over callbacks; the callbacks table must outlive the handle.
RY_API [[nodiscard]] bool RyIOHandleCreateCustom(const RyIOHandleCallbacks *callbacks,
                                                 void *context, RyIOHandle *&r_handle);

RY_API void RyIOHandleClose(RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleCloseTakingBuffer(RyIOHandle *handle, void *&r_bytes, size_t &r_size);
// The same, but 4 GiB or more is freed and answers 2.
RY_API RyIOStatus RyIOHandleCloseTakingBuffer32(RyIOHandle *handle, void *&r_bytes,
                                                uint32_t &r_size);

// Exactly size bytes, or an error.
RY_API RyIOStatus RyIOHandleRead(void *buffer, size_t size, RyIOHandle *handle);
// At most size bytes; the end of data when fewer were left.
RY_API RyIOStatus RyIOHandleReadUpTo(void *buffer, size_t size, RyIOHandle *handle,
                                     size_t &r_count);
RY_API RyIOStatus RyIOHandleWrite(const void *buffer, size_t element_size, size_t count,
                                  RyIOHandle *handle);
// Writes at the offset from the start and comes back to where it was: a length written as a
// placeholder is filled in this way.
RY_API RyIOStatus RyIOHandleWriteAt(const void *bytes, size_t size, int64_t offset,
                                    RyIOHandle *handle);
RY_API RyIOStatus RyIOHandlePutBack(char character, RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleTruncate(RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleFlush(RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleSync(RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleSeekCurrent(RyIOHandle *handle, int64_t offset);
RY_API RyIOStatus RyIOHandleSeekSet(RyIOHandle *handle, int64_t offset);
RY_API RyIOStatus RyIOHandleSeekEnd(RyIOHandle *handle, int64_t offset);
RY_API int64_t RyIOHandleTell(RyIOHandle *handle);
RY_API int64_t RyIOHandleGetFileSize(RyIOHandle *handle);
RY_API bool RyIOHandleIsAtEnd(RyIOHandle *handle);

// The encodings a byte-order mark can name.
enum RyTextFileEncoding : uint32_t
{
    kRyTextFileNative = 1,
    kRyTextFileUTF8 = 2,
    kRyTextFileUTF16 = 3,
    kRyTextFileUTF16LE = 4,
    kRyTextFileUTF16BE = 5,
    kRyTextFileUTF32 = 6,
    kRyTextFileUTF32LE = 7,
    kRyTextFileUTF32BE = 8,
};
// The encoding the first bytes name, and the length of the mark (0 for none, native).
RY_API RyTextFileEncoding RyDetectTextEncodingOfBytes(const void *bytes, size_t size,
                                                      uint32_t &r_mark_length);
// The same from the handle's first bytes; the handle's position is kept.
RY_API RyTextFileEncoding RyIOHandleDetectTextEncoding(RyIOHandle *handle, uint32_t &r_mark_length);
// The string encoding (string_encoding.h) to decode such text with.
RY_API uint32_t RyTextFileEncodingToStringEncoding(RyTextFileEncoding encoding);
