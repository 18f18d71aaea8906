// The screen base's colour operations. They work on the text's 8-bit native characters: colour
// names and hexadecimal digits are ASCII, and numbers take the forms a script writes.
#include <cctype>
#include <cstring>

#include "foundation/collections/list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_color_names.h"
#include "platform/interface/screen_context.h"

namespace
{

RyColor Widen(uint32_t red, uint32_t green, uint32_t blue)
{
    return {uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257)};
}

// The screen palette: ten system colours, the 6 × 6 × 6 cube from black, twenty greys and the
// last ten system colours.
uint32_t ScreenPaletteEntry(uint32_t index)
{
    static const uint32_t kFirst[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                        0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    static const uint32_t kLast[10] = {0xFFF6F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                       0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (index < 10) return kFirst[index];
    if (index < 226)
    {
        uint32_t cube = index - 10;
        return (cube / 36 * 0x33) << 16 | (cube / 6 % 6 * 0x33) << 8 | (cube % 6 * 0x33);
    }
    if (index < 246) return (0x10 + (index - 226) * 0x0C) * 0x010101;
    return kLast[index - 246];
}

// The script palette, for a colour given as one number: the cube from white without black,
// ten levels of red, green, blue and grey, then black.
RyColor ScriptPaletteEntry(uint32_t index)
{
    static const uint8_t kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    static const uint8_t kLevels[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    if (index < 215) return Widen(kCube[index / 36], kCube[index / 6 % 6], kCube[index % 6]);
    if (index < 255)
    {
        uint32_t level = kLevels[(index - 215) % 10];
        switch ((index - 215) / 10)
        {
        case 0:
            return Widen(level, 0, 0);
        case 1:
            return Widen(0, level, 0);
        case 2:
            return Widen(0, 0, level);
        default:
            return Widen(level, level, level);
        }
    }
    return Widen(0, 0, 0);
}

// The text as native characters. A short native text, which every colour a script writes is,
// is copied into the object itself; only longer or Unicode text takes an allocation.
class NativeText
{
  public:
    explicit NativeText(RyStringRef text)
    {
        uint32_t length = RyStringGetLength(text);
        if (RyStringIsNative(text) && length < sizeof(m_inline))
        {
            m_count = RyStringGetNativeChars(text, {0, length}, m_inline);
            m_inline[m_count] = '\0';
            m_chars = m_inline;
            m_ok = true;
            return;
        }
        m_ok = RyStringConvertToNative(text, m_allocated, m_count);
        m_chars = m_allocated;
    }
    ~NativeText() { RyMemoryDeallocate(m_allocated); }
    NativeText(const NativeText &) = delete;
    NativeText &operator=(const NativeText &) = delete;
    bool ok() const { return m_ok; }
    const char *chars() const { return m_chars; }
    uint32_t count() const { return m_count; }

  private:
    char m_inline[64];
    char *m_allocated = nullptr;
    const char *m_chars = nullptr;
    uint32_t m_count = 0;
    bool m_ok = false;
};

// Repeats an n-digit value's bit pattern from the top until 16 bits are filled.
uint16_t WidenHex(uint32_t value, uint32_t digits)
{
    uint32_t bits = 4 * digits;
    uint32_t result = 0;
    for (int32_t shift = 16 - int32_t(bits); shift > -int32_t(bits); shift -= int32_t(bits))
        result |= shift >= 0 ? value << shift : value >> -shift;
    return uint16_t(result);
}

// Colour names are ASCII: folding only A to Z keeps the comparison from the locale.
int AsciiLower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Compares the whole strings without regard to ASCII case.
bool EqualCaseless(const char *left, const char *right)
{
    for (;; left++, right++)
    {
        int a = AsciiLower(static_cast<unsigned char>(*left));
        if (a != AsciiLower(static_cast<unsigned char>(*right))) return false;
        if (a == 0) return true;
    }
}

uint32_t HashCaseless(const char *name)
{
    uint32_t hash = 2166136261u;
    for (; *name != '\0'; name++)
        hash = (hash ^ uint32_t(AsciiLower(static_cast<unsigned char>(*name)))) * 16777619u;
    return hash;
}

// The named colours by the hash of their folded name, built once: a colour set by name is
// found with one or two string comparisons instead of a binary search's ten.
class NamedColorIndex
{
  public:
    NamedColorIndex()
    {
        for (uint32_t i = 0; i < kRyNamedColorCount; i++)
        {
            uint32_t slot = HashCaseless(kRyNamedColors[i].name) & kMask;
            while (m_slots[slot] != 0)
                slot = (slot + 1) & kMask;
            m_slots[slot] = uint16_t(i + 1);
        }
    }

    const RyColorNameRow *Find(const char *name) const
    {
        for (uint32_t slot = HashCaseless(name) & kMask; m_slots[slot] != 0;
             slot = (slot + 1) & kMask)
        {
            const RyColorNameRow &row = kRyNamedColors[m_slots[slot] - 1];
            if (EqualCaseless(name, row.name)) return &row;
        }
        return nullptr;
    }

  private:
    static constexpr uint32_t kMask = 2047;
    static_assert(kRyNamedColorCount * 2 <= kMask + 1, "the index stays at most half full");
    uint16_t m_slots[kMask + 1] = {};
};

bool LookupChars(const char *chars, uint32_t count, RyColor &r_color)
{
    if (count > 0 && chars[0] == '#')
    {
        uint32_t digits = count - 1;
        if (digits != 3 && digits != 6 && digits != 9 && digits != 12) return false;
        for (uint32_t i = 1; i < count; i++)
            if (!std::isxdigit(static_cast<unsigned char>(chars[i]))) return false;
        uint32_t n = digits / 3;
        uint16_t components[3];
        for (uint32_t c = 0; c < 3; c++)
        {
            uint32_t value = 0;
            for (uint32_t i = 0; i < n; i++)
            {
                char digit = chars[1 + c * n + i];
                value = value * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(digit))
                                                  ? digit - '0'
                                                  : std::tolower(digit) - 'a' + 10);
            }
            components[c] = WidenHex(value, n);
        }
        r_color = {components[0], components[1], components[2]};
        return true;
    }
    char name[64];
    uint32_t length = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        if (std::isspace(static_cast<unsigned char>(chars[i]))) continue;
        if (length + 1 == sizeof(name)) return false;
        name[length++] = chars[i];
    }
    name[length] = '\0';
    static const NamedColorIndex index;
    const RyColorNameRow *row = index.Find(name);
    if (row == nullptr) return false;
    r_color = Widen(row->red, row->green, row->blue);
    return true;
}

