// The ring of per-card records that fields and buttons keep: finding a card's record, adding,
// copying the whole ring, and the card operations every such control answers alike.
#pragma once

#include <cstdint>

#include "stack/card/data.h"

class RyObject;

// The record of the card id (bit 31 ignored), or null.
RyCardData *RyCardDataFind(RyCardData *head, uint32_t card_id);
void RyCardDataAppend(RyCardData *&x_head, RyCardData *record);
void RyCardDataRemove(RyCardData *&x_head, RyCardData *record);
// A deep copy of every record, the paragraphs owned by the owner; false, with nothing made,
// when memory ran out.
[[nodiscard]] bool RyCardDataCopyRing(const RyCardData *head, RyObject *owner, RyCardData *&r_copy);
// The head of the list becomes the card's record, replacing the one it had.
void RyCardDataTakeOver(RyCardData *&x_head, RyCardData *&x_list, uint32_t card_id);
