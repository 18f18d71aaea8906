// The text forms of an object's name and id: how scripts, listings and error messages refer to
// it. Long forms climb the owners; a stack names itself by its file when it has one.
#include <cstdio>

#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"

namespace
{

bool IsEmptyName(RyNameRef name)
{
    return name == nullptr || RyStringIsEmpty(RyNameGetString(name));
}

} // namespace

void RyObject::GetTypeText(char (&r_text)[32]) const
{
    const char *type = GetTypeName();
    RyObject *owner = GetOwner();
    // The controls but groups: a group reads as "bkgnd" further down.
    if (owner != nullptr && GetType() >= kRyTypeButton)
    {
        RyObject *stack = owner->GetStack();
        if (stack != nullptr && stack->UsesHyperCardAddressing())
        {
            snprintf(r_text, sizeof r_text, "%s %s",
                     owner->GetType() == kRyTypeGroup ? "bkgnd" : "card", type);
            return;
        }
    }
    if (owner != nullptr && GetType() == kRyTypeGroup && owner->GetType() == kRyTypeStack)
        type = "bkgnd";
    snprintf(r_text, sizeof r_text, "%s", type);
}

bool RyObject::FormatNameProperty(uint32_t property, uint32_t part, RyStringRef &r_out)
{
    RyNameRef name = GetName();
    bool unnamed = IsEmptyName(name);
    // The forms without the type word come first: a sort by short name formats one per object.
    if (property == kRyPropertyShortName && !unnamed)
        return RyStringCopy(RyNameGetString(name), r_out);
    if (property == kRyPropertyId || property == kRyPropertyShortId)
        return RyStringFormat(r_out, "%u", m_id);
    char type[32];
    GetTypeText(type);
    switch (property)
    {
    case kRyPropertyName:
    case kRyPropertyAbbreviatedName:
        if (unnamed) return FormatNameProperty(kRyPropertyAbbreviatedId, part, r_out);
        return RyStringFormat(r_out, "%s \"%@\"", type, RyNameGetString(name));
    case kRyPropertyShortName:
        return FormatNameProperty(kRyPropertyAbbreviatedId, part, r_out);
    case kRyPropertyAbbreviatedId:
        return RyStringFormat(r_out, "%s id %d", type, int32_t(m_id));
    case kRyPropertyLongName:
    case kRyPropertyLongId:
    case kRyPropertyExtensionName:
        break;
    default:
        return false;
    }
    RyObject *owner = GetOwner();
    if (GetType() == kRyTypeStack)
    {
        RyStringRef file = GetFileName();
        if (property != kRyPropertyExtensionName && file != nullptr && !RyStringIsEmpty(file))
            return RyStringFormat(r_out, "stack \"%@\"", file);
        // Main stacks after the first are owned by the first, so the owner alone does not
        // tell a substack: the root's list does.
        bool substack = owner != nullptr && owner->GetType() == kRyTypeStack &&
                        (RyDispatcher == nullptr || !RyDispatcher->ListsMainStack(this));
        if (unnamed) return RyStringCopy(kRyEmptyString, r_out);
        if (!substack) return RyStringFormat(r_out, "stack \"%@\"", RyNameGetString(name));
        // A named substack's long id reads as its long name: stacks are named, not numbered.
        if (property == kRyPropertyLongId) property = kRyPropertyLongName;
    }
    else if (unnamed && property != kRyPropertyLongId)
        return FormatNameProperty(kRyPropertyLongId, part, r_out);
    if (owner == nullptr)
    {
        char first = type[0] >= 'a' && type[0] <= 'z' ? char(type[0] - 'a' + 'A') : type[0];
        return RyStringFormat(r_out, "the template%c%s", first, type + 1);
    }
    RyStringRef owner_text;
    if (!owner->FormatNameProperty(property, part, owner_text)) return false;
    RyOwned<RyString> owned(owner_text);
    if (property == kRyPropertyLongId)
        return RyStringFormat(r_out, "%s id %d of %@", type, int32_t(m_id), owner_text);
    return RyStringFormat(r_out, "%s \"%@\" of %@", type, RyNameGetString(name), owner_text);
}

bool RyObject::IsVisible(bool effective) const
{
    if ((m_flags & kRyObjectFlagVisible) == 0) return false;
    if (!effective) return true;
    for (RyObject *owner = GetOwner(); owner != nullptr && owner->GetType() == kRyTypeGroup;
         owner = owner->GetOwner())
        if ((owner->GetFlags() & kRyObjectFlagVisible) == 0) return false;
    return true;
}

void RyObject::Align(const RyRectangle &rect, uint32_t horizontal, uint32_t vertical)
{
    int32_t width = m_rect.width, height = m_rect.height;
    int32_t x = m_rect.x, y = m_rect.y;
    switch (horizontal)
    {
    case 1:
        x = rect.x - width;
        break;
    case 2:
        x = rect.x;
        break;
    case 3:
        x = rect.x - ((width - int32_t(rect.width)) >> 1);
        break;
    case 4:
        x = rect.x + int32_t(rect.width) - width;
        break;
    case 5:
        x = rect.x + int32_t(rect.width);
        break;
    default:
        break;
    }
    switch (vertical)
    {
    case 6:
        y = rect.y - height;
        break;
    case 7:
        y = rect.y;
        break;
    case 8:
        y = rect.y - ((height - int32_t(rect.height)) >> 1);
        break;
    case 9:
        y = rect.y + int32_t(rect.height) - height;
        break;
    case 10:
        y = rect.y + int32_t(rect.height);
        break;
    default:
        break;
    }
    RyRectangle moved = {int16_t(x), int16_t(y), m_rect.width, m_rect.height};
    SetRect(moved);
}

bool RyObjectNameOfFile(RyStringRef path, RyNameRef &r_name)
{
    uint32_t length = RyStringGetLength(path), slash = 0;
    uint32_t start =
        RyStringLastIndexOfChar(path, '/', length, kRyStringOptionExact, slash) ? slash + 1 : 0;
    RyOwned<RyString> tail;
    return RyStringCopySubstring(path, {start, length - start}, tail.out()) &&
           RyNameCreate(tail, r_name);
}
