/*
 * Tests sorting through its several entry points: the command that sorts the lines or items of a
 * text, the keyed sort on prepared records, the extension library's date-time list sort, and the
 * splitting of text into pieces. Small tables fix the rules for ties, unreadable keys and trailing
 * delimiters. Larger inputs are checked against independent oracles: std::stable_sort, the
 * system's sort command and ICU sort keys. TailOfEach stands in for a script expression and reads
 * its input from the global variable "each", which the sorter has to set before every evaluation.
 */
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exec/engine/engine_hooks.h"
#include "exec/interface/interface.h"
#include "exec/sort/library_dates.h"
#include "exec/tests/runtime_values.h"
#include "exec/text/strings.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "modules/collections/sort_module.h"
#include "script/syntax_node.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"

namespace
{

using S = RyExecStrings;

// A `by` expression: "each" with its first character dropped, failing for the text "bad".
class TailOfEach : public RyExpression
{
  public:
    // Lets a test tell one evaluation per piece from one per comparison.
    int evaluations = 0;
    void Eval(RyExecContext &context, RyExecValue &r_value) override
    {
        evaluations += 1;
        RyVariable *each = RyVariableFindGlobalWithCString("each");
        RyOwned<RyString> text;
        // The order of the tests matters: the variable is checked for null before it is read, and
        // the text is compared only after the conversion has filled it.
        if (each == nullptr || !context.ConvertToString(each->GetValueRef(), text.out()) ||
            Utf8(text) == "bad")
        {
            // Leaves through the context's error state with r_value unset, so the sorter has to
            // supply a key of its own.
            context.Throw(7);
            return;
        }
        uint32_t length = RyStringGetLength(text);
        RyStringRef tail;
        // An empty text starts at 0 instead of 1, so the range does not begin past its end.
        if (!RyStringCopySubstring(text, RyRange{length == 0 ? 0u : 1u, length}, tail))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        r_value.value = RyValueOf(tail);
        r_value.type = kRyExecValueTypeStringRef;
    }
};

class ExecSort : public ExecTest
{
};

std::u16string SortContainerText(RyExecContext &context, RyStringRef text, uint32_t kind,
                                 bool ascending, uint32_t type, RyExpression *by = nullptr)
{
    // The sort replaces the reference it is given. Working on a retained one leaves the caller's
    // text alone, and whichever string is in container afterwards is released below.
    RyStringRef container = RyValueRetain(text);
    RyExecInterface::ExecSortContainer(context, container, kind, ascending, type, by);
    // A failed sort becomes a marker text, so tables can list a refusal like any other outcome.
    std::u16string sorted = context.HasError() ? u"<failed>" : TextOf(container);
    RyValueRelease(container);
    return sorted;
}

std::string SortContainer(RyExecContext &context, const char *text, uint32_t kind, bool ascending,
                          uint32_t type, RyExpression *by = nullptr)
{
    return Utf8(SortContainerText(context, TestString(text), kind, ascending, type, by));
}

TEST_F(ExecSort, ContainerSorts)
{
    struct Row
    {
        const char *name, *text;
        uint32_t kind;
        bool ascending;
        uint32_t type;
        const char *sorted;
    };
    const uint32_t lines = S::kChunkLine, items = S::kChunkItem;
    // Numeric keys come from the leading number after blanks, so "12abc" counts as 12, and a piece
    // without one ranks below every number. Descending order does not reverse ties: "1 b" stays
    // ahead of "1 a" both ways. A final line break ends the last line and stays at the end, while
    // a final comma opens an empty last item that is sorted with the rest.
    const Row rows[] = {
        {"numbers ascending", "10\n9\napple\n2", lines, true, S::kSortNumeric, "apple\n2\n9\n10"},
        {"numbers descending", "10\n9\napple\n2", lines, false, S::kSortNumeric, "10\n9\n2\napple"},
        {"leading numbers", "12abc\n \t7kg\n-\n8", lines, true, S::kSortNumeric,
         "-\n \t7kg\n8\n12abc"},
        {"ties ascending", "1 b\n0\n1 a", lines, true, S::kSortNumeric, "0\n1 b\n1 a"},
        {"ties descending", "1 b\n2\n1 a", lines, false, S::kSortNumeric, "2\n1 b\n1 a"},
        {"caseless text keeps ties", "B,a,A", items, true, S::kSortText, "a,A,B"},
        {"caseless text descending", "a,B,A", items, false, S::kSortText, "B,a,A"},
        {"binary", "b,abc,ab", items, true, S::kSortBinary, "ab,abc,b"},
        {"final line break kept", "b\na\n", lines, true, S::kSortText, "a\nb\n"},
        {"items keep an empty last item", "b,a,", items, true, S::kSortText, ",a,b"},
        {"empty text", "", lines, true, S::kSortText, ""},
        {"one line", "x", lines, true, S::kSortText, "x"},
        {"only a line break", "\n", lines, true, S::kSortText, "\n"},
        {"an unknown kind refuses", "b\na", lines, true, 3, "<failed>"},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        EXPECT_EQ(SortContainer(context, row.text, row.kind, row.ascending, row.type), row.sorted)
            << row.name;
    }
}

// The extension library's date-time order, with the reader the runtime's hooks install, puts
// a list in the order the sort command's date-time sort gives the same pieces as lines.
TEST_F(ExecSort, TheLibraryDateTimeOrderIsTheSortCommands)
{
    // Has to come before the list sorts, since it installs the reader through which the library
    // turns text into dates.
    RyExecInstallEngineHooks();
    // The mixture has two equal dates and several pieces that are no date, so the two sorts must
    // also agree on ties and on where unreadable pieces go.
    const char *const pieces[] = {"3/1/2001", "x", "1/1/2000", "",
                                  "10:30 PM", "y", "1/1/2000", "Tuesday, March 2, 1999"};
    for (bool ascending : {true, false})
    {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::string lines;
        std::vector<RyOwned<RyString>> held;
        std::vector<RyValueRef> elements;
        for (const char *piece : pieces)
        {
            // Testing lines for emptiness finds the first piece only because that piece is not
            // empty itself.
            lines += std::string(lines.empty() ? "" : "\n") + piece;
            // Owns the strings for as long as elements, which holds bare references, is in use.
            held.push_back(TestString(piece));
            elements.push_back(RyValueOf(held.back().get()));
        }
        RyExecContext context;
        std::string expected =
            SortContainer(context, lines.c_str(), S::kChunkLine, ascending, S::kSortDateTime);
        // If the sort command left the lines as they were, agreement with it would prove little,
        // so the order must really change.
        EXPECT_NE(expected, lines);
        RyProperListRef list = nullptr;
        ASSERT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
        // Sorts the list in place, and the loop below reads the result from the same reference.
        ASSERT_TRUE(ascending ? RySortExecSortListAscendingDateTime(list)
                              : RySortExecSortListDescendingDateTime(list));
        std::string sorted;
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
            sorted += std::string(i == 0 ? "" : "\n") +
                      Utf8(RyValueAs<RyString>(RyProperListFetchElementAtIndex(list, i)));
        EXPECT_EQ(sorted, expected);
        RyValueRelease(list);
    }
    double seconds = 0;
    RyOwned<RyString> date = TestString("1/2/1970"), other = TestString("no date");
    EXPECT_TRUE(RyExecSortReadLibraryDateTime(RyValueOf(date.get()), seconds));
    EXPECT_FALSE(RyExecSortReadLibraryDateTime(RyValueOf(other.get()), seconds));
}

TEST_F(ExecSort, CaseSensitiveTextIsBinaryOrder)
{
    RyExecContext context;
    // Exact comparison goes by character code, which puts the capitals first. Under the default
    // options the container table expects "a" and "A" to tie.
    context.SetCompareOptions(kRyStringOptionExact);
    EXPECT_EQ(SortContainer(context, "b\nB\na\nA", S::kChunkLine, true, S::kSortText),
              "A\nB\na\nb");
}

// Native text takes a shorter way than text stored as UTF-16; both must give the same order.
TEST_F(ExecSort, ExactSortsOfNativeAndWideTextAgree)
{
    struct Row
    {
        const char *name, *text, *item_delimiter;
        uint32_t kind;
        bool ascending;
        const char *sorted;
    };
    const uint32_t lines = S::kChunkLine, items = S::kChunkItem;
    // Four of the texts agree in their first eight bytes, so the order must come from what
    // follows, and "abcdefgh", which ends there, comes first. With "::" as the delimiter the
    // single colon in "a:b" splits nothing.
    const Row rows[] = {
        {"descending keeps equal lines", "b\na\nc\na", ",", lines, false, "c\nb\na\na"},
        {"empty lines first", "b\n\na\n", ",", lines, true, "\na\nb\n"},
        {"descending keeps the final break", "a\nb\n", ",", lines, false, "b\na\n"},
        {"empty last item sorted", "b,a,", ",", items, true, ",a,b"},
        {"shared eight-byte prefixes", "abcdefghij2\nabcdefghij10\nabcdefgh\nabcdefghi", ",", lines,
         true, "abcdefgh\nabcdefghi\nabcdefghij10\nabcdefghij2"},
        {"shorter prefix first", "ab\na\nabc\n\nb", ",", lines, true, "\na\nab\nabc\nb"},
        {"longer item delimiter", "c::a:b::b", "::", items, true, "a:b::b::c"},
        {"only a line break", "\n", ",", lines, true, "\n"},
        {"only delimiters", ",,", ",", items, false, ",,"},
    };
    for (const Row &row : rows)
    {
        std::string text = row.text;
        // Copies each char into one UTF-16 unit, which is correct because the table holds only
        // ASCII.
        std::u16string wide(text.begin(), text.end());
        RyStringRef stored_wide;
        ASSERT_TRUE(
            RyStringCreateUnicodeWithChars(wide.data(), uint32_t(wide.size()), stored_wide));
        RyOwned<RyString> owned_wide(stored_wide);
        // If the string were stored as native text after all, both passes would take the same way
        // and the comparison would be worthless.
        ASSERT_FALSE(RyStringIsNative(owned_wide)) << row.name;
        RyOwned<RyString> native = TestString(row.text);
        for (RyStringRef input : {native.get(), stored_wide})
        {
            RyExecContext context;
            context.SetCompareOptions(kRyStringOptionExact);
            context.SetItemDelimiter(TestString(row.item_delimiter));
            EXPECT_EQ(
                Utf8(SortContainerText(context, input, row.kind, row.ascending, S::kSortText)),
                row.sorted)
                << row.name << (RyStringIsNative(input) ? " (native)" : " (wide)");
        }
    }
}

TEST_F(ExecSort, EmptyDelimiterFailsAndLeavesTheText)
{
    RyExecContext context;
    context.SetItemDelimiter(kRyEmptyString);
    RyStringRef container = RyValueRetain(TestString("b,a").get());
    // Keeps the pointer, not the text, so the check at the end shows that a failed sort did not
    // even put an equal string in its place.
    RyStringRef before = container;
    RyExecInterface::ExecSortContainer(context, container, S::kChunkItem, true, S::kSortText,
                                       nullptr);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "551,0,0");
    EXPECT_EQ(container, before);
    RyValueRelease(container);
}

