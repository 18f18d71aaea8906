// Resolving an object's colour numbers for drawing, and the shadow, border and outline shapes
// every control draws with them.
#include <algorithm>

#include "objects/appearance/patterns.h"
#include "objects/object/object.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

// These bits belong to different words: the kFlag values are tested in m_flags, kStateHilited in
// m_state, and kThemeStateAlternate is added to the theme state. Equal numbers, such as the two
// 0x40s, are therefore unrelated.
enum : uint32_t
{
    kFlagOpaque = 0x40,
    kFlagThreeDAndDisabled = 0x1040,
    kThemeStateAlternate = 0x100,
    kStateHilited = 0x40,
    kFlagThreeD = 0x100,
};

// The stored colour each drawing number reads.
const uint32_t kStoredNumber[15] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 0, 1, 2, 0, 1};
// What the theme is asked for each stored colour.
const uint32_t kThemeKinds[8] = {1, 3, 3, 6, 8, 9, 5, 7};

constexpr RyColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RyColor kBlack = {0, 0, 0};
constexpr RyColor kGray = {0x8080, 0x8080, 0x8080};
constexpr RyColor kBackground = {0xC0C0, 0xC0C0, 0xC0C0};
constexpr RyColor kHilite = {0, 0, 0x8080};

// s indexes the eight theme kinds, so it must be below 8; callers pass numbers taken from
// kStoredNumber, which stay within 0 to 7. On false the caller picks a fallback colour itself.
bool ThemeColor(RyObject *theme_object, uint32_t s, bool alternate, RyColor &r_color)
{
    uint32_t state = theme_object->GetThemeState() | (alternate ? kThemeStateAlternate : 0u);
    return RyNativeThemeGetColor(theme_object->GetThemeClass(), 0, state, kThemeKinds[s], r_color);
}

// The defaults; the button hilite and the default hilite start as the same colour.
RyColor Defaulted(uint32_t s, bool reversed)
{
    // Reversing exchanges black and white for 0, 4 and 5 only; the background, the hilites and the
    // black of 3 and 6 stay as they are.
    switch (s)
    {
    case 0:
    case 5:
        return reversed ? kWhite : kBlack;
    case 4:
        return reversed ? kBlack : kWhite;
    case 1:
        return kBackground;
    case 2:
    case 7:
        return kHilite;
    default:
        return kBlack;
    }
}

} // namespace

// True means r_color holds the answer, false that r_pattern and its origin do. The object's own
// colour wins, then its own pattern, then the disabled gray, then whatever the owners give, and
// last the theme and the defaults. theme_object is handed up the recursion unchanged, so the theme
// is asked about the object being drawn and not about the owner where the search ends.
bool RyObject::GetInheritedColorOrPattern(uint32_t n, bool reversed, bool use_theme,
                                          RyColor &r_color, uint32_t &r_pattern,
                                          int16_t &r_origin_x, int16_t &r_origin_y,
                                          RyObject *theme_object, bool alternate)
{
    // Several drawing numbers share a stored colour: 9, 11 and 14 read colour 1, and a number of
    // 15 or more reads colour 0.
    uint32_t s = kStoredNumber[n < 15 ? n : 0];
    RyStringRef name = nullptr;
    if (GetColor(s, r_color, name)) return true;
    if (GetPatternId(s, r_pattern))
    {
        // The tiles are anchored at the object that holds the pattern. A child that inherits it
        // gets the owner's corner, so its tiles line up with the owner's.
        bool stack = GetType() == kRyTypeStack;
        r_origin_x = stack ? 0 : m_rect.x;
        r_origin_y = stack ? 0 : m_rect.y;
        return false;
    }
    // This comes after the object's own colour, so a disabled object with a colour 0 of its own
    // keeps it. It also runs for each owner climbed to, so a disabled owner grays a child that
    // inherits from it.
    if (s == 0 && (m_flags & kRyObjectFlagDisabled) != 0)
    {
        r_color = kGray;
        return true;
    }
    RyObject *owner = GetOwner();
    bool at_top = false;
    // The mask covers two bits, and the test wants 0x40 set and 0x1000 clear. Such an object takes
    // its background, number 1 exactly, from the theme or as white instead of from its owner;
    // other numbers still climb.
    if (RyLookAndFeel != kRyLookMotif && use_theme &&
        (m_flags & kFlagThreeDAndDisabled) == kFlagOpaque)
    {
        if (n == 1)
        {
            if (!ThemeColor(theme_object, 1, alternate, r_color)) r_color = kWhite;
            return true;
        }
        if (owner != nullptr)
            return owner->GetInheritedColorOrPattern(n, reversed, use_theme, r_color, r_pattern,
                                                     r_origin_x, r_origin_y, theme_object,
                                                     alternate);
        at_top = true;
    }
    if (!at_top && owner != nullptr && owner->GetType() != kRyTypeNone)
        return owner->GetInheritedColorOrPattern(n, reversed, use_theme, r_color, r_pattern,
                                                 r_origin_x, r_origin_y, theme_object, alternate);
    // Numbers 10, 11 and 14 ask the theme for colour 0 in its alternate state, but fall back by
    // their stored number: when the theme has no answer, 11 becomes the default background, not
    // black.
    bool alternate_state = alternate || n == 10 || n == 11 || n == 14;
    uint32_t asked = n == 10 || n == 11 || n == 14 ? 0 : s;
    if (ThemeColor(theme_object, asked, alternate_state, r_color)) return true;
    r_color = Defaulted(s, reversed);
    return true;
}

