// A run's font while its field shows it, and what it measures: widths through the font cache
// under the device transform of the field's stack, line metrics moved by the text shift, and
// the x of an index and the index of an x.
#include <algorithm>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "controls/field/shaped_runs.h"
#include "controls/image/image.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/strings.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "objects/object/object.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"

namespace
{

constexpr char16_t kTab = 0x09;
constexpr char16_t kLineTabulation = 0x0B;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kZeroWidthJoiner = 0x200D;

// The joining types of letters of the cursive scripts.
enum : int32_t
{
    kJoinCausing = 1,
    kJoinDual = 2,
    kJoinLeft = 3,
    kJoinRight = 4,
    kJoinTransparent = 5,
};

int32_t JoiningType(RyStringRef text, uint32_t index)
{
    return RyUnicodeGetIntegerProperty(RyStringGetCodepointAtIndex(text, index),
                                       kRyUnicodePropertyJoiningType);
}

// Whether the letter at the index joins the last one before it, from start, that is not a mark:
// the one before must join onward and the one at the index back.
bool JoinsAcross(RyStringRef text, uint32_t start, uint32_t index)
{
    if (index <= start || index >= RyStringGetLength(text)) return false;
    int32_t after = JoiningType(text, index);
    if (after != kJoinDual && after != kJoinRight && after != kJoinCausing) return false;
    for (uint32_t at = index; at > start;)
    {
        int32_t before = JoiningType(text, --at);
        if (before == kJoinTransparent) continue;
        return before == kJoinDual || before == kJoinLeft || before == kJoinCausing;
    }
    return false;
}

} // namespace

RyGAffineTransform RyBlock::DeviceTransform() const
{
    RyObject *field = Field();
    if (auto *stack = field != nullptr ? dynamic_cast<RyStack *>(field->GetStack()) : nullptr)
        return stack->GetDeviceTransform();
    return {1, 0, 0, 1, 0, 0};
}

RyObject *RyBlock::Field() const
{
    return m_paragraph != nullptr ? m_paragraph->GetParent() : nullptr;
}

RyFont *RyBlock::FieldFont() const
{
    RyObject *field = Field();
    return field != nullptr && field->GetOpenFont() != nullptr ? field->GetOpenFont() : m_font;
}

RyStringRef RyBlock::ParagraphText() const
{
    return m_paragraph != nullptr ? m_paragraph->GetText() : kRyEmptyString;
}

RyFont *RyBlock::ResolveFont(RyFont *field_font) const
{
    if (!HasFontAttributes()) return RyFontRetain(field_font);
    // What the run does not set comes from the field; the field's printer metrics go with it.
    RyNameRef name = kRyEmptyName;
    uint16_t style = 0, size = 0;
    GetEffectiveFont(Field(), name, style, size);
    uint32_t flags = RyTextStyleToFontFlags(style);
    if (RyFontIsPrinterFont(field_font)) flags |= kRyFontFlagPrinter;
    RyFont *font = nullptr;
    // Without memory for a record the run measures as a run without font.
    if (!RyFontCreate(name, flags, size, font)) RyErrorReset();
    return font;
}

void RyBlock::Open(RyFont *field_font)
{
    if (m_open_count++ != 0) return;
    m_font = ResolveFont(field_font);
    OpenImage();
    m_width = 0;
}

void RyBlock::Close()
{
    if (m_open_count == 0 || --m_open_count != 0) return;
    CloseImage();
    RyFontRelease(m_font);
    m_font = nullptr;
}

void RyBlock::OpenImage()
{
    if (!IsOpen() || !IsImage() || m_image != nullptr || m_paragraph == nullptr) return;
    if (auto *host = dynamic_cast<RyParagraphField *>(m_paragraph->GetParent()))
        m_image = host->OpenParagraphImage(GetImageSource());
}

void RyBlock::CloseImage()
{
    RyImage *image = m_image;
    m_image = nullptr;
    if (image != nullptr) (void)image->Close();
}

bool RyBlock::DropImage(const RyImage *image, bool clear)
{
    if (image == nullptr || m_image != image) return false;
    // The image is going: it is not closed, only forgotten.
    if (clear) m_image = nullptr;
    m_width = 0;
    return true;
}