TEST_F(ExecSort, CardAndFieldSortsRefuse)
{
    RyExecContext context;
    // Both commands refuse before they need the null target. Each records its own line, so the
    // first failure does not keep the second from being reported.
    RyExecInterface::ExecSortCards(context, nullptr, true, S::kSortText, nullptr, false);
    RyExecInterface::ExecSortField(context, nullptr, S::kChunkLine, true, S::kSortText, nullptr);
    EXPECT_EQ(ExecErrorText(), "551,0,0\n551,0,0");
}

TEST_F(ExecSort, ByExpressionOncePerPieceAndFailuresUseThePiece)
{
    RyExecContext context;
    // Dropping the first character gives "a" for "za", "c" for "yc" and "b" for "xb". The failing
    // piece is its own key, so "bad" lands between "b" and "c".
    TailOfEach by;
    // Keys: "a", "c", "bad" (failed), "b".
    EXPECT_EQ(SortContainer(context, "za\nyc\nbad\nxb", S::kChunkLine, true, S::kSortText, &by),
              "za\nxb\nbad\nyc");
    // One evaluation for each of the four pieces, however many comparisons the sort makes.
    EXPECT_EQ(by.evaluations, 4);
    // The failure inside the expression is absorbed by the sort and leaves nothing in the error
    // list.
    EXPECT_EQ(ExecErrorText(), "");
}

