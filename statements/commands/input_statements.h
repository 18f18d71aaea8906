// The commands that act as the user would ("click", "drag", "type"), that move an object
// along a path ("move"), and "breakpoint". click and drag keep the mouse button a run gave, so
// that a later run of the same statement without one presses it again.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// "click" ["with"] ["button" n] "at" point ["with" modifiers].
class RyClickStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t mouse_button = 1;
    uint32_t modifier_keys = 0;

  private:
    RyExpressionSlot m_button;
    RyExpressionSlot m_point;
};

// "drag" ["with"] ["button" n] "from" point "to" point ["with" modifiers].
class RyDragStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t mouse_button = 1;
    uint32_t modifier_keys = 0;

  private:
    RyExpressionSlot m_button;
    RyExpressionSlot m_from;
    RyExpressionSlot m_to;
};

// "type" text ["with" modifiers].
class RyTypeStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_text;
    uint16_t m_modifiers = 0;
};

// "move" object ["from" point] ("to" | "relative") points [time] ["without" ("messages" |
// "waiting")]: without "from" the destination is a list of points, one a line.
class RyMoveStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    bool send_messages = true;
    bool wait_until_done = true;

  private:
    RyChunkSlot m_object;
    RyExpressionSlot m_from;
    RyExpressionSlot m_to;
    RyExpressionSlot m_duration;
    uint16_t m_unit = kTimeUnitTicks;
    bool m_relative = false;
};

// "breakpoint": the debugger stops here, at the statement's own line and column.
class RyBreakpointStatement : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};
