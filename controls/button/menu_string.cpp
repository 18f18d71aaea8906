// The menu-string parser. Each line is read once, left to right, in three stages: the prefix
// (tabs, "!" marks, "(" marks), the body (escapes, the mnemonic's "&", up to a "/") and the
// accelerator part (modifiers, the key, the tag). Every look-ahead is checked against the end of
// its own line, so a mark at the end of a line is text and nothing reads into the next line.
#include "controls/button/menu_string.h"

#include <iterator>
#include <memory>
#include <new>

#include "controls/button/button.h"
#include "controls/button/key_names.h"
#include "foundation/strings/strings.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"

namespace
{

struct Modifier
{
    const char *text;
    uint8_t bit;
};

// Searched in this order, so the longer words win over their abbreviations.
constexpr Modifier kModifiers[] = {
    {"shift", kRyMenuModifierShift},     {"@", kRyMenuModifierShift},
    {"option", kRyMenuModifierAlt},      {"opt", kRyMenuModifierAlt},
    {"alt", kRyMenuModifierAlt},         {"#", kRyMenuModifierAlt},
    {"control", kRyMenuModifierControl}, {"ctrl", kRyMenuModifierControl},
    {"%", kRyMenuModifierControl},       {"command", kRyMenuModifierControl},
    {"cmd", kRyMenuModifierControl},     {"^", kRyMenuModifierControl},
};

// The length of the modifier word the text starts with, caselessly; 0 when it starts with none.
size_t MatchModifier(std::u16string_view text, uint8_t &r_bit)
{
    for (const Modifier &modifier : kModifiers)
    {
        size_t i = 0;
        for (; modifier.text[i] != '\0' && i < text.size(); i++)
        {
            char16_t unit = text[i];
            if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + (u'a' - u'A'));
            if (unit != char16_t(modifier.text[i])) break;
        }
        if (modifier.text[i] == '\0')
        {
            r_bit = modifier.bit;
            return i;
        }
    }
    return 0;
}

class LineParser
{
  public:
    LineParser(std::u16string_view line, char16_t *buffer, uint8_t menu_mode)
        : m_line(line), m_buffer(buffer)
    {
        m_item.menu_mode = menu_mode;
        m_option = menu_mode == kRyMenuModeOption;
    }

    const RyMenuItem &Parse()
    {
        ParsePrefix();
        size_t slash = ParseBody();
        m_item.label = {m_buffer, m_length};
        if (slash < m_line.size()) ParseAccelerator(slash);
        if (m_item.tag.empty()) m_item.tag = m_item.label;
        return m_item;
    }

  private:
    size_t Left() const { return m_line.size() - m_at; }
    void Copy(char16_t unit) { m_buffer[m_length++] = unit; }

    void ParsePrefix()
    {
        bool nests =
            m_item.menu_mode != kRyMenuModeOption && m_item.menu_mode != kRyMenuModeComboBox;
        while (m_at < m_line.size())
        {
            char16_t unit = m_line[m_at];
            if (unit == u'\t')
            {
                if (m_item.depth == 0 && nests)
                    while (m_at < m_line.size() && m_line[m_at] == u'\t')
                    {
                        m_item.depth++;
                        m_at++;
                    }
                else
                    Copy(m_line[m_at++]);
            }
            else if (unit == u'!')
            {
                // A final "!x" is text, and so is a lone final "!": it has no mark after it.
                if (m_item.radio || m_item.hilited || m_option || Left() <= 2) return;
                char16_t mark = m_line[m_at + 1];
                m_at += 2;
                if (mark == u'!')
                    Copy(u'!');
                else if (mark == u'c')
                    m_item.hilited = true;
                else if (mark == u'r')
                    m_item.radio = m_item.hilited = true;
                else if (mark != u'n')
                    m_item.radio = true;
            }
            else if (unit == u'(')
            {
                bool was_disabled = m_item.disabled;
                m_at++;
                if (m_at < m_line.size() && m_line[m_at] == u'(')
                {
                    Copy(u'(');
                    m_at++;
                }
                else
                    m_item.disabled = true;
                if (was_disabled) return;
            }
            else
                return;
        }
    }

