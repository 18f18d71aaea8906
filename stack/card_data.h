// Per-card data of a field or button: one record per card the control sits on, id 0 for data
// the cards share. A control keeps its records in a ring; copying a card carries the records of
// its controls over to the copy, in layer order, to be handed out again.
#pragma once

#include <cstdint>

#include "objects/dlist_node.h"
#include "objects/io_handle.h"

struct RyCardData : RyDListNode
{
    uint32_t card_id = 0;
    static constexpr uint8_t kHiliteTag = 9;
    // A button's hilite; a field's paragraphs join here.
    bool hilite = false;

    // The record of a button's hilite (tag 9): the tag, the card id and one byte. Saving for
    // one card (card_id not 0) writes only that card's record, with id 0, so that it can be
    // re-keyed where it is read; other records write nothing.
    RyIOStatus SaveHilite(RyIOHandle *handle, uint32_t for_card_id) const;
    // Past the tag: the id and the hilite, any non-zero byte reading as hilited.
    RyIOStatus LoadHilite(RyIOHandle *handle);

    RyCardData *Copy() const;
    RyCardData *GetNext() const { return static_cast<RyCardData *>(Next()); }
    // Deletes every record of a ring and leaves the slot empty.
    static void DeleteRing(RyCardData *&x_head);
    // Takes the head record out of the ring, null when it is empty.
    static RyCardData *TakeFirst(RyCardData *&x_head);
};
