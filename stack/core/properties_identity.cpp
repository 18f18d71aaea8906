// The stack's properties of what it is and holds: its name and number, its file, its main
// stack and substacks, the lists of its cards and groups, its stackFiles, link colours and the
// fixed answers of properties that mean nothing for a stack.
#include <new>
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/properties/custom_types.h"
#include "objects/utilities/numbers.h"
#include "script/behavior_table.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "script/property_slots.h"
#include "stack/card/card.h"
#include "stack/core/property_accessors.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/redraw.h"

namespace
{

using Accessors = RyStackPropertyAccessors;

// Casts without a check, so each accessor relies on being handed a target whose object really is a
// stack.
RyStack &StackOf(const RyPropertyTarget &target)
{
    return *static_cast<RyStack *>(target.object);
}

// Turns a failure in a library call into a script-level one: the pending error is cleared and the
// context is marked as failed instead. Callers must still return by themselves, since this does
// not stop them.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// What a stack shows links in when it has no colours of its own.
const RyStackLinkAttributes &EngineLinkAttributes()
{
    // Built on the first call and then kept for the life of the program. Every stack without a
    // record of its own reads this one object, so it is handed out as const and must never be
    // deleted through a stack.
    static const RyStackLinkAttributes *defaults = []
    {
        auto *links = new RyStackLinkAttributes;
        links->entries[kRyLinkColor].color = {0, 0, 0xEEEE};
        links->entries[kRyLinkHiliteColor].color = {0xFFFF, 0, 0};
        links->entries[kRyLinkVisitedColor].color = {0x5151, 0x1A1A, 0x8B8B};
        links->underline = 1;
        return links;
    }();
    return *defaults;
}

// The stack's own record, made from the engine's when it has none; null without memory.
RyStackLinkAttributes *OwnLinkAttributes(RyStackLinkAttributes *&x_links)
{
    // A null record means the stack follows the engine. The first change to any one setting makes
    // a full record, so from then on the stack holds all three colours and the underline setting,
    // not just the one changed.
    if (x_links != nullptr) return x_links;
    auto *links = new (std::nothrow) RyStackLinkAttributes;
    if (links == nullptr) return nullptr;
    const RyStackLinkAttributes &engine = EngineLinkAttributes();
    // Only the colour values are copied. The entries' names stay unset, so a colour read back from
    // a fresh record has no name until one is set.
    for (int i = 0; i < 3; i++)
        links->entries[i].color = engine.entries[i].color;
    links->underline = engine.underline;
    // The stack's pointer is set only once the record is completely filled in, so a failed
    // allocation leaves it null and the stack still follows the engine.
    x_links = links;
    return links;
}

// Lines of names or ids built one object at a time; false when a line could not be made.
class LineList
{
  public:
    // The outcome of creating the list starts off m_made. Every later step tests it first, so a
    // list that was never made is never appended to.
    LineList() : m_made(RyListCreateMutable('\n', m_list.out())) {}
    void AddName(RyObject &object)
    {
        RyOwned<RyString> name;
        // After one failure the && chain skips all later work, which lets callers add lines in a
        // loop without checking each one and learn the result once, from Finish.
        m_made = m_made && object.FormatNameProperty(kRyPropertyShortName, 0, name.out()) &&
                 RyListAppend(m_list, RyValueOf(name.get()));
    }
    void AddText(RyStringRef text) { m_made = m_made && RyListAppend(m_list, RyValueOf(text)); }
    // Writes the joined text to r_value when every line was made; otherwise marks the context as
    // failed. With no lines added it joins an empty list.
    bool Finish(RyExecContext &context, void *r_value)
    {
        if (m_made && RyListCopyAsString(m_list, *static_cast<RyStringRef *>(r_value))) return true;
        Failed(context);
        return false;
    }

