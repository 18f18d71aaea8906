// The message of the error that a failed call left pending, as the tests of the library modules
// compare it; catching it clears it for the next call.
#pragma once

#include <cstdlib>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

// The pending error's message in UTF-8, or "" when no error is pending.
inline std::string TakeErrorMessage()
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught)) return "";
    RyOwned<RyError> error(caught);
    char *text = nullptr;
    std::string message;
    if (RyStringConvertToUTF8String(RyErrorGetMessage(error), text)) message = text;
    std::free(text);
    return message;
}
