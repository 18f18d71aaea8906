// The field's text: paragraphs per card record, read as one string with a line feed between
// paragraphs and changed by replacing a range of that string, which is then cut into
// paragraphs again. The found and selected ranges are character ranges of one part's text.
#include "controls/field/field.h"

#include <new>
#include <vector>

#include "controls/field/card_data_ring.h"
#include "controls/field/paragraph.h"
#include "controls/field/styled_text_holder.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/appearance/logical_font_table.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

constexpr int16_t kFieldMargin = 8;

} // namespace

RyField::RyField()
{
    // Or-ing into the flags already there keeps whatever the base constructor set; assigning the
    // two bits alone would clear it.
    SetFlags(GetFlags() | kRyObjectFlagTraversalOn | kRyFieldFlagFixedLineHeight);
    for (uint32_t i = 0; i < 4; i++)
        RyControl::SetMargin(i, kFieldMargin);
}

// Copies the text, label, tabs and scrollbars. The selection, found range, scroll offsets, layout
// measures and locate hint are left at their member defaults, since they describe the source as it
// is shown. The label string is retained, so source and copy hold a reference of their own.
RyField::RyField(const RyField &source)
    : RyFieldControl(source), m_first_indent(source.m_first_indent),
      m_text_direction(source.m_text_direction), m_cursor_movement(source.m_cursor_movement),
      m_label(RyValueRetain(source.m_label.get())), m_keyboard_type(source.m_keyboard_type),
      m_return_key_type(source.m_return_key_type), m_scrollbar_width(source.m_scrollbar_width)
{
    // A copy that ran out of memory is incomplete, and Clone refuses it whole.
    if (!RyCardDataCopyRing(source.m_card_data, this, m_card_data))
    {
        // Clone deletes an incomplete copy, and the destructor then passes this pointer to
        // DeleteRing, so it must be null here.
        m_card_data = nullptr;
        m_incomplete = true;
    }
    if (!SetTabStops(source.m_tab_stops.get(), source.m_tab_stop_count) ||
        !SetTabAlignments(source.m_tab_alignments.get(), source.m_tab_alignment_count))
        m_incomplete = true;
    // A source without the bar is no failure and gives null; a bar that exists but could not be
    // cloned marks the whole copy incomplete.
    auto copy_bar = [this](RyScrollbarControl *bar) -> RyScrollbarControl *
    {
        if (bar == nullptr) return nullptr;
        RyControl *copy = bar->Clone(false, 0, false);
        if (copy == nullptr)
        {
            m_incomplete = true;
            return nullptr;
        }
        auto *made = static_cast<RyScrollbarControl *>(copy);
        AdoptScrollbar(made);
        return made;
    };
    m_v_scrollbar = copy_bar(source.m_v_scrollbar);
    m_h_scrollbar = copy_bar(source.m_h_scrollbar);
}

RyField::~RyField()
{
    // The engine-wide found and selected field pointers are cleared first, while the object is
    // still whole, or they would go on naming a deleted field. The composition belongs to the
    // selected field, so it is dropped along with that role.
    if (RyFieldGetFound() == this) RyFieldSetFound(nullptr);
    if (RyFieldGetSelected() == this)
    {
        RyFieldResetComposition();
        RyFieldSetSelected(nullptr);
    }
    RyCardData::DeleteRing(m_card_data);
    delete m_v_scrollbar;
    delete m_h_scrollbar;
}

uint32_t RyField::TextId(uint32_t part_id)
{
    // Shared text wins over any part asked for: part 7 of a shared field is record 0, of an
    // unshared one record 7. Part 0 stands for the card the field is on; an unshared field on no
    // card also gets 0.
    if ((GetFlags() & kRyFieldFlagSharedText) != 0) return 0;
    if (part_id != 0) return part_id;
    RyCard *card = GetCard();
    return card != nullptr ? card->GetId() : 0;
}

RyParagraph *RyField::Paragraphs(uint32_t part_id)
{
    RyCardData *record = RyCardDataFind(m_card_data, TextId(part_id));
    return record != nullptr ? static_cast<RyParagraph *>(record->GetParagraphs(this)) : nullptr;
}

