// The SHA-256 and SHA-512 block transforms and their buffering. The byte count is kept in 64
// bits, so the upper half of SHA-512's 128-bit length field is always zero.
#include "exec/security/sha2.h"

#include <cstring>
#include <utility>

namespace
{

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t kRounds256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The first 64 bits of the fractional parts of the cube roots of the first 80 primes.
constexpr uint64_t kRounds512[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// The count must stay above 0 and below the word's width, or one of the shifts becomes undefined.
// The width comes from the type, so the same code rotates 32-bit and 64-bit words.
template <typename Word> [[gnu::always_inline]] inline Word RotateRight(Word value, unsigned count)
{
    return (value >> count) | (value << (sizeof(Word) * 8 - count));
}

// What differs between the two sizes: the word, the rotations and the round constants.
struct Shape256
{
    using Word = uint32_t;
    // Must be a multiple of 8, because the rounds are run in groups of eight; it also sets the
    // length of the message schedule.
    static constexpr int kRounds = 64;
    static constexpr const uint32_t *kConstants = kRounds256;
    static Word Sum0(Word a) { return RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22); }
    static Word Sum1(Word e) { return RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25); }
    // The last term of both Sigma functions is a plain shift, not a rotation, unlike the three
    // rotations of the Sum functions.
    static Word Sigma0(Word w) { return RotateRight(w, 7) ^ RotateRight(w, 18) ^ (w >> 3); }
    static Word Sigma1(Word w) { return RotateRight(w, 17) ^ RotateRight(w, 19) ^ (w >> 10); }
};

// The same members as Shape256 with 64-bit words. Transform derives the block size from the word,
// 16 words of 8 bytes, so these blocks are 128 bytes long.
struct Shape512
{
    using Word = uint64_t;
    static constexpr int kRounds = 80;
    static constexpr const uint64_t *kConstants = kRounds512;
    static Word Sum0(Word a)
    {
        return RotateRight(a, 28) ^ RotateRight(a, 34) ^ RotateRight(a, 39);
    }
    static Word Sum1(Word e)
    {
        return RotateRight(e, 14) ^ RotateRight(e, 18) ^ RotateRight(e, 41);
    }
    static Word Sigma0(Word w) { return RotateRight(w, 1) ^ RotateRight(w, 8) ^ (w >> 7); }
    static Word Sigma1(Word w) { return RotateRight(w, 19) ^ RotateRight(w, 61) ^ (w >> 6); }
};

// One round. Instead of shifting the eight working words along, the caller names them one place
// further round for the next round, so that a round is only its arithmetic.
template <typename Shape, int round, typename Word = typename Shape::Word>
[[gnu::always_inline]] inline void Round(Word a, Word b, Word c, Word &x_d, Word e, Word f, Word g,
                                         Word &x_h, const Word w[])
{
    // The expression g ^ (e & (f ^ g)) picks the bit of f where e has a 1 and the bit of g where
    // it has a 0. The old x_h is used up here, which frees its place for the result.
    Word t1 = x_h + Shape::Sum1(e) + (g ^ (e & (f ^ g))) + Shape::kConstants[round] + w[round];
    // The second term is the majority of a, b and c: a bit is set when at least two of them have
    // it.
    Word t2 = Shape::Sum0(a) + ((a & b) | (c & (a | b)));
    // Only two words change in a round: x_d becomes the next round's e and x_h its a. The other
    // six merely take new names in the next call.
    x_d += t1;
    x_h = t1 + t2;
}

