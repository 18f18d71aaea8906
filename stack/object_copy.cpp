/*
 * Carries an object's basic fields over to another through its setters, and tests a name against
 * an object's name, first as a whole and then as a type word with a quoted name.
 */
#include "stack/object_copy.h"
#include "foundation/values/error.h"

#include <cstring>
#include <string>

#include "foundation/strings/string_compare.h"

void RyCopyObjectFields(RyObject &to, const RyObject &from)
{
    to.SetId(from.GetId());
    to.SetName(from.GetName());
    to.SetFlags(from.GetFlags());
    to.SetRect(from.GetRect());
}

bool RyMatchObjectName(RyNameRef name, const char *type_name, RyNameRef object_name)
{
    if (RyNameIsEqualToCaseless(name, object_name)) return true;
    RyStringRef text = RyNameGetString(name);
    RyStringRef own = RyNameGetString(object_name);
    size_t type_length = strlen(type_name);
    uint32_t length = RyStringGetLength(text);
    uint32_t own_length = RyStringGetLength(own);
    // The 3 covers the space and two quotes: button "OK" is 6 + 2 + 3 = 11 units.
    if (length != type_length + own_length + 3) return false;
    for (size_t i = 0; i < type_length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, uint32_t(i));
        // Only the text's ASCII capitals are lowered, so type_name must come in lower case.
        char16_t lower = unit >= 'A' && unit <= 'Z' ? char16_t(unit + 32) : unit;
        if (lower != char16_t(type_name[i])) return false;
    }
    if (RyStringGetCharAtIndex(text, uint32_t(type_length)) != ' ' ||
        RyStringGetCharAtIndex(text, uint32_t(type_length + 1)) != '"' ||
        RyStringGetCharAtIndex(text, length - 1) != '"')
        return false;
    RyOwned<RyString> quoted;
    if (!RyStringCopySubstring(text, {uint32_t(type_length + 2), own_length}, quoted.out()))
    {
        // A failed copy counts as no match, and its error is cleared.
        RyErrorReset();
        return false;
    }
    return RyStringIsEqualTo(quoted, own, kRyStringOptionFolded);
}