bool RyBlock::RecomputeFont(RyFont *field_font)
{
    if (!IsOpen()) return false;
    if (!HasFontAttributes() && m_font == field_font) return false;
    RyFont *font = ResolveFont(field_font);
    bool changed = font != m_font;
    RyFontRelease(m_font);
    m_font = font;
    if (changed) m_width = 0;
    return changed;
}

float RyBlock::MeasureRange(uint32_t start, uint32_t length) const
{
    if (length == 0) return 0;
    if (m_image != nullptr) return m_image->GetRect().width;
    // An image run whose source shows nothing measures as an empty run.
    if (m_font == nullptr || IsImage()) return 0;
    RyStringRef text = ParagraphText();
    uint32_t total = RyStringGetLength(text);
    if (start >= total) return 0;
    uint32_t end = length > total - start ? total : start + length;
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    auto unit = [&](uint32_t index)
    { return units != nullptr ? units[index] : RyStringGetCharAtIndex(text, index); };
    if (end > start)
    {
        char16_t last = unit(end - 1);
        if (last == kLineTabulation || last == kLineSeparator) end--;
    }
    if (end > start && unit(end - 1) == kTab) end--;
    RyShapedRuns *shaped = m_paragraph != nullptr ? m_paragraph->GetShapedRuns() : nullptr;
    if (shaped == nullptr)
        return RyFontMeasureTextSubstring(m_font, text, {start, end - start}, DeviceTransform());
    // Every run of the paragraph is under its field's one transform.
    if (!shaped->HasTransform()) shaped->SetTransform(DeviceTransform());
    float width = 0;
    if (shaped->Measure(m_font, m_start, GetEnd(), start, end, width)) return width;
    return RyFontMeasureTextSubstring(m_font, text, {start, end - start}, shaped->GetTransform());
}

uint32_t RyBlock::GetCodepointAt(uint32_t offset) const
{
    if (offset >= m_length) return 0;
    return RyStringGetCodepointAtIndex(ParagraphText(), m_start + offset);
}

bool RyBlock::FindLineSeparator(uint32_t &r_after, uint32_t before) const
{
    RyStringRef text = ParagraphText();
    uint32_t end = std::min({GetEnd(), RyStringGetLength(text), before});
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    for (uint32_t at = m_start; at < end; at++)
        if ((units != nullptr ? units[at] : RyStringGetCharAtIndex(text, at)) == kLineTabulation)
        {
            r_after = at + 1;
            return true;
        }
    return false;
}

RyBlock *RyBlock::NextWithText(uint32_t &x_index)
{
    if (m_paragraph == nullptr) return nullptr;
    RyStringRef text = ParagraphText();
    int32_t next = RyStringNextGraphemeBoundary(text, x_index);
    x_index = next < 0 ? RyStringGetLength(text) : uint32_t(next);
    RyBlock *first = m_paragraph->GetBlocks();
    for (RyBlock *block = this;;)
    {
        if (block->Holds(x_index)) return block;
        block = block->GetNext();
        if (block == first) return nullptr;
    }
}

RyBlock *RyBlock::PreviousWithText(uint32_t &x_index)
{
    if (m_paragraph == nullptr || x_index == 0) return nullptr;
    RyStringRef text = ParagraphText();
    x_index = std::min(x_index, RyStringGetLength(text));
    bool pair = x_index >= 2 && RyUtf16IsLowSurrogate(RyStringGetCharAtIndex(text, x_index - 1)) &&
                RyUtf16IsHighSurrogate(RyStringGetCharAtIndex(text, x_index - 2));
    x_index -= pair ? 2 : 1;
    RyBlock *first = m_paragraph->GetBlocks();
    for (RyBlock *block = this;; block = block->GetPrevious())
    {
        if (block->Holds(x_index)) return block;
        if (block == first) return nullptr;
    }
}

float RyBlock::GetWidth(const RyContext *context)
{
    if (context != nullptr && context->GetType() == kRyContextTypePrinting)
        return MeasureRange(m_start, m_length);
    if (m_width == 0) m_width = MeasureRange(m_start, m_length);
    return m_width;
}

