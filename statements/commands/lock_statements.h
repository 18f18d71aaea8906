// "lock" and "unlock" ["the"] a lock word. The clipboard is the kind that works so far: the
// other lock words still fail to compile, without an error of their own, until their routines
// exist.
#pragma once

#include "script/node_parts.h"

class RyLockStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
};

class RyUnlockStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
};
