// The token scanner: turns script text into tokens for every parser of the script language. It
// works on a private UTF-16 copy of the text that always ends with one NUL unit, keeps a line
// and a column for error reports and syntax nodes, steps back over tokens for look-ahead and
// looks tokens up in the keyword tables and among the built-in constants.
#pragma once

#include "foundation/strings/utf16.h"
#include "foundation/values/name.h"
#include "script/keyword_tables.h"
#include "script/scanner_char_classes.h"

class RyObject;
class RyObjectHandlerList;
class RyObjectHandler;
class RyExpression;
class RyVariableRef;

// The answer of the scanner and of every parse operation built on it.
enum RyParseStatus : uint32_t
{
    // A parse error has been recorded.
    kRyParseStatusError = 0,
    // A token was read, or the parse succeeded.
    kRyParseStatusNormal = 1,
    // The cursor stands on a line end, a ";" or, in tag mode, "?>"; nothing was consumed.
    kRyParseStatusEndOfLine = 2,
    // The cursor stands on the terminating NUL.
    kRyParseStatusEndOfScript = 3,
    // The token is not what was asked for.
    kRyParseStatusNoMatch = 4,
    // Operator nodes only: the node has read the operand it needs.
    kRyParseStatusOperandRead = 5,
};

class RyTokenScanner
{
  public:
    // An empty text, no scope; an Init call gives the scanner its text.
    RyTokenScanner();
    ~RyTokenScanner();
    RyTokenScanner(const RyTokenScanner &) = delete;
    RyTokenScanner &operator=(const RyTokenScanner &) = delete;

    // An object's script: data that already holds UTF-16 units ending with a NUL unit. Answers
    // false, with an error pending, for data of any other shape. Line 1, column 1.
    [[nodiscard]] bool InitWithScript(RyObject *object, RyObjectHandlerList *handler_list,
                                      RyDataRef data);
    // A copy of a string as the text; line 1, column 1.
    [[nodiscard]] bool InitWithObject(RyObject *object, RyObjectHandlerList *handler_list,
                                      RyStringRef string);
    // A copy of a string with no scope; line 0, column 0.
    [[nodiscard]] bool InitWithString(RyStringRef string);
    // Shares the other's text and takes its positions, line, column and flags, with no token.
    void Clone(const RyTokenScanner &other);
    // Takes another scanner's text, positions, token, line, column and last class, keeping its
    // own escapes and tag flags: how parsers return to a saved position.
    void Assign(const RyTokenScanner &other);

    // Reads the next token. On 1 the class is stored; 2 and 3 consume nothing; on 0 a parse
    // error has been recorded.
    RyParseStatus Next(RyTokenClass &r_class);
    // Next, moving on over line ends for as long as it answers 2.
    RyParseStatus NextAcrossLines(RyTokenClass &r_class);
    // Moves past the rest of the current line or statement; 1, or 3 at the end of the script.
    RyParseStatus SkipEndOfLine();
    // Steps back over the current token; a second Backup steps back over the one before it.
    RyParseStatus Backup();
    void ClearToken();

    // The current token. The name is made on first request and kept until the next Next or
    // Backup; the string is the name's.
    RyNameRef GetTokenName();
    RyStringRef GetTokenString();
    const char16_t *GetTokenChars() const { return m_units + m_token_text; }
    uint32_t GetTokenLength() const { return m_token_length; }
    RyTokenClass GetLastClass() const { return m_last_class; }
    // Whether the token is the native text, caselessly.
    bool IsToken(const char *text) const;

    // The token's row in a keyword table; 1, or 4 for a quoted literal, an empty token or a
    // word that is not in the table.
    RyParseStatus LookupKeyword(RyKeywordTableIndex table, const RyKeywordRow *&r_row) const;
    // Reads a token and keeps it when it is a word or operator of the table with that type and,
    // unless `id` is 0, that id; otherwise steps back over it and answers 4. 0, 2 and 3 come
    // from Next.
    RyParseStatus SkipKeyword(RyKeywordTableIndex table, RyKeywordType type, uint16_t id);
    // The value of the built-in constant the token names, made unique; 1, or 4 for a quoted
    // literal and any other word. 0 when the value cannot be made (the error is pending).
    RyParseStatus LookupBuiltinConstant(RyValueRef &r_value) const;
    // Whether the token, case included, is a constant that names itself: true, false,
    // infinity, and the string constants whose value is their name.
    bool IsSelfNamedConstant() const;

