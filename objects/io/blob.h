// A growable byte blob with 32-bit fields in host order, kept by the caller as a block, its
// capacity and an offset. The printer code packs its settings into one; readers check every
// field against what is left, so a short blob fails rather than being read past.
#pragma once

#include <cstdint>

// Grows the block (foundation allocator) to exactly offset + count when needed and appends;
// a count of 0 does nothing. False when the block cannot grow or would pass 4 GiB.
[[nodiscard]] bool RyBlobAppendBytes(uint8_t *&x_bytes, uint32_t &x_capacity, uint32_t &x_offset,
                                     const void *data, uint32_t count);
[[nodiscard]] bool RyBlobAppendUInt32(uint8_t *&x_bytes, uint32_t &x_capacity, uint32_t &x_offset,
                                      uint32_t value);
// A 32-bit length, then the bytes.
[[nodiscard]] bool RyBlobAppendSizedBytes(uint8_t *&x_bytes, uint32_t &x_capacity,
                                          uint32_t &x_offset, const void *data, uint32_t count);

// Each fails when fewer bytes are left than it needs.
[[nodiscard]] bool RyBlobReadBytes(const uint8_t *bytes, uint32_t size, uint32_t &x_offset,
                                   void *r_out, uint32_t count);
[[nodiscard]] bool RyBlobReadUInt32(const uint8_t *bytes, uint32_t size, uint32_t &x_offset,
                                    uint32_t &r_value);
// A length of 0 sets the buffer size to 0. Otherwise the caller's buffer is used when one is
// given (failing when it is smaller than the length), or one of the length is allocated
// (foundation allocator); the bytes are copied and the buffer size set to the length.
[[nodiscard]] bool RyBlobReadSizedBytes(const uint8_t *bytes, uint32_t size, uint32_t &x_offset,
                                        uint8_t *&x_buffer, uint32_t &x_buffer_size);
