/*
 * Cuts UTF-16 script text that ends with a NUL into classified tokens. An InitWith method loads
 * the text, and each call of Next then drops the last token, skips blanks, comments and
 * continuations, and consumes one token chosen by the class of its first character. Next stops in
 * front of a line end or semicolon, and SkipEndOfLine carries the scan past it. m_char mirrors the
 * character at m_cursor, so code that sets the cursor directly has to call Reload. Backup steps
 * back over a token, while GetMark and ReturnTo restore an earlier place in the same text.
 */
#include "script/token_scanner.h"

#include "foundation/collections/data.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"

RyTokenScanner::RyTokenScanner() = default;

RyTokenScanner::~RyTokenScanner()
{
    Release();
}

void RyTokenScanner::Release()
{
    ClearToken();
    RyValueRelease(m_text);
    m_text = nullptr;
    // The units lie inside the data just released, so the pointer moves to an empty text instead
    // of staying on memory that may be gone.
    m_units = u"";
    m_length = 0;
}

// Takes over the caller's reference to the data, which Release later gives up. The modes are
// cleared here, so a caller has to set them after the init call, not before it.
void RyTokenScanner::Start(RyDataRef data, uint16_t line, uint16_t column)
{
    Release();
    m_text = data;
    m_units = reinterpret_cast<const char16_t *>(RyDataGetBytePtr(data));
    // The final NUL is not counted: 8 bytes are 4 units and give a length of 3. With fewer than 2
    // bytes the subtraction would wrap to a huge length.
    m_length = RyDataGetLength(data) / 2 - 1;
    m_cursor = m_token_start = m_previous_token_start = m_token_text = m_column_mark = 0;
    m_line = line;
    m_column = column;
    m_escapes = m_tag_mode = m_in_script = m_saved_in_script = false;
    m_last_class = kRyCharClassUnclassified;
    Reload();
}

bool RyTokenScanner::CopyString(RyStringRef string, RyDataRef &r_data)
{
    uint32_t length = RyStringGetLength(string);
    char16_t *units;
    if (!RyMemoryAllocateUnits(size_t(length) + 1, units)) return false;
    RyStringGetChars(string, {0, length}, units);
    units[length] = 0;
    // On success the new data owns the units. On failure they still belong to this function, which
    // frees them. A string of 3 units makes 8 bytes, the NUL included.
    if (RyDataCreateWithBytesAndRelease(units, (length + 1) * 2, r_data)) return true;
    RyMemoryDeallocate(units);
    return false;
}

bool RyTokenScanner::InitWithScript(RyObject *object, RyObjectHandlerList *handler_list,
                                    RyDataRef data)
{
    // Every scanning loop stops at the final NUL unit, so the text must really end with one.
    uint32_t bytes = RyDataGetLength(data);
    const uint8_t *pointer = RyDataGetBytePtr(data);
    // The order matters: the size is checked before it serves to index the last unit, and the
    // address is known to be even before it is read as 16-bit units.
    if (bytes < 2 || bytes % 2 != 0 || reinterpret_cast<uintptr_t>(pointer) % 2 != 0 ||
        reinterpret_cast<const char16_t *>(pointer)[bytes / 2 - 1] != 0)
        return RyErrorThrowGeneric(RySTR("a script must be UTF-16 text ending with a NUL unit"));
    // The data is shared, not copied, so it must stay unchanged while the scanner holds it. It is
    // retained before Start releases the old text, which may be the same data.
    Start(RyValueRetain(data), 1, 1);
    m_object = object;
    m_handler_list = handler_list;
    m_handler = nullptr;
    return true;
}

bool RyTokenScanner::InitWithObject(RyObject *object, RyObjectHandlerList *handler_list,
                                    RyStringRef string)
{
    RyDataRef data;
    // A failed copy returns before Start, so the scanner keeps the text it had.
    if (!CopyString(string, data)) return false;
    Start(data, 1, 1);
    m_object = object;
    m_handler_list = handler_list;
    m_handler = nullptr;
    return true;
}

bool RyTokenScanner::InitWithString(RyStringRef string)
{
    RyDataRef data;
    if (!CopyString(string, data)) return false;
    // Positions count from 0 here, where the other two init methods count from 1.
    Start(data, 0, 0);
    m_object = nullptr;
    m_handler_list = nullptr;
    m_handler = nullptr;
    return true;
}

