// "hide" and "show": an object (optionally through a visual effect, show also at a place), the
// groups, a number of cards, all or the marked cards, and the screen's bars and message box.
// The words of the hide/show table name the kinds; the window and picture words of cards and
// backgrounds, the title bar and the tool palettes are read and do nothing here.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyHideStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // The kind as the hide/show table numbers it; 2, an object, by default.
    uint16_t target_kind = 2;

  private:
    RyChunkSlot m_target;
    RyStatementSlot m_visual;
};

class RyShowStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint16_t target_kind = 2;

  private:
    // The object, or the count of "show n cards".
    RyChunkSlot m_target;
    RyExpressionSlot m_at;
    RyStatementSlot m_visual;
};

// The effect clause of hide and show: "with" (or another word of the repeat conditions)
// ["visual"] and a visual effect; none is no fault. The code is recorded for a bad effect.
RyParseStatus RyParseEffectClause(RyTokenScanner &scanner, RyStatementSlot &r_effect,
                                  uint16_t code);