float RyBlock::GetAscent() const
{
    // An image stands on the baseline, 2 pixels of room above it.
    if (m_image != nullptr)
        return std::max(0.0f, float(m_image->GetRect().height) - float(GetShift()) + 2);
    float ascent = RyFontGetAscent(m_font) - float(GetShift());
    return ascent > 0 ? ascent : 0;
}

float RyBlock::GetDescent() const
{
    if (m_image != nullptr) return float(std::max(0, GetShift()));
    float descent = RyFontGetDescent(m_font) + float(GetShift());
    return descent > 0 ? descent : 0;
}

float RyBlock::GetLeading() const
{
    if (m_image != nullptr) return 2;
    return RyFontGetLeading(m_font);
}

float RyBlock::GetCharX(uint32_t index)
{
    index = index < m_start ? m_start : index > GetEnd() ? GetEnd() : index;
    float before = m_image == nullptr && JoinsAcross(ParagraphText(), m_start, index)
                       ? MeasureJoinedPrefix(index)
                       : MeasureRange(m_start, index - m_start);
    return IsRightToLeft() ? m_origin + GetWidth(nullptr) - before : m_origin + before;
}

float RyBlock::MeasureJoinedPrefix(uint32_t index) const
{
    // Alone, the prefix's last letter would take its final form, which is often wider than the
    // one it has in the word: a joiner after it keeps the form of the line.
    if (m_font == nullptr) return 0;
    std::vector<char16_t> units(index - m_start + 1);
    RyStringGetChars(ParagraphText(), {m_start, index - m_start}, units.data());
    units.back() = kZeroWidthJoiner;
    RyOwned<RyString> joined;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), joined.out()))
    {
        RyErrorReset();
        return MeasureRange(m_start, index - m_start);
    }
    return RyFontMeasureTextSubstring(m_font, joined, {0, uint32_t(units.size())},
                                      DeviceTransform());
}

uint32_t RyBlock::HitTest(float x, bool at_boundary, bool snap, bool fine)
{
    if (m_image != nullptr && m_length != 0)
    {
        // Past the image's middle the hit is after it, unless boundaries alone are asked for.
        float half = float(m_image->GetRect().width) / 2;
        return !at_boundary && x - m_origin >= half ? m_start + 1 : m_start;
    }
    if (IsImage() || m_length == 0) return m_start;
    RyStringRef text = ParagraphText();
    // Whether x lies before the threshold between two positions, in the run's direction.
    auto before = [&](float from, float to)
    {
        float threshold = at_boundary ? to : (from + to) / 2;
        return IsRightToLeft() ? threshold <= x : threshold > x;
    };
    // The first of count positions whose threshold to the next lies past x, else the last.
    // Each x measures a prefix, so the positions are searched by halves: the x of a later
    // position is never less, which keeps a long run's hit test from measuring every prefix.
    auto first_before = [&](uint32_t count, auto position)
    {
        uint32_t low = 0, high = count - 1;
        while (low < high)
        {
            uint32_t middle = low + (high - low) / 2;
            if (before(GetCharX(position(middle)), GetCharX(position(middle + 1))))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    std::vector<uint32_t> boundaries{m_start};
    for (uint32_t at = m_start; at < GetEnd();)
    {
        int32_t boundary = RyStringNextGraphemeBoundary(text, at);
        at = boundary < 0 || uint32_t(boundary) > GetEnd() ? GetEnd() : uint32_t(boundary);
        boundaries.push_back(at);
    }
    uint32_t grapheme = first_before(uint32_t(boundaries.size()),
                                     [&](uint32_t index) { return boundaries[index]; });
    uint32_t hit = boundaries[grapheme];
    // Inside the grapheme, unit by unit.
    if (fine && hit != GetEnd())
    {
        uint32_t from = hit;
        hit += first_before(boundaries[grapheme + 1] - from,
                            [from](uint32_t index) { return from + index; });
    }
    if (snap && hit == GetEnd() && hit != RyStringGetLength(text))
    {
        int32_t previous = RyStringPreviousGraphemeBoundary(text, hit);
        hit = previous < int32_t(m_start) ? m_start : uint32_t(previous);
    }
    return hit;
}