    // Copies the label into the buffer; answers where the "/" before the accelerator is, or the
    // line's length when it has none.
    size_t ParseBody()
    {
        bool escapes = m_line.size() >= 2;
        while (m_at < m_line.size())
        {
            char16_t unit = m_line[m_at];
            bool has_next = m_at + 1 < m_line.size();
            char16_t next = has_next ? m_line[m_at + 1] : 0;
            if (escapes && has_next &&
                (unit == u'\\' ||
                 (unit == next &&
                  (unit == u'(' || (!m_option && (unit == u'!' || unit == u'&' || unit == u'/'))))))
            {
                Copy(next);
                m_at += 2;
            }
            else if (!m_option && unit == u'&' && m_item.mnemonic == 0 && has_next)
            {
                m_item.mnemonic = uint32_t(m_length) + 1;
                m_at++;
            }
            else if (!m_option && unit == u'/')
                return m_at;
            else
                Copy(m_line[m_at++]);
        }
        return m_line.size();
    }

    void ParseAccelerator(size_t slash)
    {
        size_t end = m_line.size();
        size_t bar = m_line.rfind(u'|');
        if (bar != std::u16string_view::npos && bar + 1 < m_line.size())
        {
            m_item.tag = m_line.substr(bar + 1);
            end = bar;
        }
        if (m_item.menu_mode != kRyMenuModePulldown && m_item.menu_mode != kRyMenuModeTabbed)
            return;
        std::u16string_view text =
            end > slash ? m_line.substr(slash + 1, end - slash - 1) : std::u16string_view();
        uint8_t modifiers = text.size() == 1 ? kRyMenuModifierControl : 0;
        while (text.size() > 1)
        {
            if (text[0] == u' ')
            {
                text.remove_prefix(1);
                continue;
            }
            uint8_t bit = 0;
            size_t used = MatchModifier(text, bit);
            if (used == 0) break;
            modifiers |= bit;
            text.remove_prefix(used);
        }
        uint32_t key = 0;
        if (text.size() == 1)
            key = text[0];
        else if (text.size() > 1)
        {
            key = RyKeyCodeForName(text);
            if (key != 0)
                m_item.accelerator_name = text;
            else
                modifiers = 0;
        }
        // Shift is part of a letter's accelerator; other keys are typed with or without it.
        if (!RyUnicodeIsAlphabetic(key)) modifiers &= uint8_t(~kRyMenuModifierShift);
        m_item.accelerator_key = key;
        m_item.accelerator_modifiers = modifiers;
    }

    std::u16string_view m_line;
    char16_t *m_buffer;
    size_t m_length = 0;
    size_t m_at = 0;
    bool m_option = false;
    RyMenuItem m_item;
};

} // namespace

uint32_t RyMenuItemLevel(uint32_t depth, int32_t previous)
{
    if (previous < 0) return 0;
    uint32_t current = uint32_t(previous);
    if (depth <= current) return depth;
    return current < kRyMenuDepthLimit ? current + 1 : current;
}

bool RyParseMenuString(std::u16string_view text, RyMenuBuilder &builder, uint8_t menu_mode)
{
    // A label is never longer than its line, so one buffer of the longest line serves them all.
    size_t longest = 0;
    for (size_t start = 0; start <= text.size();)
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end - start > longest) longest = end - start;
        start = end + 1;
    }
    std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[longest + 1]);
    if (buffer == nullptr) return RyErrorThrowOutOfMemory();
    builder.Start();
    bool has_names = false;
    for (size_t start = 0; start <= text.size();)
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        LineParser parser(text.substr(start, end - start), buffer.get(), menu_mode);
        const RyMenuItem &item = parser.Parse();
        has_names = has_names || !item.tag.empty();
        (void)builder.AddItem(item);
        start = end + 1;
    }
    builder.End(has_names);
    return true;
}

bool RyParseMenuString(RyStringRef text, RyMenuBuilder &builder, uint8_t menu_mode)
{
    uint32_t length = RyStringGetLength(text);
    if (const char16_t *units = RyStringGetUnicodeCharPtr(text))
        return RyParseMenuString(std::u16string_view(units, length), builder, menu_mode);
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length + 1]);
    if (units == nullptr) return RyErrorThrowOutOfMemory();
    RyStringGetChars(text, {0, length}, units.get());
    return RyParseMenuString(std::u16string_view(units.get(), length), builder, menu_mode);
}
