// The encodings that the pickle field walker and the value encodings share.
#pragma once

#include "foundation/io/pickle.h"

// Unsigned LEB128 of a 32-bit number. The reader refuses encodings that do not fit 32 bits.
bool RyPickleReadVarint(RyStreamRef stream, uint32_t &r_value);
bool RyPickleWriteVarint(RyStreamRef stream, uint32_t value);

// A varint byte count and that many UTF-8 bytes.
bool RyPickleReadString(RyStreamRef stream, RyStringRef &r_string);
bool RyPickleReadName(RyStreamRef stream, RyNameRef &r_name);
bool RyPickleWriteString(RyStreamRef stream, RyStringRef string);

// Reads count bytes into a new block, freed with RyMemoryDeallocate.
bool RyPickleReadBytes(RyStreamRef stream, uint32_t count, uint8_t *&r_bytes);

// A zero-filled array of elements being read. Counts come from the input, so the array is
// sized for its whole count at once only when the stream shows that it still holds the bytes
// those elements need at the least; otherwise it grows as the elements arrive.
struct RyPickleElements
{
    void *block;
    // Elements allocated so far, all zero-filled until read.
    size_t room;
    size_t element_size;
    uint32_t count;
};

// least_bytes is the fewest bytes one element takes on the stream.
bool RyPickleElementsBegin(RyStreamRef stream, uint32_t count, size_t element_size,
                           uint64_t least_bytes, RyPickleElements &r_elements);
// Makes room for the element at index before it is read; the block may move.
bool RyPickleElementsReserve(RyPickleElements &x_elements, uint32_t index);

// Values and type informations: one tag byte and a body. Record and error type informations
// read back as nothing: the answer is true with a null reference.
bool RyPickleReadValue(RyStreamRef stream, RyValueRef &r_value);
bool RyPickleWriteValue(RyStreamRef stream, RyValueRef value);
bool RyPickleReadTypeInfo(RyStreamRef stream, RyTypeInfoRef &r_type);
bool RyPickleWriteTypeInfo(RyStreamRef stream, RyTypeInfoRef type);
