// Streams: values through which bytes are read or written in sequence. Every operation goes to
// a table of callbacks that the stream's creator supplies; numbers on a stream are big-endian.
#pragma once

#include "foundation/values/custom.h"

typedef RyCustomValueRef RyStreamRef;

// An absent (null) entry means the stream cannot do that operation.
struct RyStreamCallbacks
{
    void (*destroy)(RyStreamRef stream) = nullptr;
    bool (*is_finished)(RyStreamRef stream, bool &r_finished) = nullptr;
    bool (*get_available_for_read)(RyStreamRef stream, uint64_t &r_count) = nullptr;
    // Delivers exactly count bytes, or fails.
    bool (*read)(RyStreamRef stream, void *r_buffer, uint64_t count) = nullptr;
    bool (*get_available_for_write)(RyStreamRef stream, uint64_t &r_count) = nullptr;
    // Accepts exactly count bytes, or fails.
    bool (*write)(RyStreamRef stream, const void *buffer, uint64_t count) = nullptr;
    bool (*skip)(RyStreamRef stream, uint64_t count) = nullptr;
    bool (*mark)(RyStreamRef stream) = nullptr;
    bool (*reset)(RyStreamRef stream) = nullptr;
    bool (*tell)(RyStreamRef stream, uint64_t &r_position) = nullptr;
    bool (*seek)(RyStreamRef stream, uint64_t position) = nullptr;
};

RY_API RyTypeInfoRef kRyStreamTypeInfo;

RY_API RyTypeInfoRef RyStreamTypeInfo(void);
RY_API [[nodiscard]] bool RyStreamCreate(const RyStreamCallbacks *callbacks,
                                         size_t extra_byte_count, RyStreamRef &r_stream);
RY_API const RyStreamCallbacks *RyStreamGetCallbacks(RyStreamRef stream);
RY_API void *RyStreamGetExtraBytesPtr(RyStreamRef stream);

RY_API [[nodiscard]] bool RyStreamIsReadable(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamIsWritable(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamIsMarkable(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamIsSeekable(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamGetAvailableForRead(RyStreamRef stream, uint64_t &r_count);
RY_API [[nodiscard]] bool RyStreamGetAvailableForWrite(RyStreamRef stream, uint64_t &r_count);
RY_API [[nodiscard]] bool RyStreamRead(RyStreamRef stream, void *r_buffer, uint64_t count);
RY_API [[nodiscard]] bool RyStreamWrite(RyStreamRef stream, const void *buffer, uint64_t count);
RY_API [[nodiscard]] bool RyStreamSkip(RyStreamRef stream, uint64_t count);
RY_API [[nodiscard]] bool RyStreamMark(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamReset(RyStreamRef stream);
RY_API [[nodiscard]] bool RyStreamTell(RyStreamRef stream, uint64_t &r_position);
RY_API [[nodiscard]] bool RyStreamSeek(RyStreamRef stream, uint64_t position);

// Streams over memory. The input stream reads the caller's bytes, which must outlive it.
RY_API [[nodiscard]] bool RyMemoryInputStreamCreate(const void *bytes, size_t length,
                                                    RyStreamRef &r_stream);
RY_API [[nodiscard]] bool RyMemoryOutputStreamCreate(RyStreamRef &r_stream);
// Hands the bytes collected so far to the caller, who frees them with std::free, and empties
// the stream.
RY_API [[nodiscard]] bool RyMemoryOutputStreamFinish(RyStreamRef stream, void *&r_buffer,
                                                     size_t &r_length);

// Typed big-endian reads and writes.
RY_API [[nodiscard]] bool RyStreamReadUInt8(RyStreamRef stream, uint8_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadInt8(RyStreamRef stream, int8_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadUInt16(RyStreamRef stream, uint16_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadInt16(RyStreamRef stream, int16_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadUInt32(RyStreamRef stream, uint32_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadInt32(RyStreamRef stream, int32_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadUInt64(RyStreamRef stream, uint64_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadInt64(RyStreamRef stream, int64_t &r_value);
RY_API [[nodiscard]] bool RyStreamReadDouble(RyStreamRef stream, double &r_value);
RY_API [[nodiscard]] bool RyStreamWriteUInt8(RyStreamRef stream, uint8_t value);
RY_API [[nodiscard]] bool RyStreamWriteInt8(RyStreamRef stream, int8_t value);
RY_API [[nodiscard]] bool RyStreamWriteUInt16(RyStreamRef stream, uint16_t value);
RY_API [[nodiscard]] bool RyStreamWriteInt16(RyStreamRef stream, int16_t value);
RY_API [[nodiscard]] bool RyStreamWriteUInt32(RyStreamRef stream, uint32_t value);
RY_API [[nodiscard]] bool RyStreamWriteInt32(RyStreamRef stream, int32_t value);
RY_API [[nodiscard]] bool RyStreamWriteUInt64(RyStreamRef stream, uint64_t value);
RY_API [[nodiscard]] bool RyStreamWriteInt64(RyStreamRef stream, int64_t value);
RY_API [[nodiscard]] bool RyStreamWriteDouble(RyStreamRef stream, double value);

// Readers of the tagged value format.
RY_API [[nodiscard]] bool RyStreamReadBoolean(RyStreamRef stream, RyBooleanRef &r_boolean);
RY_API [[nodiscard]] bool RyStreamReadNumber(RyStreamRef stream, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyStreamReadString(RyStreamRef stream, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStreamReadName(RyStreamRef stream, RyNameRef &r_name);
RY_API [[nodiscard]] bool RyStreamReadArray(RyStreamRef stream, RyArrayRef &r_array);
RY_API [[nodiscard]] bool RyStreamReadSet(RyStreamRef stream, RySetRef &r_set);
RY_API [[nodiscard]] bool RyStreamReadValue(RyStreamRef stream, RyValueRef &r_value);
