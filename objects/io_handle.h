// Byte streams: the one interface through which file formats read and write, whatever holds
// the bytes. A memory handle views bytes the caller owns or grows its own buffer; the free
// functions below are the checked entry points every format calls, answering an I/O status
// rather than a bool so that the end of data can be told from an error.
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

// A read-only view over bytes the caller keeps alive until the handle is closed.
RY_API [[nodiscard]] bool RyIOHandleCreateWithData(const void *bytes, size_t size,
                                                   RyIOHandle *&r_handle);
// An empty memory stream that grows as it is written.
RY_API [[nodiscard]] bool RyIOHandleCreateMemory(RyIOHandle *&r_handle);

RY_API void RyIOHandleClose(RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleCloseTakingBuffer(RyIOHandle *handle, void *&r_bytes, size_t &r_size);

// Exactly size bytes, or an error.
RY_API RyIOStatus RyIOHandleRead(void *buffer, size_t size, RyIOHandle *handle);
// At most size bytes; the end of data when fewer were left.
RY_API RyIOStatus RyIOHandleReadUpTo(void *buffer, size_t size, RyIOHandle *handle,
                                     size_t &r_count);
RY_API RyIOStatus RyIOHandleWrite(const void *buffer, size_t element_size, size_t count,
                                  RyIOHandle *handle);
RY_API RyIOStatus RyIOHandleSeekCurrent(RyIOHandle *handle, int64_t offset);
RY_API RyIOStatus RyIOHandleSeekSet(RyIOHandle *handle, int64_t offset);
RY_API RyIOStatus RyIOHandleSeekEnd(RyIOHandle *handle, int64_t offset);
RY_API int64_t RyIOHandleTell(RyIOHandle *handle);
RY_API int64_t RyIOHandleGetFileSize(RyIOHandle *handle);
RY_API bool RyIOHandleIsAtEnd(RyIOHandle *handle);