// One integer ended by a comma or the end: blanks around it, a sign and the 0x form.
bool ParseInteger(const char *&x_chars, const char *end, int64_t &r_value)
{
    const char *p = x_chars;
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int base = 10;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(p[2])))
        base = 16, p += 2;
    const char *digits = p;
    int64_t value = 0;
    while (p < end && (base == 16 ? std::isxdigit(static_cast<unsigned char>(*p))
                                  : std::isdigit(static_cast<unsigned char>(*p))))
    {
        int digit =
            std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : std::tolower(*p) - 'a' + 10;
        if (value < (int64_t{1} << 40)) value = value * base + digit;
        p++;
    }
    if (p == digits) return false;
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    if (p < end && *p != ',') return false;
    r_value = negative ? -value : value;
    x_chars = p;
    return true;
}

} // namespace

RyColor RyScreenContext::GetPaletteColor(uint32_t index) const
{
    if (index > 255) return {0, 0, 0};
    uint32_t rgb = ScreenPaletteEntry(index);
    return Widen(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool RyScreenContext::LookupColor(RyStringRef text, RyColor &r_color) const
{
    NativeText native(text);
    if (!native.ok()) return false;
    return LookupChars(native.chars(), native.count(), r_color);
}

bool RyScreenContext::ParseColorWithName(RyStringRef text, RyColor &r_color,
                                         RyStringRef *r_name) const
{
    if (r_name != nullptr) *r_name = nullptr;
    NativeText native(text);
    if (!native.ok()) return false;
    const char *p = native.chars();
    const char *end = p + native.count();
    int64_t numbers[3];
    uint32_t count = 0;
    bool after_comma = false;
    while (count < 3 && ParseInteger(p, end, numbers[count]))
    {
        count++;
        after_comma = false;
        if (p == end) break;
        p++;
        after_comma = true;
    }
    if (count > 0)
    {
        if (p != end || after_comma) return false;
        if (count == 3)
        {
            r_color = {uint16_t(numbers[0] * 257), uint16_t(numbers[1] * 257),
                       uint16_t(numbers[2] * 257)};
            return true;
        }
        if (count == 1)
        {
            int64_t index = numbers[0] < 1 ? 1 : numbers[0] > 256 ? 256 : numbers[0];
            r_color = ScriptPaletteEntry(uint32_t(index - 1));
            return true;
        }
        return false;
    }
    if (!LookupChars(native.chars(), native.count(), r_color)) return false;
    if (r_name != nullptr) *r_name = RyValueRetain(text);
    return true;
}

bool RyScreenContext::ListColors(RyStringRef &r_list) const
{
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    for (const RyColorNameRow &row : kRyNamedColors)
        if (!RyListAppendNativeChars(lines, row.name, uint32_t(std::strlen(row.name))))
            return false;
    return RyListCopyAsString(lines, r_list);
}