// Keys of the keyed sort, then the order of the items (their indices).
std::vector<int> KeyedOrder(RyExecContext &context, std::vector<const char *> texts,
                            uint32_t direction, uint32_t kind, RyExpression *by = nullptr)
{
    std::vector<RyKeyedSortItem> records(texts.size());
    // MakeSortKey advances this past each record it fills, so after the loop it must equal the
    // number of texts.
    uint32_t cursor = 0;
    for (size_t i = 0; i < texts.size(); i += 1)
    {
        // The item pointer carries only the index, so the sorted records show directly where each
        // text went.
        records[i].item = reinterpret_cast<void *>(i);
        S::MakeSortKey(context, records.data(), cursor, kind, RyValueOf(TestString(texts[i]).get()),
                       by);
    }
    EXPECT_EQ(cursor, texts.size());
    S::SortKeyedItems(records.data(), uint32_t(records.size()), direction, kind,
                      context.GetCompareOptions());
    std::vector<int> order;
    for (RyKeyedSortItem &record : records)
    {
        order.push_back(int(reinterpret_cast<intptr_t>(record.item)));
        // The keys belong to the records' owner and are still needed by the sort above, so they
        // are released only now.
        RyValueRelease(record.key);
    }
    return order;
}

TEST_F(ExecSort, KeyedSorts)
{
    struct Row
    {
        const char *name;
        std::vector<const char *> texts;
        uint32_t direction, kind;
        std::vector<int> order;
    };
    // The expected lists name original positions. For "10", "9", "apple", "2" ascending, the word
    // comes first, then 2, 9 and 10, hence 2, 3, 1, 0. In the descending tie row the two "1" texts
    // stay in the order 0, 2. Plain digits in the date row count as numbers, so "3" comes before
    // "20".
    const Row rows[] = {
        {"caseless text", {"B", "a", "A"}, S::kSortAscending, S::kSortText, {1, 2, 0}},
        {"numbers", {"10", "9", "apple", "2"}, S::kSortAscending, S::kSortNumeric, {2, 3, 1, 0}},
        {"numbers descending",
         {"10", "9", "apple", "2"},
         S::kSortDescending,
         S::kSortNumeric,
         {0, 1, 3, 2}},
        {"ties descending", {"1", "2", "1"}, S::kSortDescending, S::kSortNumeric, {1, 0, 2}},
        {"binary", {"b", "abc", "ab"}, S::kSortAscending, S::kSortBinary, {2, 1, 0}},
        {"international", {"b", "\xE4", "a"}, S::kSortAscending, S::kSortInternational, {2, 1, 0}},
        {"dates as seconds", {"20", "x", "3"}, S::kSortAscending, S::kSortDateTime, {1, 2, 0}},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        EXPECT_EQ(KeyedOrder(context, row.texts, row.direction, row.kind), row.order) << row.name;
    }
}

