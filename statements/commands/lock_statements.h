// "lock" and "unlock" ["the"] a lock word: the screen (for a visual effect, or unlocked with
// one), the cursor, menus, messages, moves, recent cards, error dialogs and the clipboard.
// "colormap" is read and does nothing: no display here has a colour map to hold.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

class RyLockStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    uint16_t m_kind = 0;
    // The area of "lock screen for visual effect in rect …".
    RyExpressionSlot m_rectangle;
};

class RyUnlockStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    uint16_t m_kind = 0;
    // "unlock screen with visual effect …".
    RyStatementSlot m_effect;
};