// Assign leaves the modes, object and handlers of its target alone, so they are copied here. The
// clone stands at the same place in the text but has no current token name or class.
void RyTokenScanner::Clone(const RyTokenScanner &other)
{
    Assign(other);
    ClearToken();
    // ClearToken has just set the length to 0.
    m_token_length = other.m_token_length;
    m_last_class = kRyCharClassUnclassified;
    m_escapes = other.m_escapes;
    m_tag_mode = other.m_tag_mode;
    m_in_script = other.m_in_script;
    m_saved_in_script = other.m_saved_in_script;
    m_object = other.m_object;
    m_handler_list = other.m_handler_list;
    m_handler = other.m_handler;
}

void RyTokenScanner::Assign(const RyTokenScanner &other)
{
    // For the same scanner, Release would empty the very fields that are copied next.
    if (this == &other) return;
    if (other.m_text != nullptr) RyValueRetain(other.m_text);
    Release();
    m_text = other.m_text;
    m_units = other.m_units;
    m_length = other.m_length;
    m_cursor = other.m_cursor;
    m_token_start = other.m_token_start;
    m_previous_token_start = other.m_previous_token_start;
    m_token_text = other.m_token_text;
    m_token_length = other.m_token_length;
    // Both scanners will release the name in ClearToken, so the copy needs a reference of its own.
    if (other.m_token_name != nullptr) m_token_name = RyValueRetain(other.m_token_name);
    m_line = other.m_line;
    m_column = other.m_column;
    m_column_mark = other.m_column_mark;
    m_last_class = other.m_last_class;
    m_char = other.m_char;
    m_width = other.m_width;
}

// A mark holds positions but no reference to the text, and neither m_escapes nor m_tag_mode. It is
// good only for the same text scanned in the same modes.
RyTokenScanner::Mark RyTokenScanner::GetMark() const
{
    return {m_cursor,     m_token_start,  m_previous_token_start,
            m_token_text, m_token_length, m_column_mark,
            m_line,       m_column,       m_last_class,
            m_in_script};
}

void RyTokenScanner::ReturnTo(const Mark &mark)
{
    // Has to come first, because it sets to 0 the length that the mark then restores. The name is
    // made again from the text when asked for.
    ClearToken();
    m_cursor = mark.cursor;
    m_token_start = mark.token_start;
    m_previous_token_start = mark.previous_token_start;
    m_token_text = mark.token_text;
    m_token_length = mark.token_length;
    m_column_mark = mark.column_mark;
    m_line = mark.line;
    m_column = mark.column;
    m_last_class = mark.last_class;
    m_in_script = mark.in_script;
    Reload();
}

// Gives the unclassified class when no token follows on this line or the scan fails. Classes that
// one character cannot settle, such as a minus that may open a comment, are read with Next and
// then undone.
RyTokenClass RyTokenScanner::PeekClass()
{
    // Mostly only blanks stand before the next token, and a character of these classes is a
    // token of its class, or the end of the statement, whatever follows it.
    uint32_t position = m_cursor;
    while (m_units[position] < 256 && ClassOf(m_units[position]) == kRyCharClassBlank)
        position++;
    // In tag mode Next may return tag text whatever character stands here, so the short way does
    // not apply.
    if (!m_tag_mode && m_units[position] < 256)
    {
        switch (RyTokenClass next = ClassOf(m_units[position]))
        {
        case kRyCharClassEnd:
        case kRyCharClassLineEnd:
        case kRyCharClassSemicolon:
            return kRyCharClassUnclassified;
        case kRyCharClassNumber:
        case kRyCharClassOpenParenthesis:
        case kRyCharClassCloseParenthesis:
        case kRyCharClassOpenBracket:
        case kRyCharClassCloseBracket:
        case kRyCharClassComma:
        case kRyCharClassIdentifier:
        case kRyCharClassOpenBrace:
        case kRyCharClassCloseBrace:
            return next;
        default:
            break;
        }
    }
    Mark mark = GetMark();
    RyTokenClass next;
    // The parse will meet the same text again, so an open comment or literal must not be reported
    // for a mere peek. The lock is a counter, so it stays raised if it was raised before.
    RyErrorLock++;
    if (Next(next) != kRyParseStatusNormal) next = kRyCharClassUnclassified;
    RyErrorLock--;
    ReturnTo(mark);
    return next;
}

// Cursor primitives.

uint32_t RyTokenScanner::PeekAt(uint32_t n) const
{
    // Steps go by codepoint, each using the width of the character it leaves. With 'h', a
    // surrogate pair and 'x' from position 0, a peek of 2 goes to 1 and then 3, and reads 'x'.
    uint32_t position = m_cursor;
    uint8_t width = m_width;
    for (; n > 0; n--)
    {
        if (position >= m_length) return 0;
        position += width;
        CodepointAt(position, width);
    }
    return CodepointAt(position, width);
}

