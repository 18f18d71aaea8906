#include "stack/card_data.h"

#include <new>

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
