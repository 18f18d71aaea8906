// The debugger's breakpoints: an object, a line of its script and a condition text the
// debugger is handed when execution reaches the line. Lines are 32-bit, so a breakpoint past
// line 65,535 is never taken for one on a lower line. The entries are found by object, so a
// statement asks only after its own object's however many others have breakpoints.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyObject;

// Appends an entry; false, with the error pending, when out of memory. An empty condition is
// kept as none.
[[nodiscard]] bool RyDebugAddBreakpoint(RyObject &object, uint32_t line, RyStringRef condition);
// The text of the table: for every entry whose object lives, its long id, a comma and the line,
// then a comma and the condition when it has one; lines joined with line feeds. False, with the
// error pending, when the text cannot be made.
[[nodiscard]] bool RyDebugGetBreakpoints(RyStringRef &r_text);
// With an object, the entries of that object or of one gone are blanked (the count stays);
// with null, every entry goes.
void RyDebugClearBreakpoints(RyObject *object);
// Calls `hit` for each entry of the object at the line, in the order they were set, with its
// condition (empty for none). The table may change under the calls; each entry matched when
// the walk began is reported once.
void RyDebugForEachBreakpoint(const RyObject &object, uint32_t line,
                              void (*hit)(void *state, RyStringRef condition), void *state);
