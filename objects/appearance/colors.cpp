// The colours and patterns an object sets itself. At most eight of each, so they live in the
// object, packed in number order: the mask says which numbers are set and the index of a
// number is the count of set numbers below it. A pattern replaces nothing here; what a script
// sets decides which of the two a number holds.
#include "objects/object/object.h"

namespace
{

constexpr uint32_t kPatternBitsShift = 8;

// The count of set bits below the bit.
uint32_t IndexOf(uint16_t mask, uint32_t bit)
{
    uint32_t below = uint32_t(mask) & ((uint32_t(1) << bit) - 1);
    return uint32_t(kRyObjectBitCounts.counts[below & 0xFFu]) +
           kRyObjectBitCounts.counts[below >> 8];
}

// Opens a gap at the index, moving the later entries up by one.
template <typename T> void OpenGap(T (&entries)[8], uint32_t count, uint32_t index)
{
    for (uint32_t i = count; i > index; i--)
        entries[i] = entries[i - 1];
    entries[index] = T{};
}

template <typename T> void CloseGap(T (&entries)[8], uint32_t count, uint32_t index)
{
    for (uint32_t i = index; i + 1 < count; i++)
        entries[i] = entries[i + 1];
    entries[count - 1] = T{};
}

} // namespace

bool RyObject::GetColorIndex(uint32_t n, uint32_t &r_index) const
{
    if (n >= 8 || (m_color_pattern_mask & (1u << n)) == 0) return false;
    r_index = IndexOf(m_color_pattern_mask, n);
    return true;
}

bool RyObject::GetPatternIndex(uint32_t n, uint32_t &r_index) const
{
    uint32_t bit = n + kPatternBitsShift;
    if (n >= 8 || (m_color_pattern_mask & (1u << bit)) == 0) return false;
    r_index = IndexOf(m_color_pattern_mask, bit) - m_color_count;
    return true;
}

uint32_t RyObject::AddColorSlot(uint32_t n)
{
    uint32_t index = IndexOf(m_color_pattern_mask, n);
    if ((m_color_pattern_mask & (1u << n)) != 0) return index;
    OpenGap(m_colors, m_color_count, index);
    OpenGap(m_color_names, m_color_count, index);
    m_color_count++;
    m_color_pattern_mask = uint16_t(m_color_pattern_mask | (1u << n));
    return index;
}

uint32_t RyObject::AddPatternSlot(uint32_t n)
{
    uint32_t index;
    if (GetPatternIndex(n, index)) return index;
    index = IndexOf(m_color_pattern_mask, n + kPatternBitsShift) - m_color_count;
    OpenGap(m_pattern_ids, m_pattern_count, index);
    m_pattern_count++;
    m_color_pattern_mask = uint16_t(m_color_pattern_mask | (1u << (n + kPatternBitsShift)));
    return index;
}

void RyObject::RemoveColor(uint32_t n, uint32_t index)
{
    uint32_t found;
    if (!GetColorIndex(n, found) || found != index) return;
    if (m_color_names[index] != nullptr) RyValueRelease(m_color_names[index]);
    CloseGap(m_colors, m_color_count, index);
    CloseGap(m_color_names, m_color_count, index);
    m_color_count--;
    m_color_pattern_mask = uint16_t(m_color_pattern_mask & ~(1u << n));
}

void RyObject::RemovePattern(uint32_t n, uint32_t index)
{
    uint32_t found;
    if (!GetPatternIndex(n, found) || found != index) return;
    ReleasePattern(n);
    CloseGap(m_pattern_ids, m_pattern_count, index);
    m_pattern_count--;
    m_color_pattern_mask = uint16_t(m_color_pattern_mask & ~(1u << (n + kPatternBitsShift)));
}

bool RyObject::GetPatternId(uint32_t n, uint32_t &r_image_id) const
{
    uint32_t index;
    if (!GetPatternIndex(n, index)) return false;
    r_image_id = m_pattern_ids[index];
    return true;
}

void RyObject::SetColor(uint32_t n, const RyColor &color, RyStringRef name)
{
    if (n >= 8) return;
    // Setting a colour the object has already is the usual case: only a new one makes room.
    uint32_t index = (m_color_pattern_mask & (1u << n)) != 0 ? IndexOf(m_color_pattern_mask, n)
                                                             : AddColorSlot(n);
    m_colors[index] = color;
    if (name == m_color_names[index]) return;
    if (name != nullptr) RyValueRetain(name);
    if (m_color_names[index] != nullptr) RyValueRelease(m_color_names[index]);
    m_color_names[index] = name;
}

void RyObject::SetPatternId(uint32_t n, uint32_t image_id)
{
    if (n >= 8) return;
    ReleasePattern(n);
    m_pattern_ids[AddPatternSlot(n)] = image_id;
    if (GetOpenCount() != 0) AcquirePattern(n);
}
