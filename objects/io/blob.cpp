// Blob fields. Offsets are checked by subtraction from the size, so no sum can wrap.
#include "objects/io/blob.h"

#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"

bool RyBlobAppendBytes(uint8_t *&x_bytes, uint32_t &x_capacity, uint32_t &x_offset,
                       const void *data, uint32_t count)
{
    if (count == 0) return true;
    if (count > UINT32_MAX - x_offset) return RyErrorThrowOutOfMemory();
    uint32_t end = x_offset + count;
    if (end > x_capacity)
    {
        void *grown;
        if (!RyMemoryReallocate(x_bytes, end, grown)) return false;
        x_bytes = static_cast<uint8_t *>(grown);
        x_capacity = end;
    }
    memcpy(x_bytes + x_offset, data, count);
    x_offset = end;
    return true;
}

bool RyBlobAppendUInt32(uint8_t *&x_bytes, uint32_t &x_capacity, uint32_t &x_offset, uint32_t value)
{
    return RyBlobAppendBytes(x_bytes, x_capacity, x_offset, &value, sizeof value);
}

bool RyBlobAppendSizedBytes(uint8_t *&x_bytes, uint32_t &x_capacity, uint32_t &x_offset,
                            const void *data, uint32_t count)
{
    return RyBlobAppendUInt32(x_bytes, x_capacity, x_offset, count) &&
           RyBlobAppendBytes(x_bytes, x_capacity, x_offset, data, count);
}

bool RyBlobReadBytes(const uint8_t *bytes, uint32_t size, uint32_t &x_offset, void *r_out,
                     uint32_t count)
{
    if (x_offset > size || size - x_offset < count) return false;
    if (count != 0) memcpy(r_out, bytes + x_offset, count);
    x_offset += count;
    return true;
}

bool RyBlobReadUInt32(const uint8_t *bytes, uint32_t size, uint32_t &x_offset, uint32_t &r_value)
{
    return RyBlobReadBytes(bytes, size, x_offset, &r_value, sizeof r_value);
}

bool RyBlobReadSizedBytes(const uint8_t *bytes, uint32_t size, uint32_t &x_offset,
                          uint8_t *&x_buffer, uint32_t &x_buffer_size)
{
    uint32_t offset = x_offset, length;
    if (!RyBlobReadUInt32(bytes, size, offset, length)) return false;
    if (length == 0)
    {
        x_offset = offset;
        x_buffer_size = 0;
        return true;
    }
    if (size - offset < length) return false;
    uint8_t *buffer = x_buffer;
    if (buffer != nullptr)
    {
        if (x_buffer_size < length) return false;
    }
    else
    {
        void *block;
        if (!RyMemoryAllocate(length, block)) return false;
        buffer = static_cast<uint8_t *>(block);
    }
    memcpy(buffer, bytes + offset, length);
    x_offset = offset + length;
    x_buffer = buffer;
    x_buffer_size = length;
    return true;
}
