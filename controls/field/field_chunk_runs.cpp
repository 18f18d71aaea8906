// Locating a range of a field's text in its paragraphs, the bookkeeping of one change of its
// runs (what it lays out and redraws), and a run's attributes to the exchange record and back.
#include <algorithm>

#include "controls/field/field_chunk.h"
#include "controls/field/field_chunk_properties.h"

// Walks a part's ring of paragraphs to find the one holding a range's start, and rebases the
// offsets to that paragraph. Begin uses this walk before a change of runs; NoteParagraph then
// gathers damage for the paragraphs touched, and End lays out or redraws from that state, so the
// three must run in that order. The style methods carry a run's own attributes through a record
// whose mask says which fields count: reading fills a borrowed view that the owning form copies,
// and writing goes through RyFieldRunWriters.
RyFieldChunkStart RyFieldLocateChunk(RyParagraph *first, uint32_t start, uint32_t end)
{
    RyFieldChunkStart at;
    if (first == nullptr) return at;
    at.paragraph = first;
    at.start = start;
    at.end = end;
    // A paragraph takes its length plus one unit for its break. With lengths 3 and 5, the range 6
    // to 8 becomes 2 to 4 in the second paragraph, while a start of 3 stays at the end of the
    // first. Only the start is tested, so the end can reach past the located paragraph.
    while (at.start >= int64_t(at.paragraph->GetLength()) + 1)
    {
        int64_t length = int64_t(at.paragraph->GetLength()) + 1;
        at.start -= length;
        at.end -= length;
        at.paragraph = at.paragraph->GetNext();
        at.number++;
        if (at.paragraph == first)
        {
            // Past the text: the end of the last paragraph.
            at.paragraph = static_cast<RyParagraph *>(first->Prev());
            at.start = at.end = at.paragraph->GetLength();
            at.number--;
            break;
        }
    }
    return at;
}

