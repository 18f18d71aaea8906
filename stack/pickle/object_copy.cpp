/*
 * Copies base fields through setters; the id is duplicated, not renewed.
 */
#include "stack/pickle/object_copy.h"

void RyCopyObjectFields(RyObject &to, const RyObject &from)
{
    to.SetId(from.GetId());
    to.SetName(from.GetName());
    to.SetFlags(from.GetFlags());
    to.SetRect(from.GetRect());
}
