// "replace": every occurrence of a pattern in a container's text replaced, comparing with the
// handler's compare options, and the text put back. The styled forms work on field text only.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyReplaceStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum Styles : uint8_t
    {
        kStylesNone,
        kStylesReplacing,
        kStylesPreserving,
    };

    RyExpressionSlot m_pattern;
    RyExpressionSlot m_replacement;
    RyChunkSlot m_container;
    Styles m_styles = kStylesNone;
};