// Takes v in its natural order and hands it back in that order, so that groups can follow one
// another without moving a word.
template <typename Shape, int first, typename Word = typename Shape::Word>
[[gnu::always_inline]] inline void EightRounds(Word v[8], const Word w[])
{
    Round<Shape, first>(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], w);
    // The first round left the new a in v[7] and the new e in v[3], so the list starts one place
    // earlier and v[3] now stands fifth.
    Round<Shape, first + 1>(v[7], v[0], v[1], v[2], v[3], v[4], v[5], v[6], w);
    Round<Shape, first + 2>(v[6], v[7], v[0], v[1], v[2], v[3], v[4], v[5], w);
    Round<Shape, first + 3>(v[5], v[6], v[7], v[0], v[1], v[2], v[3], v[4], w);
    Round<Shape, first + 4>(v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3], w);
    Round<Shape, first + 5>(v[3], v[4], v[5], v[6], v[7], v[0], v[1], v[2], w);
    Round<Shape, first + 6>(v[2], v[3], v[4], v[5], v[6], v[7], v[0], v[1], w);
    // The eighth round writes its new a into v[0] and its new e into v[4], which brings every name
    // back to its starting place.
    Round<Shape, first + 7>(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[0], w);
}

// The comma fold runs the groups strictly from left to right. For SHA-256 the groups 0 to 7 start
// at rounds 0, 8 and so on to 56; for SHA-512 the groups 0 to 9 end with the one that starts at
// 72. Each round number is a template argument, so no index is computed while hashing.
template <typename Shape, size_t... group, typename Word = typename Shape::Word>
[[gnu::always_inline]] inline void AllRounds(Word v[8], const Word w[],
                                             std::index_sequence<group...>)
{
    (EightRounds<Shape, int(group) * 8>(v, w), ...);
}

// Mixes one block into the state. The block must have 16 words of readable bytes, 64 or 128, and
// needs no alignment since it is read bytewise.
template <typename Shape> void Transform(typename Shape::Word state[8], const uint8_t *block)
{
    using Word = typename Shape::Word;
    Word w[Shape::kRounds];
    for (int i = 0; i < 16; i++)
    {
        Word word = 0;
        // The first byte ends up most significant whatever the host's byte order: for SHA-256, 61
        // 62 63 80 gives 0x61626380.
        for (size_t k = 0; k < sizeof(Word); k++)
            word = word << 8 | block[i * sizeof(Word) + k];
        w[i] = word;
    }
    // Must run upwards, because from i = 18 on the term w[i - 2] is itself a word this loop has
    // made. At i = 16 the oldest term is w[0].
    for (int i = 16; i < Shape::kRounds; i++)
        w[i] = w[i - 16] + Shape::Sigma0(w[i - 15]) + w[i - 7] + Shape::Sigma1(w[i - 2]);
    Word v[8];
    // The rounds work on a copy, as the old state is still needed for the addition after them.
    std::memcpy(v, state, sizeof v);
    AllRounds<Shape>(v, w, std::make_index_sequence<Shape::kRounds / 8>());
    for (int i = 0; i < 8; i++)
        state[i] += v[i];
}

void Transform256(uint32_t state[8], const uint8_t block[64])
{
    Transform<Shape256>(state, block);
}

void Transform512(uint64_t state[8], const uint8_t block[128])
{
    Transform<Shape512>(state, block);
}

// Tops up the partial block, transforms whole blocks from the caller's bytes and keeps the rest.
template <typename Context, typename Step>
void Absorb(Context &x_context, const uint8_t *input, uint64_t length, Step transform)
{
    // The buffer's size is the block size, 64 or 128 bytes, so a context's buffer must be exactly
    // one block long.
    constexpr uint64_t kBlock = sizeof x_context.buffer;
    // Read before the count grows, since the old count tells where the waiting bytes end: after
    // 100 bytes a SHA-256 context holds 100 % 64 = 36.
    uint64_t filled = x_context.byte_count % kBlock;
    x_context.byte_count += length;
    if (filled != 0)
    {
        uint64_t take = kBlock - filled;
        // Still short of a block, so the bytes only join those waiting. When length equals take
        // the block is full and is transformed below, so the buffer never stays full between
        // calls.
        if (length < take)
        {
            std::memcpy(x_context.buffer + filled, input, length);
            return;
        }
        std::memcpy(x_context.buffer + filled, input, take);
        transform(x_context.state, x_context.buffer);
        input += take;
        length -= take;
    }
    for (; length >= kBlock; input += kBlock, length -= kBlock)
        transform(x_context.state, input);
    if (length != 0) std::memcpy(x_context.buffer, input, length);
}

