#include "stack/card_data.h"

#include <new>

#include "objects/io_primitives.h"

RyCardData *RyCardData::Copy() const
{
    RyCardData *copy = new (std::nothrow) RyCardData;
    if (copy == nullptr) return nullptr;
    copy->card_id = card_id;
    copy->hilite = hilite;
    return copy;
}

void RyCardData::DeleteRing(RyCardData *&x_head)
{
    while (x_head != nullptr)
        delete TakeFirst(x_head);
}

RyCardData *RyCardData::TakeFirst(RyCardData *&x_head)
{
    if (x_head == nullptr) return nullptr;
    RyDListNode *head = x_head;
    RyCardData *first = static_cast<RyCardData *>(RyDListNode::RemoveFrom(x_head, head));
    x_head = static_cast<RyCardData *>(head);
    return first;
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
    uint32_t id;
    uint8_t value;
    RyIOStatus status = RyIOReadUInt32(id, handle);
    if (status == kRyIOStatusNormal) status = RyIOReadUInt8(value, handle);
    if (status != kRyIOStatusNormal) return status;
    card_id = id;
    hilite = value != 0;
    return kRyIOStatusNormal;
}
