// The commands that send and dispatch messages: "send" and "call" (one class, told apart by
// the send flag) and "dispatch".
#pragma once

#include <cstdint>

#include "exec/engine/argument_containers.h"
#include "script/node_parts.h"
#include "statements/chunks/chunk.h"
#include "statements/chunks/kept_stack.h"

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
    RyKeptStack m_kept_target;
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
    RyKeptStack m_kept_target;
    RyParameterChain m_parameters;
    RyArgumentContainers m_containers;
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

// "insert" ["the"] "script" ("of" | "on") object ("into" | "onto") ("front" | "back").
class RyInsertStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_object;
    bool m_front = false;
};

// "remove" ["the"] "script" ["of" | "on"] object "from" ("front" | "back"),
// "remove" ["the"] "all" word "from" ("front" | "back"), or "remove" group {"from"} card.
class RyRemoveStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyParseStatus ParseFrontOrBack(RyTokenScanner &scanner);

    RyChunkSlot m_object;
    RyChunkSlot m_card;
    bool m_script = false;
    bool m_all = false;
    bool m_front = false;
};

// What "start" and "stop" act on: the words of the start and stop table.
enum RyStartKind : uint32_t
{
    kRyStartDrag = 1,
    kRyStartEditing = 2,
    kRyStartMoving = 3,
    kRyStartPlayer = 4,
    kRyStartPlaying = 5,
    kRyStartRecording = 6,
    kRyStartSession = 7,
    kRyStartUsing = 8,
};

// The operands "start using" and "stop using" share: a stack reference, a font file or a stack
// name.
class RyUsingOperands
{
  protected:
    RyParseStatus ParseUsing(RyTokenScanner &scanner, bool start);

    RyChunkSlot m_object;
    RyExpressionSlot m_name;
    RyExpressionSlot m_font_path;
    bool m_globally = false;
};

// "start" kind ... and "library" stack: the factory presets `started` to "using" for
// "library", which then reads no kind word.
class RyStartStatement : public RyStatement, private RyUsingOperands
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t started = 0;

  private:
    void ExecUsing(RyExecContext &context);
};

// "stop" kind ... and "release" kind ....
class RyStopStatement : public RyStatement, private RyUsingOperands
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    void ExecUsing(RyExecContext &context);
    uint32_t m_kind = 0;
};

// "log" parameters: the log message (the global "logMessage") called with them; nothing at
// all while that name is empty.
class RyLogStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyParameterChain m_parameters;
    RyArgumentContainers m_containers;
};

// "request" ("appleevent" | "ae") part ["with" [message word] keyword], or "request" what
// ["from"] ["of"] [program word] program: questions to another program.
class RyRequestStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_what;
    RyExpressionSlot m_program;
    // 0 for a question to a program, else the part of the incoming message asked for.
    uint32_t m_part = 0;
};
