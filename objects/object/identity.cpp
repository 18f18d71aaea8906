// The name and script as scripts set them: a name never holds a line break, and a renaming is
// announced; a script is stored ending in a line feed and, once the object has an id,
// compiled at once so that its errors come back in the result.
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"

namespace
{

enum : uint16_t
{
    kExecErrorScriptOfRunningObject = 360,
};

bool Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
    return false;
}

} // namespace

void RyObject::SetNameProperty(RyExecContext &context, RyStringRef text)
{
    RyOwned<RyString> copy;
    RyOwned<RyName> name;
    if (!RyStringMutableCopy(text, copy.out()) ||
        !RyStringFindAndReplaceChar(copy, '\n', '_', kRyStringOptionExact) ||
        !RyNameCreate(copy, name.out()))
    {
        (void)Failed(context);
        return;
    }
    // Another case of the same letters is a new name too.
    if (name.get() == GetName()) return;
    RyOwned<RyName> old(RyValueRetain(GetName()));
    SetName(name);
    if (kRyNameChangedName != nullptr)
        (void)MessageWithTwoValues(kRyNameChangedName, RyValueOf(old.get()), RyValueOf(name.get()));
}

void RyObject::SetScript(RyExecContext &context, RyStringRef text)
{
    if (m_running != 0)
    {
        context.Throw(kExecErrorScriptOfRunningObject);
        return;
    }
    if (RyStringIsEmpty(text))
    {
        m_handlers.Clear();
        SetScript(kRyEmptyString);
        return;
    }
    uint32_t length = RyStringGetLength(text);
    if (RyStringGetCharAtIndex(text, length - 1) == u'\n')
        SetScript(text);
    else
    {
        RyOwned<RyString> ended;
        if (!RyStringMutableCopy(text, ended.out()) || !RyStringAppendChar(ended, u'\n'))
        {
            (void)Failed(context);
            return;
        }
        SetScript(ended);
    }
    m_internal_flags &= uint8_t(~kScriptPropertyFlag);
    if (m_id == 0) return;
    (void)ParseScript(false, true);
    RyOwned<RyString> errors;
    if (RyParseErrors == nullptr || RyParseErrors->IsEmpty())
        context.SetTheResultToEmpty();
    else if (RyParseErrors->CopyText(errors.out()))
        context.SetTheResultToValue(RyValueOf(errors.get()));
    else
        RyErrorReset();
    if (RyParseErrors != nullptr) RyParseErrors->Clear();
}