// Long runs of tied numbers through both directions: the order is a stable sort's, ties in
// their first order, whichever of the run and merge steps handled them.
TEST_F(ExecSort, KeyedNumbersKeepTiesInOrder)
{
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // About a thousand texts share 40 values from -20 to 19, so long ties are certain. Every 97th
    // text has no number and must take the lowest key.
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; i += 1)
        texts.push_back(i % 97 == 0 ? "none" : std::to_string(int(random() % 40) - 20));
    std::vector<const char *> chars;
    // The pointers stay valid because texts is complete by now and is not changed again.
    for (const std::string &text : texts)
        chars.push_back(text.c_str());
    // Gives the oracle a value far below -20 for texts without a number, matching the rank the
    // sort assigns them.
    auto number = [&](int i) { return texts[i] == "none" ? -1e300 : std::stod(texts[i]); };
    for (uint32_t direction : {S::kSortAscending, S::kSortDescending})
    {
        std::vector<int> expected(texts.size());
        for (size_t i = 0; i < expected.size(); i += 1)
            expected[i] = int(i);
        // Descending uses the opposite comparison instead of reversing an ascending result, since
        // a reversal would turn the ties around as well.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) {
                             return direction == S::kSortAscending ? number(a) < number(b)
                                                                   : number(a) > number(b);
                         });
        RyExecContext context;
        EXPECT_EQ(KeyedOrder(context, chars, direction, S::kSortNumeric), expected) << direction;
    }
}

