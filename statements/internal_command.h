// "_internal": the gateway through which the engine's own scripts reach operations that have no
// ordinary command. A verb (and for some verbs a second word), compared exactly, picks the
// sub-statement from the installer's verb table, then the engine's.
#pragma once

#include "script/node_parts.h"

class RyInternalCommand : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyStatementSlot m_verb;
};

// "_internal vectorpath getbbox" path-text: the path's bounds as left,top,right,bottom in
// "the result".
class RyVectorPathGetBBoxStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_path;
};
