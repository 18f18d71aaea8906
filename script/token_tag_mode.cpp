// Tag mode: the text is a page of literal output with embedded script sections, each opened by
// "<?vur", "<?vn" or "<?vantrel" and closed by "?>". The literal text between sections comes out
// as tokens of their own.
#include "script/token_scanner.h"

#include <string>

bool RyTokenScanner::IsTagEnd() const
{
    return m_char == '?' && PeekNext() == '>';
}

uint32_t RyTokenScanner::OpeningTagLength() const
{
    for (const char16_t *tag : {u"<?vur", u"<?vn", u"<?vantrel"})
        if (IsAt(tag)) return uint32_t(std::char_traits<char16_t>::length(tag));
    return 0;
}

void RyTokenScanner::PassTagText()
{
    if (ClassOf(m_char) == kRyCharClassLineEnd)
        PassLineEnd();
    else
        Advance(1);
}

void RyTokenScanner::PassTagEnd()
{
    Advance(2);
    if (m_char != '\n') return;
    Advance(m_char == '\n' && PeekNext() == '\r' ? 2 : 1);
    if (m_line < UINT16_MAX) m_line++;
    m_column = 1;
    m_column_mark = m_cursor;
}

bool RyTokenScanner::ScanTagText()
{
    if (!(m_line == 1 && m_column == 1) && IsTagEnd()) PassTagEnd();
    m_in_script = true;
    m_saved_in_script = false;

    uint32_t start = m_cursor;
    uint32_t tag_length = 0;
    while (m_char != 0 && (tag_length = OpeningTagLength()) == 0)
    {
        // An opening tag inside an HTML comment does not count.
        if (IsAt(u"<!--"))
        {
            Advance(4);
            while (m_char != 0 && !IsAt(u"-->"))
                PassTagText();
            Advance(3);
        }
        else
            PassTagText();
    }
    if (m_char == 0) tag_length = 0;

    bool has_text = m_cursor != start;
    if (has_text)
    {
        if (start != m_token_start)
        {
            m_previous_token_start = m_token_start;
            m_token_start = start;
        }
        m_token_text = start;
        m_token_length = m_cursor - start;
    }
    Advance(tag_length);
    CountColumns();
    return has_text;
}
