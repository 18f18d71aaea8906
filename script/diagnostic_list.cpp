/*
 * Collects script errors as lines of one growing mutable text. The adding forms turn a scanner
 * token, a number or a C string into a hint and meet in AddLine, which keeps the first reported
 * position, applies the line cap and appends the entry. Two locks silence them, the shared counter
 * RyErrorLock and the list's own m_locked, while AppendLine and SetText pass by both. A failure
 * while adding is reset here and costs only the line concerned, so callers get no result to test.
 */
#include "script/diagnostic_list.h"

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/token_scanner.h"

RyDiagnosticList *RyParseErrors = nullptr;
RyDiagnosticList *RyExecErrors = nullptr;
// A counter rather than a flag, so that locked stretches can nest: after two raises and one
// lowering it is 1 and recording stays off.
int32_t RyErrorLock = 0;

namespace
{

// Recording never fails visibly: a line that cannot be made or appended is simply lost.
RyStringRef NewEmptyText()
{
    RyStringRef text;
    if (RyStringCreateMutable(0, text)) return text;
    RyErrorReset();
    return nullptr;
}

// The code units before the first LF of a hint.
RyRange FirstLine(RyStringRef hint)
{
    uint32_t length = RyStringGetLength(hint);
    uint32_t end = 0;
    // The hint "ab\ncd" gives {0, 2}, a hint without LF its full length, and one that starts with
    // LF gives {0, 0}.
    while (end < length && RyStringGetCharAtIndex(hint, end) != u'\n')
        end++;
    return {0, end};
}

} // namespace

RyDiagnosticList::RyDiagnosticList() : m_text(NewEmptyText()) {}

RyDiagnosticList::~RyDiagnosticList()
{
    RyValueRelease(m_text);
}

bool RyDiagnosticList::IsSuppressed() const
{
    return RyErrorLock > 0 || m_locked;
}

void RyDiagnosticList::AddFromScanner(uint16_t code, const RyTokenScanner &scanner)
{
    // Tested here as well as in AddLine, so that no hint string is made for an entry that would be
    // dropped.
    if (IsSuppressed()) return;
    uint16_t line, column;
    scanner.GetErrorPosition(line, column);
    RyOwned<RyString> hint;
    if (!RyStringCreateWithChars(scanner.GetTokenChars(), scanner.GetTokenLength(), hint.out()))
    {
        // Returning here skips AddLine, so the first position is not taken from this error either.
        RyErrorReset();
        return;
    }
    AddLine(code, line, column, hint);
}

void RyDiagnosticList::Add(uint16_t code, uint16_t line, uint16_t column)
{
    AddLine(code, line, column, nullptr);
}

void RyDiagnosticList::AddWithNumber(uint16_t code, uint16_t line, uint16_t column, uint32_t number)
{
    if (IsSuppressed()) return;
    RyOwned<RyString> hint;
    if (!RyStringFormat(hint.out(), "%u", number))
    {
        RyErrorReset();
        return;
    }
    AddLine(code, line, column, hint);
}

void RyDiagnosticList::AddWithCString(uint16_t code, uint16_t line, uint16_t column,
                                      const char *hint)
{
    if (IsSuppressed()) return;
    RyOwned<RyString> string;
    if (!RyStringCreateWithCString(hint, string.out()))
    {
        RyErrorReset();
        return;
    }
    AddLine(code, line, column, string);
}

void RyDiagnosticList::AddLine(uint16_t code, uint16_t line, uint16_t column, RyStringRef hint)
{
    if (IsSuppressed()) return;
    // The first position is the first one reported, even when its line no longer fits.
    if (line != 0 && m_first_line == 0)
    {
        m_first_line = line;
        m_first_column = column;
    }
    // The count goes up after an append, so at 1024 one more line passes and makes it 1025, which
    // ends the growth.
    if (m_count > kLineCap || m_text == nullptr) return;

    // The separator and the line are made together, so that a failure leaves the text whole.
    const char *separator = RyStringIsEmpty(m_text) ? "" : "\n";
    RyOwned<RyString> entry;
    bool made;
    if (hint == nullptr)
        made = RyStringFormat(entry.out(), "%s%d,%d,%d", separator, code, line, column);
    else
    {
        RyRange first_line = FirstLine(hint);
        made = RyStringFormat(entry.out(), "%s%d,%d,%d,%*@", separator, code, line, column,
                              &first_line, hint);
    }
    if (!made)
    {
        RyErrorReset();
        return;
    }
    if (RyStringAppend(m_text, entry))
        m_count++;
    else
        RyErrorReset();
}

// These lines do not raise m_count or set the first position, so they use up none of the cap.
void RyDiagnosticList::AppendLine(RyStringRef text)
{
    if (m_text == nullptr) return;
    if (!RyStringAppendFormat(m_text, RyStringIsEmpty(m_text) ? "%@" : "\n%@", text))
        RyErrorReset();
}

void RyDiagnosticList::SetText(RyStringRef text, bool lock)
{
    // The copy is made before the old text is released, so a failed copy keeps the old text,
    // though the lock is still applied. The first position and the count are not changed.
    RyStringRef copy;
    if (RyStringMutableCopy(text, copy))
    {
        RyValueRelease(m_text);
        m_text = copy;
    }
    else
        RyErrorReset();
    m_locked = lock;
}

bool RyDiagnosticList::CopyText(RyStringRef &r_text) const
{
    // A list whose text could not be made reads as empty instead of failing.
    return RyStringCopy(m_text != nullptr ? m_text : kRyEmptyString, r_text);
}

bool RyDiagnosticList::IsEmpty() const
{
    return m_text == nullptr || RyStringIsEmpty(m_text);
}

void RyDiagnosticList::GetFirstPosition(uint16_t &r_line, uint16_t &r_column) const
{
    r_line = m_first_line;
    r_column = m_first_column;
}

void RyDiagnosticList::Clear()
{
    m_first_line = 0;
    m_first_column = 0;
    m_count = 0;
    RyValueRelease(m_text);
    // This is also a new try for a list whose text could not be made before. RyErrorLock is not
    // touched, so a cleared list may still be silenced by it.
    m_text = NewEmptyText();
    m_locked = false;
}
