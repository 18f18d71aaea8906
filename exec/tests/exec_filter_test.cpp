/*
 * Puts the text and array filters of RyExecFilters, and the wildcard matcher beneath them, through
 * tables of small cases and then through random patterns that are checked against two independent
 * judges: a plain recursive matcher and Python's fnmatch. Filter stores text and pattern in one of
 * two string forms, runs a filter and hands back UTF-8, so a row can state its outcome as a
 * literal. Recorded errors are read afterwards with ExecErrorText, which takes no context. The
 * random generators have fixed seeds, so a failing case comes back on the next run.
 */
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exec/tests/runtime_values.h"
#include "exec/text/filters.h"
#include "exec/text/pattern_matcher.h"
#include "script/syntax_node.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"

namespace
{

using F = RyExecFilters;

class ExecFilter : public ExecTest
{
};

// The text stored as 8-bit characters or as UTF-16, so both matcher paths are reached.
RyOwned<RyString> Stored(const char *text, bool native)
{
    RyOwned<RyString> stored;
    RyOwned<RyString> plain = TestString(text);
    EXPECT_TRUE(native ? RyStringNativeCopy(plain, stored.out())
                       : RyStringUnicodeCopy(plain, stored.out()));
    // The form is checked as well as the copy: had the string come back in the other form, the
    // tests could still pass while reaching one matcher path twice.
    EXPECT_EQ(RyStringIsNative(stored), native);
    return stored;
}

enum Kind
{
    kWildcard,
    kRegex,
};

std::string Filter(RyExecContext &context, Kind kind, const char *text, const char *pattern,
                   bool without, bool lines, bool native)
{
    // A result that stays null is how a filter reports failure. It becomes "<failed>" below, which
    // keeps it apart from an empty outcome, where nothing was kept.
    RyStringRef result = nullptr;
    RyOwned<RyString> source = Stored(text, native), glob = Stored(pattern, native);
    if (kind == kWildcard)
        F::ExecFilterWithWildcard(context, source, glob, without, lines, result);
    else
        F::ExecFilterWithRegex(context, source, glob, without, lines, result);
    if (result == nullptr) return "<failed>";
    RyOwned<RyString> held(result);
    return Utf8(held);
}

TEST_F(ExecFilter, TextFilters)
{
    struct Row
    {
        const char *name;
        Kind kind;
        const char *text, *pattern;
        // With without set, the items that do not match are kept. With lines unset, the text is
        // split at the context's item delimiter, a comma unless changed. caseless is turned into
        // the context's compare options.
        bool without, lines, caseless;
        const char *kept;
    };
    // A trailing line break starts one more, empty line: "a\nb\n" holds a, b and an empty line,
    // and since * keeps that too, the final break comes back. In a class, a ] or - in first place
    // is an ordinary member, so []]x takes "]x" but not "]]x", which has one character too many.
    const Row rows[] = {
        {"star keeps the empty last line", kWildcard, "a\nb\n", "*", false, true, false, "a\nb\n"},
        {"without everything", kWildcard, "a\nb\nc", "*", true, true, false, ""},
        {"negated class", kWildcard, "apple\nzoo\nbee\nday", "[!a-c]*", false, true, false,
         "zoo\nday"},
        {"bracket first in a class", kWildcard, "]x\nax\n]]x", "[]]x", false, true, false, "]x"},
        {"dash first in a class", kWildcard, "-1\nb1", "[-a]1", false, true, false, "-1"},
        {"question mark", kWildcard, "ab\nabc\na", "a?", false, true, false, "ab"},
        {"stars in a row", kWildcard, "abc\nxbc\nab", "a**c", false, true, false, "abc"},
        {"unclosed class matches nothing", kWildcard, "[a\na", "[a", false, true, false, ""},
        {"items", kWildcard, "one,two,three", "t*", false, false, false, "two,three"},
        {"caseless letters", kWildcard, "apple\nBanana", "A*", false, true, true, "apple"},
        {"case-sensitive letters", kWildcard, "apple\nApple", "A*", false, true, false, "Apple"},
        {"regex anywhere in the line", kRegex, "cat\ndog\nconcat", "cat", false, true, false,
         "cat\nconcat"},
        {"regex without", kRegex, "cat\ndog\nconcat", "^c", true, true, false, "dog"},
        {"regex caseless by the options", kRegex, "Cat\ndog", "cat", false, true, true, "Cat"},
        {"regex case-sensitive", kRegex, "Cat\ndog", "cat", false, true, false, ""},
    };
    for (const Row &row : rows)
        for (bool native : {true, false})
        {
            // A new context for each run keeps the options of one row from reaching the next.
            RyExecContext context;
            context.SetCompareOptions(row.caseless ? kRyStringOptionFolded : kRyStringOptionExact);
            EXPECT_EQ(
                Filter(context, row.kind, row.text, row.pattern, row.without, row.lines, native),
                row.kept)
                << row.name << (native ? " (native)" : " (unicode)");
            // A pattern that can match nothing, such as the unclosed [a, is no error: it gives an
            // empty text and leaves no record.
            EXPECT_EQ(ExecErrorText(), "") << row.name;
        }
}

// Lines are matched in their composed form when the comparison ignores the form, yet kept as
// they are stored; lines already composed and lines that are not are mixed in one text.
TEST_F(ExecFilter, RegexLinesMatchComposedButAreKeptAsStored)
{
    struct Row
    {
        const char *name;
        const char16_t *pattern;
        RyStringOptions options;
        const char *kept;
    };
    // An e followed by U+0301 is the decomposed spelling of U+00E9. The first and last lines are
    // decomposed and the second is composed. The third ends in a plain e, which none of the
    // accented patterns may match.
    RyOwned<RyString> text =
        Text(u"cafe\u0301 noir\ncaf\u00e9\n\u65e5\u672c cafe\ntea\ncafe\u0301");
    // With the form ignored, either spelling in the pattern finds both spellings in the text; the
    // $ then drops the first line, where " noir" follows the accent. With exact options a pattern
    // finds just the lines stored in its own spelling.
    const Row rows[] = {
        {"composed pattern, form ignored", u"caf\u00e9", kRyStringOptionNormalized,
         "cafe\u0301 noir\ncaf\u00e9\ncafe\u0301"},
        {"decomposed pattern, form ignored", u"cafe\u0301$", kRyStringOptionNormalized,
         "caf\u00e9\ncafe\u0301"},
        {"composed pattern, exact", u"caf\u00e9", kRyStringOptionExact, "caf\u00e9"},
        {"decomposed pattern, exact", u"e\u0301", kRyStringOptionExact,
         "cafe\u0301 noir\ncafe\u0301"},
        {"a line of ideographs", u"^\u65e5", kRyStringOptionNormalized, "\u65e5\u672c cafe"},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        context.SetCompareOptions(row.options);
        RyOwned<RyString> kept;
        F::ExecFilterWithRegex(context, text, Text(row.pattern), false, true, kept.out());
        ASSERT_NE(kept.get(), nullptr) << row.name;
        EXPECT_EQ(Utf8(kept), row.kept) << row.name;
        EXPECT_EQ(ExecErrorText(), "") << row.name;
    }
}

// Pins a difference between the two string forms under a context's initial options: the class
// [A-Z] rejects the a of "apple" when both strings are native and takes it when they are UTF-16. A
// change that makes the two paths alike breaks this test.
TEST_F(ExecFilter, CaselessClassesOnlyOffTheNativePath)
{
    RyExecContext context;
    EXPECT_EQ(Filter(context, kWildcard, "apple", "[A-Z]*", false, true, true), "");
    EXPECT_EQ(Filter(context, kWildcard, "apple", "[A-Z]*", false, true, false), "apple");
}

TEST_F(ExecFilter, CaselessLetterDelimiter)
{
    RyExecContext context;
    // The delimiter x also splits at X, so "aXbxa" gives the items a, b and a. The two that match
    // are joined by a lower-case x.
    context.SetItemDelimiter(TestString("x"));
    EXPECT_EQ(Filter(context, kWildcard, "aXbxa", "a", false, false, true), "axa");
}

// An unpaired parenthesis does not compile, and the filter then leaves its result null and marks
// the context as failed. The eight characters compared are the code, two zeros and the comma
// before the detail, whose wording is left open.
TEST_F(ExecFilter, BadRegexRecords301AndGivesNothing)
{
    RyExecContext context;
    EXPECT_EQ(Filter(context, kRegex, "a\nb", "(a", false, true, true), "<failed>");
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 8), "301,0,0,");
}

