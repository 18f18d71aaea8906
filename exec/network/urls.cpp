// The URL commands: the engine carries none of them out itself but sends each as a message to
// the object whose script runs, where a handler (a URL library's, say) answers it.
#include <string>

#include "exec/files/files.h"
#include "exec/network/network.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/modes/variant_hooks.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// Sends the message with the values as its parameters; false when the handler failed the
// statement. Without a handler nothing further happens. Kept answers are left in the result.
bool Send(RyExecContext &context, const char *message, std::initializer_list<RyValueRef> values,
          bool keep_result)
{
    RyObject *object = context.GetObject();
    if (object == nullptr) return true;
    RyOwned<RyName> name(RyNAME(message));
    if (name == nullptr)
    {
        RyErrorReset();
        return true;
    }
    RyParameter parameters[4];
    uint32_t count = 0;
    for (RyValueRef value : values)
    {
        if (!parameters[count].SetValue(value))
        {
            RyErrorReset();
            return true;
        }
        if (count != 0) parameters[count - 1].SetNext(&parameters[count]);
        count++;
    }
    RyExecStatus status =
        object->Message(name.get(), count != 0 ? parameters : nullptr, true, keep_result);
    // The list lives on this stack: unlink it before the parameters go.
    for (uint32_t i = 0; i < count; i++)
        parameters[i].SetNext(nullptr);
    if (status != kRyExecStatusError) return true;
    context.SetStatus(kRyExecStatusError);
    return false;
}

void InvalidUrl(RyExecContext &context, RyStringRef url)
{
    RyOwned<RyString> message;
    if (RyStringFormat(message.out(), "invalid URL: %@", url))
        context.SetTheResultToValue(RyValueOf(message.get()));
    else
        RyErrorReset();
}

// What the handler left in the result, as text.
void TakeResult(RyStringRef &r_value)
{
    RyValueRef value = RyTheResult != nullptr ? RyTheResult->GetValueRef() : nullptr;
    // A result nobody set is nothing, not the text of nothing.
    if (value == nullptr || RyValueGetTypeCode(value) == kRyValueTypeCodeNull ||
        !RyValueCopyDescription(value, r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

} // namespace

// The file schemes are deleted here; any other scheme is the script's to delete through
// "deleteURL", sent with messages unlocked so that a URL library answers it even then.
void RyNetworkExecDeleteURL(RyExecContext &context, RyStringRef url)
{
    uint32_t length = RyStringGetLength(url);
    auto after = [&](const char *prefix, uint32_t skip, RyOwned<RyString> &r_rest)
    {
        if (length <= skip || !RyStringBeginsWithCString(url, prefix, kRyStringOptionCaseless))
            return false;
        if (RyStringCopySubstring(url, RyRange{skip, length - skip}, r_rest.out())) return true;
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return true;
    };
    RyOwned<RyString> rest;
    if (after("file:", 5, rest) || after("binfile:", 8, rest))
    {
        if (rest != nullptr) RyExecFiles::ExecDeleteFile(context, rest);
        return;
    }
    if (after("resfile:", 8, rest))
    {
        if (rest != nullptr) RyUrlPutResourceFork(context, rest, kRyEmptyData);
        return;
    }
    if (!RyUrlIsScheme(url)) return InvalidUrl(context, url);
    RyObject *object = context.GetObject();
    if (object == nullptr) return;
    RyOwned<RyName> name(RyNAME("deleteURL"));
    RyParameter parameter;
    if (name == nullptr || !parameter.SetValue(RyValueOf(url)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool locked = RyLockMessages;
    RyLockMessages = false;
    RyExecStatus status = object->Message(name.get(), &parameter, true);
    RyLockMessages = locked;
    if (status == kRyExecStatusError)
        context.SetStatus(kRyExecStatusError);
    else if (status == kRyExecStatusPass || status == kRyExecStatusNotHandled)
        RyModeDeleteUrlFallback(context, url);
}

void RyNetworkExecLoadURL(RyExecContext &context, RyStringRef url, RyNameRef message)
{
    RyValueRef name =
        message != nullptr ? RyValueOf(RyNameGetString(message)) : RyValueOf(kRyEmptyString);
    (void)Send(context, "loadURL", {RyValueOf(url), name}, false);
}

void RyNetworkExecUnloadURL(RyExecContext &context, RyStringRef url)
{
    (void)Send(context, "unloadURL", {RyValueOf(url)}, false);
}

void RyNetworkExecPostToURL(RyExecContext &context, RyValueRef data, RyStringRef url)
{
    if (!RyUrlIsScheme(url)) return InvalidUrl(context, url);
    if (RyUrlResult != nullptr) RyUrlResult->Clear();
    if (!Send(context, "postURL", {data, RyValueOf(url)}, false)) return;
    RyValueRef answer = RyUrlResult != nullptr ? RyUrlResult->GetValueRef() : nullptr;
    context.SetItToValue(answer != nullptr ? answer : RyValueOf(kRyEmptyString));
}

void RyNetworkEvalCachedURLs(RyExecContext &context, RyStringRef &r_value)
{
    context.SetTheResultToEmpty();
    if (!Send(context, "getCachedURLs", {}, true))
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    TakeResult(r_value);
}

void RyNetworkEvalURLStatus(RyExecContext &context, RyStringRef url, RyStringRef &r_value)
{
    context.SetTheResultToEmpty();
    if (!Send(context, "getURLStatus", {RyValueOf(url)}, true))
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    TakeResult(r_value);
}
