// Streams over memory: reading a caller's bytes, and collecting written bytes in a buffer that
// grows in steps of 64 KiB.
#include "foundation/io/stream.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Implements two kinds of stream over memory, each keeping its state in the stream's extra bytes
// and having its own callback table. The input side moves a position through bytes it does not
// own, and checks what remains before a read or skip changes anything. The output side appends to
// a heap buffer that it owns until RyMemoryOutputStreamFinish hands it over or destruction frees
// it. Operations missing from a table, such as writing to the input stream, fail in the general
// stream functions.
struct InputState
{
    const uint8_t *bytes;
    uint64_t length;
    uint64_t position;
    uint64_t mark;
};

// length counts the bytes written and capacity the bytes allocated. length must not exceed
// capacity, since OutputWrite subtracts one from the other unsigned.
struct OutputState
{
    uint8_t *buffer;
    uint64_t length;
    uint64_t capacity;
};

// Must stay a power of two, because OutputWrite rounds with a mask made from it.
constexpr uint64_t kOutputGrowthStep = 65536;

InputState *InputOf(RyStreamRef stream)
{
    return static_cast<InputState *>(RyStreamGetExtraBytesPtr(stream));
}

OutputState *OutputOf(RyStreamRef stream)
{
    return static_cast<OutputState *>(RyStreamGetExtraBytesPtr(stream));
}

// Nothing remains once the position is at or past the end.
uint64_t Remaining(const InputState *state)
{
    return state->position < state->length ? state->length - state->position : 0;
}

bool InputHasRoomFor(const InputState *state, uint64_t count)
{
    // Comparing with what remains avoids adding count to the position, which could overflow. A
    // count of zero passes even at the end.
    return Remaining(state) >= count;
}

bool InputIsFinished(RyStreamRef stream, bool &r_finished)
{
    r_finished = InputOf(stream)->position == InputOf(stream)->length;
    return true;
}

bool InputGetAvailableForRead(RyStreamRef stream, uint64_t &r_count)
{
    r_count = Remaining(InputOf(stream));
    return true;
}

bool InputRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    InputState *state = InputOf(stream);
    if (!InputHasRoomFor(state, count)) return false;
    // The position moves only after the check, so a refused read leaves the stream where it was.
    if (count > 0) std::memcpy(r_buffer, state->bytes + state->position, count);
    state->position += count;
    return true;
}

bool InputSkip(RyStreamRef stream, uint64_t count)
{
    InputState *state = InputOf(stream);
    if (!InputHasRoomFor(state, count)) return false;
    state->position += count;
    return true;
}

bool InputMark(RyStreamRef stream)
{
    InputOf(stream)->mark = InputOf(stream)->position;
    return true;
}

bool InputReset(RyStreamRef stream)
{
    // The mark is kept, so the stream can be reset to it repeatedly.
    InputOf(stream)->position = InputOf(stream)->mark;
    return true;
}

bool InputTell(RyStreamRef stream, uint64_t &r_position)
{
    r_position = InputOf(stream)->position;
    return true;
}

bool InputSeek(RyStreamRef stream, uint64_t position)
{
    // Refuses positions of 2^63 and above. A position past the length is accepted; Remaining then
    // gives 0, so reading even one byte fails.
    if (int64_t(position) < 0) return false;
    InputOf(stream)->position = position;
    return true;
}

const RyStreamCallbacks kInputCallbacks = {
    .is_finished = InputIsFinished,
    .get_available_for_read = InputGetAvailableForRead,
    .read = InputRead,
    .skip = InputSkip,
    .mark = InputMark,
    .reset = InputReset,
    .tell = InputTell,
    .seek = InputSeek,
};

void OutputDestroy(RyStreamRef stream)
{
    std::free(OutputOf(stream)->buffer);
}

bool OutputIsFinished(RyStreamRef, bool &r_finished)
{
    r_finished = false;
    return true;
}

bool OutputGetAvailableForWrite(RyStreamRef, uint64_t &r_count)
{
    // The buffer has no fixed limit to report, though a write can still fail when memory runs out.
    r_count = UINT64_MAX;
    return true;
}

bool OutputWrite(RyStreamRef stream, const void *buffer, uint64_t count)
{
    OutputState *state = OutputOf(stream);
    if (state->capacity - state->length < count)
    {
        // The smallest multiple of the step that is strictly greater than what must be held.
        if (count > UINT64_MAX - kOutputGrowthStep - state->length) return false;
        // With length 0, a count of 10 gives 65536, while a count of exactly 65536 gives 131072.
        uint64_t capacity = (state->length + count + kOutputGrowthStep) & ~(kOutputGrowthStep - 1);
        void *grown = std::realloc(state->buffer, capacity);
        // A failed realloc leaves the old block valid, and the state still describes it, so
        // earlier bytes survive.
        if (grown == nullptr) return false;
        state->buffer = static_cast<uint8_t *>(grown);
        state->capacity = capacity;
    }
    if (count > 0) std::memcpy(state->buffer + state->length, buffer, count);
    state->length += count;
    return true;
}

const RyStreamCallbacks kOutputCallbacks = {
    .destroy = OutputDestroy,
    .is_finished = OutputIsFinished,
    .get_available_for_write = OutputGetAvailableForWrite,
    .write = OutputWrite,
};

} // namespace

bool RyMemoryInputStreamCreate(const void *bytes, size_t length, RyStreamRef &r_stream)
{
    RyStreamRef stream;
    if (!RyStreamCreate(&kInputCallbacks, sizeof(InputState), stream)) return false;
    InputOf(stream)->bytes = static_cast<const uint8_t *>(bytes);
    InputOf(stream)->length = length;
    r_stream = stream;
    return true;
}

bool RyMemoryOutputStreamCreate(RyStreamRef &r_stream)
{
    return RyStreamCreate(&kOutputCallbacks, sizeof(OutputState), r_stream);
}

bool RyMemoryOutputStreamFinish(RyStreamRef stream, void *&r_buffer, size_t &r_length)
{
    // The stream must come from RyMemoryOutputStreamCreate, as its extra bytes are cast without a
    // check.
    OutputState *state = OutputOf(stream);
    void *buffer = state->buffer;
    // Shrinking to the written length; a buffer that cannot shrink is handed over as it is.
    if (buffer != nullptr && state->length > 0)
    {
        void *shrunk = std::realloc(buffer, state->length);
        if (shrunk != nullptr) buffer = shrunk;
    }
    r_buffer = buffer;
    r_length = state->length;
    // Clearing the state keeps OutputDestroy from freeing the caller's buffer and lets later
    // writes start a new one. If nothing was written, the caller receives null and length 0.
    state->buffer = nullptr;
    state->length = 0;
    state->capacity = 0;
    return true;
}