TEST_F(ExecFilter, RunawayRegexRecords301)
{
    RyExecContext context;
    // The pattern (a+)+$ can divide forty a's into groups in 2^39 ways, and the b makes all of
    // them fail, so unlimited backtracking would not end in practice. The engine has to give up,
    // and the filter must report that as an error and not as a line without a match.
    std::string text = std::string(40, 'a') + "b";
    EXPECT_EQ(Filter(context, kRegex, text.c_str(), "(a+)+$", false, true, true), "<failed>");
    EXPECT_EQ(ExecErrorText().substr(0, 8), "301,0,0,");
}

// The condition "each is not 'b'", failing for the piece "bad".
class EachIsNotB : public RyExpression
{
  public:
    void Eval(RyExecContext &context, RyExecValue &r_value) override
    {
        RyOwned<RyString> text;
        // The item does not come as an argument: the filter has to put it into the global variable
        // each before it calls Eval, and the variable must exist by then.
        RyVariable *each = RyVariableFindGlobalWithCString("each");
        if (!context.ConvertToString(each->GetValueRef(), text.out()) || Utf8(text) == "bad")
        {
            // Nothing is written to r_value on this way out, so the caller has to look at the
            // state of the context before it reads the value.
            context.Throw(7);
            return;
        }
        r_value.value = RyValueOf(Utf8(text) != "b" ? kRyTrue : kRyFalse);
        // kRyTrue and kRyFalse are shared constants. The value handed out gets a reference of its
        // own, so that a release by the receiver is balanced.
        RyValueRetain(r_value.value);
        r_value.type = kRyExecValueTypeBooleanRef;
    }
};