void RyTokenScanner::MoveTo(uint32_t position)
{
    // Clamped to the final NUL. The mark moves along with the cursor, so the jump adds nothing to
    // the column, and callers set m_column themselves.
    m_cursor = position < m_length ? position : m_length;
    m_column_mark = m_cursor;
    Reload();
}

bool RyTokenScanner::IsAt(const char16_t *text) const
{
    // At the end of the text the NUL differs from the unit compared with it, so the loop never
    // reads beyond it.
    for (uint32_t i = 0; text[i] != 0; i++)
        if (m_units[m_cursor + i] != text[i]) return false;
    return true;
}

bool RyTokenScanner::IsIdentifierChar(uint32_t codepoint, bool at_start)
{
    switch (ClassOf(codepoint))
    {
    case kRyCharClassIdentifier:
        return true;
    case kRyCharClassNumber:
        return !at_start;
    case kRyCharClassUnclassified:
        return at_start ? RyUnicodeIsIdentifierInitial(codepoint)
                        : RyUnicodeIsIdentifierContinue(codepoint);
    default:
        return false;
    }
}

// Adds the units passed since the mark: column 5 with the mark at 10 and the cursor at 14 becomes
// 9. The mark then moves to the cursor, so a second call adds nothing.
void RyTokenScanner::CountColumns()
{
    // Positions stop at the largest 16-bit value instead of wrapping to a small one.
    uint32_t column = m_column + (m_cursor - m_column_mark);
    m_column = uint16_t(column < UINT16_MAX ? column : UINT16_MAX);
    m_column_mark = m_cursor;
}

void RyTokenScanner::PassLineEnd()
{
    // A carriage return and the line feed after it are one line end, so the line is counted once.
    Advance(m_char == '\r' && PeekNext() == '\n' ? 2 : 1);
    if (m_line < UINT16_MAX) m_line++;
    m_column = 1;
    m_column_mark = m_cursor;
}

// Blanks, comments and continuations.

RyParseStatus RyTokenScanner::SkipToLineEnd()
{
    // Stops on the line end without passing it, so that the line is counted later, by PassLineEnd.
    while (m_char != 0 && ClassOf(m_char) != kRyCharClassLineEnd)
        Advance(1);
    return m_char == 0 ? kRyParseStatusEndOfScript : kRyParseStatusEndOfLine;
}

// An unclosed comment puts the cursor, line and column back to its opening, so that the error is
// reported there and not at the end of the script.
RyParseStatus RyTokenScanner::SkipBlockComment()
{
    uint32_t cursor = m_cursor;
    uint32_t column_mark = m_column_mark;
    uint16_t line = m_line;
    uint16_t column = m_column;
    // The search for the closing "*/" starts on the opening star, so "/*/" is a whole comment.
    Advance(1);
    while (m_char != 0)
    {
        if (m_char == '*' && PeekNext() == '/')
        {
            Advance(2);
            return kRyParseStatusNormal;
        }
        if (ClassOf(m_char) == kRyCharClassLineEnd)
            PassLineEnd();
        else
            Advance(1);
    }
    // MoveTo overwrites the column mark, so the saved one must be put back after it.
    MoveTo(cursor);
    m_column_mark = column_mark;
    m_line = line;
    m_column = column;
    return kRyParseStatusError;
}

RyParseStatus RyTokenScanner::SkipContinuation()
{
    // Whatever follows the continuation character on its line is ignored.
    if (SkipToLineEnd() == kRyParseStatusEndOfScript) return kRyParseStatusEndOfScript;
    PassLineEnd();
    return kRyParseStatusNormal;
}

