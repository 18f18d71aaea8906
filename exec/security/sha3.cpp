// The Keccak-f[1600] permutation, absorbing in blocks of the rate and squeezing one block, which
// is enough for every digest length the family has.
#include "exec/security/sha3.h"

#include <cstring>

namespace
{

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808a, 0x8000000080008000,
    0x000000000000808b, 0x0000000080000001, 0x8000000080008081, 0x8000000000008009,
    0x000000000000008a, 0x0000000000000088, 0x0000000080008009, 0x000000008000000a,
    0x000000008000808b, 0x800000000000008b, 0x8000000000008089, 0x8000000000008003,
    0x8000000000008002, 0x8000000000000080, 0x000000000000800a, 0x800000008000000a,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008};

// The rotation of each lane and the lane each one moves to, in the order pi visits them.
constexpr int kRotations[24] = {1,  3,  6,  10, 15, 21, 28, 36, 45, 55, 2,  14,
                                27, 41, 56, 8,  25, 43, 62, 18, 39, 61, 20, 44};
// The targets form one cycle through all lanes but lane 0, which pi leaves in place. It sets out
// from lane 1 and its last entry is 1 again.
constexpr int kTargets[24] = {10, 7,  11, 17, 18, 3, 5,  16, 8,  21, 24, 4,
                              15, 23, 19, 13, 12, 2, 20, 14, 22, 9,  6,  1};

// Any negative value would mark the end; a live fill lies between 0 and rate - 1 and cannot be
// mistaken for it.
constexpr int32_t kFinished = INT32_MIN;

uint64_t RotateLeft(uint64_t value, int count)
{
    return (value << count) | (value >> (64 - count));
}

// Lane (x, y) of the 5 by 5 state lies at x + 5 * y, which is why the loops step y by 5.
void Permute(uint64_t lanes[25])
{
    for (uint64_t constant : kRoundConstants)
    {
        // All five parities are taken before any lane changes, because each column is altered by
        // the parities of its two neighbours.
        uint64_t columns[5];
        for (int x = 0; x < 5; x++)
            columns[x] = lanes[x] ^ lanes[x + 5] ^ lanes[x + 10] ^ lanes[x + 15] ^ lanes[x + 20];
        for (int x = 0; x < 5; x++)
        {
            uint64_t theta = columns[(x + 4) % 5] ^ RotateLeft(columns[(x + 1) % 5], 1);
            for (int y = 0; y < 25; y += 5)
                lanes[y + x] ^= theta;
        }
        // Rotates and moves the lanes in place with one spare word. Lane 1 goes to lane 10 rotated
        // by 1, the old lane 10 goes to lane 7 rotated by 3, and so on; each lane is saved before
        // it is overwritten.
        uint64_t carried = lanes[1];
        for (int i = 0; i < 24; i++)
        {
            uint64_t next = lanes[kTargets[i]];
            lanes[kTargets[i]] = RotateLeft(carried, kRotations[i]);
            carried = next;
        }
        for (int y = 0; y < 25; y += 5)
        {
            // Each new lane needs the old values of the next two in its row, so the row is copied
            // first.
            uint64_t row[5];
            std::memcpy(row, lanes + y, sizeof row);
            for (int x = 0; x < 5; x++)
                lanes[y + x] = row[x] ^ (~row[(x + 1) % 5] & row[(x + 2) % 5]);
        }
        lanes[0] ^= constant;
    }
}

// Mixes in rate bytes as lanes with the lowest byte first, the reverse of the SHA-2 order. At a
// rate of 136 that is 17 lanes; the other 8 change only through the permutation.
void AbsorbBlock(RySHA3Context &x_context, const uint8_t *block)
{
    for (uint32_t i = 0; i < x_context.rate / 8; i++)
    {
        uint64_t lane = 0;
        for (int k = 7; k >= 0; k--)
            lane = lane << 8 | block[i * 8 + k];
        x_context.lanes[i] ^= lane;
    }
    Permute(x_context.lanes);
}

void Init(RySHA3Context &r_context, uint32_t rate)
{
    std::memset(&r_context, 0, sizeof r_context);
    r_context.rate = rate;
}

} // namespace

void RySHA3Init224(RySHA3Context &r_context)
{
    // The rate is 200 bytes less twice the digest length: 200 - 2 * 28 = 144.
    Init(r_context, 144);
}

void RySHA3Init256(RySHA3Context &r_context)
{
    Init(r_context, 136);
}

void RySHA3Init384(RySHA3Context &r_context)
{
    Init(r_context, 104);
}

void RySHA3Init512(RySHA3Context &r_context)
{
    Init(r_context, 72);
}

void RySHA3Append(RySHA3Context &x_context, const void *bytes, uint64_t length)
{
    if (x_context.fill < 0) return;
    const auto *input = static_cast<const uint8_t *>(bytes);
    uint64_t rate = x_context.rate;
    auto filled = uint64_t(x_context.fill);
    if (filled != 0)
    {
        uint64_t take = rate - filled;
        if (length < take)
        {
            std::memcpy(x_context.buffer + filled, input, length);
            x_context.fill = int32_t(filled + length);
            return;
        }
        std::memcpy(x_context.buffer + filled, input, take);
        AbsorbBlock(x_context, x_context.buffer);
        input += take;
        length -= take;
    }
    for (; length >= rate; input += rate, length -= rate)
        AbsorbBlock(x_context, input);
    if (length != 0) std::memcpy(x_context.buffer, input, length);
    // Holds after whole blocks too. At a rate of 136 with 100 bytes waiting, 200 more give 36 to
    // the buffer and 136 to a direct block, and 28 stay.
    x_context.fill = int32_t(length);
}

void RySHA3Finish(RySHA3Context &x_context, uint8_t *r_digest)
{
    if (x_context.fill >= 0)
    {
        auto filled = uint32_t(x_context.fill);
        // The buffer may hold bytes of an earlier block, so the rest is cleared before the marks
        // go in. An append never leaves it full, so there is room for at least one.
        std::memset(x_context.buffer + filled, 0, x_context.rate - filled);
        x_context.buffer[filled] ^= 0x06;
        // Combined by exclusive or because both marks can fall on one byte: with rate - 1 bytes
        // waiting it becomes 0x86.
        x_context.buffer[x_context.rate - 1] ^= 0x80;
        AbsorbBlock(x_context, x_context.buffer);
        x_context.fill = kFinished;
    }
    // A rate of 144 gives 28 bytes and 72 gives 64. The digest is always shorter than the rate, so
    // no further permutation is needed.
    uint32_t length = 100 - x_context.rate / 2;
    for (uint32_t i = 0; i < length; i++)
        r_digest[i] = uint8_t(x_context.lanes[i / 8] >> (8 * (i % 8)));
}
