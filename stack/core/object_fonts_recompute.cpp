// Recomputing fonts down the tree: a stack, card or group whose font changed hands it on to
// the open objects below, which adopt it when they draw with their owner's font. Objects that
// are not open hold no font and are left alone: their first open resolves one.
#include "objects/appearance/font_cache.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

bool AdoptIfOpen(RyObject *object, RyFont *font, bool force)
{
    return object != nullptr && object->GetOpenCount() != 0 &&
           object->ResolveFontOrAdopt(font, force);
}

} // namespace

bool RyStack::ResolveFontOrAdopt(RyFont *font, bool force)
{
    // A stack measuring with printer metrics builds its font from its own attributes.
    bool changed = RyObject::ResolveFontOrAdopt(UsesPrinterFonts() ? nullptr : font, force);
    if (!changed && !UsesPrinterFonts()) return false;
    if (GetOpenCount() != 0) (void)AdoptIfOpen(GetCurrentCard(), GetOpenFont(), force);
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        (void)AdoptIfOpen(substack, GetOpenFont(), force);
    return true;
}

bool RyCard::ResolveFontOrAdopt(RyFont *font, bool force)
{
    if (!RyObject::ResolveFontOrAdopt(font, force)) return false;
    bool changed = false;
    RyCardControlRef *first = GetControls();
    RyCardControlRef *entry = first;
    if (entry != nullptr) do
        {
            changed |= AdoptIfOpen(entry->GetControl(), GetOpenFont(), force);
            entry = entry->GetNext();
        } while (entry != first);
    return changed;
}

bool RyGroup::ResolveFontOrAdopt(RyFont *font, bool force)
{
    if (!RyObject::ResolveFontOrAdopt(font, force)) return false;
    // A label drawn in the group's font changed with it.
    RyStringRef label = GetLabel();
    bool changed = (GetFlags() & kRyGroupFlagShowName) != 0 &&
                   ((label != nullptr && !RyStringIsEmpty(label)) ||
                    (GetName() != nullptr && !RyNameIsEmpty(GetName())));
    RyControl *first = GetControls();
    RyControl *child = first;
    if (child != nullptr) do
        {
            changed |= AdoptIfOpen(child, GetOpenFont(), force);
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
    return changed;
}
