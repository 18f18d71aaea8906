// The stream and file commands: "open", "close", "read", "write" and "seek" over files, drivers,
// processes and the standard streams, "kill" and "launch" of programs, "rename" and "quit".
#pragma once

#include <cstdint>
#include <memory>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"
#include "statements/commands/navigation_statements.h"

// The stream kinds of the I/O commands, as their keyword table numbers them.
enum RyStreamKind : uint8_t
{
    kRyStreamFolder = 1,
    kRyStreamDriver = 2,
    kRyStreamFile = 3,
    // Not a word of the table: what "close" closes when no stream is named.
    kRyStreamStackWindow = 4,
    kRyStreamPrinting = 5,
    kRyStreamProcess = 6,
    kRyStreamSocket = 7,
    kRyStreamStderr = 8,
    kRyStreamStdin = 9,
    kRyStreamStdout = 10,
};

// "open" ["elevated"] file|driver|process NAME ["for" [ENCODING] ["text"|"binary"] MODE];
// "open" ["secure"|"datagram"] "socket" ["from" ADDRESS] ["to"] NAME ["with" [MESSAGEWORD]
// MESSAGE] ["with" "verification" ["for" "host" HOST]] ["without" "verification"];
// "open" "printing" ["with" "dialog"|"dialogs"|"error" ["as" "sheet"]];
// "open" "printing" "to" TYPE FILE ["with" "options" OPTIONS];
// "open" folder NAME and "open" stdin|stdout|stderr [NAME], which have nothing to open;
// anything else is a "go" ("open stack NAME" shows the stack as go does).
class RyOpenStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyParseStatus ParseSocketClauses(RyTokenScanner &scanner);
    RyParseStatus ParsePrinting(RyTokenScanner &scanner);
    void ExecPrinting(RyExecContext &context);

    RyExpressionSlot m_name;
    RyExpressionSlot m_encoding;
    RyExpressionSlot m_message;
    RyExpressionSlot m_host;
    RyExpressionSlot m_from;
    RyExpressionSlot m_options;
    // The go an open that names no stream kind is.
    std::unique_ptr<RyGoStatement> m_go;
    // The word after "printing" "to", as written; null for no destination.
    RyOwned<RyString> m_printer_type;
    bool m_dialog = false;
    bool m_sheet = false;
    uint8_t m_kind = kRyStreamFile;
    uint8_t m_mode = 5;
    bool m_text = true;
    bool m_elevated = false;
    bool m_secure = false;
    bool m_datagram = false;
    bool m_verify = true;
};

// "close" KIND NAME, "close printing", "close" EFFECTWORD ["window"] (the default stack's
// window, as "close card window") or "close" STACK.
class RyCloseStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_name;
    RyChunkSlot m_stack;
    uint8_t m_kind = kRyStreamStackWindow;
};

// "read from" KIND [NAME] ["at" POSITION] ("for" COUNT [UNIT] | "until" TERMINATOR | "with"
// MESSAGE) [["in"] TIME UNIT] ["with" ["message"] MESSAGE].
class RyReadStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t unit = 2;

  private:
    void ExecSocket(RyExecContext &context, RyNameRef name);

    RyExpressionSlot m_name;
    RyExpressionSlot m_at;
    RyExpressionSlot m_amount;
    RyExpressionSlot m_timeout;
    // A socket's callback message.
    RyExpressionSlot m_message;
    uint16_t m_time_unit = kTimeUnitTicks;
    uint8_t m_kind = kRyStreamFile;
    uint8_t m_condition = 0;
};

// "write" DATA "to" KIND [NAME] ["at" POSITION | "with" "message" MESSAGE] [PREPOSITION UNIT].
class RyWriteStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t unit = 2;

  private:
    void ExecSocket(RyExecContext &context);

    RyExpressionSlot m_data;
    RyExpressionSlot m_name;
    RyExpressionSlot m_at;
    uint8_t m_kind = kRyStreamStdout;
};

// "seek" ("to"|"rel"|"relative"|"from") POSITION "in" "file" NAME.
class RySeekStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_position;
    RyExpressionSlot m_file;
    bool m_to = true;
};

// "kill" [SIGNAL] "process" NAME.
class RyKillStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_signal;
    RyExpressionSlot m_process;
};

// "launch" "document" PATH | "launch" "url" URL ["in" WIDGET] | "launch" [DOCUMENT "with"]
// APPLICATION.
class RyLaunchStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_document;
    RyExpressionSlot m_application;
    RyChunkSlot m_widget;
    bool m_url = false;
};

// "rename" ["file"] ["folder"|"directory"] FROM ["to"] TO.
class RyRenameStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_from;
    RyExpressionSlot m_to;
};

// "quit" [CODE]: ends the engine with the exit code, 0 when none is given.
class RyQuitStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_code;
};