  private:
    // Must stay declared before m_made: members are initialised in declaration order, and m_made's
    // initialiser writes into this one.
    RyOwned<RyList> m_list;
    bool m_made;
};

// The ids gathered into a list slot.
void DeliverIds(RyExecContext &context, const std::vector<uint32_t> &ids, void *r_value)
{
    auto &r_list = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    // The slot is cleared first, so an empty vector or a failed allocation both leave a count of 0
    // and a null pointer rather than whatever was there before.
    r_list = {0, nullptr};
    if (ids.empty()) return;
    if (!RyMemoryNewArray(ids.size(), r_list.elements))
    {
        Failed(context);
        return;
    }
    // The count doubles as the write index: with ids 1002 and 1005 it goes 0, 1, 2 and ends as the
    // number of elements stored. The array is not freed here; it leaves with the slot.
    for (uint32_t id : ids)
        r_list.elements[r_list.count++] = id;
}

// The cards form a ring, so the walk ends when it comes back to the first card, not at a null. A
// stack with no cards is skipped by the outer test. The visitor must not remove or reorder cards,
// as Next() is asked of the card just visited.
template <typename Visit> void ForEachCard(RyStack &stack, Visit visit)
{
    if (RyCard *card = stack.GetCards()) do
        {
            visit(*card);
            card = static_cast<RyCard *>(card->Next());
        } while (card != stack.GetCards());
}

} // namespace

void RyStack::SetNameProperty(RyExecContext &context, RyStringRef text)
{
    RyOwned<RyString> name;
    // An empty name becomes "Untitled", and commas are turned into underscores, so "a,b" is stored
    // as "a_b". The replacement works on a mutable copy because the caller's string must not
    // change.
    bool made = RyStringIsEmpty(text)
                    ? RyStringCreateWithCString("Untitled", name.out())
                    : RyStringMutableCopy(text, name.out()) &&
                          RyStringFindAndReplaceChar(name, ',', '_', kRyStringOptionExact);
    if (!made)
    {
        Failed(context);
        return;
    }
    // Holds its own reference to the old name, since the base setter below may replace it and the
    // comparison at the end still needs it.
    RyOwned<RyName> old_name(RyValueRetain(GetName()));
    RyObject::SetNameProperty(context, name);
    // When the base class refuses the name, the title and the behaviour bindings are left alone.
    if (context.HasError()) return;
    InvalidateTitle();
    // Behaviours found in the stack by its old name must look for it again by name.
    if (!RyNameIsEqualToCaseless(old_name, GetName())) RyBehaviorTableUnbindStack(this);
}

// A main stack answers 0. A substack answers its place in its main stack's list, counted from 1:
// for the second substack, place reaches 2, the pointers match, and the non-zero number ends the
// loop.
void Accessors::GetNumber(Context &, const Target &target, void *r_value)
{
    RyStack &stack = StackOf(target);
    uint32_t number = 0;
    if (!stack.IsMainStack())
    {
        auto *main = static_cast<RyStack *>(stack.GetOwner());
        uint32_t place = 0;
        for (RyStack *at = main->GetFirstSubstack(); at != nullptr && number == 0;
             at = main->GetNextSubstack(at))
            if (++place, at == &stack) number = place;
    }
    *static_cast<uint32_t *>(r_value) = number;
}

// A stack without a file holds null, which is reported as the empty string. The value is retained
// because the receiver gets a reference of its own.
void Accessors::GetFileName(Context &, const Target &target, void *r_value)
{
    RyStringRef name = StackOf(target).GetFileName();
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(name != nullptr ? name : kRyEmptyString);
}

// The file of the main stack the owners lead to. A chain that ends at no main stack (an owner
// gone) has no file.
void Accessors::GetEffectiveFileName(Context &context, const Target &target, void *r_value)
{
    RyObject *at = &StackOf(target);
    while (at != nullptr && at->GetType() == kRyTypeStack)
    {
        auto *stack = static_cast<RyStack *>(at);
        // A stack with no owner ends the walk before it is asked whether it is a main stack, and
        // falls through to the empty answer. An owner that is not a stack ends it through the loop
        // condition.
        if (stack->GetOwner() == nullptr) break;
        if (stack->IsMainStack())
        {
            // A target is made for the main stack so that GetFileName can be reused, with its
            // handling of a null name.
            Target main = {stack, 0, nullptr};
            GetFileName(context, main, r_value);
            return;
        }
        at = stack->GetOwner();
    }
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(kRyEmptyString);
}

