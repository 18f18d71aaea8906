// The colour, pixel and pattern properties as scripts read and write them. A number holds a
// colour or a pattern, never both: setting one drops the other, except that a pixel (a colour
// given as a number) leaves the pattern. Effective colours are looked up through the owners,
// then the native theme, then the engine's "black" and "white".
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/mouse_state.h"
#include "objects/object/object.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

// Three runs of eight property numbers share the index 0 to 7: pixels from 231, colours from 239,
// patterns from 248. Built-in patterns are stored as 136 to 300, which makes 300 - 136 + 1 = 165
// of them; base, last and count must change together.
enum : uint32_t
{
    kFirstPixel = 231,
    kFirstColor = 239,
    kFirstPattern = 248,
    kSlotCount = 8,
    kBuiltInPatternBase = 136,
    kBuiltInPatternLast = 300,
    kBuiltInPatternCount = 165,
    kThemeStateHilite = 0x100,
    kThemeStateDisabled = 0x1,
    kThemeStateMouseWithin = 0x4,
    kThemeStateMouseControl = 0x8,
    kThemeStateStackFocused = 0x200,
    kThemeStateLegacy = 0x80000000,
    kThemeLegacy = 2,
};

enum : uint16_t
{
    kExecErrorBadPattern = 359,
};

// What the theme is asked for each number.
const uint32_t kThemeKinds[kSlotCount] = {1, 3, 3, 6, 8, 9, 5, 7};

// Clears the pending foundation error and records the failure in the execution context, which is
// where callers look for it.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so 0xFF becomes 0xFFFF
// and 0x80 becomes 0x8080. Bits above the low 24 are ignored.
RyColor FromPixel(uint32_t pixel)
{
    return {uint16_t(((pixel >> 16) & 0xFF) * 257), uint16_t(((pixel >> 8) & 0xFF) * 257),
            uint16_t((pixel & 0xFF) * 257)};
}

// Keeps the high byte of each channel, which exactly undoes FromPixel: 0x8080 gives 0x80 again. A
// colour from elsewhere loses its low bytes.
uint32_t ToPixel(const RyColor &color)
{
    return uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 | (color.blue >> 8);
}

// The text's lines, at most eight; a final line feed ends the last line.
bool SplitLines(RyStringRef text, std::vector<RyOwned<RyString>> &r_lines)
{
    uint32_t length = RyStringGetLength(text);
    uint32_t start = 0;
    // Text after the eighth line is ignored without an error, and an empty text gives no lines at
    // all.
    while (start < length && r_lines.size() < kSlotCount)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        RyOwned<RyString> line;
        if (!RyStringCopySubstring(text, {start, end - start}, line.out())) return false;
        r_lines.push_back(std::move(line));
        // Steps over the line feed. "a\n\nb" gives "a", an empty line and "b", while "a\n" gives
        // only "a", because start then equals the length.
        start = end + 1;
    }
    return true;
}

// The line feed goes before each line but the first, so eight lines hold seven line feeds and none
// at the end.
bool AppendLine(RyStringRef list, uint32_t index, RyStringRef line)
{
    return (index == 0 || RyStringAppendChar(list, u'\n')) && RyStringAppend(list, line);
}

} // namespace

void RyObject::RedrawAllIfOpen()
{
    // The type test must come before the cast: only types from kRyTypeGroup up are treated as
    // controls.
    if (GetOpenCount() != 0 && GetType() > kRyTypeGroup - 1)
        static_cast<RyControl *>(this)->RedrawAll();
}

