/*
 * Stores, converts, copies and streams what a field or button keeps for each card. A field's
 * payload is either one block of old-form text, flagged by bit 31 of card_id, or a ring of
 * paragraphs handled through the table in s_paragraphs, which must be registered before paragraphs
 * are made, copied or streamed. Load fills a record in whichever form the stream holds, and
 * GetParagraphs turns text into paragraphs on demand. Save writes the form it finds, after
 * converting text when it writes for a single card.
 */
#include "stack/card/data.h"

#include <cstring>
#include <new>

#include "foundation/values/memory.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

// The table is kept by address, not copied, so it must stay alive as long as records use it.
const RyParagraphOperations *s_paragraphs = nullptr;

void DeleteParagraphs(RyDListNode *&x_head)
{
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head, x_head);
}

void AppendParagraph(RyDListNode *paragraph, RyDListNode *&x_head)
{
    RyDListNode::AppendTo(paragraph, x_head);
}

} // namespace

void RyParagraphOperationsRegister(const RyParagraphOperations *operations)
{
    s_paragraphs = operations;
}

RyCardData::~RyCardData()
{
    FreePayload();
}

void RyCardData::FreePayload()
{
    RyMemoryDeallocate(m_legacy_text);
    m_legacy_text = nullptr;
    DeleteParagraphs(m_paragraphs);
}

// The new block is filled before the old payload is freed, so a failed allocation leaves the
// record as it was, and bytes may point into the current text.
bool RyCardData::SetLegacyText(const char *bytes, uint32_t count)
{
    void *block = nullptr;
    // Widening before the addition keeps a count of 4294967295 from wrapping to 0 where size_t has
    // 64 bits. The extra byte holds the terminator that strlen and strchr rely on.
    if (!RyMemoryAllocate(size_t(count) + 1, block)) return false;
    if (count != 0) memcpy(block, bytes, count);
    static_cast<char *>(block)[count] = 0;
    FreePayload();
    m_legacy_text = static_cast<char *>(block);
    card_id |= kLegacyText;
    return true;
}

void RyCardData::SetParagraphs(RyDListNode *paragraphs)
{
    RyMemoryDeallocate(m_legacy_text);
    m_legacy_text = nullptr;
    card_id &= ~kLegacyText;
    m_paragraphs = paragraphs;
}

RyDListNode *RyCardData::GetParagraphs(RyObject *owner)
{
    if ((card_id & kLegacyText) != 0)
    {
        if (s_paragraphs == nullptr) return nullptr;
        RyDListNode *made = nullptr;
        const char *text = m_legacy_text != nullptr ? m_legacy_text : "";
        // The text "a", two line feeds, "b" gives two paragraphs: at the second line feed end
        // equals at, so nothing is made. After "b" the position rests on the terminator, which
        // ends the loop.
        for (const char *at = text; *at != 0;)
        {
            const char *end = strchr(at, '\n');
            if (end == nullptr) end = at + strlen(at);
            if (end != at)
            {
                RyDListNode *paragraph = s_paragraphs->create(owner);
                if (paragraph == nullptr ||
                    !s_paragraphs->set_native_text(paragraph, at, uint32_t(end - at)))
                {
                    delete paragraph;
                    // The old text is untouched until SetParagraphs runs, so a conversion that
                    // failed can be tried again later.
                    DeleteParagraphs(made);
                    return nullptr;
                }
                AppendParagraph(paragraph, made);
            }
            at = *end != 0 ? end + 1 : end;
        }
        SetParagraphs(made);
    }
    // Text that is empty or only line feeds leaves made null, and so gets its one empty paragraph
    // here.
    if (m_paragraphs == nullptr && s_paragraphs != nullptr)
        m_paragraphs = s_paragraphs->create(owner);
    return m_paragraphs;
}

RyCardData *RyCardData::Copy(RyObject *owner) const
{
    RyCardData *copy = new (std::nothrow) RyCardData(card_id);
    if (copy == nullptr) return nullptr;
    copy->hilite = hilite;
    bool copied = true;
    if ((card_id & kLegacyText) != 0)
    {
        const char *text = m_legacy_text != nullptr ? m_legacy_text : "";
        copied = copy->SetLegacyText(text, uint32_t(strlen(text)));
    }
    else if (RyDListNode *paragraph = m_paragraphs)
        do
        {
            RyDListNode *made = s_paragraphs->copy(paragraph, owner);
            if (made == nullptr)
            {
                copied = false;
                break;
            }
            AppendParagraph(made, copy->m_paragraphs);
            paragraph = paragraph->Next();
        } while (paragraph != m_paragraphs);
    if (copied) return copy;
    // The destructor frees the paragraphs copied so far.
    delete copy;
    return nullptr;
}

void RyCardData::DeleteRing(RyCardData *&x_head)
{
    while (x_head != nullptr)
        delete TakeFirst(x_head);
}

RyCardData *RyCardData::TakeFirst(RyCardData *&x_head)
{
    if (x_head == nullptr) return nullptr;
    // RemoveFrom updates a RyDListNode pointer, and a RyCardData pointer cannot bind to that
    // reference, so a local carries the head and is written back.
    RyDListNode *head = x_head;
    RyCardData *first = static_cast<RyCardData *>(RyDListNode::RemoveFrom(x_head, head));
    x_head = static_cast<RyCardData *>(head);
    return first;
}

