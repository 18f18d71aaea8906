// The decorations' words in the order they are written: each but "title" includes the title
// bar, as a window without one has nowhere to put them.
#include "stack/core/decorations.h"

#include <iterator>

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/utilities/numbers.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"

namespace
{

// Parsing and formatting both walk this table. "close,menu" gives 0x11 | 0x3 = 0x13, which is
// written back in table order as "title,menu,close".
const struct
{
    const char *word;
    uint16_t bits;
} kWords[] = {
    {"title", kRyDecorationTitle},
    {"menu", kRyDecorationMenu | kRyDecorationTitle},
    {"minimize", kRyDecorationMinimize | kRyDecorationTitle},
    {"maximize", kRyDecorationMaximize | kRyDecorationTitle},
    {"close", kRyDecorationClose | kRyDecorationTitle},
    {"metal", kRyDecorationMetal},
    {"system", kRyDecorationSystem},
    {"noshadow", kRyDecorationNoShadow},
    {"forcetaskbar", kRyDecorationForceTaskbar},
};

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Only the text is folded to lower case, so the table's words must be lower case. Both must end
// together: "men" and "menus" both fail against "menu".
bool Matches(const char16_t *chars, uint32_t length, const char *word)
{
    uint32_t i = 0;
    for (; i < length && word[i] != '\0'; i++)
    {
        char16_t c = chars[i] >= u'A' && chars[i] <= u'Z' ? char16_t(chars[i] + 32) : chars[i];
        if (c != char16_t(word[i])) return false;
    }
    return i == length && word[i] == '\0';
}

// A failed parse leaves the value as it was, because the parser assigns it only on success.
void ParseDecorations(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto value = static_cast<RyStackDecorationsValue *>(r_value);
    if (!RyStackParseDecorations(text, *value)) context.Throw(kRyExecErrorBadDecoration);
}

void FormatDecorations(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    if (!RyStackFormatDecorations(*static_cast<const RyStackDecorationsValue *>(value), r_text))
    {
        // The library's pending error is cleared and the failure is passed on through the
        // context's status instead.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// The value is a plain pair of integers and owns nothing.
void FreeNothing(RyExecContext &, void *) {}

} // namespace

// Tries "default" first, then a number, then the list of words; the first form that fits decides.
bool RyStackParseDecorations(RyStringRef text, RyStackDecorationsValue &r_value)
{
    if (text == nullptr) text = kRyEmptyString;
    if (RyStringIsEqualToCString(text, "default", kRyStringOptionCaseless))
    {
        r_value = {0, 0};
        return true;
    }
    int32_t number = 0;
    if (RyParseRoundedInt32(text, number))
    {
        // The top bit records that a number was given, so formatting returns a number and not
        // words: 19 is kept as 0x8013 and written as "19".
        r_value = {1, uint16_t(uint16_t(number) | kRyDecorationNumber)};
        return true;
    }
    const char16_t *chars = RyStringGetCharPtr(text);
    uint32_t length = RyStringGetLength(text);
    uint16_t bits = 0;
    // The test is <= so that a comma at the very end still leads to one more, empty word, which
    // matches nothing: "title," is refused.
    for (uint32_t start = 0; start <= length;)
    {
        // White space is skipped only in front of a word, so "title, menu" parses; any after a
        // word counts as part of it.
        while (start < length && IsSpace(chars[start]))
            start++;
        uint32_t end = start;
        while (end < length && chars[end] != u',')
            end++;
        bool known = false;
        for (const auto &entry : kWords)
            if (Matches(chars + start, end - start, entry.word))
            {
                bits |= entry.bits;
                known = true;
                break;
            }
        // One unknown word refuses the whole text, and the bits gathered so far are dropped.
        if (!known) return false;
        start = end + 1;
    }
    r_value = {1, bits};
    return true;
}

bool RyStackFormatDecorations(const RyStackDecorationsValue &value, RyStringRef &r_text)
{
    // The bits are not looked at when the value is not explicit.
    if (value.is_explicit == 0) return RyStringCreateWithCString("default", r_text);
    if ((value.bits & kRyDecorationNumber) != 0)
        return RyStringFormat(r_text, "%u", unsigned(value.bits & ~kRyDecorationNumber));
    RyOwned<RyString> words;
    if (!RyStringCreateMutable(0, words.out())) return false;
    bool first = true;
    for (const auto &entry : kWords)
    {
        // Each word stands for its own bit; the title bit the others include is not theirs.
        uint16_t own = entry.bits == kRyDecorationTitle
                           ? entry.bits
                           : uint16_t(entry.bits & ~kRyDecorationTitle);
        // For bits 0x13, "menu" is tested with 0x2 and written, "maximize" with 0x8 and skipped.
        // Testing the full entry would write "maximize" for every window with a title bar.
        if ((value.bits & own) == 0) continue;
        if (!RyStringAppendFormat(words, first ? "%s" : ",%s", entry.word)) return false;
        first = false;
    }
    return RyStringCopy(words, r_text);
}

const RyPropertyCustomInfo kRyStackDecorationsType = {
    "Interface.Decoration", sizeof(RyStackDecorationsValue), ParseDecorations, FormatDecorations,
    FreeNothing};