// Must run before the runs change, since it saves the scroll position End puts back and measures
// the height above the range. The damage starts as the field's whole rectangle, which is what a
// relayout redraws. A part whose paragraphs are not those returned for id 0, or a field that is
// not open, leaves m_visible false, and the later calls then do nothing.
RyFieldChunkStart RyFieldChunkChange::Begin(bool relayout, RyField &field, uint32_t part_id,
                                            uint32_t start, uint32_t end)
{
    m_field = &field;
    m_relayout = relayout;
    m_h_scroll = field.GetHScroll();
    m_v_scroll = field.GetVScroll();
    m_dirty = field.GetRect();
    m_whole = false;
    m_to_bottom = false;
    RyParagraph *first = field.GetCardParagraphs(part_id);
    m_visible =
        field.GetOpenCount() != 0 && first != nullptr && first == field.GetCardParagraphs(0);
    RyFieldChunkStart at = RyFieldLocateChunk(first, start, end);
    if (m_visible && !relayout)
    {
        // The damage starts at the located paragraph's top and grows by each one changed.
        int64_t top = field.GetTextOriginY();
        int32_t fixed = field.GetFixedLineHeight();
        for (RyParagraph *paragraph = first; paragraph != at.paragraph;
             paragraph = paragraph->GetNext())
            top += paragraph->GetHeight(fixed);
        m_dirty = field.GetTextArea();
        m_dirty.y = int32_t(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
        // The height grows downwards only, so the paragraphs must be noted from the located one on
        // without gaps: top 100 with heights 20 and 30 gives a strip from 100 to 150.
        m_dirty.height = 0;
    }
    return at;
}

// The flags only widen the damage: once a paragraph's lines have changed, End redraws the whole
// rectangle whatever the other paragraphs add.
void RyFieldChunkChange::NoteParagraph(RyParagraph &paragraph, bool lines_changed)
{
    if (!m_visible) return;
    if (lines_changed) m_whole = true;
    // Its height would lay it out now, which waits for whoever needs its lines; the field
    // counts its measures when it next needs them.
    else if (paragraph.NeedsLayout())
    {
        m_to_bottom = true;
        m_field->NoteLayoutDeferred();
    }
    else
        m_dirty.height = uint32_t(std::min<int64_t>(
            int64_t(m_dirty.height) + paragraph.GetHeight(m_field->GetFixedLineHeight()),
            INT32_MAX));
}

void RyFieldChunkChange::End()
{
    if (!m_visible) return;
    if (m_relayout)
    {
        // The scroll position from before the change comes back, as far as the new text
        // reaches.
        m_field->Relayout(false);
        (void)m_field->SetHScroll(m_h_scroll);
        (void)m_field->SetVScroll(m_v_scroll);
    }
    else if (m_whole)
        m_dirty = m_field->GetRect();
    else if (m_to_bottom)
    {
        RyRectangle area = m_field->GetTextArea();
        int64_t bottom = int64_t(area.y) + area.height;
        // A top already below the text area gives 0 rather than wrapping in the unsigned height:
        // an area from 50 to 250 leaves 130 for a top of 120, and 0 for one of 300.
        m_dirty.height = uint32_t(std::max<int64_t>(0, bottom - m_dirty.y));
    }
    m_field->RedrawRect(m_dirty);
}

void RyBlock::ClearFont(uint32_t flags)
{
    // Bits other than the font's own are dropped, so a caller's wider mask cannot clear the run's
    // colours or link.
    flags &= kRyBlockOwnFont;
    if ((m_flags & flags) == 0) return;
    if ((flags & kRyBlockFontName) != 0 && m_attributes != nullptr) m_attributes->font_name.reset();
    if ((flags & kRyBlockFontSize) != 0 && m_attributes != nullptr) m_attributes->font_size = 0;
    if ((flags & kRyBlockFontStyle) != 0 && m_attributes != nullptr) m_attributes->font_style = 0;
    m_flags &= ~flags;
    // The width depends on the font, so the stored one no longer holds.
    m_width = 0;
    // Comes last, once the cleared values no longer count as content.
    DropEmptyAttributes();
}

namespace
{

// Keeps the high byte of each 16-bit channel and sets alpha to opaque, so 0x1234 is stored as
// 0x12.
uint32_t Packed(const RyColor &color)
{
    return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

RyColor Unpacked(uint32_t argb)
{
    // Multiplying by 0x101 repeats the byte, so 0xFF becomes the full 0xFFFF and 0x12 becomes
    // 0x1212; packing again gives the same byte. Alpha is ignored.
    auto channel = [](uint32_t byte) { return uint16_t((byte & 0xFF) * 0x101); };
    return {channel(argb >> 16), channel(argb >> 8), channel(argb)};
}

} // namespace

void RyBlock::GetStyleAttributes(RyTextAttributes &r_attributes) const
{
    RyTextAttributesView view;
    ViewStyleAttributes(view);
    r_attributes.mask = view.mask;
    r_attributes.foreground = view.foreground;
    r_attributes.background = view.background;
    // The view only borrows the run's strings, so each is retained before the record takes
    // ownership.
    r_attributes.link_text.reset(RyValueRetain(view.link_text));
    r_attributes.image_source.reset(RyValueRetain(view.image_source));
    r_attributes.metadata.reset(RyValueRetain(view.metadata));
    r_attributes.font_name.reset(RyValueRetain(view.font_name));
    r_attributes.text_style = view.text_style;
    r_attributes.text_size = view.text_size;
    r_attributes.text_shift = view.text_shift;
}

// A mask bit is set only for an attribute the run itself carries, so a zero value with its bit set
// differs from one that is absent. The strings are not retained here, so the view must not outlive
// the run's hold on them.
void RyBlock::ViewStyleAttributes(RyTextAttributesView &r_view) const
{
    r_view = {};
    uint32_t mask = 0;
    auto text = [this, &mask](uint32_t flag, uint32_t bit, RyStringRef value, RyStringRef &r_text)
    {
        if ((m_flags & flag) == 0) return;
        r_text = value;
        mask |= bit;
    };
    if ((m_flags & kRyBlockForeground) != 0)
        mask |= RyTextAttributes::kForeground, r_view.foreground = Packed(GetForeground());
    if ((m_flags & kRyBlockBackground) != 0)
        mask |= RyTextAttributes::kBackground, r_view.background = Packed(GetBackground());
    text(kRyBlockLink, RyTextAttributes::kLinkText, GetLinkText(), r_view.link_text);
    text(kRyBlockImageSource, RyTextAttributes::kImageSource, GetImageSource(),
         r_view.image_source);
    text(kRyBlockMetadata, RyTextAttributes::kMetadata, GetMetadata(), r_view.metadata);
    if ((m_flags & kRyBlockFontName) != 0 && GetFontName() != nullptr)
    {
        mask |= RyTextAttributes::kFontName;
        r_view.font_name = RyNameGetString(GetFontName());
    }
    if ((m_flags & kRyBlockFontStyle) != 0)
        mask |= RyTextAttributes::kTextStyle, r_view.text_style = GetFontStyle();
    if ((m_flags & kRyBlockFontSize) != 0)
        mask |= RyTextAttributes::kTextSize, r_view.text_size = GetFontSize();
    if ((m_flags & kRyBlockShift) != 0)
        mask |= RyTextAttributes::kTextShift, r_view.text_shift = GetShift();
    r_view.mask = mask;
}

// Attributes outside the mask keep their present value on the run. Since &= does not
// short-circuit, a failed writer does not stop the later ones, and false can mean the record was
// partly applied.
bool RyBlock::SetStyleAttributes(const RyTextAttributes &attributes)
{
    // The values go through the writers the character properties use, so that a value is
    // applied as a script setting it on the run would.
    uint32_t mask = attributes.mask;
    RyColor foreground = Unpacked(attributes.foreground);
    RyColor background = Unpacked(attributes.background);
    bool done = true;
    if ((mask & RyTextAttributes::kForeground) != 0)
        done &= RyFieldRunWriters::Foreground(*this, &foreground);
    if ((mask & RyTextAttributes::kBackground) != 0)
        done &= RyFieldRunWriters::Background(*this, &background);
    if ((mask & RyTextAttributes::kLinkText) != 0)
        done &= RyFieldRunWriters::LinkText(*this, attributes.link_text.get());
    if ((mask & RyTextAttributes::kImageSource) != 0)
        done &= RyFieldRunWriters::ImageSource(*this, attributes.image_source.get());
    if ((mask & RyTextAttributes::kMetadata) != 0)
        done &= RyFieldRunWriters::Metadata(*this, attributes.metadata.get());
    if ((mask & RyTextAttributes::kFontName) != 0)
        done &= RyFieldRunWriters::TextFont(*this, attributes.font_name.get());
    if ((mask & RyTextAttributes::kTextStyle) != 0)
        done &= RyFieldRunWriters::TextStyle(*this, attributes.text_style);
    if ((mask & RyTextAttributes::kTextSize) != 0)
    {
        uint16_t size = attributes.text_size;
        // Size 0 passes null, which unsets the run's size.
        done &= RyFieldRunWriters::TextSize(*this, size != 0 ? &size : nullptr);
    }
    if ((mask & RyTextAttributes::kTextShift) != 0)
    {
        // A shift past 16 bits is refused, as a script's would be.
        int32_t shift = attributes.text_shift;
        // The range test comes before the narrowing cast: 40000 makes the result false and leaves
        // the run's shift as it was.
        done &= shift >= INT16_MIN && shift <= INT16_MAX &&
                RyFieldRunWriters::TextShift(*this, int16_t(shift));
    }
    return done;
}
