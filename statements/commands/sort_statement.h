// "sort": the lines or items of a container's text, or the cards of a stack, in an order
// (text, binary, numeric, international or datetime; ascending or descending) and by an
// optional key expression evaluated with "each" set to every piece.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RySortStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // 60 when no chunk word was given; 61 lines, 64 items, 46 cards, 47 marked cards.
    uint32_t unit = 60;
    // 12 ascending, 13 descending.
    uint32_t order = 12;
    // 7 text, 8 binary, 9 numeric, 10 international, 11 datetime.
    uint32_t sort_type = 7;

  private:
    RyChunkSlot m_container;
    RyExpressionSlot m_key;
};
