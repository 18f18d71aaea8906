// The field's record in a stack file: kind byte 10, the object record (with the field's
// extension section when a later value is set), margins, first indent and tab stops, the
// custom property sets, one text record per card and the built-in scrollbars. Records from the
// oldest format lose their focus border, and a field with vertical grid lines never wraps.
#include <algorithm>
#include <new>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/io/handle.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/window/engine_view.h"

namespace
{

// The section bits form a mask written in front of the field's extension data. SaveExtensions
// writes the parts in ascending bit order and LoadExtensions reads them in that same order, so a
// bit's position also fixes where its data lies.
enum : uint32_t
{
    kOldestRectFormat = 2000,
    kSectionDirection = 0x1,
    kSectionAlignments = 0x2,
    kSectionKeyboard = 0x4,
    kSectionReturnKey = 0x8,
};

} // namespace

// Walks two nested rings, the card records and each record's paragraphs, and stops with false as
// soon as the visitor returns false. A field with no records gives true. With shared text only the
// record with id 0 is visited, which matches what Save writes.
bool RyField::ForEachWrittenParagraph(bool (*visit)(const RyParagraph &paragraph, void *data),
                                      void *data) const
{
    // A field of shared text writes only the shared record.
    bool shared_only = (GetFlags() & kRyFieldFlagSharedText) != 0;
    // The records form a ring without a null end, so the body runs before the test against the
    // head, and the null check in front covers the empty ring.
    if (RyCardData *record = m_card_data) do
        {
            // Legacy text has no runs.
            RyDListNode *first =
                !shared_only || record->GetId() == 0 ? record->PeekParagraphs() : nullptr;
            if (first != nullptr)
            {
                RyDListNode *paragraph = first;
                do
                {
                    if (!visit(*static_cast<RyParagraph *>(paragraph), data)) return false;
                    paragraph = paragraph->Next();
                } while (paragraph != first);
            }
            record = record->GetNext();
        } while (record != m_card_data);
    return true;
}

bool RyField::AddFontsToTable() const
{
    // The table names the fonts of the text that is written: a font of another record would
    // outlive that record by one write.
    return ForEachWrittenParagraph(
        [](const RyParagraph &paragraph, void *) { return paragraph.AddFontsToTable(); }, nullptr);
}

// The result is the highest version asked for by the base class or by a written paragraph. The
// visitor returns true throughout, so the walk cannot end early and its result carries no
// information.
uint32_t RyField::GetRequiredFileVersion() const
{
    uint32_t version = RyFieldControl::GetRequiredFileVersion();
    (void)ForEachWrittenParagraph(
        [](const RyParagraph &paragraph, void *data)
        {
            uint32_t &x_version = *static_cast<uint32_t *>(data);
            x_version = std::max(x_version, paragraph.MinimumStackFileVersion());
            return true;
        },
        &version);
    return version;
}

// These four conditions repeat the ones SaveExtensions uses to set its bits. A value tested there
// but not here would be lost from the file unless something else asked for the extensions.
// Direction uses -1 for unset because 0 is a direction that can be stored.
bool RyField::NeedsExtensions() const
{
    return m_text_direction != -1 || m_tab_alignment_count != 0 || m_keyboard_type != 0 ||
           m_return_key_type != 0;
}

// The order of the writes is the format: Load reads the same items in the same sequence. The kind
// byte is the exception, as Load does not read it and expects it to be consumed already.
RyIOStatus RyField::Save(RyIOHandle *handle, uint32_t part, bool force_extensions, uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindField, handle));
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions || NeedsExtensions(), version));
    const int16_t(&margins)[4] = GetMargins();
    for (int16_t margin : margins)
        RY_IO_TRY(RyIOWriteInt16(margin, handle));
    RY_IO_TRY(RyIOWriteInt16(m_first_indent, handle));
    if ((GetFlags() & kRyFieldFlagTabStops) != 0)
    {
        // The count goes out even when it is zero, because Load decides by the same flag whether
        // to read one.
        RY_IO_TRY(RyIOWriteUInt16(m_tab_stop_count, handle));
        for (uint16_t i = 0; i < m_tab_stop_count; i++)
            RY_IO_TRY(RyIOWriteUInt16(m_tab_stops[i], handle));
    }
    RY_IO_TRY(GetCustomPropertySets().SaveCustomPropertySets(handle, version));
    if ((GetFlags() & kRyFieldFlagSharedText) != 0)
    {
        // Only the shared text goes out, whatever other records the field still keeps.
        if (RyCardData *shared = RyCardDataFind(m_card_data, 0))
            RY_IO_TRY(shared->Save(handle, RyCardData::kFieldTag, 0, this, version));
    }
    else if (RyCardData *record = m_card_data)
        do
        {
            RY_IO_TRY(record->Save(handle, RyCardData::kFieldTag, part, this, version));
            record = record->GetNext();
        } while (record != m_card_data);
    // The vertical bar must come first. The records do not say which bar they hold, and
    // LoadScrollbar gives the first one to the vertical slot when the field has both flags.
    if (m_v_scrollbar != nullptr)
        RY_IO_TRY(m_v_scrollbar->Save(handle, part, force_extensions, version));
    if (m_h_scrollbar != nullptr)
        RY_IO_TRY(m_h_scrollbar->Save(handle, part, force_extensions, version));
    return kRyIOStatusNormal;
}

