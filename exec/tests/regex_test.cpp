// The regular-expression layer and its script functions: the cache's identity rule and sharing,
// compile-error texts, limits on runaway matches, replaceText's handling of empty matches, and
// match positions against Python's re on patterns both dialects read alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exec/text/filters.h"
#include "exec/text/regex.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// Tests regular expressions at two levels: the script functions for replacing and matching, and
// the compile and execute calls beneath them. Replace and Outputs clear the shared error list, run
// one function and turn its result or its error into UTF-8 text that a table can hold. The lower
// tests get a match state from RyRegexCompile, read group positions from its ranges and must
// release it themselves. The last test gets its expected positions by running python3.
RyStringRef Make(const std::u16string &text)
{
    // The new string belongs to the caller, and the callers here hand it straight to a RyOwned.
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return string;
}

// Reading also empties the list, so the next call reports just the errors raised after this one.
std::string Errors()
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
    RyExecErrors->Clear();
    return Utf8(text);
}

// A failure comes back as "error " and the error list's text, so one expected column serves both
// good and bad patterns.
std::string Replace(const std::u16string &text, const std::u16string &pattern,
                    const std::u16string &replacement)
{
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyString> t(Make(text)), p(Make(pattern)), r(Make(replacement)), result;
    RyExecFilters::EvalReplaceText(context, t, p, r, result.out());
    if (context.HasError()) return "error " + Errors();
    return Utf8(result);
}

// The answer holds the verdict first and then one text per output, count + 1 entries in all, so
// output n is at index n. An error gives a single entry instead.
std::vector<std::string> Outputs(bool chunk, const std::u16string &text,
                                 const std::u16string &pattern, uint32_t count)
{
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyString> t(Make(text)), p(Make(pattern));
    std::vector<RyStringRef> outputs(count, nullptr);
    bool matched = false;
    if (chunk)
        RyExecFilters::EvalMatchChunk(context, t, p, outputs.data(), count, matched);
    else
        RyExecFilters::EvalMatchText(context, t, p, outputs.data(), count, matched);
    if (context.HasError()) return {"error " + Errors()};
    std::vector<std::string> texts{matched ? "matched" : "no match"};
    for (RyStringRef output : outputs)
    {
        // Takes over the output's reference, so it is let go at the end of each pass, once its
        // text has been copied.
        RyOwned<RyString> held(output);
        texts.push_back(Utf8(output));
    }
    return texts;
}

// An empty match inserts nothing and the search moves on by one character. In "baaac" with "a*"
// the empty match before "b" is passed over, "aaa" becomes one "X", and "c" is kept, giving "bXc".
TEST(Regex, ReplaceTextTable)
{
    const struct
    {
        const char *name;
        std::u16string text, pattern, replacement;
        // UTF-8 bytes. Some literals are split in two because a following "a" or "c" would be read
        // as a further digit of the hexadecimal escape before it.
        const char *expected;
    } rows[] = {
        {"every match", u"foo boo", u"o+", u"0", "f0 b0"},
        {"empty matches are stepped over", u"baaac", u"a*", u"X", "bXc"},
        {"only empty matches", u"abc", u"x*", u"X", "abc"},
        {"a surrogate pair is stepped over whole", u"\U0001F600aa", u"a*", u"X",
         "\xf0\x9f\x98\x80X"},
        {"anchored replaces once", u"aaa", u"^a", u"b", "baa"},
        {"no group references", u"ab", u"(a)", u"[\\1$1]", "[\\1$1]b"},
        {"no match", u"abc", u"z", u"X", "abc"},
        {"no match in wide text", u"\u65e5\u672c", u"z", u"X", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"wide text and replacement", u"\u65e5ab", u"b", u"\u00e9",
         "\xe6\x97\xa5"
         "a\xc3\xa9"},
        {"the wide part replaced away", u"\u65e5a", u"\u65e5", u"x", "xa"},
        {"a wide replacement in native text", u"abc", u"b", u"\u65e5",
         "a\xe6\x97\xa5"
         "c"},
        {"empty text", u"", u"a", u"X", ""},
        {"empty pattern", u"abc", u"", u"X", "abc"},
        {"case-sensitive", u"aA", u"a", u"X", "XA"},
        {"caseless on request", u"aA", u"(?i)a", u"X", "XX"},
        {"bad pattern", u"abc", u"(a", u"X", "error 501,0,0,unbalanced ()"},
        {"runaway backtracking", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"(a+)+$", u"X",
         "error 501,0,0,internal error"},
    };
    // In the runaway row the final "b" makes "$" fail after every way of dividing the run of "a"
    // between the nested repeats, a number that doubles with each letter. The match must end in an
    // error and not run on.
    for (const auto &row : rows)
        EXPECT_EQ(Replace(row.text, row.pattern, row.replacement), row.expected) << row.name;
}