// A condition that throws counts as false. Of a, b, bad and c, the plain filter keeps a and c and
// the opposite one keeps b and bad, so the two outcomes divide the text with no line lost. The
// error is dropped and the context ends in success.
TEST_F(ExecFilter, WhereConditions)
{
    EachIsNotB condition;
    for (bool without : {false, true})
    {
        RyExecContext context;
        RyStringRef result = nullptr;
        F::ExecFilterWithExpression(context, TestString("a\nb\nbad\nc"), &condition, without, true,
                                    result);
        ASSERT_NE(result, nullptr);
        RyOwned<RyString> held(result);
        EXPECT_EQ(Utf8(held), without ? "b\nbad" : "a\nc");
        EXPECT_EQ(ExecErrorText(), "");
        EXPECT_TRUE(context.Succeeded());
    }
}

TEST_F(ExecFilter, ArraysAreFilteredInACopy)
{
    RyExecContext context;
    RyOwned<RyString> red = TestString("red"), green = TestString("green"),
                      yellow = TestString("yellow");
    RyOwned<RyArray> source = ArrayOf({{"apple", RyValueOf(red.get())},
                                       {"avocado", RyValueOf(green.get())},
                                       {"banana", RyValueOf(yellow.get())}});
    RyArrayRef keys = nullptr, elements = nullptr, regex = nullptr, where = nullptr;
    // In the array filters the flag after without says what is matched: true for the keys, false
    // for the elements. Here a* keeps apple and avocado by key.
    F::ExecFilterArrayWithWildcard(context, source, TestString("a*"), false, true, keys);
    // The elements red, green and yellow all contain an e, so leaving out the matches gives an
    // empty array, which is still not null.
    F::ExecFilterArrayWithWildcard(context, source, TestString("*e*"), true, false, elements);
    F::ExecFilterArrayWithRegex(context, source, TestString("an"), false, true, regex);
    EachIsNotB condition;
    // None of the three elements is "b" or "bad", so the condition holds for all and the count
    // stays at three.
    F::ExecFilterArrayWithExpression(context, source, &condition, false, false, where);
    ASSERT_TRUE(keys && elements && regex && where);
    RyOwned<RyArray> k(keys), e(elements), r(regex), w(where);
    EXPECT_EQ(RyArrayGetCount(source), 3u);
    EXPECT_EQ(RyArrayGetCount(k), 2u);
    EXPECT_EQ(ElementText(context, k, "banana"), "<none>");
    EXPECT_EQ(RyArrayGetCount(e), 0u);
    EXPECT_EQ(RyArrayGetCount(r), 1u);
    EXPECT_EQ(ElementText(context, r, "banana"), "yellow");
    EXPECT_EQ(RyArrayGetCount(w), 3u);
}