void RyCardData::DropUnplaced(RyCardData *&x_head, const RyStack &stack, const RyControl &control,
                              bool all)
{
    // Cards place the outermost group that holds a grouped control, not the control.
    const RyObject *placed = &control;
    // For a control in group B inside group A, the walk stops at the first owner that is not a
    // group, leaving placed at A.
    for (RyObject *owner = control.GetOwner(); RyObjectAsGroup(owner) != nullptr;
         owner = owner->GetOwner())
        placed = owner;
    uint32_t control_id = placed->GetId();
    RyDListNode *kept = nullptr;
    while (x_head != nullptr)
    {
        RyCardData *record = TakeFirst(x_head);
        uint32_t id = record->GetId();
        // Id 0 is tested first, so the shared record stays even with all set. Appending at the
        // back keeps the survivors in order.
        if (id == 0 || (!all && stack.CardHasControlId(id, control_id)))
            RyDListNode::AppendTo(record, kept);
        else
            delete record;
    }
    x_head = static_cast<RyCardData *>(kept);
}

RyIOStatus RyCardData::Save(RyIOHandle *handle, uint8_t tag, uint32_t for_card_id, RyObject *owner,
                            uint32_t version)
{
    // Saving one card re-keys its text, so text still in the old form is converted first
    // rather than left behind.
    if (for_card_id != 0 && (card_id & kLegacyText) != 0 && tag == kFieldTag &&
        GetId() == for_card_id && GetParagraphs(owner) == nullptr)
        return kRyIOStatusError;
    // The whole card_id is compared, bit 31 included, so a text record matches a plain card id
    // only once the conversion above has cleared the bit.
    if (for_card_id != 0 && for_card_id != card_id) return kRyIOStatusNormal;
    RY_IO_TRY(RyIOWriteUInt8(tag, handle));
    // An id of 0 has bit 31 clear, which tells Load to expect paragraphs rather than text.
    RY_IO_TRY(RyIOWriteUInt32(for_card_id != 0 ? 0 : card_id, handle));
    if (tag == kHiliteTag) return RyIOWriteUInt8(hilite ? 1 : 0, handle);
    if ((card_id & kLegacyText) != 0)
    {
        const char *text = m_legacy_text != nullptr ? m_legacy_text : "";
        return RyIOWriteCountedBytes(text, uint32_t(strlen(text)), handle, 1, true);
    }
    if (RyDListNode *paragraph = m_paragraphs) do
        {
            if (owner != nullptr) s_paragraphs->set_parent(paragraph, owner);
            RY_IO_TRY(s_paragraphs->save(paragraph, handle, version));
            paragraph = paragraph->Next();
        } while (paragraph != m_paragraphs);
    return kRyIOStatusNormal;
}

RyIOStatus RyCardData::Load(RyIOHandle *handle, RyObject *owner, uint32_t version)
{
    if (owner != nullptr && owner->GetType() == kRyTypeButton) return LoadHilite(handle);
    RY_IO_TRY(RyIOReadUInt32(card_id, handle));
    if ((card_id & kLegacyText) != 0)
    {
        char *bytes = nullptr;
        uint32_t length = 0;
        RY_IO_TRY(RyIOReadCountedBytes(bytes, length, handle, 1, true, true));
        bool kept = SetLegacyText(bytes != nullptr ? bytes : "", length);
        RyMemoryDeallocate(bytes);
        return kept ? kRyIOStatusNormal : kRyIOStatusError;
    }
    for (;;)
    {
        uint8_t tag;
        RY_IO_TRY(RyIOReadUInt8(tag, handle));
        // No count is stored: the list ends at the first byte that is neither paragraph tag, and
        // that byte goes back for the next reader.
        if (tag != kRyKindParagraph && tag != kRyKindAttributedParagraph)
            return RyIOHandlePutBack(char(tag), handle);
        // Without the fields' library no paragraph can be read past.
        if (s_paragraphs == nullptr) return kRyIOStatusError;
        RyDListNode *paragraph = s_paragraphs->create(owner);
        if (paragraph == nullptr) return kRyIOStatusError;
        RyIOStatus status =
            s_paragraphs->load(paragraph, handle, version, tag == kRyKindAttributedParagraph);
        if (status != kRyIOStatusNormal)
        {
            delete paragraph;
            return status;
        }
        AppendParagraph(paragraph, m_paragraphs);
    }
}

RyIOStatus RyCardData::SaveHilite(RyIOHandle *handle, uint32_t for_card_id) const
{
    if (for_card_id != 0 && for_card_id != card_id) return kRyIOStatusNormal;
    RyIOStatus status = RyIOWriteUInt8(kHiliteTag, handle);
    if (status == kRyIOStatusNormal)
        status = RyIOWriteUInt32(for_card_id != 0 ? 0 : card_id, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt8(hilite ? 1 : 0, handle);
    return status;
}

RyIOStatus RyCardData::LoadHilite(RyIOHandle *handle)
{
    // Reading into locals leaves the record unchanged when either read fails.
    uint32_t id;
    uint8_t value;
    RyIOStatus status = RyIOReadUInt32(id, handle);
    if (status == kRyIOStatusNormal) status = RyIOReadUInt8(value, handle);
    if (status != kRyIOStatusNormal) return status;
    card_id = id;
    hilite = value != 0;
    return kRyIOStatusNormal;
}
