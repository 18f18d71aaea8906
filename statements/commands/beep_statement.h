// "beep" [count]: the screen's alert, once or the number of times given.
#pragma once

#include "script/node_parts.h"

class RyBeepStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    // Null for one beep.
    RyExpressionSlot m_count;
};
