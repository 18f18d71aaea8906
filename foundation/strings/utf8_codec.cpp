// The UTF-8 codec. Decoding counts and converts in one loop, so that a count always matches
// what a conversion writes; encoding counts without branches, which the tests hold to the
// bytes the conversion writes.
//
// Decoding takes a lead byte and the continuation bytes it announces as one sequence. A byte
// that starts no complete sequence (a stray continuation byte, 0xF8-0xFF, a lead byte whose
// continuations are missing, wrong or cut off by the end) is dropped and decoding resumes at the
// next byte. A complete sequence whose value could smuggle text past a check made on the bytes
// (an overlong form such as C0 AF for "/", an encoded surrogate, a value above U+10FFFF) becomes
// one U+FFFD, so the decoder never yields a character its bytes did not spell out in the
// shortest form, and never a lone or forged surrogate.
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"
#include "foundation/strings/utf8_codec.h"

namespace
{

constexpr char16_t kReplacementCharacter = 0xFFFD;

// How many of the eight bytes at a position are ASCII before the first that is not.
inline uint32_t AsciiRunOfEight(const uint8_t *bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    uint64_t high = word & 0x8080808080808080u;
    if constexpr (std::endian::native == std::endian::little)
        return high == 0 ? 8 : uint32_t(std::countr_zero(high)) / 8;
    else
        return high == 0 ? 8 : uint32_t(std::countl_zero(high)) / 8;
}

inline bool IsAsciiSixteen(const uint8_t *bytes)
{
    uint64_t low, high;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + 8, sizeof high);
    return ((low | high) & 0x8080808080808080u) == 0;
}

// How many of the four units at a position are ASCII before the first that is not.
inline uint32_t AsciiRunOfFour(const char16_t *units)
{
    uint64_t word;
    std::memcpy(&word, units, sizeof word);
    uint64_t high = word & 0xFF80FF80FF80FF80u;
    if constexpr (std::endian::native == std::endian::little)
        return high == 0 ? 4 : uint32_t(std::countr_zero(high)) / 16;
    else
        return high == 0 ? 4 : uint32_t(std::countl_zero(high)) / 16;
}

