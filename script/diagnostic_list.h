// The parse-error and execution-error lists. Script errors are numbers: each entry is one line
// "code,line,column" or "code,line,column,hint" of a text, and the engine carries no message
// texts for the codes.
#pragma once

#include "foundation/strings/strings.h"

class RyTokenScanner;

class RyDiagnosticList
{
  public:
    // The most lines a list grows by; one more is still taken while the count is at the cap.
    static constexpr uint16_t kLineCap = 1024;

    RyDiagnosticList();
    ~RyDiagnosticList();
    RyDiagnosticList(const RyDiagnosticList &) = delete;
    RyDiagnosticList &operator=(const RyDiagnosticList &) = delete;

    // Records the code at the scanner's position with its current token as the hint.
    void AddFromScanner(uint16_t code, const RyTokenScanner &scanner);
    void Add(uint16_t code, uint16_t line, uint16_t column);
    void AddWithNumber(uint16_t code, uint16_t line, uint16_t column, uint32_t number);
    void AddWithCString(uint16_t code, uint16_t line, uint16_t column, const char *hint);
    // The step every Add form ends in; a null hint writes no hint field, an empty one an empty
    // field. Only the hint's first line is kept.
    void AddLine(uint16_t code, uint16_t line, uint16_t column, RyStringRef hint);

    // Appends a text as one more line, whatever the locks.
    void AppendLine(RyStringRef text);
    // Replaces the whole text; a locked list records nothing until it is cleared.
    void SetText(RyStringRef text, bool lock);
    [[nodiscard]] bool CopyText(RyStringRef &r_text) const;
    void GetFirstPosition(uint16_t &r_line, uint16_t &r_column) const;
    // Whether the list holds no line.
    bool IsEmpty() const;
    void Clear();

  private:
    // Whether recording is switched off, by the engine-wide lock or by this list's own.
    bool IsSuppressed() const;

    // Mutable; null only when a new empty text could not be made, and then lines are lost.
    RyStringRef m_text;
    uint16_t m_first_line = 0;
    uint16_t m_first_column = 0;
    uint16_t m_count = 0;
    bool m_locked = false;
};

// The engine's two lists, made at engine start-up and destroyed at shut-down.
extern RyDiagnosticList *RyParseErrors;
extern RyDiagnosticList *RyExecErrors;

// While above zero, neither list records anything. Raised and lowered in pairs around work that
// may fail harmlessly.
extern int32_t RyErrorLock;