TEST(Regex, MatchTextGivesGroupsAndTheWholeMatchFiftieth)
{
    std::vector<std::string> got = Outputs(false, u"key=value;", u"(\\w+)=(\\w+)", 50);
    // An assertion, because the lines below index up to 50.
    ASSERT_EQ(got.size(), 51u);
    EXPECT_EQ(got[0], "matched");
    EXPECT_EQ(got[1], "key");
    EXPECT_EQ(got[2], "value");
    EXPECT_EQ(got[3], "");
    // Index 0 is the verdict, so index 50 is the fiftieth output. It holds the whole match,
    // without the ";" that the pattern leaves out, while outputs past the second group stay empty.
    EXPECT_EQ(got[50], "key=value");
    // Matching respects case unless the pattern says otherwise, and an output is empty when
    // nothing matched. The bad pattern below reports 301 here, where replaceText reports 501.
    EXPECT_EQ(Outputs(false, u"ABC", u"(b)", 1), (std::vector<std::string>{"no match", ""}));
    EXPECT_EQ(Outputs(false, u"abc", u"[a", 1)[0], "error 301,0,0,unbalanced []");
}

// The empty pattern compiles and matches at the start of any text, the empty one too, whose
// units may be no buffer at all.
TEST(Regex, TheEmptyPatternMatchesEveryTextAtItsStart)
{
    EXPECT_EQ(Outputs(false, u"abc", u"", 1), (std::vector<std::string>{"matched", ""}));
    EXPECT_EQ(Outputs(false, u"", u"", 1), (std::vector<std::string>{"matched", ""}));
    EXPECT_EQ(Outputs(false, u"abc", u"()", 1), (std::vector<std::string>{"matched", ""}));
    RyOwned<RyString> empty(Make(u""));
    for (bool case_sensitive : {true, false})
    {
        RyRegexMatchState *state = nullptr;
        ASSERT_TRUE(RyRegexCompile(empty, case_sensitive, state));
        bool matched = false;
        // A null buffer is valid together with a length of zero.
        ASSERT_TRUE(RyRegexExecuteUnits(*state, nullptr, 0, matched));
        EXPECT_TRUE(matched);
        // Entry 0 is the whole match as a start and an end, both 0 for an empty match at the
        // start.
        EXPECT_EQ(state->ranges[0][0], 0);
        EXPECT_EQ(state->ranges[0][1], 0);
        RyRegexMatchStateRelease(state);
    }
}

TEST(Regex, MatchChunkCountsCharacters)
{
    // "e" and a combining acute accent are one character.
    std::vector<std::string> got = Outputs(true, u"e\u0301xyz", u"(x)(y.)", 5);
    // Positions count from 1 and include the last character. The accented "e" is 1, so "x" runs
    // from 2 to 2 and "yz" from 3 to 4. Counted in code units "x" would be 3. The fifth output is
    // empty because there is no third group.
    EXPECT_EQ(got, (std::vector<std::string>{"matched", "2", "2", "3", "4", ""}));
}

