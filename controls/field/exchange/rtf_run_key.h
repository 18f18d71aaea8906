// A run's own style as the RTF writer knows a style it met before: the run's record of
// attributes as it lies in memory, in four blocks of sixteen bytes, with the run's flags in the
// four bytes the record leaves unused after its colours. A piece's style is then read and
// compared with a kept one in a few block operations rather than word by word, which matters
// because every piece of the field is compared so. Runs with equal keys read as equal
// attributes, texts and fonts by their strings; a run without a style of its own has the key
// of none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "controls/field/block.h"

// The layout the blocks are read from: two colours, then four strings, then the numbers.
static_assert(std::is_standard_layout_v<RyBlockAttributes>);
static_assert(sizeof(RyBlockAttributes) == 56 && offsetof(RyBlockAttributes, background) == 6 &&
              offsetof(RyBlockAttributes, link) == 16 &&
              offsetof(RyBlockAttributes, font_name) == 40 &&
              offsetof(RyBlockAttributes, shift) == 52);

struct RyRtfRunKey
{
    RyRtfRunKey() = default;
    [[gnu::always_inline]] explicit RyRtfRunKey(const RyBlock *run)
    {
        uint32_t flags = run != nullptr ? run->GetFlags() & kRyBlockAttributeFlags : 0;
        const RyBlockAttributes *own = flags != 0 ? run->GetAttributes() : nullptr;
        const char *record = reinterpret_cast<const char *>(own);
#if defined(__SSE2__)
        const __m128i flag_block = _mm_slli_si128(_mm_cvtsi32_si128(int(flags)), 12);
        if (own == nullptr)
        {
            m_blocks[0] = flag_block;
            m_blocks[1] = m_blocks[2] = m_blocks[3] = _mm_setzero_si128();
            return;
        }
        // The colours' twelve bytes, the unused four replaced by the flags.
        const __m128i colours = _mm_set_epi32(0, -1, -1, -1);
        m_blocks[0] = _mm_or_si128(
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(record)), colours),
            flag_block);
        m_blocks[1] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(record + 16));
        m_blocks[2] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(record + 32));
        m_blocks[3] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(record + 48));
#else
        std::memset(m_bytes, 0, sizeof m_bytes);
        if (own != nullptr)
        {
            std::memcpy(m_bytes, record, 12);
            std::memcpy(m_bytes + 16, record + 16, 40);
        }
        std::memcpy(m_bytes + 12, &flags, 4);
#endif
    }

    [[gnu::always_inline]] bool operator==(const RyRtfRunKey &other) const
    {
#if defined(__SSE2__)
        __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(m_blocks[0], other.m_blocks[0]),
                                                   _mm_cmpeq_epi8(m_blocks[1], other.m_blocks[1])),
                                     _mm_and_si128(_mm_cmpeq_epi8(m_blocks[2], other.m_blocks[2]),
                                                   _mm_cmpeq_epi8(m_blocks[3], other.m_blocks[3])));
        return _mm_movemask_epi8(same) == 0xFFFF;
#else
        return std::memcmp(m_bytes, other.m_bytes, sizeof m_bytes) == 0;
#endif
    }

  private:
#if defined(__SSE2__)
    __m128i m_blocks[4] = {};
#else
    unsigned char m_bytes[64] = {};
#endif
};