// The matcher as first defined: at each star, retry the rest at every position whose character
// could start it.
bool Recursive(const std::string &chunk, size_t s, const std::string &pattern, size_t p)
{
    while (true)
    {
        if (s == chunk.size())
        {
            // With the chunk used up, the pattern can match only if nothing but stars is left,
            // since a star may stand for no characters at all.
            while (p < pattern.size() && pattern[p] == '*')
                p += 1;
            return p == pattern.size();
        }
        // Characters are left with no pattern to take them. A match has to cover the whole chunk,
        // so this is a failure.
        if (p == pattern.size()) return false;
        char t = pattern[p];
        if (t == '*')
        {
            // A run of stars means the same as one. If it ends the pattern, it takes the rest of
            // the chunk, whatever that is.
            while (p < pattern.size() && pattern[p] == '*')
                p += 1;
            if (p == pattern.size()) return true;
            char x = pattern[p];
            // Starting at s lets the star take nothing. Stopping before the end of the chunk loses
            // no match, because the pattern now continues with something other than a star, which
            // needs a character.
            for (size_t i = s; i < chunk.size(); i += 1)
                if ((x == '?' || x == '[' || chunk[i] == x) && Recursive(chunk, i, pattern, p))
                    return true;
            return false;
        }
        if (t == '?')
        {
            p += 1;
            s += 1;
            continue;
        }
        if (t == '[')
        {
            // q walks through the class while p and s stay put, so one chunk character is tested
            // against the members in turn. Both move on only after the class has been closed and
            // has accepted it.
            size_t q = p + 1;
            bool negated = q < pattern.size() && pattern[q] == '!', member = false, first = true,
                 closed = false;
            if (negated) q += 1;
            while (q < pattern.size())
            {
                // In []] the first ] is a member and the second one closes. The first flag is
                // still set after a !, so []] and [!]] follow the same rule.
                if (pattern[q] == ']' && !first)
                {
                    closed = true;
                    q += 1;
                    break;
                }
                first = false;
                // A range needs a character after the dash, and that must not be ]. In [a-] the a
                // and the dash are therefore plain members, while a-c takes three characters in
                // one step.
                if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']')
                {
                    member = member || (pattern[q] <= chunk[s] && chunk[s] <= pattern[q + 2]);
                    q += 3;
                }
                else
                {
                    member = member || pattern[q] == chunk[s];
                    q += 1;
                }
            }
            // An unclosed class fails even if a member matched, as [a does against "a". Otherwise
            // membership must differ from negation: a hit fails in [!a] just as a miss fails in
            // [a].
            if (!closed || member == negated) return false;
            p = q;
            s += 1;
            continue;
        }
        if (t != chunk[s]) return false;
        p += 1;
        s += 1;
    }
}

std::string RandomFrom(std::mt19937 &random, const char *alphabet, int longest)
{
    std::string text;
    // Lengths run from 0 to longest inclusive, so empty chunks and empty patterns are drawn too.
    int length = int(random() % unsigned(longest + 1)), size = int(strlen(alphabet));
    for (int i = 0; i < length; i += 1)
        text += alphabet[random() % unsigned(size)];
    return text;
}

TEST_F(ExecFilter, NativeMatcherAgreesWithTheRecursiveDefinition)
{
    std::mt19937 random(139);
    for (int i = 0; i < 20000; i += 1)
    {
        // The chunk alphabet includes ] and -, which are special inside a class, so that classes
        // meet them as text. At most seven characters a side keep the recursive judge quick.
        std::string chunk = RandomFrom(random, "ab]-c", 7);
        std::string pattern = RandomFrom(random, "ab*?[]!-", 7);
        EXPECT_EQ(RyWildcardMatcher::MatchNative(chunk.data(), uint32_t(chunk.size()),
                                                 pattern.data(), uint32_t(pattern.size()), false),
                  Recursive(chunk, 0, pattern, 0))
            << chunk << " against " << pattern;
    }
}

