// The screen's script environments: Duktape's JavaScript.
#include "platform/linux/script_environment_duktape.h"
#include "platform/linux/windows_screen.h"

RyScriptEnvironment *RyWindowsScreen::CreateScriptEnvironment(RyStringRef language)
{
    return RyDuktapeScriptEnvironmentCreate(language);
}