inline bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one complete multi-byte sequence, or answers 0 for a lead byte that starts none so
// that the caller drops it. The value, or U+FFFD for an unsafe one, goes into r_value.
inline uint32_t DecodeSequence(const uint8_t *bytes, uint32_t available, uint32_t &r_value)
{
    uint8_t lead = bytes[0];
    if (lead < 0xE0)
    {
        if (lead < 0xC0 || available < 2 || !IsContinuation(bytes[1])) return 0;
        r_value =
            lead < 0xC2 ? kReplacementCharacter : (uint32_t(lead & 0x1F) << 6) | (bytes[1] & 0x3F);
        return 2;
    }
    if (lead < 0xF0)
    {
        if (available < 3 || !IsContinuation(bytes[1]) || !IsContinuation(bytes[2])) return 0;
        uint32_t value =
            (uint32_t(lead & 0x0F) << 12) | (uint32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        r_value = value < 0x800 || RyUtf16IsSurrogate(value) ? kReplacementCharacter : value;
        return 3;
    }
    if (lead >= 0xF8 || available < 4 || !IsContinuation(bytes[1]) || !IsContinuation(bytes[2]) ||
        !IsContinuation(bytes[3]))
        return 0;
    uint32_t value = (uint32_t(lead & 0x07) << 18) | (uint32_t(bytes[1] & 0x3F) << 12) |
                     (uint32_t(bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
    r_value = value < 0x10000 || value > 0x10FFFF ? kReplacementCharacter : value;
    return 4;
}

// Counts, or writes; a write with room for as many units as there are bytes cannot run out,
// since no sequence yields more units than it has bytes, and then skips the capacity tests.
enum class DecodeMode
{
    kCount,
    kWriteChecked,
    kWriteUnchecked,
};

template <DecodeMode kMode>
uint32_t Decode(const uint8_t *bytes, uint32_t count, char16_t *units, uint32_t capacity)
{
    constexpr bool kWrite = kMode != DecodeMode::kCount;
    constexpr bool kChecked = kMode == DecodeMode::kWriteChecked;
    uint32_t i = 0;
    uint32_t produced = 0;
    while (i < count)
    {
        if (bytes[i] < 0x80)
        {
            // Whole ASCII blocks of sixteen bytes are widened at once; then the run's end eight
            // at a time, units after the run written too, inside the capacity, and overwritten
            // by whatever follows.
            while (count - i >= 16 && (!kChecked || capacity - produced >= 16) &&
                   IsAsciiSixteen(bytes + i))
            {
                if constexpr (kWrite)
                    for (uint32_t k = 0; k < 16; k++)
                        units[produced + k] = bytes[i + k];
                i += 16;
                produced += 16;
            }
            if (i == count || bytes[i] >= 0x80) continue;
            if (count - i >= 8 && (!kChecked || capacity - produced >= 8))
            {
                if constexpr (kWrite)
                    for (uint32_t k = 0; k < 8; k++)
                        units[produced + k] = bytes[i + k];
                uint32_t run = AsciiRunOfEight(bytes + i);
                i += run;
                produced += run;
                continue;
            }
            if (kChecked && capacity == produced) break;
            if constexpr (kWrite) units[produced] = bytes[i];
            i++;
            produced++;
            continue;
        }

        uint32_t value;
        uint32_t length = DecodeSequence(bytes + i, count - i, value);
        if (length == 0)
        {
            i++;
            continue;
        }
        uint32_t needed = RyUtf16NeedsPair(value) ? 2 : 1;
        if (kChecked && capacity - produced < needed) break;
        if constexpr (kWrite) RyUtf16Encode(value, units + produced);
        produced += needed;
        i += length;
    }
    return produced;
}

inline void WriteTwo(uint32_t codepoint, uint8_t *bytes)
{
    bytes[0] = uint8_t(0xC0 | (codepoint >> 6));
    bytes[1] = uint8_t(0x80 | (codepoint & 0x3F));
}

inline void WriteThree(uint32_t codepoint, uint8_t *bytes)
{
    bytes[0] = uint8_t(0xE0 | (codepoint >> 12));
    bytes[1] = uint8_t(0x80 | ((codepoint >> 6) & 0x3F));
    bytes[2] = uint8_t(0x80 | (codepoint & 0x3F));
}

inline void WriteFour(uint32_t codepoint, uint8_t *bytes)
{
    bytes[0] = uint8_t(0xF0 | (codepoint >> 18));
    bytes[1] = uint8_t(0x80 | ((codepoint >> 12) & 0x3F));
    bytes[2] = uint8_t(0x80 | ((codepoint >> 6) & 0x3F));
    bytes[3] = uint8_t(0x80 | (codepoint & 0x3F));
}

// Each unit takes one to three bytes, and a high surrogate followed by a low one four bytes for
// the two; counted without branches so that the loop runs over wide registers.
uint32_t EncodedCount(const char16_t *units, uint32_t count)
{
    if (count == 0) return 0;
    uint64_t total = 0;
    uint32_t i = 0;
#if defined(__SSE2__)
    // Eight units a step in 16-bit lanes, each unit three bytes less one for each of "ASCII"
    // and "below U+0800", and a pair two less; the lanes gain at most two a step, so they are
    // summed every 8192 steps, before they could overflow. The next unit of each lane is read
    // too, so the steps stop short of the last unit.
    const __m128i zero = _mm_setzero_si128();
    const __m128i below_80 = _mm_set1_epi16(0x7F), below_800 = _mm_set1_epi16(0x7FF);
    const __m128i surrogate_bits = _mm_set1_epi16(int16_t(0xFC00));
    const __m128i high = _mm_set1_epi16(int16_t(0xD800)), low = _mm_set1_epi16(int16_t(0xDC00));
    const __m128i ones = _mm_set1_epi16(1);
    while (count - i > 8)
    {
        uint32_t steps = (count - i - 1) / 8 < 8192 ? (count - i - 1) / 8 : 8192;
        __m128i less = zero, pairs = zero;
        for (uint32_t step = 0; step < steps; step++, i += 8)
        {
            __m128i unit = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 1));
            less = _mm_add_epi16(less, _mm_cmpeq_epi16(_mm_subs_epu16(unit, below_80), zero));
            less = _mm_add_epi16(less, _mm_cmpeq_epi16(_mm_subs_epu16(unit, below_800), zero));
            __m128i pair = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(unit, surrogate_bits), high),
                                         _mm_cmpeq_epi16(_mm_and_si128(next, surrogate_bits), low));
            pairs = _mm_add_epi16(pairs, pair);
        }
        // The lanes hold minus the counts; summed as 32-bit pairs of lanes.
        __m128i sums = _mm_add_epi32(_mm_madd_epi16(less, ones),
                                     _mm_madd_epi16(_mm_add_epi16(pairs, pairs), ones));
        int32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), sums);
        total +=
            uint64_t(steps) * 24 - uint64_t(-(int64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3]));
    }
#endif
    uint32_t pairs = 0;
    for (; i + 1 < count; i++)
    {
        uint32_t unit = units[i];
        total += 1 + (unit >= 0x80) + (unit >= 0x800);
        pairs +=
            uint32_t(RyUtf16IsHighSurrogate(unit)) & uint32_t(RyUtf16IsLowSurrogate(units[i + 1]));
    }
    uint32_t last = units[count - 1];
    total += 1 + (last >= 0x80) + (last >= 0x800);
    return uint32_t(total - 2 * uint64_t(pairs));
}

// Whether all eight units at a position are ASCII, and if so their low bytes written as eight
// bytes; otherwise nothing is written.
inline bool WriteAsciiEight(const char16_t *units, uint8_t *bytes)
{
    uint64_t low, high;
    std::memcpy(&low, units, sizeof low);
    std::memcpy(&high, units + 4, sizeof high);
    if (((low | high) & 0xFF80FF80FF80FF80u) != 0) return false;
    for (uint32_t k = 0; k < 8; k++)
        bytes[k] = uint8_t(units[k]);
    return true;
}

