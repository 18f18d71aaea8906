// The SHA-1 block transform and its buffering: whole blocks are read straight from the caller's
// bytes, only a partial block is copied into the context.
#include "exec/security/sha1.h"

#include <cstring>

namespace
{

// The count must lie between 1 and 31, since 0 would shift right by the full 32 bits, which is
// undefined. The callers here pass 1, 5 and 30.
uint32_t RotateLeft(uint32_t value, uint32_t count)
{
    return (value << count) | (value >> (32 - count));
}

void Transform(uint32_t state[5], const uint8_t block[64])
{
    uint32_t words[80];
    // Assembled byte by byte, most significant first, so neither the host's byte order nor the
    // block's alignment matters: 61 62 63 80 becomes 0x61626380.
    for (int i = 0; i < 16; i++)
        words[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 |
                   uint32_t(block[i * 4 + 2]) << 8 | uint32_t(block[i * 4 + 3]);
    for (int i = 16; i < 80; i++)
        words[i] = RotateLeft(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; i++)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        // The sum wraps modulo 2^32, as the algorithm requires. It must be formed before the words
        // move along, because it uses the old a and e.
        uint32_t next = RotateLeft(a, 5) + f + e + k + words[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

void RySHA1Init(RySHA1Context &r_context)
{
    r_context.state[0] = 0x67452301;
    r_context.state[1] = 0xefcdab89;
    r_context.state[2] = 0x98badcfe;
    r_context.state[3] = 0x10325476;
    r_context.state[4] = 0xc3d2e1f0;
    r_context.count_low = 0;
    r_context.count_high = 0;
}

void RySHA1Append(RySHA1Context &x_context, const void *bytes, uint64_t length)
{
    if (length == 0) return;
    const auto *input = static_cast<const uint8_t *>(bytes);
    // The count is in bits: after 100 bytes it is 800, and 800 >> 3 is 100, which leaves 36 bytes
    // in the buffer. The low word alone is enough, as its wrap is a whole number of blocks.
    uint64_t filled = (x_context.count_low >> 3) & 63;
    // The two halves are joined for the addition so that a carry out of the low word reaches the
    // high one.
    uint64_t bits = (uint64_t(x_context.count_high) << 32 | x_context.count_low) + (length << 3);
    x_context.count_low = uint32_t(bits);
    x_context.count_high = uint32_t(bits >> 32);
    if (filled != 0)
    {
        uint64_t take = 64 - filled;
        if (length < take)
        {
            std::memcpy(x_context.buffer + filled, input, length);
            return;
        }
        std::memcpy(x_context.buffer + filled, input, take);
        Transform(x_context.state, x_context.buffer);
        input += take;
        length -= take;
    }
    for (; length >= 64; input += 64, length -= 64)
        Transform(x_context.state, input);
    std::memcpy(x_context.buffer, input, length);
}

void RySHA1Finish(RySHA1Context &x_context, uint8_t r_digest[20])
{
    // The length is saved before any padding goes in, because the appends below advance the count.
    uint8_t length[8];
    for (int i = 0; i < 4; i++)
    {
        length[i] = uint8_t(x_context.count_high >> (24 - 8 * i));
        length[4 + i] = uint8_t(x_context.count_low >> (24 - 8 * i));
    }
    static const uint8_t kPadding[64] = {0x80};
    uint32_t filled = (x_context.count_low >> 3) & 63;
    // Pads to 56 bytes modulo 64, leaving room for the length. With 3 bytes waiting it adds 53;
    // with 60 it adds 60 and runs into a second block. The longest case, 56 waiting, takes all 64
    // bytes of kPadding.
    RySHA1Append(x_context, kPadding, filled < 56 ? 56 - filled : 120 - filled);
    RySHA1Append(x_context, length, 8);
    for (int i = 0; i < 5; i++)
        for (int k = 0; k < 4; k++)
            r_digest[i * 4 + k] = uint8_t(x_context.state[i] >> (24 - 8 * k));
}
