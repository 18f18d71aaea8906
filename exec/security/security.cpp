// Messages to other programs, which this build cannot deliver, and scripts in other languages,
// which the build variant refuses.
#include "exec/security/security.h"

#include "exec/security/secure_mode.h"
#include "objects/modes/variant_refusals.h"

namespace
{

enum : uint16_t
{
    kExecErrorEventType = 529,
};

constexpr uint32_t kEventTypeLength = 8;

// Leaves the status normal, so the script learns of the refusal only from the text in the result
// and not from an execution error.
void NotSupported(RyExecContext &context)
{
    context.SetTheResultToStaticCString("not supported");
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

void RyExecSecurity::ExecSendToProgram(RyExecContext &context, RyStringRef, RyStringRef,
                                       RyStringRef event_type, bool)
{
    // Null means no type was given and passes. A type that is given but empty has length 0 and
    // throws like any other wrong length. This test comes before the permission check, so a
    // malformed type answers 529 even where processes are forbidden.
    if (event_type != nullptr && RyStringGetLength(event_type) != kEventTypeLength)
    {
        context.Throw(kExecErrorEventType);
        return;
    }
    if (!context.EnsureProcessIsAllowed()) return;
    NotSupported(context);
}

void RyExecSecurity::ExecReplyWithKeyword(RyExecContext &context, RyStringRef, RyStringRef)
{
    NotSupported(context);
}

void RyExecSecurity::ExecReplyError(RyExecContext &context, RyStringRef)
{
    NotSupported(context);
}

void RyExecSecurity::ExecRequestMessageData(RyExecContext &context, uint32_t, RyStringRef)
{
    NotSupported(context);
}

void RyExecSecurity::ExecRequestFromProgram(RyExecContext &context, RyStringRef, RyStringRef)
{
    NotSupported(context);
}

void RyExecSecurity::ExecDoAsAlternateLanguage(RyExecContext &context, RyStringRef script,
                                               RyStringRef language)
{
    // The check records its own error, so only the status is left to set, and the script never
    // reaches the variant's hook.
    if (!RySecureModeCheckDoAlternate())
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (!RyModeDoAlternateLanguage(context, script, language))
        context.SetStatus(kRyExecStatusError);
}