uint32_t RyObject::GetThemeState()
{
    uint32_t state = (m_flags & kRyObjectFlagDisabled) != 0 ? uint32_t(kThemeStateDisabled) : 0u;
    RyObject *stack = GetStack();
    // The mouse position is compared only when the mouse is in this object's stack.
    if (stack != nullptr && stack == RyObjectHandle::Get(RyMouseStack))
    {
        const RyRectangle &rect = GetRect();
        // The far edges are outside: x = 10 with width 100 covers 10 to 109.
        if (RyMouseLocX >= rect.x && RyMouseLocX < rect.x + rect.width && RyMouseLocY >= rect.y &&
            RyMouseLocY < rect.y + rect.height)
            state |= kThemeStateMouseWithin;
        RyCard *card = stack->GetType() == kRyTypeStack
                           ? static_cast<RyStack *>(stack)->GetCurrentCard()
                           : nullptr;
        if (card != nullptr && card->GetMouseControl() == this) state |= kThemeStateMouseControl;
    }
    if (stack != nullptr && (stack->GetState() & kRyObjectStateFocused) != 0)
        state |= kThemeStateStackFocused;
    if (GetEffectiveTheme() == kThemeLegacy) state |= kThemeStateLegacy;
    return state;
}

// Tries the object's own colour, then the owners, the theme and at last black or white. The inner
// argument is true for calls made on owners: they return false when they find nothing, so that
// only the object first asked goes on to the theme, with its own class and state.
bool RyObject::GetColor(RyExecContext &context, uint32_t property, bool effective,
                        RyNamedColor &r_color, bool inner)
{
    uint32_t n = property - kFirstColor;
    RyStringRef name = nullptr;
    // A property below the first colour wraps to a large n, so this one test rejects numbers on
    // both sides of the range.
    if (n < kSlotCount && GetColor(n, r_color.color, name))
    {
        // The name is retained for the caller, who must release it, as GetPixel and GetColorList
        // do.
        r_color.name = name != nullptr ? RyValueRetain(name) : nullptr;
        r_color.empty = false;
        return true;
    }
    r_color = {nullptr, {0, 0, 0}, true};
    // Without the effective search, having no colour is a success with an empty result, not a
    // failure.
    if (!effective || n >= kSlotCount) return true;
    RyObject *owner = GetOwner();
    if (owner != nullptr && owner->GetColor(context, property, true, r_color, true)) return true;
    if (inner) return false;
    uint32_t state = GetThemeState() | (n == 2 ? uint32_t(kThemeStateHilite) : 0u);
    if (RyNativeThemeGetColor(GetThemeClass(), 0, state, kThemeKinds[n], r_color.color))
    {
        r_color.empty = false;
        return true;
    }
    // Numbers 1 and 2 fall back to white, the rest to black.
    bool white = n == 1 || n == 2;
    r_color.color = white ? RyColor{0xFFFF, 0xFFFF, 0xFFFF} : RyColor{0, 0, 0};
    if (!RyStringCreateWithCString(white ? "white" : "black", r_color.name))
    {
        r_color.name = nullptr;
        Failed(context);
        return false;
    }
    r_color.empty = false;
    return true;
}

void RyObject::SetColor(RyExecContext &, uint32_t n, const RyNamedColor &color)
{
    if (n >= kSlotCount) return;
    uint32_t index;
    if (color.empty)
    {
        // Removal needs the position of the stored entry as well as the number, so the lookup
        // comes first; when nothing is stored there is nothing to remove.
        if (GetColorIndex(n, index)) RemoveColor(n, index);
    }
    else
    {
        SetColor(n, color.color, color.name);
        if (GetPatternIndex(n, index)) RemovePattern(n, index);
    }
    RedrawAllIfOpen();
}

bool RyObject::GetPixel(RyExecContext &context, uint32_t property, bool effective,
                        uint32_t &r_pixel)
{
    RyNamedColor color = {nullptr, {0, 0, 0}, true};
    // Shifts the pixel's number to the colour of the same index: 233 + (239 - 231) = 241, index 2
    // in both runs.
    bool found = GetColor(context, property + (kFirstColor - kFirstPixel), effective, color, false);
    // Released before the tests below, so that no return path leaks the name.
    if (color.name != nullptr) RyValueRelease(color.name);
    if (!found || context.HasError()) return false;
    r_pixel = color.empty ? 0 : ToPixel(color.color);
    return true;
}

