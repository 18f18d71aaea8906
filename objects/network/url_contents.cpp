// URLs from scripts: the file schemes are read and written here; any other scheme is the
// script's to handle through "getURL" and "putURL", with the build's fallback behind them.
#include <cstring>
#include <string>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/modes/variant_hooks.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "script/exec_context.h"
#include "script/parameter.h"
#include "script/variable.h"

RyVariable *RyUrlResult = nullptr;

namespace
{

bool HasPrefix(RyStringRef url, const char *prefix)
{
    return RyStringBeginsWithCString(url, prefix, kRyStringOptionCaseless);
}

bool Rest(RyStringRef url, uint32_t skip, RyOwned<RyString> &r_rest)
{
    uint32_t length = RyStringGetLength(url);
    return RyStringCopySubstring(url, RyRange{skip, length - skip}, r_rest.out());
}

void InvalidUrl(RyExecContext &context, RyStringRef url)
{
    RyOwned<RyString> message;
    if (RyStringFormat(message.out(), "invalid URL: %@", url))
        context.SetTheResultToValue(RyValueOf(message.get()));
    else
        RyErrorReset();
}

// Sends the URL message to the context's object with messages unlocked for the call. It goes as
// a sent message does, so that what the handler left in the result (a URL library's error
// text) is the statement's result.
RyExecStatus SendUrlMessage(RyExecContext &context, const char *message, RyParameter *parameters,
                            bool change_default_stack)
{
    RyObject *object = context.GetObject();
    if (object == nullptr) return kRyExecStatusNotHandled;
    // The name is made before lockMessages is lifted, so that a failure to make it (out of
    // memory) leaves the flag as the script set it.
    RyOwned<RyName> name(RyNAME(message));
    if (name == nullptr)
    {
        RyErrorReset();
        return kRyExecStatusError;
    }
    bool locked = RyLockMessages;
    RyLockMessages = false;
    RyExecStatus status = object->Message(name, parameters, change_default_stack, true);
    RyLockMessages = locked;
    return status;
}

bool Unhandled(RyExecStatus status)
{
    return status == kRyExecStatusPass || status == kRyExecStatusNotHandled;
}

} // namespace

void RyGetUrlContents(RyExecContext &context, RyStringRef url, RyValueRef &r_value)
{
    uint32_t length = RyStringGetLength(url);
    RyOwned<RyString> rest;
    RyValueRef value = nullptr;
    if (length > 5 && HasPrefix(url, "file:"))
    {
        RyStringRef text;
        if (Rest(url, 5, rest) && RyUrlGetTextFile(context, rest, text)) value = RyValueOf(text);
    }
    else if (length > 8 && HasPrefix(url, "binfile:"))
    {
        RyDataRef data;
        if (Rest(url, 8, rest) && RyUrlGetBinaryFile(context, rest, data)) value = RyValueOf(data);
    }
    else if (length > 8 && HasPrefix(url, "resfile:"))
    {
        RyDataRef data = nullptr;
        if (Rest(url, 8, rest)) RyUrlGetResourceFork(context, rest, data);
        if (data != nullptr) value = RyValueOf(data);
    }
    else if (RyUrlIsScheme(url))
    {
        RyParameter parameter;
        parameter.SetValueRef(RyValueRetain(RyValueOf(url)));
        // Only what this URL's handler hands back counts, not an earlier one's.
        if (RyUrlResult != nullptr) RyUrlResult->Clear();
        RyExecStatus status = SendUrlMessage(context, "getURL", &parameter, true);
        if (status == kRyExecStatusError)
            context.SetStatus(kRyExecStatusError);
        else if (Unhandled(status))
            RyModeGetUrlFallback(context, url);
        if (RyUrlResult != nullptr && !RyUrlResult->IsUnset())
            value = RyValueRetain(RyUrlResult->GetValueRef());
    }
    else
        InvalidUrl(context, url);
    RyErrorReset();
    r_value = value != nullptr ? value : RyValueRetain(RyValueOf(kRyEmptyString));
}

void RyPutUrlContents(RyExecContext &context, RyStringRef url, RyValueRef value)
{
    RyOwned<RyString> rest, text;
    RyOwned<RyData> data;
    auto as_text = [&]()
    {
        switch (RyValueGetTypeCode(value))
        {
        case kRyValueTypeCodeString:
            text.reset(RyValueRetain(RyValueAs<RyString>(value)));
            return true;
        case kRyValueTypeCodeName:
            text.reset(RyValueRetain(RyNameGetString(RyValueAs<RyName>(value))));
            return true;
        default:
            return RyValueCopyDescription(value, text.out());
        }
    };
    auto as_data = [&]()
    {
        if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
        {
            data.reset(RyValueRetain(RyValueAs<RyData>(value)));
            return true;
        }
        return as_text() && RyDataConvertStringToData(text, data.out());
    };
    if (HasPrefix(url, "file:"))
    {
        if (Rest(url, 5, rest) && as_text()) (void)RyUrlPutTextFile(context, rest, text);
    }
    else if (HasPrefix(url, "binfile:"))
    {
        if (Rest(url, 8, rest) && as_data()) (void)RyUrlPutBinaryFile(context, rest, data);
    }
    else if (HasPrefix(url, "resfile:"))
    {
        if (Rest(url, 8, rest) && as_data()) RyUrlPutResourceFork(context, rest, data);
    }
    else if (RyUrlIsScheme(url))
    {
        RyParameter first, second;
        first.SetValueRef(RyValueRetain(value));
        second.SetValueRef(RyValueRetain(RyValueOf(url)));
        first.SetNext(&second);
        RyExecStatus status = SendUrlMessage(context, "putURL", &first, false);
        if (status == kRyExecStatusError)
            context.SetStatus(kRyExecStatusError);
        else if (Unhandled(status) && as_data())
            RyModePutUrlFallback(context, data, url);
    }
    else
        InvalidUrl(context, url);
    RyErrorReset();
}

bool RyUrlIsScheme(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    std::string native(length, '\0');
    (void)RyStringGetNativeChars(text, RyRange{0, length}, native.data());
    const char *chars = native.data();
    auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto is_scheme_char = [&](char c)
    { return is_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; };
    if (length == 0 || !is_letter(chars[0])) return false;
    uint32_t i = 1;
    while (i < length && is_scheme_char(chars[i]))
        i++;
    if (i == length) return true;
    return chars[i] == ':' && i >= 2 && i + 1 < length;
}