// A normal status means that the cursor stands on the first character of a token. A line end,
// semicolon or tag end is reported but left in place for SkipEndOfLine.
RyParseStatus RyTokenScanner::SkipSpace()
{
    for (;;)
    {
        switch (ClassOf(m_char))
        {
        case kRyCharClassBlank:
            Advance(1);
            break;
        case kRyCharClassEnd:
            return kRyParseStatusEndOfScript;
        case kRyCharClassLineEnd:
        case kRyCharClassSemicolon:
            return kRyParseStatusEndOfLine;
        case kRyCharClassComment:
            return SkipToLineEnd();
        // Two minus signs open a comment only when they touch; "- -" is two tokens.
        case kRyCharClassMinus:
            if (ClassOf(PeekNext()) == kRyCharClassMinus) return SkipToLineEnd();
            return kRyParseStatusNormal;
        case kRyCharClassOperator:
            if (m_char == '/' && PeekNext() == '/') return SkipToLineEnd();
            if (m_char == '/' && PeekNext() == '*')
            {
                if (SkipBlockComment() == kRyParseStatusError) return kRyParseStatusError;
                break;
            }
            return kRyParseStatusNormal;
        case kRyCharClassContinuation:
            if (SkipContinuation() == kRyParseStatusEndOfScript) return kRyParseStatusEndOfScript;
            break;
        // Inside a script a tag end closes the statement as a line end does. Any other question
        // mark begins a token, which Next treats as an identifier.
        case kRyCharClassQuestion:
            return m_in_script && IsTagEnd() ? kRyParseStatusEndOfLine : kRyParseStatusNormal;
        default:
            return kRyParseStatusNormal;
        }
    }
}

// Tokens.

void RyTokenScanner::ConsumeOperator()
{
    // The whole run of operator characters is one token. A minus has a class of its own and so
    // ends the run.
    while (ClassOf(m_char) == kRyCharClassOperator)
        Advance(1);
}

void RyTokenScanner::ConsumeNumber()
{
    // Hexadecimal digits and the "x" of "0x" belong to a number, so a number that touches a
    // word made of them ("12ab") is one token.
    for (;;)
    {
        uint32_t lower = m_char | 0x20;
        // Tested before the hexadecimal digits, which would take the 'e' alone and leave the sign
        // behind. This way "1e-5" is one token.
        if (lower == 'e' && (PeekNext() == '+' || PeekNext() == '-'))
            Advance(2);
        else if (ClassOf(m_char) == kRyCharClassNumber ||
                 (m_char <= 0x7F && (lower == 'x' || (lower >= 'a' && lower <= 'f'))))
            Advance(1);
        else
            return;
    }
}

void RyTokenScanner::ConsumeIdentifier()
{
    // "$#" is a token by itself, whatever follows it.
    if (m_char == '$' && PeekNext() == '#')
    {
        Advance(2);
        return;
    }
    Advance(1);
    // A question mark may go on a word, but in tag mode one that begins the tag end must stay for
    // SkipSpace to find.
    while (IsIdentifierChar(m_char, false) || (m_char == '?' && !(m_tag_mode && IsTagEnd())))
        Advance(1);
}

bool RyTokenScanner::ConsumeLiteral()
{
    while (m_char != '"')
    {
        if (m_char == 0 || ClassOf(m_char) == kRyCharClassLineEnd) return false;
        // With escapes on, a quote after a backslash does not close the literal. The backslash
        // stays in the token text, since nothing is removed here.
        if (m_escapes && m_char == '\\')
        {
            // The escaped unit is taken whatever it is; only the end of the text stops it.
            Advance(1);
            if (m_char != 0)
            {
                m_cursor++;
                Reload();
            }
        }
        else
            Advance(1);
    }
    // Measured before the closing quote is passed, so "ab" has length 2 and an empty literal 0.
    m_token_length = m_cursor - m_token_text;
    Advance(1);
    return true;
}

// The class is written only when the status is normal; after any other status the caller must not
// read it.
RyParseStatus RyTokenScanner::Next(RyTokenClass &r_class)
{
    ClearToken();
    m_column_mark = m_cursor;
    if (m_tag_mode)
    {
        // Backup puts this state back when the token is given up.
        if (m_in_script)
            m_saved_in_script = true;
        else if (ScanTagText())
        {
            r_class = m_last_class = kRyCharClassTagText;
            return kRyParseStatusNormal;
        }
    }

    RyParseStatus status = SkipSpace();
    if (status != kRyParseStatusNormal)
    {
        // Text that starts at the cursor tells GetErrorPosition that no token was read.
        m_token_text = m_cursor;
        // The column counts up to the cursor first, so that the error stands where the
        // comment opens.
        CountColumns();
        if (status == kRyParseStatusError)
            RyParseErrors->AddFromScanner(kRyParseErrorOpenComment, *this);
        return status;
    }

    RyTokenClass token_class = ClassOf(m_char);
    if (token_class == kRyCharClassQuestion ||
        (token_class == kRyCharClassUnclassified && RyUnicodeIsIdentifierInitial(m_char)))
        token_class = kRyCharClassIdentifier;

    // After a Backup the cursor already stands on the token start. Leaving both starts alone then
    // keeps the earlier token reachable, where shifting them would make the token its own
    // predecessor.
    if (m_cursor != m_token_start)
    {
        m_previous_token_start = m_token_start;
        m_token_start = m_cursor;
    }
    // The token start stays on the opening quote, while the token text begins after it.
    if (token_class == kRyCharClassLiteral) Advance(1);
    m_token_text = m_cursor;

    switch (token_class)
    {
    case kRyCharClassOperator:
        ConsumeOperator();
        break;
    case kRyCharClassNumber:
        ConsumeNumber();
        break;
    case kRyCharClassIdentifier:
        ConsumeIdentifier();
        break;
    case kRyCharClassLiteral:
        if (!ConsumeLiteral())
        {
            // Counted to the cursor, the error stands at the opening quote.
            CountColumns();
            RyParseErrors->AddFromScanner(kRyParseErrorOpenLiteral, *this);
            return kRyParseStatusError;
        }
        break;
    default:
        Advance(1);
        break;
    }
    // ConsumeLiteral has already set the length of a literal, without its quotes.
    if (token_class != kRyCharClassLiteral) m_token_length = m_cursor - m_token_start;
    CountColumns();
    r_class = m_last_class = token_class;
    return kRyParseStatusNormal;
}

