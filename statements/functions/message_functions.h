// The functions that tell a script about the message path: "the frontScripts" and "the
// backScripts", the long ids of the inserted scripts, one a line.
#pragma once

#include "statements/language/function_node.h"

class RyInsertedScriptsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // On for "frontScripts", off for "backScripts".
    bool front = false;
};
