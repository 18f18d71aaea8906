// Cutting a find's text into its words.
#include "stack/core/find_words.h"

#include "foundation/values/error.h"

namespace
{

// Only these six ASCII characters separate words; a no-break space (U+00A0) stays inside one.
bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

} // namespace

std::vector<RyOwned<RyString>> RyFindSplitWords(RyStringRef text, uint32_t mode)
{
    std::vector<RyOwned<RyString>> words;
    if (text == nullptr) text = kRyEmptyString;
    if (mode == 1 || mode == 3 || mode == 4)
    {
        const char16_t *chars = RyStringGetCharPtr(text);
        uint32_t length = RyStringGetLength(text);
        for (uint32_t at = 0; at < length;)
        {
            while (at < length && IsWhite(chars[at]))
                at++;
            uint32_t end = at;
            while (end < length && !IsWhite(chars[end]))
                end++;
            // Only white space was left, as at the end of "red fox "; without this an empty word
            // would follow red and fox.
            if (end == at) break;
            RyOwned<RyString> word;
            if (!RyStringCreateWithChars(chars + at, end - at, word.out()))
            {
                RyErrorReset();
                return {};
            }
            words.push_back(std::move(word));
            at = end;
        }
    }
    // An empty or all-white text comes back whole even in mode 1, so an empty vector means only
    // that a string could not be made.
    if (words.empty()) words.emplace_back(RyValueRetain(text));
    return words;
}