// Packs the nearest colour set on the object or its owners as 0xFFRRGGBB, keeping the high byte of
// each channel. Patterns, the theme and the disabled gray play no part.
uint32_t RyObject::GetColorValue(uint32_t n) const
{
    for (const RyObject *object = this; object != nullptr && object->GetType() != kRyTypeNone;
         object = object->GetOwner())
    {
        RyColor color;
        RyStringRef name;
        if (object->GetColor(n, color, name))
            return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
                   (color.blue >> 8);
    }
    auto value = [](const RyColor &color)
    {
        return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
               (color.blue >> 8);
    };
    if (n == 1) return value(kBackground);
    if (n == 2 || n == 7) return value(kHilite);
    // Zero marks a colour that nobody set: its top byte is clear, while a black that was set gives
    // 0xFF000000.
    return 0;
}

void RyObject::SetDrawingColor(RyContext &context, uint32_t n, bool hilited, bool use_theme,
                               bool alternate)
{
    if (hilited)
    {
        // The chain must stay an else-if: with separate tests, 4 would become 5 and then turn back
        // into 4. Draw3DBorder relies on this exchange for sunken borders.
        if (n == 1 || n == 14)
            n = 2;
        else if (n == 4)
            n = 5;
        else if (n == 5)
            n = 4;
    }
    RyColor color = kBlack;
    uint32_t pattern = 0;
    int16_t origin_x = 0, origin_y = 0;
    if (GetInheritedColorOrPattern(n, false, use_theme, color, pattern, origin_x, origin_y, this,
                                   alternate))
    {
        // Number 1 is left out because it is usually the very colour compared against, and would
        // then always be inverted.
        if (context.GetDepth() == 1 && n != 1)
        {
            // On one bit a colour equal to what lies behind it would vanish: draw it inverted.
            uint32_t behind =
                (m_state & kStateHilited) != 0 && (m_flags & kFlagThreeD) != 0 ? 2 : 1;
            RyColor other = kBlack;
            uint32_t other_pattern = 0;
            int16_t ox = 0, oy = 0;
            (void)GetInheritedColorOrPattern(behind, false, use_theme, other, other_pattern, ox, oy,
                                             this, alternate);
            // Only high bytes are compared. Multiplying by 257 repeats a byte in both halves of
            // the channel: 0xC0C0 gives 255 - 192 = 63, and 63 * 257 is 0x3F3F.
            if ((color.red >> 8) == (other.red >> 8) && (color.green >> 8) == (other.green >> 8) &&
                (color.blue >> 8) == (other.blue >> 8))
                color = {uint16_t((255 - (color.red >> 8)) * 257),
                         uint16_t((255 - (color.green >> 8)) * 257),
                         uint16_t((255 - (color.blue >> 8)) * 257)};
        }
        context.SetForeground(color);
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
        return;
    }
    if (pattern != 0)
    {
        // The cache shares one pattern per image; the context keeps a reference of its own.
        RyPatternRef shared = RyPatternCacheAcquire(pattern, this);
        if (shared != nullptr)
        {
            context.SetFillStyle(kRyFillTiled, shared, origin_x, origin_y);
            RyPatternCacheRelease(shared);
            return;
        }
        // Without a pattern to tile, the fill is solid in whatever foreground the context already
        // had, since this path sets none.
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
        return;
    }
    // Reached when the pattern found has the id 0.
    context.SetFillStyle(kRyFillStippled, nullptr, 0, 0);
}