// Semicolons count as line ends in Next, so empty statements are passed as well.
RyParseStatus RyTokenScanner::NextAcrossLines(RyTokenClass &r_class)
{
    RyParseStatus status;
    while ((status = Next(r_class)) == kRyParseStatusEndOfLine)
        SkipEndOfLine();
    return status;
}

// Drops whatever is left of the statement, a comment included, through its line end, separator or
// tag end.
RyParseStatus RyTokenScanner::SkipEndOfLine()
{
    bool in_quotes = false;
    for (;;)
    {
        if (m_char == 0)
        {
            CountColumns();
            return kRyParseStatusEndOfScript;
        }
        // A semicolon between quotes does not separate statements. The flag starts out false, so
        // the cursor must not be inside a literal on entry.
        if (m_char == '"') in_quotes = !in_quotes;
        if (m_in_script && IsTagEnd())
        {
            m_in_script = false;
            PassTagEnd();
            CountColumns();
            return kRyParseStatusNormal;
        }
        if (ClassOf(m_char) == kRyCharClassLineEnd)
        {
            PassLineEnd();
            m_token_start = m_cursor;
            return kRyParseStatusNormal;
        }
        bool separator = m_char == ';' && !in_quotes;
        Advance(1);
        if (separator)
        {
            CountColumns();
            return kRyParseStatusNormal;
        }
    }
}

RyParseStatus RyTokenScanner::Backup()
{
    // In "put x" read to its end, the cursor is 5 and the column 6. The first Backup goes to 4 and
    // column 5, a second to 0 and column 1. Only two starts are kept, so it can go no further
    // back.
    uint32_t target = m_cursor > m_token_start ? m_token_start : m_previous_token_start;
    uint32_t distance = m_cursor > target ? m_cursor - target : 0;
    if (m_cursor > m_token_start)
    {
        if (m_tag_mode) m_in_script = m_saved_in_script;
    }
    else
        m_token_start = target;
    // Stops at 0, since the unsigned column would otherwise wrap to a large value.
    m_column = distance < m_column ? uint16_t(m_column - distance) : 0;
    MoveTo(target);
    ClearToken();
    return kRyParseStatusNormal;
}

// Has to run before another token is taken, or GetTokenName would return the name of the old one.
void RyTokenScanner::ClearToken()
{
    m_token_length = 0;
    RyValueRelease(m_token_name);
    m_token_name = nullptr;
}

void RyTokenScanner::GetPosition(uint16_t &r_line, uint16_t &r_column) const
{
    // A node starts at the token it is made on, or, when the parse stepped back to read that
    // token again, at the cursor; both are where the error position stands.
    GetErrorPosition(r_line, r_column);
}

void RyTokenScanner::GetErrorPosition(uint16_t &r_line, uint16_t &r_column) const
{
    // A token read and still current has its text before the cursor; a line end leaves the
    // text at the cursor, and a step back leaves it past the cursor.
    uint32_t distance = m_token_text < m_cursor ? m_cursor - m_token_start : 0;
    r_line = m_line;
    // With the "x" of "put x" just read, the cursor is 5, the start 4 and the column 6, so 5 is
    // reported. A column of 0, where InitWithString begins, is reported as 1.
    r_column = distance < m_column ? uint16_t(m_column - distance) : 1;
}
