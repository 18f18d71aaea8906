// The stretch of bytes at the start of a text that a markup writer puts out as they are: most
// text is printable ASCII with an escape here and there, so the writers copy whole stretches
// and stop only at a byte that needs one. Sixteen bytes are checked and copied at a time, the
// first byte that ends the stretch found from one mask of the block, and the rest of a text
// shorter than a block through a table of the bytes that go out as themselves.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes from 32 up, below 128, that are none of the four specials (a special may repeat).
template <char First, char Second, char Third, char Fourth> struct RyPlainBytes
{
    static constexpr bool IsPlain(uint8_t byte)
    {
        return byte >= 32 && byte < 128 && byte != uint8_t(First) && byte != uint8_t(Second) &&
               byte != uint8_t(Third) && byte != uint8_t(Fourth);
    }

    struct Table
    {
        bool plain[256] = {};

        constexpr Table()
        {
            for (int byte = 0; byte < 256; byte++)
                plain[byte] = IsPlain(uint8_t(byte));
        }
    };
    static constexpr Table kTable{};

    // Copies the bytes of from to r_to while they go out as themselves, up to count; the number
    // copied. Nothing is written at r_to + count or after.
    static size_t Copy(const uint8_t *from, size_t count, char *r_to)
    {
        size_t at = 0;
#if defined(__SSE2__)
        // Bytes from 128 up read as negative, so one signed comparison keeps them out too.
        const __m128i below = _mm_set1_epi8(31);
        const __m128i first = _mm_set1_epi8(First), second = _mm_set1_epi8(Second);
        const __m128i third = _mm_set1_epi8(Third), fourth = _mm_set1_epi8(Fourth);
        for (; at + 16 <= count; at += 16)
        {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(r_to + at), block);
            __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)),
                _mm_or_si128(_mm_cmpeq_epi8(block, third), _mm_cmpeq_epi8(block, fourth)));
            __m128i plain = _mm_andnot_si128(special, _mm_cmpgt_epi8(block, below));
            uint32_t stops = ~uint32_t(_mm_movemask_epi8(plain)) & 0xFFFF;
            if (stops != 0) return at + size_t(std::countr_zero(stops));
        }
#endif
        while (at < count && kTable.plain[from[at]])
        {
            r_to[at] = char(from[at]);
            at++;
        }
        return at;
    }
};
