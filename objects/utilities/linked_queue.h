// A singly linked queue of records the caller owns. Every record begins with its next pointer,
// so any struct whose first member is `RyLinkedListEntry *next` (or that derives from the
// entry) can be queued; the queue itself never allocates or frees.
#pragma once

struct RyLinkedListEntry
{
    RyLinkedListEntry *next;
};

// Links the record after the last one; its own next pointer must already be null.
void RyLinkedListAppend(RyLinkedListEntry *&x_head, RyLinkedListEntry *record);
// Puts the record first.
void RyLinkedListPush(RyLinkedListEntry *&x_head, RyLinkedListEntry *record);
// Takes the first record off; the queue must not be empty.
RyLinkedListEntry *RyLinkedListPopFront(RyLinkedListEntry *&x_head);
// Unlinks the record and answers its predecessor, the new head when it was first, or null when
// it is not in the queue.
RyLinkedListEntry *RyLinkedListRemove(RyLinkedListEntry *&x_head, RyLinkedListEntry *record);
