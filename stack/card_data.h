// Per-card data of a field or button: one record per card the control sits on, id 0 for data
// the cards share. A control keeps its records in a ring; copying a card carries the records of
// its controls over to the copy, in layer order, to be handed out again.
#pragma once

#include <cstdint>

#include "objects/dlist_node.h"

struct RyCardData : RyDListNode
{
    uint32_t card_id = 0;
    // A button's hilite; a field's paragraphs join here.
    bool hilite = false;

    RyCardData *Copy() const;
    RyCardData *GetNext() const { return static_cast<RyCardData *>(Next()); }
    // Deletes every record of a ring and leaves the slot empty.
    static void DeleteRing(RyCardData *&x_head);
    // Takes the head record out of the ring, null when it is empty.
    static RyCardData *TakeFirst(RyCardData *&x_head);
};