    // Where the scanner stands, to return to after reading ahead. Cheaper than a clone: it
    // shares nothing and holds no reference.
    struct Mark
    {
        uint32_t cursor, token_start, previous_token_start, token_text, token_length, column_mark;
        uint16_t line, column;
        RyTokenClass last_class;
        bool in_script;
    };
    Mark GetMark() const;
    // Returns to the mark; the token read there is current again, its name made anew.
    void ReturnTo(const Mark &mark);
    // The class of the token after the current one, or 0 when there is none; nothing moves
    // and nothing is recorded.
    RyTokenClass PeekClass();

    // Parses one expression from the next token and stores its root, which the caller owns
    // whatever the answer (1, or 0 with the parse errors recorded). With `single_factor` the
    // parse stops after the first complete operand outside parentheses; with `commas_join` a
    // "," between operands joins them, otherwise it ends the expression. The expression ends
    // before the first token that cannot continue it.
    RyParseStatus ParseExpression(bool single_factor, bool commas_join, RyExpression *&r_root);
    // Places a binary operator at the current node by precedence; "^" groups to the right.
    // With no current node the operator is deleted and 115 recorded.
    RyParseStatus InsertOperator(RyExpression *operation, RyExpression *&x_root,
                                 RyExpression *&x_current);
    // How deeply expressions may nest through function parameters and chunk sources: far
    // beyond real scripts, well within the stack.
    static constexpr uint32_t kMaxExpressionDepth = 400;

    // The token as a constant: a new literal node, owned by the caller; 1, or 4 for a quoted
    // literal and any other word, or 0 when the value cannot be made (the error is pending).
    RyParseStatus LookupConstant(RyExpression *&r_literal) const;
    // A variable of that name in the scope being parsed. Answers false when none is found,
    // and always while no handler or handler list is being parsed.
    bool FindVariable(RyNameRef name, RyVariableRef *&r_reference) const;
    // FindVariable, else a new local (or script local) with the initial value; false when
    // there is no scope to declare it in.
    bool FindOrCreateVariable(RyNameRef name, RyValueRef initial,
                              RyVariableRef *&r_reference) const;
    // The same, the new variable standing for its own name until it is assigned.
    bool FindOrCreateLiteralVariable(RyNameRef name, RyVariableRef *&r_reference) const;

    // Where a syntax node made now starts, as the user counts: the line and the column of the
    // current token, or with none, of the cursor.
    void GetPosition(uint16_t &r_line, uint16_t &r_column) const;
    // Where a parse error found now is reported, as the user counts: the line, and the column
    // of the current token, the one the parse could not take; with none (the line ended, or
    // the token was stepped back over), the column where the cursor stands.
    void GetErrorPosition(uint16_t &r_line, uint16_t &r_column) const;
    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    // Evaluated text numbers its lines from the line of the statement that runs it.
    void SetLine(uint16_t line) { m_line = line; }

    void SetEscapes(bool escapes) { m_escapes = escapes; }
    // A page of literal text with embedded script sections; nothing in the engine turns it on.
    void SetTagMode(bool tag_mode) { m_tag_mode = tag_mode; }

    // The handler whose statements are being parsed, so that their names resolve in it; null
    // between handlers.
    void SetHandler(RyObjectHandler *handler) { m_handler = handler; }
    // Script text run in a context: the context's object, handler list and handler as scope.
    [[nodiscard]] bool InitWithContext(RyObject *object, RyObjectHandlerList *handler_list,
                                       RyObjectHandler *handler, RyStringRef string)
    {
        if (!InitWithObject(object, handler_list, string)) return false;
        m_handler = handler;
        return true;
    }

    RyObject *GetObject() const { return m_object; }
    RyObjectHandlerList *GetHandlerList() const { return m_handler_list; }
    RyObjectHandler *GetHandler() const { return m_handler; }