uint32_t RyField::GetTextLength(uint32_t part_id)
{
    // The sum is kept in 64 bits and clamped at the end, so a huge text cannot wrap to a small
    // length. Paragraphs "ab", "" and "cde" count 2 + (1 + 0) + (1 + 3) = 7, one unit for the
    // break before each paragraph but the first.
    uint64_t length = 0;
    if (RyParagraph *first = Paragraphs(part_id))
    {
        RyParagraph *paragraph = first;
        do
        {
            if (paragraph != first) length += 1;
            length += RyStringGetLength(paragraph->GetText());
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
    }
    return length > UINT32_MAX ? UINT32_MAX : uint32_t(length);
}

uint32_t RyField::GetTextEncoding(uint32_t part_id)
{
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr) return 0;
    bool native = false, unicode = false;
    RyParagraph *paragraph = first;
    do
    {
        (paragraph->IsUnicode() ? unicode : native) = true;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return native && unicode ? 2 : unicode ? 1 : 0;
}

bool RyField::SetTabStops(const uint16_t *stops, uint16_t count)
{
    // The new array is filled before the old one is let go, so a failed allocation keeps the old
    // stops and their flag, and stops may even point into the field's own array. A count of 0
    // never reads stops, frees the array and clears the flag.
    std::unique_ptr<uint16_t[]> made;
    if (count != 0)
    {
        made.reset(new (std::nothrow) uint16_t[count]);
        if (made == nullptr) return false;
        for (uint16_t i = 0; i < count; i++)
            made[i] = stops[i];
    }
    m_tab_stops = std::move(made);
    m_tab_stop_count = count;
    SetFlag(count != 0, kRyFieldFlagTabStops);
    return true;
}

bool RyField::SetTabAlignments(const uint8_t *alignments, uint16_t count)
{
    // Built aside first, as in SetTabStops, but no object flag follows the alignments.
    std::unique_ptr<uint8_t[]> made;
    if (count != 0)
    {
        made.reset(new (std::nothrow) uint8_t[count]);
        if (made == nullptr) return false;
        for (uint16_t i = 0; i < count; i++)
            made[i] = alignments[i];
    }
    m_tab_alignments = std::move(made);
    m_tab_alignment_count = count;
    return true;
}

RyControl *RyField::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyField *copy = new (std::nothrow) RyField(*this);
    // The nothrow new reports just the field's own allocation; m_incomplete reports those made
    // inside the copy constructor. Both end in the same error and a null result.
    if (copy != nullptr && copy->m_incomplete)
    {
        delete copy;
        copy = nullptr;
    }
    if (copy == nullptr)
    {
        (void)RyErrorThrowOutOfMemory();
        return nullptr;
    }
    if (attach) copy->Place(placement, invisible);
    return copy;
}

RyCardData *RyField::TakeCardData(uint32_t card_id, bool copy)
{
    if ((GetFlags() & kRyFieldFlagSharedText) != 0) card_id = 0;
    RyCardData *record = RyCardDataFind(m_card_data, card_id);
    // A copy of a record that does not exist is null without an error being thrown. The caller
    // owns what either mode returns.
    if (copy) return record != nullptr ? record->Copy(this) : nullptr;
    if (record == nullptr || card_id == 0) return new (std::nothrow) RyCardData(card_id);
    // An id of 0 has already returned, so this matches a card's own text and never the shared one.
    bool shown = GetOpenCount() != 0 && card_id == m_shown_text;
    if (shown)
        if (RyDListNode *paragraphs = record->PeekParagraphs())
        {
            // The text goes with its record: it lets go of the field's font and lines.
            RyDListNode *paragraph = paragraphs;
            do
            {
                auto *open = static_cast<RyParagraph *>(paragraph);
                if (open->IsOpen()) open->Close();
                paragraph = paragraph->Next();
            } while (paragraph != paragraphs);
        }
    RyCardDataRemove(m_card_data, record);
    // The hint holds raw pointers into a paragraph ring that may have just left the field, so a
    // later locate must not start from it.
    m_hint = {};
    if (shown)
    {
        // Measured after the record is out, so that the height and width no longer count its
        // paragraphs.
        Relayout(false);
        RedrawAll();
    }
    return record;
}

void RyField::PruneCardData()
{
    RyStack *stack = GetControlStack();
    // Without a stack there is no telling which cards still place the field, so the records are
    // all kept.
    if (stack == nullptr || m_card_data == nullptr) return;
    RyCardData::DropUnplaced(m_card_data, *stack, *this,
                             (GetFlags() & kRyFieldFlagSharedText) != 0);
    m_hint = {};
}

void RyField::ChildRemoved(RyControl &child)
{
    // The pointer is cleared and nothing deleted, because the bar is already going; left set, it
    // would be deleted again by the destructor.
    if (&child == m_h_scrollbar)
    {
        m_h_scrollbar = nullptr;
        SetFlag(false, kRyFieldFlagHScrollbar);
    }
    else if (&child == m_v_scrollbar)
    {
        m_v_scrollbar = nullptr;
        SetFlag(false, kRyFieldFlagVScrollbar);
    }
}

void RyField::ReplaceCardData(RyCardData *&x_list, uint32_t card_id)
{
    if ((GetFlags() & kRyFieldFlagSharedText) != 0)
    {
        // The shared text is the field's own: a shared record put back is dropped, and a
        // card's record becomes the shared text.
        if (x_list != nullptr && x_list->GetId() == 0)
        {
            delete RyCardData::TakeFirst(x_list);
            return;
        }
        card_id = 0;
    }
    RyCardDataTakeOver(m_card_data, x_list, card_id);
    // The text is adopted and laid out when the list now starts with the record of this id.
    if (m_card_data != nullptr && m_card_data->GetId() == card_id)
    {
        RyDListNode *paragraphs = m_card_data->GetParagraphs(this);
        if (RyDListNode *paragraph = paragraphs) do
            {
                // The paragraphs may have belonged to another field; they must name this one
                // before the layout below asks their field for margins, tabs and width.
                static_cast<RyParagraph *>(paragraph)->SetParent(this);
                paragraph = paragraph->Next();
            } while (paragraph != paragraphs);
        Relayout(true);
        RedrawAll();
    }
}