void Accessors::SetFileName(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    if (!stack.IsMainStack())
    {
        context.Throw(kRyExecErrorNotAMainStack);
        return;
    }
    RyStringRef name = *static_cast<const RyStringRef *>(value);
    RyStringRef old = stack.GetFileName();
    // Setting the same name again returns early and so does not announce a naming change. The
    // comparison is exact, so a change of case alone counts as a new name.
    if (old != nullptr && RyStringIsEqualTo(old, name, kRyStringOptionExact)) return;
    // An empty name is stored as null, the same state as never having had a file.
    stack.m_file_name.reset(RyStringIsEmpty(name) ? nullptr : RyValueRetain(name));
    RyObject::NoteNamingChange();
}

void Accessors::GetMainStack(Context &, const Target &target, void *r_value)
{
    RyStack &stack = StackOf(target);
    // A main stack is its own answer; for a substack the owner is the main stack.
    RyObject *main = stack.IsMainStack() ? &stack : stack.GetOwner();
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(RyNameGetString(main->GetName()));
}

void Accessors::SetMainStack(Context &context, const Target &target, const void *value)
{
    RyOwned<RyName> name;
    if (!RyNameCreate(*static_cast<const RyStringRef *>(value), name.out()))
    {
        Failed(context);
        return;
    }
    StackOf(target).SetMainStackProperty(context, name);
}

void Accessors::GetSubstacks(Context &context, const Target &target, void *r_value)
{
    RyStack &stack = StackOf(target);
    LineList lines;
    for (RyStack *at = stack.GetFirstSubstack(); at != nullptr; at = stack.GetNextSubstack(at))
        lines.AddText(RyNameGetString(at->GetName()));
    (void)lines.Finish(context, r_value);
}

void Accessors::SetSubstacks(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    if (!stack.IsMainStack())
    {
        context.Throw(kRyExecErrorNotAMainStack);
        return;
    }
    if (!stack.SetSubstacks(*static_cast<const RyStringRef *>(value), true))
        context.SetStatus(kRyExecStatusError);
}

// The groups among the stack's top-level controls: the saved ones while a group is edited.
void Accessors::ListGroups(Context &context, const Target &target, bool shared, bool names,
                           void *r_value)
{
    RyStack &stack = StackOf(target);
    std::vector<uint32_t> ids;
    LineList lines;
    if (RyControl *head = stack.GetControls())
    {
        RyControl *control = head;
        // The controls are a ring as well, hence the do loop that stops on returning to the head;
        // the test above keeps an empty stack out of it.
        do
        {
            if (control->GetType() == kRyTypeGroup)
            {
                auto *group = static_cast<RyGroup *>(control);
                // The shared flag picks the test: shared groups when set, otherwise those that act
                // as backgrounds. Groups nested inside other groups are not visited.
                if (shared ? group->IsShared() : group->ActsAsBackground())
                {
                    if (names)
                        lines.AddName(*group);
                    else
                        ids.push_back(group->GetId());
                }
            }
            control = static_cast<RyControl *>(control->Next());
        } while (control != head);
    }
    if (names)
        (void)lines.Finish(context, r_value);
    else
        DeliverIds(context, ids, r_value);
}

void Accessors::GetCardIds(Context &context, const Target &target, void *r_value)
{
    std::vector<uint32_t> ids;
    ForEachCard(StackOf(target), [&](RyCard &card) { ids.push_back(card.GetId()); });
    DeliverIds(context, ids, r_value);
}

void Accessors::GetCardNames(Context &context, const Target &target, void *r_value)
{
    LineList lines;
    ForEachCard(StackOf(target), [&](RyCard &card) { lines.AddName(card); });
    (void)lines.Finish(context, r_value);
}

