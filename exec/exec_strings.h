// The text operators of the script language: joining texts and bytes, containment and the
// prefix and suffix tests. Matches are whole characters: a part whose match splits a
// character of the text is not in it.
#pragma once

#include "script/exec_context.h"

struct RyExecStrings
{
    // Failures to make the joined value leave status 0.
    static void EvalConcatenate(RyExecContext &c, RyStringRef a, RyStringRef b, RyStringRef &r);
    static void EvalConcatenateBytes(RyExecContext &c, RyDataRef a, RyDataRef b, RyDataRef &r);
    static void EvalConcatenateWithSpace(RyExecContext &c, RyStringRef a, RyStringRef b,
                                         RyStringRef &r);

    // An empty part is never contained; only the first occurrence is looked at.
    static void EvalContains(RyExecContext &c, RyStringRef text, RyStringRef part, bool &r);
    static void EvalDoesNotContain(RyExecContext &c, RyStringRef text, RyStringRef part, bool &r);
    // An empty prefix or suffix always matches.
    static void EvalBeginsWith(RyExecContext &c, RyStringRef text, RyStringRef prefix, bool &r);
    static void EvalEndsWith(RyExecContext &c, RyStringRef text, RyStringRef suffix, bool &r);
    // Not an array, not empty, and every character a native one below 128.
    static void EvalIsAscii(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotAscii(RyExecContext &c, RyValueRef a, bool &r);
};
