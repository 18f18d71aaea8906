/*
 * Keeps per-card records in a circular list whose head pointer is owned by the caller and updated
 * through a reference. The base-class list calls need a RyDListNode head, so each change works on
 * a local of that type and casts it back.
 */
#include "controls/field/card_data_ring.h"

RyCardData *RyCardDataFind(RyCardData *head, uint32_t card_id)
{
    card_id &= ~RyCardData::kLegacyText;
    if (RyCardData *record = head) do
        {
            if (record->GetId() == card_id) return record;
            record = record->GetNext();
        } while (record != head);
    return nullptr;
}

void RyCardDataAppend(RyCardData *&x_head, RyCardData *record)
{
    RyDListNode *head = x_head;
    RyDListNode::AppendTo(record, head);
    x_head = static_cast<RyCardData *>(head);
}

void RyCardDataRemove(RyCardData *&x_head, RyCardData *record)
{
    RyDListNode *head = x_head;
    RyDListNode::RemoveFrom(record, head);
    x_head = static_cast<RyCardData *>(head);
}

bool RyCardDataCopyRing(const RyCardData *head, RyObject *owner, RyCardData *&r_copy)
{
    RyCardData *made = nullptr;
    if (const RyCardData *record = head) do
        {
            // r_copy is written after the last record, so a failed copy deletes what was made and
            // leaves r_copy untouched.
            RyCardData *copy = record->Copy(owner);
            if (copy == nullptr)
            {
                RyCardData::DeleteRing(made);
                return false;
            }
            RyCardDataAppend(made, copy);
            record = record->GetNext();
        } while (record != head);
    r_copy = made;
    return true;
}

void RyCardDataTakeOver(RyCardData *&x_head, RyCardData *&x_list, uint32_t card_id)
{
    RyCardData *taken = RyCardData::TakeFirst(x_list);
    // An empty list returns before the card's old record is removed, so that record is kept.
    if (taken == nullptr) return;
    if (RyCardData *old = RyCardDataFind(x_head, card_id))
    {
        RyCardDataRemove(x_head, old);
        delete old;
    }
    taken->SetId(card_id);
    RyDListNode *head = x_head;
    RyDListNode::InsertAsHead(taken, head);
    x_head = static_cast<RyCardData *>(head);
}
