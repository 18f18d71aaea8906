// A run's own attributes, its range and the likeness test that lets neighbours become one.
#include <memory>
#include <new>

#include "controls/field/block.h"
#include "foundation/strings/strings.h"

namespace
{

bool SameColor(const RyColor &a, const RyColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

RyBlock::~RyBlock()
{
    // Opens are counted and only the last Close releases the font and image, so the loop runs the
    // count down to zero.
    while (IsOpen())
        Close();
}

RyBlockAttributes *RyBlock::Attributes()
{
    // The record is made on first use. Without memory this gives null, and the setters test for
    // that before they raise a flag, so no flag is set for a value that was not stored.
    if (m_attributes == nullptr) m_attributes.reset(new (std::nothrow) RyBlockAttributes);
    return m_attributes.get();
}

void RyBlock::DropEmptyAttributes()
{
    if ((m_flags & kRyBlockAttributeFlags) == 0) m_attributes.reset();
}

// Null, 0 and 0 mean "leave as it is", not "clear": a call with size 12 alone keeps an earlier
// name and style. An open run keeps its old m_font until RecomputeFont resolves it again.
bool RyBlock::SetFont(RyNameRef name, uint16_t size, uint16_t style)
{
    if (name == nullptr && size == 0 && style == 0) return true;
    RyBlockAttributes *a = Attributes();
    if (a == nullptr) return false;
    if (name != nullptr)
    {
        a->font_name.reset(RyValueRetain(name));
        m_flags |= kRyBlockFontName;
    }
    if (size != 0) a->font_size = size, m_flags |= kRyBlockFontSize;
    if (style != 0) a->font_style = style, m_flags |= kRyBlockFontStyle;
    // Zero stands for "not measured"; GetWidth measures again when it finds it.
    m_width = 0;
    return true;
}

bool RyBlock::SetForeground(const RyColor *color)
{
    return SetColor(&RyBlockAttributes::foreground, kRyBlockForeground, color);
}

bool RyBlock::SetBackground(const RyColor *color)
{
    return SetColor(&RyBlockAttributes::background, kRyBlockBackground, color);
}

// The member and the flag must name the same attribute. A null colour clears it, and the record
// goes too if no other attribute needs it.
bool RyBlock::SetColor(RyColor RyBlockAttributes::*member, uint32_t flag, const RyColor *color)
{
    if (color == nullptr)
    {
        if (m_attributes != nullptr) m_attributes.get()->*member = {};
        m_flags &= ~flag;
        DropEmptyAttributes();
        return true;
    }
    RyBlockAttributes *a = Attributes();
    if (a == nullptr) return false;
    a->*member = *color;
    m_flags |= flag;
    return true;
}

bool RyBlock::SetShift(int32_t shift)
{
    if (shift == 0)
    {
        if (m_attributes != nullptr) m_attributes->shift = 0;
        // The cached width stays, because a shift moves only the ascent and descent.
        m_flags &= ~uint32_t(kRyBlockShift);
        DropEmptyAttributes();
        return true;
    }
    RyBlockAttributes *a = Attributes();
    if (a == nullptr) return false;
    a->shift = shift;
    m_flags |= kRyBlockShift;
    return true;
}

bool RyBlock::SetText(RyOwned<RyString> RyBlockAttributes::*member, uint32_t flag, RyStringRef text)
{
    // Empty text counts as no attribute, so it takes the same path as null.
    if (text == nullptr || RyStringIsEmpty(text))
    {
        if (m_attributes != nullptr) (m_attributes.get()->*member).reset();
        m_flags &= ~flag;
        DropEmptyAttributes();
        return true;
    }
    RyBlockAttributes *a = Attributes();
    if (a == nullptr) return false;
    (a->*member).reset(RyValueRetain(text));
    m_flags |= flag;
    return true;
}

bool RyBlock::SetLinkText(RyStringRef link)
{
    return SetText(&RyBlockAttributes::link, kRyBlockLink, link);
}

bool RyBlock::SetImageSource(RyStringRef source)
{
    // The order matters: OpenImage does nothing while an image is still held, and it reads the
    // source that SetText has just stored.
    m_width = 0;
    // An open run shows what the new source names.
    CloseImage();
    bool set = SetText(&RyBlockAttributes::image_source, kRyBlockImageSource, source);
    OpenImage();
    return set;
}

bool RyBlock::SetMetadata(RyStringRef metadata)
{
    return SetText(&RyBlockAttributes::metadata, kRyBlockMetadata, metadata);
}

void RyBlock::FreeAttributes()
{
    CloseImage();
    m_attributes.reset();
    m_flags &= ~uint32_t(kRyBlockAttributeFlags);
    m_width = 0;
}

void RyBlock::SetRange(uint32_t start, uint32_t length)
{
    m_start = start;
    m_length = length;
    m_width = 0;
    // An image run without length loses all its attributes, while a text run keeps its own at
    // length zero.
    if (length == 0 && IsImage()) FreeAttributes();
}

void RyBlock::MoveRange(int32_t start_delta, int32_t length_delta)
{
    // The sum is signed, so 10 moved by -3 gives 7; the caller must keep it from falling below
    // zero. A move alone leaves the text, and so the width, as it was.
    m_start = uint32_t(int64_t(m_start) + start_delta);
    if (length_delta != 0)
    {
        m_length = uint32_t(int64_t(m_length) + length_delta);
        m_width = 0;
    }
    if (m_length == 0 && IsImage()) FreeAttributes();
}

RyBlock *RyBlock::Split(uint32_t index)
{
    // An index outside the run is pulled to its nearest end. A run from 5 of length 10 split at 8
    // keeps length 3, and the new one starts at 8 with length 7.
    index = index < m_start ? m_start : index > GetEnd() ? GetEnd() : index;
    RyBlock *after = Copy();
    if (after == nullptr) return nullptr;
    // This must come before m_length shrinks, since GetEnd() has to give the old end here.
    after->SetRange(index, GetEnd() - index);
    m_length = index - m_start;
    m_width = 0;
    InsertAfter(after);
    // The field's font is passed on, so that the new run resolves its own attributes against the
    // same base.
    if (IsOpen()) after->Open(FieldFont());
    return after;
}

bool RyBlock::SameStyleAttributes(const RyBlock &other) const
{
    // Two image runs never become one, even with the same source.
    if (IsImage() || other.IsImage()) return false;
    const RyBlockAttributes &a = Own(), &b = other.Own();
    if ((m_flags & kRyBlockFontName) != 0 && a.font_name.get() != b.font_name.get()) return false;
    if ((m_flags & kRyBlockFontStyle) != 0 && a.font_style != b.font_style) return false;
    if ((m_flags & kRyBlockFontSize) != 0 && a.font_size != b.font_size) return false;
    // Strings read from files are interned: equal texts are one value.
    if (a.link.get() != b.link.get()) return false;
    // Missing and empty metadata count as equal.
    RyStringRef metadata = GetMetadata(), other_metadata = other.GetMetadata();
    if (metadata != other_metadata &&
        !(RyStringIsEmpty(metadata) && RyStringIsEmpty(other_metadata)))
        return false;
    if ((m_flags & kRyBlockForeground) != 0 && !SameColor(a.foreground, b.foreground)) return false;
    if ((m_flags & kRyBlockBackground) != 0 && !SameColor(a.background, b.background)) return false;
    // Runs of different levels stay apart, because the level decides the direction in which a run
    // is laid out.
    return GetShift() == other.GetShift() && m_level == other.m_level;
}
