// The print settings, which keep no state of their own in this build: resetting them leaves
// nothing to change, and no print job ever runs to be cancelled.
#include "exec/interface/printing.h"

void RyExecPrinting::ExecResetPrinting(RyExecContext &) {}

// No print job ever runs, so there is none to end.
void RyExecPrinting::ExecCancelPrinting(RyExecContext &) {}