TEST_F(ExecSort, KeyedByFailureTakesTheFallbackKey)
{
    RyExecContext context;
    // The keys are 5, a failure and 1. In a numeric sort the failed piece takes the lowest key, so
    // the order is 1, 2, 0.
    TailOfEach by;
    // Numeric keys 5, lowest (failed), 1.
    EXPECT_EQ(KeyedOrder(context, {"x5", "bad", "y1"}, S::kSortAscending, S::kSortNumeric, &by),
              (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(ExecErrorText(), "");
    // The status must be back to normal, or the script would stop after a sort that has dealt with
    // the failure.
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
}

TEST_F(ExecSort, Splitting)
{
    struct Row
    {
        const char *name, *text, *delimiter;
        std::vector<std::string> pieces;
    };
    // A closing delimiter yields an empty last piece. An empty delimiter returns the whole text as
    // one piece, unlike the container sort, which refuses it.
    const Row rows[] = {
        {"three pieces", "a,b,c", ",", {"a", "b", "c"}},
        {"ending with the delimiter", "a,b,", ",", {"a", "b", ""}},
        {"empty text", "", ",", {""}},
        {"longer delimiter", "a::b:c", "::", {"a", "b:c"}},
        {"empty delimiter", "abc", "", {"abc"}},
    };
    for (const Row &row : rows)
    {
        // The caller receives an array allocated with new[] whose entries are references of its
        // own, so each piece is released and then the array deleted.
        RyStringRef *pieces;
        uint32_t count;
        ASSERT_TRUE(
            S::SplitByString(TestString(row.text), TestString(row.delimiter), pieces, count))
            << row.name;
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < count; i += 1)
        {
            texts.push_back(Utf8(pieces[i]));
            RyValueRelease(pieces[i]);
        }
        delete[] pieces;
        EXPECT_EQ(texts, row.pieces) << row.name;
    }
    RyStringRef *pieces;
    uint32_t count;
    // U+1F600 takes two UTF-16 units, so the splitter must match the pair as one delimiter and
    // skip both units. As above, the closing delimiter adds an empty piece.
    ASSERT_TRUE(S::SplitByChar(Text(u"a\U0001F600b\U0001F600"), 0x1F600, pieces, count));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(TextOf(pieces[0]), u"a");
    EXPECT_EQ(TextOf(pieces[1]), u"b");
    EXPECT_EQ(TextOf(pieces[2]), u"");
    for (uint32_t i = 0; i < count; i += 1)
        RyValueRelease(pieces[i]);
    delete[] pieces;
}

std::vector<std::string> RandomLines(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    // The characters are printable ASCII, so no line can contain a line break of its own. Lengths
    // start at 0, which brings in empty lines too.
    std::uniform_int_distribution<int> length(0, 12), character(0x20, 0x7E), pick(0, 9);
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; i += 1)
    {
        std::string line;
        int n = length(random);
        for (int j = 0; j < n; j += 1)
            // A narrow alphabet now and then, so equal lines and prefixes turn up.
            line += pick(random) == 0 ? char('a' + j % 3) : char(character(random));
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    // The last line gets a break as well, which is the form in which the sort command writes its
    // output.
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

TEST_F(ExecSort, CaseSensitiveTextAgreesWithTheCLocaleSort)
{
    RyTemporaryFolder folder;
    std::vector<std::string> lines = RandomLines(100000, 27);
    std::string text = Joined(lines), path = folder.PathOf("lines");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(path, std::ios::binary) << text;
    // The C locale compares bytes, the order that exact comparison must give for ASCII text.
    std::string command = "LC_ALL=C sort -s " + path;
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        expected.append(buffer, n);
    // Waits for the command and requires exit status 0, so a sort that failed or is not installed
    // is not taken for a wrong order.
    ASSERT_EQ(pclose(pipe), 0);

    RyExecContext context;
    context.SetCompareOptions(kRyStringOptionExact);
    // Compares to a bool first, so a mismatch does not print two texts of several hundred
    // kilobytes.
    EXPECT_EQ(SortContainer(context, text.c_str(), S::kChunkLine, true, S::kSortText) == expected,
              true);
}

TEST_F(ExecSort, InternationalAgreesWithICUSortKeys)
{
    // The list mixes case, accents, a hyphen, digits and one word written with both a composed and
    // a decomposed ring, so each collation setting below affects some pair.
    const std::u16string words[] = {u"peach",
                                    u"P\u00E9ch\u00E9",
                                    u"p\u00E9ch\u00E9",
                                    u"Peach",
                                    u"cote",
                                    u"c\u00F4t\u00E9",
                                    u"co-op",
                                    u"coop",
                                    u"Zebra",
                                    u"\u00E4rger",
                                    u"arg",
                                    u"10",
                                    u"9",
                                    u"",
                                    u"\u00C5ngstr\u00F6m",
                                    u"angstrom",
                                    u"A\u030Angstrom"};
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open("en_US", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // At secondary strength accents count and case does not, so "peach" and "Peach" tie and must
    // keep their input order.
    ucol_setStrength(collator, UCOL_SECONDARY);
    // Normalization makes A followed by U+030A equal to the single character U+00C5.
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    std::vector<std::pair<std::string, std::u16string>> keyed;
    std::u16string input;
    for (const std::u16string &word : words)
    {
        uint8_t key[256];
        int32_t length = ucol_getSortKey(collator, reinterpret_cast<const UChar *>(word.data()),
                                         int32_t(word.size()), key, sizeof key);
        // Copies the key bytes, so they outlast both the buffer and the collator closed below.
        keyed.emplace_back(std::string(reinterpret_cast<char *>(key), size_t(length)), word);
        input += word + u"\n";
    }
    ucol_close(collator);
    // Sort keys are made for bytewise comparison, and std::string compares its chars as unsigned
    // bytes. The sort is stable because input lists the words in the same order, so ties agree on
    // both sides.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::u16string expected;
    for (const auto &[key, word] : keyed)
        expected += word + u"\n";

    RyExecContext context;
    EXPECT_EQ(SortContainerText(context, Text(input), S::kChunkLine, true, S::kSortInternational),
              expected);
}

} // namespace
