// The script environments of this desktop: JavaScript, run by the Duktape compiled into the
// engine. "JavaScript" and "JScript" name it, compared caselessly as programmatic identifiers
// are; every other language answers as not installed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/interface/script_environment.h"

// The most memory one environment's heap may hold: a script that wants more fails, and the
// engine goes on.
inline constexpr size_t kRyScriptHeapLimit = 64u << 20;

// The languages an environment can be made for, one per line.
inline constexpr const char *kRyScriptLanguages = "JavaScript\nJScript";

// A new environment with one reference, started; null for a language that is not installed or
// when out of memory.
RyScriptEnvironment *RyDuktapeScriptEnvironmentCreate(RyStringRef language);

// Duktape's text (UTF-8 that may carry surrogates encoded one by one, as it keeps strings made
// of UTF-16 pieces) as well-formed UTF-8: a surrogate pair becomes its character, and anything
// else that is not UTF-8 (a lone surrogate, a stray byte) becomes U+FFFD.
std::string RyDuktapeTextToUTF8(const char *text, size_t length);
