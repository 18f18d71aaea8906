// The alternate script languages: the `do` command's `as` form runs its text in a script
// environment of the screen's, and "the alternateLanguages" lists what the screen can make.
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/script_environment.h"
#include "platform/linux/script_environment_duktape.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/variable.h"

void RyWindowsSystemServices::DoAlternateLanguage(RyStringRef script, RyStringRef language)
{
    RyScriptEnvironment *environment = RyScreenContextGet().CreateScriptEnvironment(language);
    if (environment == nullptr)
    {
        RyWindowsSetResult("alternate language not found");
        return;
    }
    RyOwned<RyString> answer;
    bool ran = environment->Run(script, answer.out());
    environment->Release();
    if (!ran)
    {
        RyErrorReset();
        RyWindowsSetResult("execution error");
        return;
    }
    if (RyTheResult == nullptr) return;
    RyTheResultKind = 0;
    if (!RyTheResult->SetValue(RyValueOf(answer.get())))
    {
        RyErrorReset();
        RyTheResult->Clear();
    }
}

bool RyWindowsSystemServices::GetAlternateLanguages(RyValueRef &r_list)
{
    RyStringRef names;
    if (!RyStringCreateWithBytes(kRyScriptLanguages, uint32_t(strlen(kRyScriptLanguages)),
                                 kRyStringEncodingUTF8, false, names))
        return false;
    r_list = RyValueOf(names);
    return true;
}