void RyField::CollapseCardData()
{
    // Taken out of the ring first, so that deleting the ring frees the other records and spares
    // this one.
    RyCardData *keep = RyCardData::TakeFirst(m_card_data);
    if (keep == nullptr) return;
    RyCardData::DeleteRing(m_card_data);
    m_hint = {};
    // The one text left is the card's the field is on, unless it is the shared one.
    if ((GetFlags() & kRyFieldFlagSharedText) == 0)
    {
        auto *stack = dynamic_cast<RyStack *>(GetStack());
        // The field's own card comes first, then the stack's current card; with neither, the
        // record keeps the id it came with.
        RyCard *card = GetCard() != nullptr ? GetCard()
                       : stack != nullptr   ? stack->GetCurrentCard()
                                            : nullptr;
        if (card != nullptr) keep->SetId(card->GetId());
    }
    RyCardDataAppend(m_card_data, keep);
    RyDListNode *paragraphs = keep->GetParagraphs(this);
    if (RyDListNode *paragraph = paragraphs) do
        {
            static_cast<RyParagraph *>(paragraph)->SetParent(this);
            paragraph = paragraph->Next();
        } while (paragraph != paragraphs);
    m_shown_text = TextId(0);
    Relayout(true);
    RedrawAll();
}

RyStringRef RyField::GetLabel() const
{
    // Handed out without a retain: the field keeps its reference, and SetLabel may release the
    // string.
    return m_label != nullptr ? m_label.get() : kRyEmptyString;
}

bool RyField::SetSharedText(bool shared)
{
    if (((GetFlags() & kRyFieldFlagSharedText) != 0) == shared) return false;
    // TextId depends on the flag, so the id is read on both sides of the change. On card 12,
    // turning sharing on gives 12 and then 0. A closed field just changes its flag, as does one on
    // no card, where both ids are 0.
    uint32_t old_id = TextId(0);
    SetFlag(shared, kRyFieldFlagSharedText);
    uint32_t new_id = TextId(0);
    if (GetOpenCount() == 0 || old_id == new_id) return false;
    RyCardData *shown = RyCardDataFind(m_card_data, old_id);
    // With the flag already changed, part 0 now means the new id, so this finds or makes the
    // record the text moves to.
    RyCardData *target = TextRecord(0, true);
    if (target == nullptr)
    {
        // Without the record the text cannot move: the field stays as it was.
        SetFlag(!shared, kRyFieldFlagSharedText);
        (void)RyErrorThrowOutOfMemory();
        return false;
    }
    if (shown != nullptr)
    {
        // The two lists trade places, and neither is lost. If card 12 shows "a" and the shared
        // record holds "b", turning sharing on leaves "a" in record 0 and "b" in record 12.
        RyDListNode *kept = target->GetParagraphs(this);
        target->SetParagraphs(shown->GetParagraphs(this));
        shown->SetParagraphs(kept);
    }
    // The record of the text shown leads the list.
    RyCardDataRemove(m_card_data, target);
    RyCardDataAppend(m_card_data, target);
    m_card_data = target;
    m_hint = {};
    m_shown_text = new_id;
    return true;
}

void RyField::RekeyFirstCardData(uint32_t card_id)
{
    if (m_card_data == nullptr) return;
    // Shared text is the record of every card, id 0, and the only one the field writes: keyed
    // to one card it would be lost with its fonts at the next write. A field of shared text
    // that brings no shared record shares the text it brings.
    if ((GetFlags() & kRyFieldFlagSharedText) != 0)
    {
        // With records 12 and 15 and no record 0, the first becomes 0 and 15 keeps its id; an
        // existing record 0 leaves all ids alone.
        if (RyCardDataFind(m_card_data, 0) == nullptr) m_card_data->SetId(0);
        return;
    }
    m_card_data->SetId(card_id);
}

void RyField::ChangeCardDataId(uint32_t old_id, uint32_t new_id)
{
    // An id without a record is ignored, as a field need not hold text for a given card.
    if (RyCardData *record = RyCardDataFind(m_card_data, old_id)) record->SetId(new_id);
}

void RyFieldRegisterKind()
{
    RyControlKindRegister(kRyKindField, []() -> RyControl * { return new (std::nothrow) RyField; });
    RyLogicalFontTableSetTextFonts(
        [](RyObject *object)
        {
            if (auto *field = dynamic_cast<RyField *>(object)) return field->AddFontsToTable();
            auto *holder = dynamic_cast<RyStyledText *>(object);
            // An object that is neither a field nor a styled-text holder has no fonts to add here
            // and answers true, so that it does not pass for a failure.
            return holder == nullptr || holder->AddFontsToTable();
        });
}

bool RyField::ResolveFontOrAdopt(RyFont *font, bool force)
{
    if (!RyFieldControl::ResolveFontOrAdopt(font, force)) return false;
    RedrawAll();
    return true;
}
