// What this build refuses, where another build variant could allow it: no host is reached past
// the restricted mode, no script text runs in a browser and no script in another language.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;

// Asked when network access is restricted: no host may be reached.
bool RyModeCanAccessHost(RyStringRef host);
// The do command's "in browser" form: execution error 702, status 0 (error).
uint32_t RyModeRunScriptInBrowser(RyExecContext &context);
// The do command's "as" form, a script in another language: execution error 702 and false.
[[nodiscard]] bool RyModeDoAlternateLanguage(RyExecContext &context, RyStringRef script,
                                             RyStringRef language);

constexpr uint16_t kRyExecErrorBrowserNotSupported = 702;