// The colour is stored without a name, so it later reads back in the colour list as a formatted
// colour. A null pixel is ignored and does not remove the colour.
void RyObject::SetPixel(RyExecContext &, uint32_t property, const uint32_t *pixel)
{
    uint32_t n = property - kFirstPixel;
    if (pixel == nullptr || n >= kSlotCount) return;
    SetColor(n, FromPixel(*pixel), nullptr);
    RedrawAllIfOpen();
}

bool RyObject::GetPattern(RyExecContext &context, uint32_t property, bool effective,
                          uint32_t &r_pattern)
{
    uint32_t n = property - kFirstPattern;
    uint32_t image_id;
    if (n < kSlotCount && GetPatternId(n, image_id))
    {
        // Turns a stored built-in id back into the script's number: 140 reads as 4, while 1000 is
        // outside 136 to 300 and is returned unchanged.
        r_pattern = image_id >= kBuiltInPatternBase && image_id <= kBuiltInPatternLast
                        ? image_id - kBuiltInPatternBase
                        : image_id;
        return true;
    }
    // A false result means no pattern was found. There is no theme or default to fall back on,
    // unlike for colours.
    if (!effective || n >= kSlotCount) return false;
    RyObject *owner = GetOwner();
    return owner != nullptr && owner->GetPattern(context, property, true, r_pattern);
}

void RyObject::SetPatternValue(RyExecContext &, uint32_t n, const uint32_t *pattern)
{
    if (n >= kSlotCount) return;
    uint32_t index;
    // Null and 0 both remove the pattern.
    if (pattern == nullptr || *pattern == 0)
    {
        if (GetPatternIndex(n, index)) RemovePattern(n, index);
    }
    else
    {
        uint32_t value = *pattern;
        // Numbers below 165 name built-in patterns and are moved up by 136, so 4 is stored as 140;
        // 1000 is stored as it is.
        SetPatternId(n, value < kBuiltInPatternCount ? value + kBuiltInPatternBase : value);
        if (GetColorIndex(n, index)) RemoveColor(n, index);
    }
    RedrawAllIfOpen();
}

bool RyObject::SetPattern(RyExecContext &context, uint32_t n, RyStringRef text)
{
    if (n >= kSlotCount) return false;
    uint32_t index;
    if (RyStringIsEmpty(text))
    {
        if (GetPatternIndex(n, index)) RemovePattern(n, index);
        return true;
    }
    uint32_t value;
    // The parse comes before any change, so a bad text throws and leaves the old pattern and
    // colour in place.
    if (!RyParseUInt32(text, value))
    {
        context.Throw(kExecErrorBadPattern, RyValueOf(text));
        return false;
    }
    // The limit here is 136, not the 165 of SetPatternValue: 4 is stored as 140 in both, but 150
    // stays 150 here and becomes 286 there.
    SetPatternId(n, value < kBuiltInPatternBase ? value + kBuiltInPatternBase : value);
    if (GetColorIndex(n, index)) RemoveColor(n, index);
    return true;
}

bool RyObject::SetPatterns(RyExecContext &context, RyStringRef text)
{
    std::vector<RyOwned<RyString>> lines;
    if (!SplitLines(text, lines))
    {
        Failed(context);
        return false;
    }
    // Missing lines count as empty, so patterns beyond the end of the text are removed. The first
    // bad line stops the loop, and the patterns set before it stay.
    for (uint32_t i = 0; i < kSlotCount; i++)
        if (!SetPattern(context, i, i < lines.size() ? lines[i].get() : kRyEmptyString))
            return false;
    return true;
}

