// The installer build's answers to the variant hooks.
#include "objects/modes/variant_hooks.h"

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/variable.h"

namespace
{

// Answers the engine's calls with fixed values, empty strings or nothing at all; only the put
// changes anything lasting, by storing into a global variable. No state is kept between calls, so
// their order does not matter. A string handed back, by return or through a reference parameter,
// carries a reference that belongs to the caller, and this helper takes it on the shared empty
// string. Some of the recording calls also leave "not supported" in the result.
RyStringRef Empty()
{
    return RyValueRetain(kRyEmptyString);
}

} // namespace

void RyModeGetUrlFallback(RyExecContext &, RyStringRef) {}
void RyModePutUrlFallback(RyExecContext &, RyDataRef, RyStringRef) {}
void RyModePostUrlFallback(RyExecContext &, RyDataRef, RyStringRef) {}
void RyModeDeleteUrlFallback(RyExecContext &, RyStringRef) {}
void RyModeLoadUrlFallback(RyExecContext &, RyStringRef, RyStringRef) {}
void RyModeUnloadUrlFallback(RyExecContext &, RyStringRef) {}

// The mode is mapped before the variable is looked up, so a server form such as 5 returns false
// with "msg" untouched. Mode 4 replaces the old value just as mode 1 does, while 3 puts the new
// one before it.
bool RyModePutIntoMessageBox(RyExecContext &context, uint32_t mode, RyValueRef value)
{
    RyStoreMode store;
    switch (mode)
    {
    case kRyPutModeReplace:
    case kRyPutModePlain:
        store = kRyStoreReplace;
        break;
    case kRyPutModeAppend:
        store = kRyStoreAppend;
        break;
    case kRyPutModePrepend:
        store = kRyStorePrepend;
        break;
    default:
        return false;
    }
    RyVariable *message_box = RyVariableFindGlobalWithCString("msg");
    if (message_box == nullptr) return false;
    message_box->Set(context, value, store);
    // Success is read from the context's status, as the store call itself gives nothing that is
    // checked here.
    return context.GetStatus() != kRyExecStatusError;
}

int32_t RyModeGetErrorMode()
{
    return 0;
}

int32_t RyModeGetOutputLineEndings()
{
    return 2;
}

int32_t RyModeGetOutputTextEncoding()
{
    return 0;
}

int32_t RyModeGetSessionLifetime()
{
    return 0;
}

RyStringRef RyModeGetSessionSavePath()
{
    return Empty();
}

RyStringRef RyModeGetSessionCookieName()
{
    return Empty();
}

RyStringRef RyModeGetSessionId()
{
    return Empty();
}

void RyModeSetServerProperty(uint32_t, RyValueRef) {}

// Unlike the record queries below, this leaves the result alone.
void RyModeQTEffects(RyExecContext &, RyStringRef &r_effects)
{
    r_effects = Empty();
}

void RyModeRecordCompressionTypes(RyExecContext &context, RyStringRef &r_types)
{
    // The old value is overwritten without a release, so the caller must pass a reference that
    // owns nothing.
    r_types = Empty();
    context.SetTheResultToStaticCString("not supported");
}

void RyModeRecordFormats(RyExecContext &context, RyStringRef &r_formats)
{
    r_formats = Empty();
    context.SetTheResultToStaticCString("not supported");
}

int32_t RyModeRecordLoudness(RyExecContext &context)
{
    context.SetTheResultToStaticCString("not supported");
    return 0;
}

void RyModeAnswerEffect(RyExecContext &, RyStringRef &r_effect)
{
    r_effect = Empty();
}

void RyModeRecordSound(RyExecContext &context, RyStringRef)
{
    context.SetTheResultToStaticCString("not supported");
}

void RyModeAnswerRecord(RyExecContext &) {}
void RyModeRecordPause(RyExecContext &, bool) {}
void RyModeStopRecording() {}

RyStringRef RyModeRecordFormatName(uint32_t)
{
    return Empty();
}

uint32_t RyModeRecordFormatNumber(RyStringRef)
{
    return 0;
}

RyStringRef RyModeMediaFrameworkVersion()
{
    RyStringRef version;
    if (!RyStringCreateWithCString("0.0", version))
    {
        // Clears the error left by the failed creation, so the caller gets an ordinary empty
        // string with no error pending.
        RyErrorReset();
        return Empty();
    }
    return version;
}

void RyModeMenuOpened(RyStack *) {}

void RyModeMenuClosed(RyStack *) {}