    // Cursor primitives, shared with the token chunk iterator. Positions are unit indices.
    static RyScannerCharClass ClassOf(uint32_t codepoint)
    {
        return codepoint < 256 ? RyScannerCharClass(kRyScannerLatin1Classes[codepoint])
                               : ClassOfWide(codepoint);
    }
    static bool IsIdentifierChar(uint32_t codepoint, bool at_start);
    // Moves past n code points, never past the terminating NUL.
    void Advance(uint32_t n)
    {
        for (; n > 0 && m_cursor < m_length; n--)
        {
            m_cursor += m_width;
            Reload();
        }
    }
    // The code point at the cursor, a surrogate pair combined; 0 at the end.
    uint32_t GetCurrentChar() const { return m_char; }
    uint32_t PeekNext() const { return PeekAt(1); }
    // The code point n code points after the cursor.
    uint32_t PeekAt(uint32_t n) const;
    uint32_t GetCursor() const { return m_cursor; }
    void MoveTo(uint32_t position);

  private:
    // Gives up the text and the token name.
    void Release();
    // Takes data of UTF-16 units ending with a NUL unit as the text, and starts at its
    // beginning with every flag off.
    void Start(RyDataRef data, uint16_t line, uint16_t column);
    [[nodiscard]] bool CopyString(RyStringRef string, RyDataRef &r_data);
    static RyScannerCharClass ClassOfWide(uint32_t codepoint);
    void Reload() { m_char = CodepointAt(m_cursor, m_width); }
    uint32_t CodepointAt(uint32_t position, uint8_t &r_width) const
    {
        uint32_t next = position;
        uint32_t codepoint = RyUtf16Decode(m_units, m_length, next);
        r_width = uint8_t(next - position);
        return codepoint;
    }
    bool IsAt(const char16_t *text) const;
    bool IsTagEnd() const;
    // The units of the opening tag of a script section at the cursor; 0 when there is none.
    uint32_t OpeningTagLength() const;
    // Moves over the line end at the cursor, CR LF as one, onto the next line.
    void PassLineEnd();
    // Moves over one code point of tag text, keeping count of its lines.
    void PassTagText();
    // Moves over "?>" and one following line end.
    void PassTagEnd();
    RyParseStatus SkipSpace();
    RyParseStatus SkipToLineEnd();
    RyParseStatus SkipBlockComment();
    RyParseStatus SkipContinuation();
    // Outside a script section: the literal text up to the next section; true when there was
    // any, as a token of its own.
    bool ScanTagText();
    void ConsumeOperator();
    void ConsumeNumber();
    void ConsumeIdentifier();
    bool ConsumeLiteral();
    // Adds the units the cursor moved over since the column mark.
    void CountColumns();
    // The token as native characters; false when it is too long to be a keyword or constant.
    bool NativeToken(char (&r_native)[kRyKeywordNameCapacity], uint32_t &r_length) const;

    RyDataRef m_text = nullptr;
    const char16_t *m_units = u"";
    uint32_t m_length = 0;
    RyObject *m_object = nullptr;
    RyObjectHandlerList *m_handler_list = nullptr;
    RyObjectHandler *m_handler = nullptr;
    uint32_t m_cursor = 0;
    uint32_t m_token_start = 0;
    uint32_t m_previous_token_start = 0;
    uint32_t m_token_text = 0;
    uint32_t m_token_length = 0;
    // Made on first request; null until then.
    RyNameRef m_token_name = nullptr;
    uint16_t m_line = 0;
    uint16_t m_column = 0;
    // Where the column was last right: the cursor moving on from here adds to the column.
    uint32_t m_column_mark = 0;
    bool m_escapes = false;
    RyTokenClass m_last_class = kRyCharClassUnclassified;
    uint32_t m_char = 0;
    uint8_t m_width = 1;
    bool m_tag_mode = false;
    bool m_in_script = false;
    bool m_saved_in_script = false;
    // The expression parses under way, counting those nested through operand nodes.
    uint32_t m_expression_depth = 0;
};
