// "cancel" id: takes a pending timed message off the list before it fires; "cancel printing"
// ends the print job.
#pragma once

#include "script/node_parts.h"

class RyCancelStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    // Null for "cancel printing".
    RyExpressionSlot m_id;
};
