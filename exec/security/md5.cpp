// The MD5 block transform and its buffering. Whole blocks are taken straight from the caller's
// bytes; only a partial block is copied into the context.
#include "exec/security/md5.h"

#include <cstring>
#include <utility>

namespace
{

// One row per round, its four shifts repeating through the sixteen steps. No entry is 0, which
// RotateLeft relies on.
constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The integer part of 2^32 times |sin(i + 1)|.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
[[gnu::always_inline]] inline uint32_t RotateLeft(uint32_t value, uint32_t count)
{
    return (value << count) | (value >> (32 - count));
}

// One of the 64 steps; the round, the message word and the shift are known when it is compiled,
// so each step is a handful of instructions with no branch.
template <int step>
[[gnu::always_inline]] inline void Step(uint32_t &x_a, uint32_t b, uint32_t c, uint32_t d,
                                        const uint32_t words[16])
{
    uint32_t f;
    int word;
    if constexpr (step < 16)
    {
        // Picks the bit of c where b is 1 and the bit of d where b is 0, without needing a
        // complement: for b = 1 it is d ^ c ^ d = c.
        f = d ^ (b & (c ^ d));
        word = step;
    }
    else if constexpr (step < 32)
    {
        // The same selection with d as the selector: b where d is 1, c where it is 0.
        f = c ^ (d & (b ^ c));
        // Each later round reads all sixteen words in an order of its own. Here step 16 takes word
        // 81 % 16 = 1 and step 17 takes word 6; in the next round step 32 takes word 5, and in the
        // last step 48 takes word 0.
        word = (5 * step + 1) % 16;
    }
    else if constexpr (step < 48)
    {
        f = b ^ c ^ d;
        word = (3 * step + 5) % 16;
    }
    else
    {
        f = c ^ (b | ~d);
        word = (7 * step) % 16;
    }
    // The sums are meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
    x_a = b + RotateLeft(x_a + f + kSines[step] + words[word], kShifts[step]);
}

// Four steps, each naming the state words one place further round.
template <int first>
[[gnu::always_inline]] inline void FourSteps(uint32_t &x_a, uint32_t &x_b, uint32_t &x_c,
                                             uint32_t &x_d, const uint32_t words[16])
{
    // The roles rotate instead of the values being moved. After four steps each variable is back
    // in its first role, so the next group can start with the same argument order.
    Step<first>(x_a, x_b, x_c, x_d, words);
    Step<first + 1>(x_d, x_a, x_b, x_c, words);
    Step<first + 2>(x_c, x_d, x_a, x_b, words);
    Step<first + 3>(x_b, x_c, x_d, x_a, words);
}

// The fold over the comma operator runs the groups strictly from left to right, as it must, since
// each step uses the state left by the one before. Groups 0 to 15 start at steps 0, 4 and so on up
// to 60.
template <size_t... group>
[[gnu::always_inline]] inline void AllSteps(uint32_t &x_a, uint32_t &x_b, uint32_t &x_c,
                                            uint32_t &x_d, const uint32_t words[16],
                                            std::index_sequence<group...>)
{
    (FourSteps<int(group) * 4>(x_a, x_b, x_c, x_d, words), ...);
}

void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t words[16];
    // Words are read low byte first, so bytes 01 02 03 04 give 0x04030201. Building them by shifts
    // works on any host byte order and for input at any alignment.
    for (int i = 0; i < 16; i++)
        words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
                   uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    AllSteps(a, b, c, d, words, std::make_index_sequence<16>());
    // The block's result is added to the state it started from, not stored over it; this chains
    // each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

// The buffer needs no clearing: a count of zero already says that none of it is in use.
void RyMD5Init(RyMD5Context &r_context)
{
    r_context.count_low = 0;
    r_context.count_high = 0;
    r_context.state[0] = 0x67452301;
    r_context.state[1] = 0xefcdab89;
    r_context.state[2] = 0x98badcfe;
    r_context.state[3] = 0x10325476;
}

void RyMD5Append(RyMD5Context &x_context, const void *bytes, int64_t length)
{
    if (length <= 0) return;
    const auto *input = static_cast<const uint8_t *>(bytes);
    auto count = uint64_t(length);
    // The bit count also tells how full the buffer is, so no separate field is kept. After 70
    // bytes it is 560, and 560 >> 3 = 70 leaves 6 bytes waiting. This must be read before the
    // count is advanced.
    uint32_t filled = (x_context.count_low >> 3) & 63;
    uint64_t bits = (uint64_t(x_context.count_high) << 32 | x_context.count_low) + (count << 3);
    x_context.count_low = uint32_t(bits);
    x_context.count_high = uint32_t(bits >> 32);
    if (filled != 0)
    {
        uint64_t take = 64 - filled;
        // Too few bytes to complete the block: with 6 waiting, 58 are needed, so 10 more are only
        // stored. The count was already advanced above, so returning here is enough.
        if (count < take)
        {
            std::memcpy(x_context.buffer + filled, input, count);
            return;
        }
        std::memcpy(x_context.buffer + filled, input, take);
        Transform(x_context.state, x_context.buffer);
        input += take;
        count -= take;
    }
    for (; count >= 64; input += 64, count -= 64)
        Transform(x_context.state, input);
    // The rest, under 64 bytes, goes to the front of the buffer, which is free by now: it was
    // either empty or has just been transformed.
    std::memcpy(x_context.buffer, input, count);
}

void RyMD5Finish(RyMD5Context &x_context, uint8_t r_digest[16])
{
    // The length is saved before padding, because the appends below advance the count as well.
    uint8_t length[8];
    for (int i = 0; i < 4; i++)
    {
        length[i] = uint8_t(x_context.count_low >> (8 * i));
        length[4 + i] = uint8_t(x_context.count_high >> (8 * i));
    }
    // The 0x80 byte and zeros up to 56 bytes into a block, then the length.
    static const uint8_t kPadding[64] = {0x80};
    uint32_t filled = (x_context.count_low >> 3) & 63;
    // Always 1 to 64 bytes, so kPadding suffices. With 3 bytes waiting it is 53, reaching 56; with
    // 60 it is also 60, reaching 120, which is 56 bytes into the following block.
    uint32_t pad = filled < 56 ? 56 - filled : 120 - filled;
    RyMD5Append(x_context, kPadding, pad);
    // These 8 bytes complete the block exactly, so the last Transform has run before the state is
    // read out.
    RyMD5Append(x_context, length, 8);
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 4; k++)
            r_digest[i * 4 + k] = uint8_t(x_context.state[i] >> (8 * k));
}

void RyMD5FinishCopy(const RyMD5Context &context, uint8_t r_digest[16])
{
    // The padding goes into the copy's buffer and state, so the running context is not disturbed.
    RyMD5Context copy = context;
    RyMD5Finish(copy, r_digest);
}

// A length of zero or less gives the digest of the empty message, as the append then does nothing.
void RyMD5Digest(const void *bytes, int64_t length, uint8_t r_digest[16])
{
    RyMD5Context context;
    RyMD5Init(context);
    RyMD5Append(context, bytes, length);
    RyMD5Finish(context, r_digest);
}
