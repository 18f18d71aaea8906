// "local", "constant" and "global": declarations that do their work while they parse. In a
// handler they declare into the handler; at script level into the script. Running them does
// nothing.
#pragma once

#include "script/node_parts.h"

// "local" (and "var", "variable") and, with `constant` set, "constant": names separated by
// commas, each optionally "=" and a literal. A constant needs its value; a local declared
// without one starts empty.
class RyLocalStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &) override {}
    bool constant = false;
};

// "global": names separated by commas, each made a global and declared in the scope.
class RyGlobalStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &) override {}
};
