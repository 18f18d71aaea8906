// The screen's answers to the script language that need no window yet.
#include "platform/windows/screen_context.h"

bool RyScreenContext::AbortKeyPressed()
{
    return false;
}
