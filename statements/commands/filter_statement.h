// "filter": the lines or items of a text, or the keys or elements of an array, kept when they
// match a wildcard, a regular expression or a condition (or when they do not), the result put
// back into the container, into another, or into "it".
#pragma once

#include <cstdint>

#include "script/node_parts.h"

class RyFilterStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum Mode : uint8_t
    {
        kModeWildcard = 1,
        kModeRegex = 2,
        kModeCondition = 3,
    };
    void Store(RyExecContext &context, RyValueRef output);

    // 61 lines, 64 items, 74 keys, 72 elements.
    uint32_t m_chunk_kind = 61;
    Mode m_mode = kModeWildcard;
    bool m_exclude = false;
    // A destination chunk when the source is a container (a variable or a text chunk of one),
    // else any factor; "into" takes a destination chunk.
    RyExpressionSlot m_source;
    RyExpressionSlot m_pattern;
    RyExpressionSlot m_into;
};
