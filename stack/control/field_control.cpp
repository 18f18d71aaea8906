/*
 * Holds the found and the selected field as object handles shared by all fields, resolved to a
 * field pointer at each read, and gives the base answers to paste and drop.
 */
#include "stack/control/field_control.h"

#include "objects/object/dlist_node.h"
#include "objects/object/handle.h"

namespace
{

RyObjectHandle *s_found_field = nullptr;
RyObjectHandle *s_selected_field = nullptr;

RyFieldControl *AsField(RyObjectHandle *handle)
{
    return RyFieldControlOf(RyObjectHandle::Get(handle));
}

} // namespace

RyFieldControl *RyFieldGetFound()
{
    return AsField(s_found_field);
}

void RyFieldSetFound(RyFieldControl *field)
{
    RyObjectHandle::AssignFromObject(s_found_field, field);
}

RyFieldControl *RyFieldGetSelected()
{
    return AsField(s_selected_field);
}

void RyFieldSetSelected(RyFieldControl *field)
{
    RyObjectHandle::AssignFromObject(s_selected_field, field);
}

bool RyFieldControl::PasteParagraphs(RyDListNode *paragraphs, bool free_them)
{
    // Each pass unlinks and deletes the head; the loop ends because RemoveFrom updates paragraphs,
    // leaving null after the last node.
    while (free_them && paragraphs != nullptr)
        delete RyDListNode::RemoveFrom(paragraphs, paragraphs);
    return false;
}

void RyFieldControl::GetDropChunk(RyExecContext &, RyStringRef &r_text)
{
    // Retained, so the caller owns a reference even to the empty string.
    r_text = RyValueRetain(kRyEmptyString);
}