// The tag with the mask and length precedes the data, so a first pass adds up the sizes and a
// second one writes. With a direction, three alignments and a keyboard type the mask is 0x7 and
// the length 1 + (2 + 3) + 1 = 7.
RyIOStatus RyField::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    uint32_t kind = 0;
    uint32_t length = 0;
    if (m_text_direction != -1)
    {
        kind |= kSectionDirection;
        length += 1;
    }
    if (m_tab_alignment_count != 0)
    {
        kind |= kSectionAlignments;
        length += 2 + m_tab_alignment_count;
    }
    if (m_keyboard_type != 0)
    {
        kind |= kSectionKeyboard;
        length += 1;
    }
    if (m_return_key_type != 0)
    {
        kind |= kSectionReturnKey;
        length += 1;
    }
    // When the section was forced and no value is set, this still writes a tag with mask 0 and
    // length 0. LoadExtensions expects a field tag ahead of the base class's data.
    RY_IO_TRY(stream.WriteTag(kind, length));
    if ((kind & kSectionDirection) != 0) RY_IO_TRY(stream.WriteUInt8(uint8_t(m_text_direction)));
    if ((kind & kSectionAlignments) != 0)
    {
        RY_IO_TRY(stream.WriteUInt16(m_tab_alignment_count));
        RY_IO_TRY(stream.WriteBytes(m_tab_alignments.get(), m_tab_alignment_count));
    }
    if ((kind & kSectionKeyboard) != 0) RY_IO_TRY(stream.WriteUInt8(m_keyboard_type));
    if ((kind & kSectionReturnKey) != 0) RY_IO_TRY(stream.WriteUInt8(m_return_key_type));
    return RyControl::SaveExtensions(stream, part, version);
}

