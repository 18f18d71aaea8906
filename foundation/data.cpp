// Data values: creation, the byte accessors and the value-core hooks.
#include "foundation/data.h"

#include <cstring>

#include "foundation/format.h"
#include "foundation/hash.h"
#include "foundation/memory.h"

RyDataRef kRyEmptyData = nullptr;

namespace
{

// The value that holds the bytes: the one a shared value reads, else the value itself.
const RyData *Storage(const RyData *data)
{
    return (data->flags & kRyDataFlagShared) != 0 ? data->shared : data;
}

// A new immutable value around a buffer that it then owns.
bool CreateDirect(uint8_t *buffer, uint32_t count, RyDataRef &r_data)
{
    RyDataRef data;
    // Only the count and the buffer are filled in below; the capacity is left as allocated, and 0
    // there marks an immutable value.
    if (!RyValueAllocate(kRyValueTypeCodeData, data)) return false;
    data->direct.count = count;
    data->buffer = buffer;
    r_data = data;
    return true;
}

} // namespace

bool RyDataCreateWithBytes(const void *bytes, uint32_t count, RyDataRef &r_data)
{
    // A null pointer gives the empty value whatever the count says.
    if (bytes == nullptr || count == 0)
    {
        r_data = RyValueRetain(kRyEmptyData);
        return true;
    }
    void *buffer;
    if (!RyMemoryAllocateCopy(bytes, count, buffer)) return false;
    if (!CreateDirect(static_cast<uint8_t *>(buffer), count, r_data))
    {
        // No value was made to own the copy, so it has to be freed here.
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

bool RyDataCreateWithBytesAndRelease(void *buffer, uint32_t count, RyDataRef &r_data)
{
    if (count == 0)
    {
        // The buffer is given up even when there is nothing to keep, so the caller must not free
        // it after success. If CreateDirect below fails, the buffer is not freed and stays with
        // the caller.
        RyMemoryDeallocate(buffer);
        r_data = RyValueRetain(kRyEmptyData);
        return true;
    }
    return CreateDirect(static_cast<uint8_t *>(buffer), count, r_data);
}

bool RyDataIsEmpty(RyDataRef data)
{
    return RyDataGetLength(data) == 0;
}

uint32_t RyDataGetLength(RyDataRef data)
{
    return Storage(data)->direct.count;
}

const uint8_t *RyDataGetBytePtr(RyDataRef data)
{
    return Storage(data)->buffer;
}

void RyDataDestroy(RyDataRef data)
{
    // A shared value owns a reference to the value it reads, not the bytes, so just one of the two
    // may be given up.
    if ((data->flags & kRyDataFlagShared) != 0)
        RyValueRelease(data->shared);
    else
        RyMemoryDeallocate(data->buffer);
}

bool RyDataIsEqualToValue(RyDataRef left, RyDataRef right)
{
    uint32_t count = RyDataGetLength(left);
    // The zero test keeps memcmp from being called with the null buffer of the empty value.
    return count == RyDataGetLength(right) &&
           (count == 0 || std::memcmp(RyDataGetBytePtr(left), RyDataGetBytePtr(right), count) == 0);
}

uint32_t RyDataHashValue(RyDataRef data)
{
    return RyHashBytes(RyDataGetBytePtr(data), RyDataGetLength(data));
}

bool RyDataDescribe(RyDataRef data, RyStringRef &r_description)
{
    return RyStringFormat(r_description, "<data: %u B>", RyDataGetLength(data));
}

bool RyDataInitialize(void)
{
    // The one value made here with a null buffer; the creation functions retain it for a zero
    // count instead of building another.
    return CreateDirect(nullptr, 0, kRyEmptyData);
}

void RyDataFinalize(void)
{
    RyValueRelease(kRyEmptyData);
    kRyEmptyData = nullptr;
}
