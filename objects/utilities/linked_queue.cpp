// The linked queue: plain pointer walks, no allocation.
#include "objects/utilities/linked_queue.h"

void RyLinkedListAppend(RyLinkedListEntry *&x_head, RyLinkedListEntry *record)
{
    // The link starts at the head pointer itself and then moves through the next fields, so an
    // empty queue needs no case of its own.
    RyLinkedListEntry **link = &x_head;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = record;
}

void RyLinkedListPush(RyLinkedListEntry *&x_head, RyLinkedListEntry *record)
{
    record->next = x_head;
    x_head = record;
}

RyLinkedListEntry *RyLinkedListPopFront(RyLinkedListEntry *&x_head)
{
    RyLinkedListEntry *first = x_head;
    x_head = first->next;
    // A cleared next pointer lets the record go straight back to RyLinkedListAppend, which relies
    // on it being null.
    first->next = nullptr;
    return first;
}

RyLinkedListEntry *RyLinkedListRemove(RyLinkedListEntry *&x_head, RyLinkedListEntry *record)
{
    if (x_head == record)
    {
        x_head = record->next;
        record->next = nullptr;
        // This is null when the record was the only one, so null alone does not tell the caller
        // that the record was absent.
        return x_head;
    }
    for (RyLinkedListEntry *previous = x_head; previous != nullptr; previous = previous->next)
        if (previous->next == record)
        {
            previous->next = record->next;
            record->next = nullptr;
            return previous;
        }
    return nullptr;
}
