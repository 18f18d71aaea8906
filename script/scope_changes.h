// Text run by "do" or evaluated as an expression is parsed against the scopes around it: the
// declarations of its handler and script, which its parse may add to. Its parse is kept for
// the next run of the same text in the same place only while those scopes stand as they were,
// so every change to a declaration and every end of a handler or script is reported here.
#pragma once

#include <cstdint>

// How many such changes there have been.
extern uint64_t RyScopeChanges;

// Counts a change and drops the parses kept, which may read what changed.
void RyScopesChanged();