// Each pattern must fail to compile and leave the wording given. The last row shows the general
// text used for a failure that has no wording of its own here.
TEST(Regex, CompileErrorTexts)
{
    const struct
    {
        const char *name;
        std::u16string pattern;
        const char *text;
    } rows[] = {
        {"open parenthesis", u"(a", "unbalanced ()"},
        {"close parenthesis", u"a)", "unbalanced ()"},
        {"open bracket", u"[a", "unbalanced []"},
        {"trailing backslash", u"a\\", "bad escape sequence"},
        {"nothing to repeat", u"*a", "? * + invalid"},
        {"counts out of order", u"a{3,2}", "invalid repeat counts in {}"},
        {"missing group", u"(a)\\2", "bad back reference"},
        {"other", u"(?<", "pattern error"},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> pattern(Make(row.pattern));
        RyRegexMatchState *state = nullptr;
        EXPECT_FALSE(RyRegexCompile(pattern, true, state)) << row.name;
        // The regex layer's message must still be readable after this reset, so it cannot depend
        // on the error state cleared here.
        RyErrorReset();
        RyOwned<RyString> text;
        ASSERT_TRUE(RyRegexGetLastError(text.out()));
        EXPECT_EQ(Utf8(text), row.text) << row.name;
    }
}

TEST(Regex, CacheKeysOnTheValueAndSharesEntriesWithStates)
{
    // Entries left by earlier tests would otherwise take up slots and blur the counts below.
    RyRegexClearCache();
    RyOwned<RyString> literal(Make(u"(b+)"));
    RyRegexMatchState *first, *second;
    // The checks use differences from this value, since the counter may already have moved in
    // other tests.
    uint32_t before = RyRegexCompileCount();
    ASSERT_TRUE(RyRegexCompile(literal, true, first));
    ASSERT_TRUE(RyRegexCompile(literal, true, second));
    EXPECT_EQ(RyRegexCompileCount(), before + 1) << "the same value compiles once";
    RyRegexMatchStateRelease(second);
    // The text equals the literal's but the string is a new one on each pass, so the cache must
    // miss both times: one compile before and two here make before + 3.
    for (int i = 0; i < 2; i++)
    {
        RyOwned<RyString> anew(Make(u"(b+)"));
        RyRegexMatchState *state;
        ASSERT_TRUE(RyRegexCompile(anew, true, state));
        RyRegexMatchStateRelease(state);
    }
    EXPECT_EQ(RyRegexCompileCount(), before + 3) << "an equal text made anew compiles each time";

    // Twenty more patterns fill every slot and evict; the state made first still matches.
    std::vector<RyOwned<RyString>> others;
    // The patterns are "x" followed by one to twenty "y", all different. The vector keeps the
    // strings because the second pass must ask for the very same values; equal texts made anew
    // would compile in any case and prove nothing about eviction.
    for (int i = 0; i < 20; i++)
    {
        others.emplace_back(Make(u"x" + std::u16string(size_t(i + 1), u'y')));
        RyRegexMatchState *state;
        ASSERT_TRUE(RyRegexCompile(others.back(), true, state));
        RyRegexMatchStateRelease(state);
    }
    uint32_t filled = RyRegexCompileCount();
    uint32_t recompiled = 0;
    for (RyOwned<RyString> &pattern : others)
    {
        RyRegexMatchState *state;
        ASSERT_TRUE(RyRegexCompile(pattern, true, state));
        RyRegexMatchStateRelease(state);
    }
    // If every pattern had stayed in the cache, the second pass would compile nothing. The exact
    // number is left open, since it depends on the number of slots and the order of eviction.
    recompiled = RyRegexCompileCount() - filled;
    EXPECT_GT(recompiled, 0u) << "a 21st pattern evicts one";
    // Drops whatever the twenty patterns left, so the state made first has to hold on to its
    // compiled pattern without the cache's help.
    RyRegexClearCache();
    RyOwned<RyString> text(Make(u"abbbc"));
    bool matched = false;
    ASSERT_TRUE(RyRegexExecute(*first, text, RyRange{0, 5}, matched));
    EXPECT_TRUE(matched);
    // Group 1 is "bbb" in "abbbc": it starts at 1 and ends at 4, one past its last unit.
    EXPECT_EQ(first->ranges[1][0], 1);
    EXPECT_EQ(first->ranges[1][1], 4);
    RyRegexMatchStateRelease(first);
}

