// The commands that send and dispatch messages: "send" and "call" (one class, told apart by
// the send flag) and "dispatch".
#pragma once

#include <cstdint>

#include "script/nodes/node_parts.h"

// "send" ["script"] message [to target [in time]], "call" message [to target].
class RySendStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // On for "send", off for "call".
    bool send = false;
    // The unit of the delay, and whether a message to a program waits for its reply.
    uint32_t time_unit = kTimeUnitTicks;
    bool wait_for_reply = true;

  private:
    RyParseStatus ParseScriptForm(RyTokenScanner &scanner, bool &r_done);
    // The target after the connecting word: an object, optionally with a delay.
    RyParseStatus ParseTarget(RyTokenScanner &scanner);
    RyParseStatus ParseProgram(RyTokenScanner &scanner);
    void ExecToProgram(RyExecContext &context, RyStringRef message);

    RyExpressionSlot m_message;
    RyChunkSlot m_target;
    // The delay, or the program for a message to another program.
    RyExpressionSlot m_delay;
    // The event type of a message to a program.
    RyExpressionSlot m_with;
    bool m_to_program = false;
    bool m_send_script = false;
};

// "dispatch" ["function" | "command" | "on"] message [to target] [with parameters]: "it"
// tells whether a handler took the message.
class RyDispatchStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_message;
    RyChunkSlot m_target;
    RyParameterChain m_parameters;
    bool m_function = false;
};

// "reply" ["error"] message ["with" [message word] keyword]: an answer to another program.
class RyReplyStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_message;
    RyExpressionSlot m_keyword;
    bool m_error = false;
};