// The chunk has no b, so retrying at each star for every position would multiply the work star by
// star. No time is measured: a matcher that does this shows itself as a test that hangs.
TEST_F(ExecFilter, NativeMatcherIsPolynomial)
{
    std::string chunk(2000, 'a'), pattern = "*a*a*a*a*a*a*a*a*a*a*b";
    EXPECT_FALSE(RyWildcardMatcher::MatchNative(chunk.data(), uint32_t(chunk.size()),
                                                pattern.data(), uint32_t(pattern.size()), false));
}

// A class of members and ranges over a, b and c, optionally negated.
std::string RandomClass(std::mt19937 &random)
{
    std::string set = "[";
    if (random() % 3 == 0) set += '!';
    int members = 1 + int(random() % 3);
    // Members are single letters or the range a-b. No stray bracket, dash or exclamation mark gets
    // into the set, so both matchers read the class in the same way.
    for (int i = 0; i < members; i += 1)
        set += random() % 2 ? std::string(1, "abc"[random() % 3]) : std::string("a-b");
    return set + "]";
}

TEST_F(ExecFilter, CaseSensitiveWildcardsAgreeWithFnmatch)
{
    std::mt19937 random(5139);
    std::vector<std::pair<std::string, std::string>> cases;
    for (int i = 0; i < 3000; i += 1)
    {
        std::string pattern;
        int tokens = int(random() % 6);
        for (int j = 0; j < tokens; j += 1)
        {
            // Half of the tokens are plain letters, and stars, question marks and classes share
            // the rest. The capital A in both alphabets would reveal any folding of case.
            unsigned pick = random() % 6;
            pattern += pick == 0   ? "*"
                       : pick == 1 ? "?"
                       : pick == 2 ? RandomClass(random)
                                   : std::string(1, "abcA"[random() % 4]);
        }
        cases.emplace_back(RandomFrom(random, "abcA", 6), pattern);
    }
    RyTemporaryFolder folder;
    std::string path = folder.PathOf("cases");
    {
        // The enclosing block ends the stream's life, which flushes the file before Python opens
        // it. Neither alphabet has a tab or a line break, so both are free to serve as separators.
        std::ofstream out(path);
        for (const auto &[chunk, pattern] : cases)
            out << chunk << "\t" << pattern << "\n";
    }
    // fnmatchcase compares case on every platform, which fnmatch does not. Only the line break is
    // stripped, so an empty chunk or pattern still leaves two fields to split.
    std::string command = "python3 -c 'import fnmatch,sys\n"
                          "for l in open(sys.argv[1]):\n"
                          " c,p=l.rstrip(\"\\n\").split(\"\\t\")\n"
                          " print(int(fnmatch.fnmatchcase(c,p)))' " +
                          path;
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string answers;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        answers.append(buffer, n);
    // The status is nonzero when Python cannot be started or its script fails, so a missing judge
    // fails the test instead of agreeing silently.
    ASSERT_EQ(pclose(pipe), 0);
    // Each answer is a digit and a line break. The size check therefore makes sure that the digit
    // for case i stands at 2 * i.
    ASSERT_EQ(answers.size(), cases.size() * 2);
    for (size_t i = 0; i < cases.size(); i += 1)
    {
        const auto &[chunk, pattern] = cases[i];
        for (bool native : {true, false})
        {
            // Both strings are temporaries that end with this statement, so the matcher has to
            // hold references of its own for the MatchRange call below.
            RyWildcardMatcher matcher(Stored(pattern.c_str(), native),
                                      Stored(chunk.c_str(), native), nullptr, kRyStringOptionExact);
            RyExecContext context;
            EXPECT_EQ(matcher.MatchRange(context, RyRange{0, uint32_t(chunk.size())}),
                      answers[2 * i] == '1')
                << chunk << " against " << pattern << (native ? " (native)" : " (unicode)");
        }
    }
}

} // namespace