void RyObject::DrawDropShadow(RyContext &context, const RyRectangle &rect, int16_t offset)
{
    SetDrawingColor(context, 6, false, true, false);
    int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    auto fill = [&context](int32_t fx, int32_t fy, int32_t fw, int32_t fh)
    {
        // The check comes before the narrowing: a width of -2 would turn into 65534 as a uint16_t.
        if (fw > 0 && fh > 0)
            context.FillRect({int16_t(fx), int16_t(fy), uint16_t(fw), uint16_t(fh)}, false);
    };
    // Both strips lie inside rect. For a 100 by 50 rect at 0,0, an offset of 4 fills the bottom
    // from x 4 and the right side from y 4; an offset of -4 fills the top up to x 96 and the left
    // side from y 4 to 46. An offset of 0 draws nothing.
    if (offset >= 0)
    {
        int32_t d = offset;
        fill(x + d, y + h - d, w - d, d);
        fill(x + w - d, y + d, d, h - d);
    }
    else
    {
        int32_t d = -offset;
        fill(x, y, w - d, d);
        fill(x, y + d, d, h - 2 * d);
    }
}

void RyObject::Draw3DBorder(RyContext &context, const RyRectangle &rect, uint32_t kind,
                            uint16_t width)
{
    if (width == 0) return;
    // The bands take at most half the height each, so they cannot overlap vertically: a width of 8
    // in a rect 10 high becomes 5, and a rect 1 high gets no border.
    int32_t d = std::min<int32_t>(width, rect.height / 2);
    if (d == 0) return;
    if (RyLookAndFeel != kRyLookAppearanceManager && RyLookAndFeel != kRyLookMotif &&
        RyLookAndFeel != kRyLookMacintosh && RyLookAndFeel != kRyLookWindows95)
        return;
    bool sunken = kind == 2 || kind == 3;
    int16_t x = rect.x, y = rect.y;
    int16_t x2 = int16_t(rect.x + rect.width), y2 = int16_t(rect.y + rect.height);
    // The top-left band, then the bottom-right one.
    RyPoint light[6] = {{x, y},
                        {x2, y},
                        {x2, int16_t(y + d)},
                        {int16_t(x + d), int16_t(y + d)},
                        {int16_t(x + d), y2},
                        {x, y2}};
    // This band has slanted ends, while the light one ends square. Filled second, it covers half
    // of each shared corner and leaves a diagonal joint, so the order of the two fills matters.
    RyPoint dark[6] = {{x2, y2},
                       {x, y2},
                       {int16_t(x + d), int16_t(y2 - d)},
                       {int16_t(x2 - d), int16_t(y2 - d)},
                       {int16_t(x2 - d), int16_t(y + d)},
                       {x2, y}};
    // A sunken border passes as hilited, which exchanges colours 4 and 5 and so swaps the light
    // and dark sides.
    SetDrawingColor(context, 4, sunken, true, false);
    context.FillPolygon(light, 6);
    SetDrawingColor(context, 5, sunken, true, false);
    context.FillPolygon(dark, 6);
}

void RyObject::DrawBorder(RyContext &context, const RyRectangle &rect, uint16_t width,
                          uint32_t color)
{
    if (width == 0) return;
    SetDrawingColor(context, color, false, true, false);
    // Line attributes and miter limit are put back after the stroke; the colour and fill style set
    // above stay changed in the context.
    uint16_t old_width, style, cap, join;
    context.GetLineAttributes(old_width, style, cap, join);
    double old_limit = context.GetMiterLimit();
    context.SetLineAttributes(width, style, cap, kRyJoinRound);
    context.SetMiterLimit(2);
    context.DrawRect(rect, true);
    context.SetLineAttributes(old_width, style, cap, join);
    context.SetMiterLimit(old_limit);
}

void RyObject::DrawDashedRect(RyContext &context, const RyRectangle &rect)
{
    static const uint8_t kDashes[2] = {4, 4};
    context.SetForeground(kBlack);
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetLineAttributes(0, kRyLineOnOffDash, kRyCapButt, kRyJoinMiter);
    context.SetDashes(0, kDashes, 2);
    context.DrawRect(rect, true);
    context.SetForeground(kWhite);
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    // The second pass starts 4 into the dash cycle, so white falls in the gaps the black dashes
    // left, and the outline shows on dark and light alike.
    context.SetDashes(4, kDashes, 2);
    context.DrawRect(rect, true);
    // The caller's line attributes are not restored: the context is left with a solid line of
    // width 0 and a white foreground.
    context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinBevel);
}
