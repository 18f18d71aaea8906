// Stream values: the stream type, creation, and the forwarding of every operation to the
// stream's callbacks.
#include "foundation/io/stream.h"

#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

// Wraps a callback table and an implementation's private bytes in one custom value, and sends
// stream operations through that table. RyStreamInitialize must succeed before RyStreamCreate is
// called, because creation uses the type info stored here; RyStreamFinalize gives it up again. A
// call on a stream finds the payload, picks the matching entry and returns its result, or false
// when the entry is null. Skipping alone has a second route, built from tell and seek.
RyTypeInfoRef kRyStreamTypeInfo = nullptr;

namespace
{

// The payload: the callback table, then the implementation's extra bytes.
struct StreamPayload
{
    // Only the pointer is kept, so the table must outlive each stream that uses it.
    const RyStreamCallbacks *callbacks;
};

StreamPayload *PayloadOf(RyStreamRef stream)
{
    return static_cast<StreamPayload *>(RyCustomValueGetPayload(stream));
}

void DestroyStream(RyValueRef value)
{
    auto stream = static_cast<RyStreamRef>(value);
    if (PayloadOf(stream)->callbacks->destroy != nullptr)
        PayloadOf(stream)->callbacks->destroy(stream);
}

// Streams are never copied: a copy is the stream itself.
bool CopyStream(RyValueRef value, bool release, RyValueRef &r_copy)
{
    // With release set, the caller's reference passes to the result; otherwise a new one is taken
    // and the caller keeps its own.
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool StreamIsEqual(RyValueRef left, RyValueRef right)
{
    return left == right;
}

uint32_t HashStream(RyValueRef value)
{
    // Hashes the address because StreamIsEqual compares addresses, and equal values must hash
    // alike.
    return RyHashPointer(value);
}

bool DescribeStream(RyValueRef, RyStringRef &)
{
    return false;
}

const RyValueCustomCallbacks kStreamCustomCallbacks = {
    kRyCustomTypeFlagUnique, DestroyStream, CopyStream, StreamIsEqual, HashStream,
    DescribeStream,          nullptr,       nullptr,
};

} // namespace

bool RyStreamInitialize(void)
{
    const char kName[] = "vantrel.lang.Stream";
    RyOwned<RyName> name;
    // The length leaves out the terminating zero, giving 19 characters. If the name cannot be
    // made, the type creation is not attempted.
    return RyNameCreateWithNativeChars(kName, sizeof kName - 1, name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kStreamCustomCallbacks,
                                       kRyStreamTypeInfo);
}

void RyStreamFinalize(void)
{
    RyValueRelease(kRyStreamTypeInfo);
    // Cleared so that RyStreamTypeInfo returns null afterwards, not a reference already given up.
    kRyStreamTypeInfo = nullptr;
}

RyTypeInfoRef RyStreamTypeInfo(void)
{
    return kRyStreamTypeInfo;
}

bool RyStreamCreate(const RyStreamCallbacks *callbacks, size_t extra_byte_count,
                    RyStreamRef &r_stream)
{
    // Without this test a huge extra count would wrap the sum below to a small size, and the block
    // would be too short.
    if (extra_byte_count > SIZE_MAX - sizeof(StreamPayload)) return RyErrorThrowOutOfMemory();
    RyCustomValueRef stream;
    if (!RyValueCreateCustom(kRyStreamTypeInfo, sizeof(StreamPayload) + extra_byte_count, stream))
        return false;
    PayloadOf(stream)->callbacks = callbacks;
    r_stream = stream;
    return true;
}

const RyStreamCallbacks *RyStreamGetCallbacks(RyStreamRef stream)
{
    return PayloadOf(stream)->callbacks;
}

void *RyStreamGetExtraBytesPtr(RyStreamRef stream)
{
    // Steps over one whole StreamPayload, so the extra bytes start right behind it in the same
    // block.
    return PayloadOf(stream) + 1;
}

bool RyStreamIsReadable(RyStreamRef stream)
{
    return RyStreamGetCallbacks(stream)->read != nullptr;
}

bool RyStreamIsWritable(RyStreamRef stream)
{
    return RyStreamGetCallbacks(stream)->write != nullptr;
}

bool RyStreamIsMarkable(RyStreamRef stream)
{
    return RyStreamGetCallbacks(stream)->mark != nullptr;
}

bool RyStreamIsSeekable(RyStreamRef stream)
{
    return RyStreamGetCallbacks(stream)->seek != nullptr;
}

bool RyStreamGetAvailableForRead(RyStreamRef stream, uint64_t &r_count)
{
    auto callback = RyStreamGetCallbacks(stream)->get_available_for_read;
    // Without a callback r_count stays unset, so it may be used only after a true result.
    return callback != nullptr && callback(stream, r_count);
}

bool RyStreamGetAvailableForWrite(RyStreamRef stream, uint64_t &r_count)
{
    auto callback = RyStreamGetCallbacks(stream)->get_available_for_write;
    return callback != nullptr && callback(stream, r_count);
}

bool RyStreamRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    auto callback = RyStreamGetCallbacks(stream)->read;
    return callback != nullptr && callback(stream, r_buffer, count);
}

bool RyStreamWrite(RyStreamRef stream, const void *buffer, uint64_t count)
{
    auto callback = RyStreamGetCallbacks(stream)->write;
    return callback != nullptr && callback(stream, buffer, count);
}

bool RyStreamSkip(RyStreamRef stream, uint64_t count)
{
    const RyStreamCallbacks *callbacks = RyStreamGetCallbacks(stream);
    // A supplied skip has the final word: its failure is not retried through seek.
    if (callbacks->skip != nullptr) return callbacks->skip(stream, count);
    if (callbacks->tell == nullptr || callbacks->seek == nullptr) return false;
    uint64_t position;
    // From position 10, a skip of 5 seeks to 15. No bytes are read on this route, so seek decides
    // whether a target past the end is accepted.
    if (!callbacks->tell(stream, position)) return false;
    // A count that would wrap the position round would move it backwards.
    return count <= UINT64_MAX - position && callbacks->seek(stream, position + count);
}

bool RyStreamMark(RyStreamRef stream)
{
    auto callback = RyStreamGetCallbacks(stream)->mark;
    return callback != nullptr && callback(stream);
}

bool RyStreamReset(RyStreamRef stream)
{
    auto callback = RyStreamGetCallbacks(stream)->reset;
    return callback != nullptr && callback(stream);
}

bool RyStreamTell(RyStreamRef stream, uint64_t &r_position)
{
    auto callback = RyStreamGetCallbacks(stream)->tell;
    return callback != nullptr && callback(stream, r_position);
}

bool RyStreamSeek(RyStreamRef stream, uint64_t position)
{
    auto callback = RyStreamGetCallbacks(stream)->seek;
    return callback != nullptr && callback(stream, position);
}
