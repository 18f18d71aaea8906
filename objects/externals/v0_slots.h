// What the classic externals' callback slots share: the slot's form, its result codes, the
// text conversions in the external's encoding, the buffers lent for the handler call under way
// and the context of the script that sent the message.
#pragma once

#include "foundation/strings/strings.h"

class RyExecContext;

using RyExternalV0Callback = char *(*)(const void *, const void *, const void *, int *);

inline char *RyExternalV0Fail(int *r_result)
{
    if (r_result != nullptr) *r_result = 1;
    return nullptr;
}

inline char *RyExternalV0Succeed(int *r_result, char *answer)
{
    if (r_result != nullptr) *r_result = 0;
    return answer;
}

// Text in the external's encoding, UTF-8 or the native code page; a null text is empty.
[[nodiscard]] bool RyExternalV0TextFromC(const char *text, bool utf8, RyStringRef &r_string);
// A new C string (the C allocator's) in that encoding; null when it cannot be made.
char *RyExternalV0TextToC(RyStringRef string, bool utf8);
// The buffer goes into the handler call's list and is freed when the call returns; outside a
// call it stays the external's.
char *RyExternalV0Lend(char *buffer);
// The context of the script whose message the running handler call answers; null outside a
// call or when no script sent it.
RyExecContext *RyExternalV0RunningContext();

// Fills the slots on fields, images, handler variables, run-loop actions and windows.
void RyExternalV0FillEngineSlots(RyExternalV0Callback *slots);
// The external whose library code is running: loading it or one of its handlers; null
// otherwise.
const void *RyExternalV0Running();
// Slots 0 and 2: the idle callback on the default stack and the idle rate.
void RyExternalV0FillIdleSlots(RyExternalV0Callback *slots);
// The external shuts down: an idle callback it installed goes.
void RyExternalV0ForgetIdle(const void *external);