// A high surrogate followed by a low one is written as the code point they form; any other
// unit, a lone surrogate too, is written by its own value. Unchecked, the output has room for
// at least the bytes the units need: every write stays inside them, as the blocks of four write
// four bytes for four units, each of which takes one byte at least.
template <bool kChecked>
uint32_t Encode(const char16_t *units, uint32_t count, uint8_t *bytes, uint32_t capacity)
{
    uint32_t i = 0;
    uint32_t produced = 0;
    while (i < count)
    {
        uint32_t codepoint = units[i];
        if (codepoint < 0x80)
        {
            // Whole ASCII blocks of eight, then the run's end four units at a time.
            while (count - i >= 8 && (!kChecked || capacity - produced >= 8) &&
                   WriteAsciiEight(units + i, bytes + produced))
            {
                i += 8;
                produced += 8;
            }
            if (count - i >= 4 && (!kChecked || capacity - produced >= 4))
            {
                for (uint32_t k = 0; k < 4; k++)
                    bytes[produced + k] = uint8_t(units[i + k]);
                uint32_t run = AsciiRunOfFour(units + i);
                i += run;
                produced += run;
                if (run != 0) continue;
            }
            if (i == count || units[i] >= 0x80) continue;
            if (kChecked && capacity == produced) break;
            bytes[produced++] = uint8_t(units[i]);
            i++;
            continue;
        }
        if (codepoint < 0x800)
        {
            if (kChecked && capacity - produced < 2) break;
            WriteTwo(codepoint, bytes + produced);
            produced += 2;
            i++;
            continue;
        }
        if (RyUtf16IsPairAt(units, count, i))
        {
            if (kChecked && capacity - produced < 4) break;
            WriteFour(RyUtf16PairToCodepoint(codepoint, units[i + 1]), bytes + produced);
            produced += 4;
            i += 2;
            continue;
        }
        if (kChecked && capacity - produced < 3) break;
        WriteThree(codepoint, bytes + produced);
        produced += 3;
        i++;
    }
    return produced;
}

template <bool kWrite>
uint32_t EncodeNative(const uint8_t *chars, uint32_t count, uint8_t *bytes, uint32_t capacity)
{
    uint32_t i = 0;
    uint32_t produced = 0;
    while (i < count)
    {
        if (chars[i] < 0x80 && count - i >= 8 && (!kWrite || capacity - produced >= 8))
        {
            if constexpr (kWrite) std::memcpy(bytes + produced, chars + i, 8);
            uint32_t run = AsciiRunOfEight(chars + i);
            i += run;
            produced += run;
            continue;
        }

        uint32_t codepoint = RyNativeCharMapToUnicode(char(chars[i]));
        uint32_t length = codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : 3;
        if constexpr (kWrite)
        {
            if (capacity - produced < length) break;
            if (length == 1)
                bytes[produced] = uint8_t(codepoint);
            else if (length == 2)
                WriteTwo(codepoint, bytes + produced);
            else
                WriteThree(codepoint, bytes + produced);
        }
        produced += length;
        i++;
    }
    return produced;
}

} // namespace

uint32_t RyUTF8ToUnicodeChars(const char *bytes, uint32_t byte_count, char16_t *r_units,
                              uint32_t unit_capacity)
{
    auto *input = reinterpret_cast<const uint8_t *>(bytes);
    if (r_units == nullptr) return Decode<DecodeMode::kCount>(input, byte_count, nullptr, 0);
    if (unit_capacity >= byte_count)
        return Decode<DecodeMode::kWriteUnchecked>(input, byte_count, r_units, unit_capacity);
    return Decode<DecodeMode::kWriteChecked>(input, byte_count, r_units, unit_capacity);
}

uint32_t RyUnicodeCharsToUTF8(const char16_t *units, uint32_t unit_count, char *r_bytes,
                              uint32_t byte_capacity)
{
    if (r_bytes == nullptr || byte_capacity == 0) return EncodedCount(units, unit_count);
    auto *output = reinterpret_cast<uint8_t *>(r_bytes);
    if (byte_capacity / 3 >= unit_count)
        return Encode<false>(units, unit_count, output, byte_capacity);
    return Encode<true>(units, unit_count, output, byte_capacity);
}

uint32_t RyUnicodeCharsToUTF8Counted(const char16_t *units, uint32_t count, char *r_bytes)
{
    return Encode<false>(units, count, reinterpret_cast<uint8_t *>(r_bytes), 0);
}

uint32_t RyNativeCharsToUTF8(const char *chars, uint32_t count, char *r_bytes,
                             uint32_t byte_capacity)
{
    auto *input = reinterpret_cast<const uint8_t *>(chars);
    if (r_bytes == nullptr || byte_capacity == 0)
        return EncodeNative<false>(input, count, nullptr, 0);
    return EncodeNative<true>(input, count, reinterpret_cast<uint8_t *>(r_bytes), byte_capacity);
}