void Accessors::GetStackFiles(Context &, const Target &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(StackOf(target).GetStackFiles());
}

void Accessors::SetStackFiles(Context &context, const Target &target, const void *value)
{
    if (!StackOf(target).SetStackFiles(*static_cast<const RyStringRef *>(value))) Failed(context);
}

void Accessors::GetShowInvisibles(Context &, const Target &target, void *r_value)
{
    // The slot arrives holding a pointer to a bool. Setting that pointer to null reports "not
    // set"; otherwise the bool it points to is filled in. The stored setting is 0 for unset, 1 for
    // true and 2 for false.
    bool *&r_slot = *static_cast<bool **>(r_value);
    uint32_t setting = StackOf(target).m_show_invisibles;
    if (setting == 0)
        r_slot = nullptr;
    else
        *r_slot = setting == 1;
}

void Accessors::SetShowInvisibles(Context &, const Target &target, const void *value)
{
    auto flag = static_cast<const bool *>(value);
    // A null value clears the setting to 0, which GetShowInvisibles then reports as unset.
    StackOf(target).SetShowInvisibles(flag == nullptr ? 0 : *flag ? 1 : 2);
    RyRedrawDirtyAllStacks();
}

void Accessors::GetEffectiveShowInvisibles(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).GetShowInvisibles();
}

void Accessors::GetMinStackFileVersion(Context &context, const Target &target, void *r_value)
{
    uint32_t version = StackOf(target).GetMinimumStackFileVersion();
    // Versions below 7000 are reported as 7.0.
    if (version < 7000) version = 7000;
    // The digits are split by place: 8130 gives 8130 / 1000 = 8, 130 / 100 = 1 and 30 / 10 = 3, so
    // "8.1.3". When the last two digits are zero the third part is dropped, so 8100 gives "8.1".
    // The units digit is never shown.
    bool made = version % 100 != 0
                    ? RyStringFormat(*static_cast<RyStringRef *>(r_value), "%u.%u.%u",
                                     version / 1000, version % 1000 / 100, version % 100 / 10)
                    : RyStringFormat(*static_cast<RyStringRef *>(r_value), "%u.%u", version / 1000,
                                     version % 1000 / 100);
    if (!made) Failed(context);
}

void Accessors::GetScriptOnly(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).IsScriptOnly();
}

void Accessors::SetScriptOnly(Context &, const Target &target, const void *value)
{
    StackOf(target).m_script_only = *static_cast<const bool *>(value);
}

void Accessors::GetCurrentCard(Context &context, const Target &target, void *r_value)
{
    RyCard *card = StackOf(target).GetCurrentCard();
    auto &r_text = *static_cast<RyStringRef *>(r_value);
    if (card == nullptr)
        r_text = RyValueRetain(kRyEmptyString);
    else if (!card->FormatNameProperty(kRyPropertyShortName, 0, r_text))
        Failed(context);
}

// By number, or by name; "window" is the card shown. A card of no such number or name leaves
// the stack where it is.
void Accessors::SetCurrentCard(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    // The card shown is already the current one, so there is nothing to do. This is tested first,
    // so a card named "window" cannot be reached by name here.
    if (RyStringIsEqualToCString(text, "window", kRyStringOptionCaseless)) return;
    RyOwned<RyName> name;
    if (!RyNameCreate(text, name.out()))
    {
        Failed(context);
        return;
    }
    int32_t number = 0;
    // Text that parses as a number is only ever matched by position, so a card named "3" is not
    // found by that name: "3" means the third card.
    bool by_number = RyParseRoundedInt32(text, number);
    RyCard *found = nullptr;
    int32_t place = 0;
    ForEachCard(stack,
                [&](RyCard &card)
                {
                    // Places count from 1, so 0 and negative numbers match nothing. The visitor
                    // cannot stop the walk, so the test on found keeps the first of several cards
                    // with the same name.
                    ++place;
                    if (found == nullptr && (by_number ? place == number : card.HasName(name)))
                        found = &card;
                });
    if (found != nullptr) (void)stack.SetCurrentCard(found, true, false);
}