void RyObject::GetColorList(RyExecContext &context, bool effective, RyStringRef &r_text)
{
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out()))
    {
        Failed(context);
        return;
    }
    for (uint32_t n = 0; n < kSlotCount; n++)
    {
        RyNamedColor color = {nullptr, {0, 0, 0}, true};
        RyOwned<RyString> line;
        bool found = GetColor(context, kFirstColor + n, effective, color, false);
        // An empty colour gives an empty line, which keeps the others at their positions; a name
        // is preferred to the formatted numbers.
        if (color.empty)
            line.reset(RyValueRetain(kRyEmptyString));
        else if (color.name != nullptr)
            line.reset(RyValueRetain(color.name));
        else if (!context.FormatColor(color.color, line.out()))
            found = false;
        // The line holds its own reference by now, so the one from GetColor can go.
        if (color.name != nullptr) RyValueRelease(color.name);
        if (!found || context.HasError() || !AppendLine(list, n, line))
        {
            Failed(context);
            return;
        }
    }
    if (!RyStringCopy(list, r_text)) Failed(context);
}

void RyObject::SetColorList(RyExecContext &context, RyStringRef text)
{
    std::vector<RyOwned<RyString>> lines;
    if (!SplitLines(text, lines))
    {
        Failed(context);
        return;
    }
    bool failed = false;
    // Runs over the given lines only; colours past the end of the text stay as they were.
    for (uint32_t n = 0; n < lines.size(); n++)
    {
        uint32_t index;
        if (RyStringIsEmpty(lines[n]))
        {
            // Done even after a bad line, since the test for failure comes later.
            if (GetColorIndex(n, index)) RemoveColor(n, index);
            continue;
        }
        // After a line that is no colour, the later colours are not stored.
        if (failed) continue;
        RyColor color;
        RyStringRef name = nullptr;
        if (!RyScreenContextGet().ParseColorWithName(lines[n], color, &name))
        {
            context.Throw(415, RyValueOf(lines[n].get()));
            failed = true;
            continue;
        }
        if (GetPatternIndex(n, index)) RemovePattern(n, index);
        SetColor(n, color, name);
        // The reference returned by the parser belongs to this loop and is dropped once the colour
        // is stored.
        if (name != nullptr) RyValueRelease(name);
    }
    if (failed)
        context.SetStatus(kRyExecStatusError);
    else
        RedrawAllIfOpen();
}

void RyObject::GetPatternList(RyExecContext &context, bool effective, RyStringRef &r_text)
{
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out()))
    {
        Failed(context);
        return;
    }
    for (uint32_t n = 0; n < kSlotCount; n++)
    {
        uint32_t pattern;
        RyOwned<RyString> line;
        // The pattern number is read only when GetPattern returned true; otherwise it was never
        // set and the line stays empty.
        bool made = !GetPattern(context, kFirstPattern + n, effective, pattern)
                        ? RyStringCopy(kRyEmptyString, line.out())
                        : RyStringFormat(line.out(), "%d", int(pattern));
        if (!made || !AppendLine(list, n, line))
        {
            Failed(context);
            return;
        }
    }
    if (!RyStringCopy(list, r_text)) Failed(context);
}

void RyObject::SetPatternList(RyExecContext &context, RyStringRef text)
{
    std::vector<RyOwned<RyString>> lines;
    if (!SplitLines(text, lines))
    {
        Failed(context);
        return;
    }
    bool failed = false;
    for (uint32_t n = 0; n < lines.size(); n++)
    {
        if (RyStringIsEmpty(lines[n])) continue;
        uint32_t value;
        if (!RyParseUInt32(lines[n], value))
        {
            // A line that is no number is skipped and the later ones are still stored, unlike in
            // SetColorList. The error is reported once, after the loop.
            failed = true;
            continue;
        }
        // A line of "0" removes the pattern, and any other number drops the colour of the same
        // index.
        SetPatternValue(context, n, &value);
    }
    if (failed)
        context.SetStatus(kRyExecStatusError);
    else
        RedrawAllIfOpen();
}