// The first match's group spans, as Python's re reports them in code points (which are code
// units on the Basic Multilingual Plane).
TEST(Regex, PositionsAgreeWithPythonRe)
{
    // Some rows tell matching rules apart. For "(a|ab)(c|bcd)(d*)" on "xabcd" the first
    // alternative that works wins, so the groups are "a", "bcd" and an empty one at 5; a
    // longest-first choice would give "ab", "c" and "d".
    const struct
    {
        const char *pattern;
        const char *text;
    } rows[] = {
        {"(\\d+)-(\\d+)", "tel 555-1234 or 555-9876"},
        {"([a-z]+)@([a-z]+)\\.com", "Write to ann@example.com today"},
        {"(a|ab)(c|bcd)(d*)", "xabcd"},
        {"\\b(\\w)(\\w*)\\b", "  hello world"},
        {"(caf\xc3\xa9)|(tea)", "a tea or a caf\xc3\xa9"},
        {"(x)?(y)", "zy"},
        {"(?i)(stra\xc3\x9f"
         "e)",
         "STRA\xc3\x9f"
         "E"},
        {"([\xce\xb1-\xcf\x89]+)", "greek \xce\xb1\xce\xb2\xce\xb3 letters"},
        {"^(\\s*)(.*?)(\\s*)$", "  padded  "},
    };
    for (const auto &row : rows)
    {
        // Python prints one "start,end" pair for the whole match and for each group, with -1,-1
        // for a group that took no part. "(x)?(y)" on "zy" gives "1,2 -1,-1 1,2". Pattern and text
        // stand in single quotes so that the shell leaves backslashes and "$" alone, which means
        // that no row may contain a single quote.
        std::string command =
            std::string("python3 -c 'import re, sys; m = re.search(sys.argv[1], sys.argv[2]); "
                        "print(\" \".join(\"%d,%d\" % m.span(i) for i in range(len(m.groups()) + "
                        "1)) if m else \"none\")' '") +
            row.pattern + "' '" + row.text + "'";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512] = {};
        ASSERT_NE(fgets(line, sizeof line, pipe), nullptr) << row.pattern;
        EXPECT_EQ(pclose(pipe), 0);
        std::string expected(line, std::strcspn(line, "\n"));

        RyOwned<RyString> pattern, text;
        // The rows are UTF-8 and are decoded first, so that "é" counts as one position, as in
        // Python, and not as two bytes.
        ASSERT_TRUE(RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(row.pattern),
                                            uint32_t(std::strlen(row.pattern)),
                                            kRyStringEncodingUTF8, false, pattern.out()));
        ASSERT_TRUE(RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(row.text),
                                            uint32_t(std::strlen(row.text)), kRyStringEncodingUTF8,
                                            false, text.out()));
        RyRegexMatchState *state;
        ASSERT_TRUE(RyRegexCompile(pattern, true, state)) << row.pattern;
        bool matched = false;
        ASSERT_TRUE(RyRegexExecute(*state, text, RyRange{0, RyStringGetLength(text)}, matched));
        std::string got = matched ? "" : "none";
        // The group count leaves out the whole match, hence "<=". With no match the loop does not
        // run and the text stays "none", the word the Python command prints.
        for (uint32_t i = 0; matched && i <= RyRegexGroupCount(*state); i++)
            got += (i ? " " : "") + std::to_string(state->ranges[i][0]) + "," +
                   std::to_string(state->ranges[i][1]);
        RyRegexMatchStateRelease(state);
        EXPECT_EQ(got, expected) << row.pattern;
    }
}

} // namespace