void Accessors::LinkColorOf(Context &, const Target &target, uint32_t which, bool effective,
                            void *r_value)
{
    const RyStackLinkAttributes *links = StackOf(target).m_link_colors;
    auto &r_color = *static_cast<RyNamedColor *>(r_value);
    // Only the effective form falls back to the engine's colours. The plain form goes on with null
    // and reports the colour as empty, which tells the script that the stack has none of its own.
    if (links == nullptr && effective) links = &EngineLinkAttributes();
    if (links == nullptr)
    {
        r_color = {nullptr, {0, 0, 0}, true};
        return;
    }
    const RyStackLinkAttributes::Entry &entry = links->entries[which];
    RyStringRef name = entry.name.get();
    // The name is optional: without one the colour values stand alone. The last field, false,
    // marks the colour as present.
    r_color = {name != nullptr ? RyValueRetain(name) : nullptr, entry.color, false};
}

// An empty colour takes away the stack's whole record: its colours and the underline setting.
void Accessors::ChangeLinkColor(Context &context, const Target &target, uint32_t which,
                                const void *value)
{
    RyStack &stack = StackOf(target);
    auto color = static_cast<const RyNamedColor *>(value);
    if (color->empty)
    {
        // The pointer must be cleared after the delete, since null is what sends later reads to
        // the engine's colours and makes OwnLinkAttributes build a new record.
        delete stack.m_link_colors;
        stack.m_link_colors = nullptr;
    }
    else
    {
        RyStackLinkAttributes *links = OwnLinkAttributes(stack.m_link_colors);
        if (links == nullptr)
        {
            Failed(context);
            return;
        }
        links->entries[which].color = color->color;
        // The name is replaced along with the colour, even by null, so a name from an earlier
        // setting never stays beside a different colour.
        links->entries[which].name.reset(color->name != nullptr ? RyValueRetain(color->name)
                                                                : nullptr);
    }
    stack.DirtyAll();
}

void Accessors::GetUnderlineLinks(Context &, const Target &target, void *r_value)
{
    const RyStackLinkAttributes *links = StackOf(target).m_link_colors;
    bool *&r_slot = *static_cast<bool **>(r_value);
    // Null in the slot means the stack has no record, even though links are then drawn with the
    // engine's underline; the effective form below reports that one.
    if (links == nullptr)
        r_slot = nullptr;
    else
        *r_slot = links->underline == 1;
}

void Accessors::GetEffectiveUnderlineLinks(Context &, const Target &target, void *r_value)
{
    const RyStackLinkAttributes *links = StackOf(target).m_link_colors;
    if (links == nullptr) links = &EngineLinkAttributes();
    *static_cast<bool *>(r_value) = links->underline == 1;
}

void Accessors::SetUnderlineLinks(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    auto flag = static_cast<const bool *>(value);
    // Unsetting the underline removes the whole record, so the stack's own link colours go with
    // it.
    if (flag == nullptr)
    {
        delete stack.m_link_colors;
        stack.m_link_colors = nullptr;
    }
    else if (RyStackLinkAttributes *links = OwnLinkAttributes(stack.m_link_colors))
        links->underline = *flag ? 1 : 0;
    else
    {
        Failed(context);
        return;
    }
    stack.DirtyAll();
}

bool Accessors::FlagOf(const Target &target, uint32_t bit)
{
    return (StackOf(target).GetFlags() & bit) != 0;
}

// The flag accessors share this one setter and pass their own bit; SetFlag takes the state first
// and the bit second.
void Accessors::ChangeFlag(const Target &target, uint32_t bit, bool on)
{
    StackOf(target).SetFlag(on, bit);
}

void Accessors::GetTrue(Context &, const Target &, void *r_value)
{
    *static_cast<bool *>(r_value) = true;
}

// Accepts any value and changes nothing, so a script that sets such a property gets no error.
void Accessors::SetIgnored(Context &, const Target &, const void *) {}