// Takes the field's section off the front of a block of byte_count bytes and hands the rest to the
// base class. If the header takes 8 bytes and the length is 7, a block of 30 leaves 15 for
// RyControl.
RyIOStatus RyField::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                   uint32_t byte_count)
{
    if (byte_count == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    // The section begins after the tag, since the length written by SaveExtensions counts the data
    // alone.
    stream.BeginSection();
    uint8_t byte = 0;
    if ((kind & kSectionDirection) != 0)
    {
        RY_IO_TRY(stream.ReadUInt8(&byte));
        m_text_direction = byte;
    }
    if ((kind & kSectionAlignments) != 0)
    {
        uint16_t count = 0;
        RY_IO_TRY(stream.ReadUInt16(count));
        // The count cannot claim more than the section holds.
        if (uint32_t(count) + 2 > length) return kRyIOStatusError;
        std::unique_ptr<uint8_t[]> alignments(new (std::nothrow) uint8_t[count == 0 ? 1 : count]);
        if (alignments == nullptr) return kRyIOStatusError;
        RY_IO_TRY(stream.ReadBytes(alignments.get(), count));
        if (!SetTabAlignments(alignments.get(), count)) return kRyIOStatusError;
    }
    if ((kind & kSectionKeyboard) != 0)
    {
        RY_IO_TRY(stream.ReadUInt8(&byte));
        SetKeyboardType(byte);
    }
    if ((kind & kSectionReturnKey) != 0)
    {
        RY_IO_TRY(stream.ReadUInt8(&byte));
        SetReturnKeyType(byte);
    }
    RY_IO_TRY(stream.SkipSection(length));
    // The sum is made in 64 bits. In 32 bits a header of 8 and a length of 0xFFFFFFFF would come
    // to 7 and pass the test below.
    uint64_t used = uint64_t(header) + length;
    // A section longer than the block is a damaged record, not a length to wrap.
    if (used > byte_count) return kRyIOStatusError;
    if (used == byte_count) return kRyIOStatusNormal;
    return RyControl::LoadExtensions(stream, version, uint32_t(byte_count - used));
}

// The base record has to be read first, because the flags decide which items follow. A failure
// part way returns at once and leaves the values read so far in the field.
RyIOStatus RyField::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    for (uint32_t i = 0; i < 4; i++)
    {
        int16_t margin;
        RY_IO_TRY(RyIOReadInt16(margin, handle));
        // The qualified call runs the base class's setter even if the field overrides it.
        RyControl::SetMargin(i, margin);
    }
    RY_IO_TRY(RyIOReadInt16(m_first_indent, handle));
    if ((GetFlags() & kRyFieldFlagTabStops) != 0)
    {
        uint16_t count;
        RY_IO_TRY(RyIOReadUInt16(count, handle));
        std::unique_ptr<uint16_t[]> stops(new (std::nothrow) uint16_t[count == 0 ? 1 : count]);
        if (stops == nullptr) return kRyIOStatusError;
        for (uint16_t i = 0; i < count; i++)
            RY_IO_TRY(RyIOReadUInt16(stops[i], handle));
        if (!SetTabStops(stops.get(), count)) return kRyIOStatusError;
    }
    if (version <= kOldestRectFormat)
    {
        RyRectangle rect = GetRect();
        int32_t border = RyFocusBorderWidth;
        // The subtraction is signed so that a tiny field ends at zero instead of wrapping to a
        // huge size. With a border of 3, a width of 100 becomes 94 and a width of 5 gives -1,
        // stored as 0.
        int32_t width = int32_t(rect.width) - 2 * border;
        int32_t height = int32_t(rect.height) - 2 * border;
        SetRect({int16_t(rect.x + border), int16_t(rect.y + border),
                 uint16_t(width > 0 ? width : 0), uint16_t(height > 0 ? height : 0)});
        // KeyFocusIn turns away a field without this flag, so a list from the old format could not
        // take the focus otherwise.
        if ((GetFlags() & kRyFieldFlagListBehavior) != 0) SetFlag(true, kRyObjectFlagTraversalOn);
    }
    if ((GetFlags() & kRyFieldFlagVGrid) != 0) SetFlag(true, kRyFieldFlagDontWrap);
    RY_IO_TRY(GetCustomPropertySets().LoadCustomPropertySets(handle, version));
    // No count precedes the text records and scrollbars. The loop takes what it knows by kind
    // byte, and the first byte it does not take is put back for the caller, which is the only
    // normal way out.
    for (;;)
    {
        uint8_t kind;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        if (kind == RyCardData::kFieldTag)
        {
            auto *record = new (std::nothrow) RyCardData;
            if (record == nullptr) return kRyIOStatusError;
            RyIOStatus status = record->Load(handle, this, version);
            if (status != kRyIOStatusNormal)
            {
                delete record;
                return status;
            }
            // From here the ring holds the record; until this point a failed load has to delete
            // it. Appending keeps the records in file order.
            RyCardDataAppend(m_card_data, record);
            continue;
        }
        bool taken = false;
        if (kind == kRyKindScrollbar) RY_IO_TRY(LoadScrollbar(handle, version, taken));
        if (!taken) return RyIOHandlePutBack(char(kind), handle);
    }
}

// Having no free slot is not an error: nothing has been read and r_taken stays as the caller set
// it, so Load can put the kind byte back. With both flags set, a third scrollbar is left to the
// caller in this way.
RyIOStatus RyField::LoadScrollbar(RyIOHandle *handle, uint32_t version, bool &r_taken)
{
    RyScrollbarControl **slot = nullptr;
    if ((GetFlags() & kRyFieldFlagVScrollbar) != 0 && m_v_scrollbar == nullptr)
        slot = &m_v_scrollbar;
    else if ((GetFlags() & kRyFieldFlagHScrollbar) != 0 && m_h_scrollbar == nullptr)
        slot = &m_h_scrollbar;
    if (slot == nullptr) return kRyIOStatusNormal;
    RyControl *made = RyControlKindCreate(kRyKindScrollbar);
    if (made == nullptr || made->GetType() != kRyTypeScrollbar)
    {
        delete made;
        return kRyIOStatusError;
    }
    auto *bar = static_cast<RyScrollbarControl *>(made);
    bar->SetOwner(this);
    RyIOStatus status = bar->Load(handle, version);
    // The slot is filled only after a successful load, so the field never points at a bar that is
    // deleted here.
    if (status != kRyIOStatusNormal)
    {
        delete bar;
        return status;
    }
    *slot = bar;
    bar->SetFlag((GetFlags() & kRyObjectFlagDisabled) != 0, kRyObjectFlagDisabled);
    bar->SetReceivesMessages(false);
    bar->SetEmbedded(true);
    // This is the bar's thickness, so it is the width of a vertical bar but the height of a
    // horizontal one. The vertical bar decides when both exist, even if the horizontal one was
    // just loaded.
    m_scrollbar_width =
        m_v_scrollbar != nullptr ? m_v_scrollbar->GetRect().width : m_h_scrollbar->GetRect().height;
    r_taken = true;
    return kRyIOStatusNormal;
}