// The 0x80 byte, zeros up to the length field and the length in bits, big-endian.
template <typename Context, typename Append> void Pad(Context &x_context, Append append)
{
    constexpr uint64_t kBlock = sizeof x_context.buffer;
    // The length field takes an eighth of the block: 8 bytes for SHA-256 and 16 for SHA-512.
    constexpr uint64_t kField = kBlock / 8;
    static const uint8_t kPadding[kBlock] = {0x80};
    uint8_t length[kField] = {};
    // Fixed before the padding is appended, because the appends raise the byte count and the field
    // must hold the message's own length.
    uint64_t bits = x_context.byte_count << 3;
    // Fills the field from its last byte backwards, lowest byte first. Three message bytes make 24
    // bits, so the last byte is 0x18 and the others are 0.
    for (int i = 0; i < 8; i++)
        length[kField - 1 - i] = uint8_t(bits >> (8 * i));
    uint64_t filled = x_context.byte_count % kBlock;
    uint64_t room = kBlock - kField;
    // At least one byte is always added. For SHA-256 room is 56: 3 waiting bytes take 53 more,
    // while 60 take 64 + 56 - 60 = 60 and spill into a second block. With exactly room bytes
    // waiting a whole block of kPadding is used, its full size.
    append(x_context, kPadding, filled < room ? room - filled : kBlock + room - filled);
    // Completes the block exactly, so the last transform runs inside this append and the state is
    // final afterwards.
    append(x_context, length, kField);
}

} // namespace

// The buffer is left unset: with a byte count of 0 nothing in it is read before an append has
// written it.
void RySHA224Init(RySHA256Context &r_context)
{
    static const uint32_t kStart[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                       0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
    std::memcpy(r_context.state, kStart, sizeof kStart);
    r_context.byte_count = 0;
    r_context.digest_length = 28;
}

void RySHA256Init(RySHA256Context &r_context)
{
    static const uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(r_context.state, kStart, sizeof kStart);
    r_context.byte_count = 0;
    r_context.digest_length = 32;
}

void RySHA256Append(RySHA256Context &x_context, const void *bytes, uint64_t length)
{
    Absorb(x_context, static_cast<const uint8_t *>(bytes), length, Transform256);
}

// The output must have room for digest_length bytes, 28 or 32 depending on which initialiser ran.
// Padding goes through the ordinary append and changes the state, so a second finish would hash
// the padding too and give another digest.
void RySHA256Finish(RySHA256Context &x_context, uint8_t *r_digest)
{
    Pad(x_context, RySHA256Append);
    // Words go out most significant byte first: byte 5 is state[1] >> 16. With 28 bytes the last
    // word, state[7], is never written.
    for (uint32_t i = 0; i < x_context.digest_length; i++)
        r_digest[i] = uint8_t(x_context.state[i / 4] >> (24 - 8 * (i % 4)));
}

void RySHA384Init(RySHA512Context &r_context)
{
    static const uint64_t kStart[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                       0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                       0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
    std::memcpy(r_context.state, kStart, sizeof kStart);
    r_context.byte_count = 0;
    // Makes the finish stop after six words, leaving state[6] and state[7] unwritten.
    r_context.digest_length = 48;
}

void RySHA512Init(RySHA512Context &r_context)
{
    static const uint64_t kStart[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                       0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                       0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    std::memcpy(r_context.state, kStart, sizeof kStart);
    r_context.byte_count = 0;
    r_context.digest_length = 64;
}

void RySHA512Append(RySHA512Context &x_context, const void *bytes, uint64_t length)
{
    Absorb(x_context, static_cast<const uint8_t *>(bytes), length, Transform512);
}

void RySHA512Finish(RySHA512Context &x_context, uint8_t *r_digest)
{
    Pad(x_context, RySHA512Append);
    // Eight bytes a word, the highest first: byte 10 is state[1] >> 40.
    for (uint32_t i = 0; i < x_context.digest_length; i++)
        r_digest[i] = uint8_t(x_context.state[i / 8] >> (56 - 8 * (i % 8)));
}
