// Text filters and the filtered comparison, search, hashing and wildcard functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/tests/test_support.h"
#include "foundation/tests/unicode_test_data.h"
#include "foundation/text/text_filter.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"

namespace
{

// A text in either storage form, for the (characters, length, native flag) triples.
struct Sample
{
    // Only the buffer that the flag selects is filled; the factories below leave the other one
    // empty, so both storage forms fit in one table column.
    std::u16string units;
    std::string bytes;
    bool native = false;

    static Sample Unicode(std::u16string text) { return {std::move(text), {}, false}; }
    static Sample Native(std::string text) { return {{}, std::move(text), true}; }
    // The pointer leads into this object's own buffer, so the sample must outlive whatever reads
    // it and must not be moved meanwhile. That is why the tests keep samples in tables or named
    // locals rather than passing temporaries on.
    const void *chars() const
    {
        return native ? static_cast<const void *>(bytes.data()) : units.data();
    }
    // Counts storage units, bytes for native text and UTF-16 units otherwise, never code points:
    // the pair D800 DC00 counts as 2.
    uint32_t length() const { return uint32_t(native ? bytes.size() : units.size()); }
};

// Reads a whole chain, recording each code point and the unit count before it.
struct Reading
{
    // Both vectors grow together, so offsets[i] always belongs to codepoints[i]. Empty text leaves
    // both empty.
    std::vector<uint32_t> codepoints;
    std::vector<uint32_t> offsets;
};

// Uses the filter up: afterwards HasMore is false, and reading the text again takes a new chain.
Reading Read(RyTextFilter &filter)
{
    Reading reading;
    for (; filter.HasMore(); filter.Advance())
    {
        // The mark must be set before Advance, while the filter still stands on this code point.
        filter.Mark();
        reading.codepoints.push_back(filter.Current());
        // The marked length is one more than the units before the code point, hence the minus 1.
        // In "a" followed by a pair, the pair is marked at 2 and recorded at offset 1, and a code
        // point after it is recorded at 3, past both surrogates.
        reading.offsets.push_back(filter.MarkedLength() - 1);
    }
    return reading;
}

Reading ReadChain(const Sample &run, RyStringOptions option, bool backwards)
{
    // The chain is built on the stack and goes away on return; the result holds plain numbers, so
    // nothing in it refers back to the chain or the sample.
    RyTextFilterChain chain(run.chars(), run.length(), run.native, option, backwards);
    return Read(*chain);
}

} // namespace

TEST(TextFilter, ChainsReadCodepointsAndSourcePositions)
{
    struct Row
    {
        const char *what;
        Sample run;
        RyStringOptions option;
        bool backwards;
        std::vector<uint32_t> codepoints;
        // Offsets count source units before any folding or composing, from whichever end the
        // reading starts.
        std::vector<uint32_t> offsets;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it, so "\xDC00b" would become a single escape. In the composing rows the offsets jump by the
    // units used up: x, e, U+0301, y gives offsets 0, 1 and 3, since the composed letter covers
    // units 1 and 2. In the reordering row U+0323 sorts before U+0301 and joins the "a" as U+1EA1,
    // while U+0301 stays over and keeps its source offset 1.
    const Row rows[] = {
        {"a pair is one code point, a lone surrogate its own",
         Sample::Unicode(u"a\xD800\xDC00\xDC00"
                         u"b"),
         kRyStringOptionExact,
         false,
         {'a', 0x10000, 0xDC00, 'b'},
         {0, 1, 3, 4}},
        {"backwards, offsets count from the end",
         Sample::Unicode(u"a\xD800\xDC00\xD800"),
         kRyStringOptionExact,
         true,
         {0xD800, 0x10000, 'a'},
         {0, 1, 3}},
        {"native bytes 0x80 to 0x9F through the code page",
         Sample::Native("\x80\x9F"
                        "A"),
         kRyStringOptionExact,
         false,
         {0x20AC, 0x0178, 'A'},
         {0, 1, 2}},
        {"native bytes fold",
         Sample::Native("\x9F"
                        "A\xB5"),
         kRyStringOptionCaseless,
         false,
         {0xFF, 'a', 0x3BC},
         {0, 1, 2}},
        {"UTF-16 folds by simple case folding",
         Sample::Unicode(u"\u212A\u00DF\u0130"),
         kRyStringOptionCaseless,
         false,
         {'k', 0xDF, 0x130},
         {0, 1, 2}},
        {"normalising composes a mark with its base",
         Sample::Unicode(u"xe\u0301y"),
         kRyStringOptionNormalized,
         false,
         {'x', 0xE9, 'y'},
         {0, 1, 3}},
        {"backwards too",
         Sample::Unicode(u"xe\u0301y"),
         kRyStringOptionNormalized,
         true,
         {'y', 0xE9, 'x'},
         {0, 1, 3}},
        {"marks reorder by combining class",
         Sample::Unicode(u"a\u0301\u0323"),
         kRyStringOptionNormalized,
         false,
         {0x1EA1, 0x301},
         {0, 1}},
        {"conjoining jamo compose into a syllable",
         Sample::Unicode(u"\u1100\u1161\u11A8."),
         kRyStringOptionNormalized,
         false,
         {0xAC01, '.'},
         {0, 3}},
        {"folding comes before normalising",
         Sample::Unicode(u"E\u0301"),
         kRyStringOptionFolded,
         false,
         {0xE9},
         {0}},
        {"native text is never normalised",
         Sample::Native("e"),
         kRyStringOptionFolded,
         false,
         {'e'},
         {0}},
    };
    for (const Row &row : rows)
    {
        Reading reading = ReadChain(row.run, row.option, row.backwards);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // text tells which one failed.
        EXPECT_EQ(reading.codepoints, row.codepoints) << row.what;
        EXPECT_EQ(reading.offsets, row.offsets) << row.what;
    }
}

TEST(TextFilter, CreatedChainsLinkAndDestroyAsOne)
{
    // Two units without the terminator, which is why 2 is passed as the length below.
    const char16_t text[] = u"A\u030A";
    RyTextFilter *chain;
    // The pointer starts out uninitialised and is set by the call, so a failure has to stop the
    // test before it is dereferenced. On success the test owns the chain and deletes it.
    ASSERT_TRUE(
        RyTextFilterCreate(text, 2, kRyStringEncodingUTF16, kRyStringOptionFolded, false, chain));
    Reading reading = Read(*chain);
    // The fold turns "A" into "a" first, and normalising then joins it with the ring U+030A into
    // U+00E5.
    EXPECT_EQ(reading.codepoints, std::vector<uint32_t>{0xE5});
    // Marking after the last code point measures the whole text: 2 units read, plus the one that
    // the marked length always includes, gives 3.
    chain->Mark();
    EXPECT_EQ(chain->MarkedLength(), 3u);
    // Destroying the last filter destroys the source and the case fold before it.
    delete chain;

    // A source filter takes its characters directly and so starts a chain; asking it to read from
    // another filter is refused, whichever of the two kinds it is.
    RyNativeSourceFilter source("ab", 2, false);
    RyUnicodeSourceFilter other(text, 2, false);
    EXPECT_FALSE(source.ReadFrom(&other));
    EXPECT_FALSE(other.ReadFrom(&source));

    RyOwned<RyString> string = MakeString(u"\u00C5x");
    // The same pointer variable is reused for each chain, so each one is deleted before the next
    // call overwrites it.
    ASSERT_TRUE(RyTextFilterCreateForString(string, kRyStringOptionCaseless, chain));
    EXPECT_EQ(Read(*chain).codepoints, (std::vector<uint32_t>{0xE5, 'x'}));
    delete chain;

    // Data read as UTF-16 counts two bytes a unit.
    RyOwned<RyData> data;
    // The 4 bytes are the two letters without the terminator. The data is used twice below, as 2
    // UTF-16 units and then as 4 native bytes.
    ASSERT_TRUE(RyDataCreateWithBytes(u"Ab", 4, data.out()));
    ASSERT_TRUE(
        RyTextFilterCreateForData(data, kRyStringEncodingUTF16, kRyStringOptionCaseless, chain));
    EXPECT_EQ(Read(*chain).codepoints, (std::vector<uint32_t>{'a', 'b'}));
    delete chain;
    ASSERT_TRUE(
        RyTextFilterCreateForData(data, kRyStringEncodingNative, kRyStringOptionExact, chain));
    // Read as native text each byte is a character, and a zero byte does not end the text. The
    // order 'A', 0 is that of a little-endian machine, where the low byte of a unit comes first.
    EXPECT_EQ(Read(*chain).codepoints, (std::vector<uint32_t>{'A', 0, 'b', 0}));
    delete chain;
}

TEST(TextFilter, CompareAndAffixes)
{
    struct Row
    {
        Sample left;
        Sample right;
        RyStringOptions option;
        // The exact result, not just its sign: the difference of the first two code points that
        // differ, or 1 or -1 when one text ends first and is the start of the other.
        int32_t compare;
    };
    // Order goes by code point, not by unit: U+FF00 sorts below U+10000 with a result of -256,
    // although its unit FF00 is greater than the high surrogate D800. Normalising also decides
    // which code points meet. "xa" with U+0301 against "xb" compares U+00E1 with "b" and gives 225
    // - 98 = 127, where the bare letters would give -1. Likewise "xe" against "xe" with U+0301
    // gives 101 - 233 = -132, not the -1 of a text that merely ends first.
    const Row rows[] = {
        {Sample::Native("abc"), Sample::Native("ab"), kRyStringOptionExact, 1},
        {Sample::Native("ab"), Sample::Unicode(u"abc"), kRyStringOptionExact, -1},
        {Sample::Unicode(u"a"), Sample::Unicode(u"b"), kRyStringOptionExact, -1},
        {Sample::Unicode(u"\uFF00"), Sample::Unicode(u"\xD800\xDC00"), kRyStringOptionExact,
         0xFF00 - 0x10000},
        {Sample::Native("ABC"), Sample::Unicode(u"abc"), kRyStringOptionCaseless, 0},
        {Sample::Unicode(u"e\u0301"), Sample::Native("\xE9"), kRyStringOptionNormalized, 0},
        {Sample::Unicode(u"e\u0301"), Sample::Native("\xE9"), kRyStringOptionCaseless, 'e' - 0xE9},
        {Sample::Unicode(u"\u212A"), Sample::Native("K"), kRyStringOptionFolded, 0},
        // U+0345 folds to U+03B9, so it is folded only once decomposed.
        {Sample::Unicode(u"\u1FA9"), Sample::Unicode(u"\u03A9\u0314\u0345"), kRyStringOptionFolded,
         0},
        {Sample::Unicode(u"\u1FA9"), Sample::Unicode(u"\u1F61\u03B9"), kRyStringOptionFolded, 0},
        {Sample::Unicode(u"E\u0301"), Sample::Native("\xE9"), kRyStringOptionFolded, 0},
        // Units that differ may still compose with what follows them.
        {Sample::Unicode(u"xa\u0301"), Sample::Unicode(u"xb"), kRyStringOptionFolded, 0xE1 - 'b'},
        {Sample::Unicode(u"xe"), Sample::Unicode(u"xe\u0301"), kRyStringOptionNormalized,
         'e' - 0xE9},
        {Sample::Unicode(u"xe"), Sample::Unicode(u"xef"), kRyStringOptionNormalized, -1},
        {Sample::Unicode(u"x\xD801\xDC00"), Sample::Unicode(u"X\xD801\xDC28"),
         kRyStringOptionCaseless, 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RyUnicodeCompare(row.left.chars(), row.left.length(), row.left.native,
                                   row.right.chars(), row.right.length(), row.right.native,
                                   row.option),
                  row.compare)
            << int(row.option);

    Sample subject = Sample::Unicode(u"e\u0301tude");
    Sample prefix = Sample::Native("\xE9");
    // Receives how many units of the subject the affix matched, which may differ from the affix's
    // own length.
    uint32_t covered = 0;
    EXPECT_TRUE(RyUnicodeBeginsWith(subject.chars(), subject.length(), false, prefix.chars(), 1,
                                    true, kRyStringOptionNormalized, &covered));
    // The prefix is one byte, yet it covers both the "e" and the U+0301 of the subject.
    EXPECT_EQ(covered, 2u);
    // Without normalising, the plain "e" meets U+00E9 and the match fails. The covered length is
    // optional, so null may be passed for it.
    EXPECT_FALSE(RyUnicodeBeginsWith(subject.chars(), subject.length(), false, prefix.chars(), 1,
                                     true, kRyStringOptionCaseless, nullptr));
    Sample suffix = Sample::Unicode(u"\u00E9");
    Sample ending = Sample::Unicode(u"caf\u0065\u0301");
    // Here the covered units are counted back from the end of the subject: the "e" and its mark, 2
    // again.
    EXPECT_TRUE(RyUnicodeEndsWith(ending.chars(), ending.length(), false, suffix.chars(), 1, false,
                                  kRyStringOptionNormalized, &covered));
    EXPECT_EQ(covered, 2u);

    uint32_t subject_length, pattern_length;
    Sample left = Sample::Native("Hello world");
    Sample right = Sample::Unicode(u"HELLO there");
    // Reports the shared length once for each text, each in its own units. "Hello " and "HELLO "
    // agree for 6 characters, then "w" meets "t".
    RyUnicodeSharedPrefix(left.chars(), left.length(), true, right.chars(), right.length(), false,
                          kRyStringOptionCaseless, subject_length, pattern_length);
    EXPECT_EQ(subject_length, 6u);
    EXPECT_EQ(pattern_length, 6u);
    // With a length of 0 the right text is empty whatever its pointer holds, so no suffix is
    // shared.
    RyUnicodeSharedSuffix(left.chars(), left.length(), true, right.chars(), 0, false,
                          kRyStringOptionCaseless, subject_length, pattern_length);
    EXPECT_EQ(subject_length, 0u);
}

TEST(TextFilter, SearchReportsSubjectUnits)
{
    struct Row
    {
        const char *what;
        Sample subject;
        Sample pattern;
        RyStringOptions option;
        bool first_found;
        // Positions are in units of the subject, whatever the pattern's storage form or length.
        // They are compared only when the matching found flag is true; the zeros in the other rows
        // are fillers.
        uint32_t first;
        bool last_found;
        uint32_t last;
    };
    // In the folded row the two-unit pattern A, U+0308 is found at 1 and 3, where the subject has
    // single composed letters, the first already in lower case. In the row of pairs each pair
    // takes two units, so the second one starts at 1 + 2 + 1 = 4. An empty pattern counts as not
    // found, rather than as found at 0.
    const Row rows[] = {
        {"plain", Sample::Native("xabab"), Sample::Native("ab"), kRyStringOptionExact, true, 1,
         true, 3},
        {"one unit", Sample::Unicode(u"ab"), Sample::Unicode(u"b"), kRyStringOptionExact, true, 1,
         true, 1},
        {"caseless across storage forms", Sample::Native("xAbaB"), Sample::Unicode(u"ab"),
         kRyStringOptionCaseless, true, 1, true, 3},
        {"decomposed pattern, caseless only", Sample::Unicode(u"x\u00E4y"),
         Sample::Unicode(u"A\u0308"), kRyStringOptionCaseless, false, 0, false, 0},
        {"decomposed pattern, caseless and normalised", Sample::Unicode(u"x\u00E4y\u00C4"),
         Sample::Unicode(u"A\u0308"), kRyStringOptionFolded, true, 1, true, 3},
        {"a pair after the pattern",
         Sample::Unicode(u"a\xD83D\xDE00"
                         u"a\xD83D\xDE00"),
         Sample::Unicode(u"\xD83D\xDE00"), kRyStringOptionExact, true, 1, true, 4},
        {"empty pattern", Sample::Native("abc"), Sample::Native(""), kRyStringOptionExact, false, 0,
         false, 0},
        {"pattern longer than the text", Sample::Native("ab"), Sample::Native("abc"),
         kRyStringOptionExact, false, 0, false, 0},
    };
    for (const Row &row : rows)
    {
        // 99 lies beyond every subject in the table, so a first search that reports success
        // without setting the index fails the comparison.
        uint32_t index = 99;
        EXPECT_EQ(RyUnicodeFirstIndexOf(row.subject.chars(), row.subject.length(),
                                        row.subject.native, row.pattern.chars(),
                                        row.pattern.length(), row.pattern.native, row.option,
                                        index),
                  row.first_found)
            << row.what;
        if (row.first_found)
        {
            EXPECT_EQ(index, row.first) << row.what;
        }
        // Containing a pattern must agree with having a first occurrence, so the same flag serves
        // for both.
        EXPECT_EQ(RyUnicodeContains(row.subject.chars(), row.subject.length(), row.subject.native,
                                    row.pattern.chars(), row.pattern.length(), row.pattern.native,
                                    row.option),
                  row.first_found)
            << row.what;
        EXPECT_EQ(RyUnicodeLastIndexOf(row.subject.chars(), row.subject.length(),
                                       row.subject.native, row.pattern.chars(),
                                       row.pattern.length(), row.pattern.native, row.option, index),
                  row.last_found)
            << row.what;
        if (row.last_found)
        {
            EXPECT_EQ(index, row.last) << row.what;
        }
    }

    // The last occurrence of a code point outside the BMP starts at its high surrogate.
    Sample pairs = Sample::Unicode(u"\xD83D\xDE00x\xD83D\xDE00y");
    uint32_t index;
    // The single-character searches take a whole code point, here U+1F600, and not one of its
    // surrogates. The last pair follows a pair and an "x", so it starts at unit 3.
    ASSERT_TRUE(RyUnicodeLastIndexOfChar(pairs.chars(), pairs.length(), false, 0x1F600,
                                         kRyStringOptionExact, index));
    EXPECT_EQ(index, 3u);
    // The sought character is folded like the text: "Y" matches the "y" at unit 5, after two pairs
    // and an "x".
    ASSERT_TRUE(RyUnicodeFirstIndexOfChar(pairs.chars(), pairs.length(), false, 'Y',
                                          kRyStringOptionCaseless, index));
    EXPECT_EQ(index, 5u);

    // A code point that normalisation turns into something else is found as that.
    Sample omegas = Sample::Unicode(u"x\u03C9\u0314\u0345y\u1FA1z");
    ASSERT_TRUE(RyUnicodeFirstIndexOfChar(omegas.chars(), omegas.length(), false, 0x1FA9,
                                          kRyStringOptionFolded, index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(RyUnicodeLastIndexOfChar(omegas.chars(), omegas.length(), false, 0x1FA9,
                                         kRyStringOptionFolded, index));
    EXPECT_EQ(index, 5u);
    Sample angstrom = Sample::Unicode(u"1 \u00C5");
    // U+212B normalises to U+00C5, so it matches that letter although the code points differ.
    ASSERT_TRUE(RyUnicodeFirstIndexOfChar(angstrom.chars(), angstrom.length(), false, 0x212B,
                                          kRyStringOptionNormalized, index));
    EXPECT_EQ(index, 2u);

    uint64_t found = 0;
    Sample list = Sample::Native("a, b");
    Sample delimiter = Sample::Unicode(u", ");
    ASSERT_TRUE(RyUnicodeFind(list.chars(), list.length(), true, delimiter.chars(), 2, false,
                              kRyStringOptionExact, found));
    // The result packs two numbers: the matched length in the high 32 bits and the index in the
    // low 32. The delimiter is 2 units long and starts at 1.
    EXPECT_EQ(found, (uint64_t(2) << 32) | 1);
    Sample accents = Sample::Unicode(u"abe\u0301c");
    Sample accent = Sample::Native("\xE9");
    ASSERT_TRUE(RyUnicodeFind(accents.chars(), accents.length(), false, accent.chars(), 1, true,
                              kRyStringOptionNormalized, found));
    // The length is that of the match in the subject: the one-byte pattern covers "e" and U+0301,
    // so it is 2, not 1.
    EXPECT_EQ(found, (uint64_t(2) << 32) | 2);
    // As with the other searches, an empty pattern is never found.
    EXPECT_FALSE(RyUnicodeFind(accents.chars(), accents.length(), false, accent.chars(), 0, true,
                               kRyStringOptionNormalized, found));
}

TEST(TextFilter, WildcardMatch)
{
    struct Row
    {
        const char *subject;
        const char *pattern;
        RyStringOptions option;
        bool matches;
    };
    // The rows fix the edges of the syntax. "*" also matches nothing and "?" takes exactly one
    // character. In a set, "!" in front negates, "]" in first place and "-" in last place stand
    // for themselves, and a set that is never closed does not match its own text. The pattern has
    // to cover the whole subject, so "a" does not match an empty pattern. The caseless option
    // applies to ranges too: "Q" falls within p to r.
    const Row rows[] = {
        {"abbc", "a*c", kRyStringOptionExact, true},
        {"abbd", "a*c", kRyStringOptionExact, false},
        {"bx", "[!a-c]x", kRyStringOptionExact, false},
        {"dx", "[!a-c]x", kRyStringOptionExact, true},
        {"]", "[]a]", kRyStringOptionExact, true},
        {"a", "[]a]", kRyStringOptionExact, true},
        {"-", "[a-]", kRyStringOptionExact, true},
        {"a", "a?", kRyStringOptionExact, false},
        {"ab", "a?", kRyStringOptionExact, true},
        {"file.txt", "*.t?t", kRyStringOptionExact, true},
        {"file.txt", "[!f]*", kRyStringOptionExact, false},
        {"", "***", kRyStringOptionExact, true},
        {"", "", kRyStringOptionExact, true},
        {"a", "", kRyStringOptionExact, false},
        {"abc", "[abc", kRyStringOptionExact, false},
        {"FILE.TXT", "*.t?t", kRyStringOptionCaseless, true},
        {"FILE.TXT", "*.t?t", kRyStringOptionExact, false},
        {"Q", "[p-r]", kRyStringOptionCaseless, true},
        {"mississippi", "*sip*", kRyStringOptionExact, true},
        {"mississippi", "m*iss*ppi", kRyStringOptionExact, true},
        {"mississippi", "m*iss*ppa", kRyStringOptionExact, false},
    };
    for (const Row &row : rows)
    {
        Sample subject = Sample::Native(row.subject);
        // Widens each char to one unit, which gives the right text because the patterns are plain
        // ASCII. The subject stays native, so every row also matches across storage forms.
        Sample pattern =
            Sample::Unicode(std::u16string(row.pattern, row.pattern + strlen(row.pattern)));
        EXPECT_EQ(RyUnicodeWildcardMatch(subject.chars(), subject.length(), true, pattern.chars(),
                                         pattern.length(), false, row.option),
                  row.matches)
            << row.subject << " against " << row.pattern;
    }

    // Normalisation reads the subject's decomposed letter as the pattern's composed one.
    Sample decomposed = Sample::Unicode(u"cafe\u0301s");
    // The composed letter takes the "e" and its mark together, which leaves exactly the "s" for
    // "?". Unit by unit the mark would stand in the way.
    Sample glob = Sample::Unicode(u"caf\u00E9?");
    EXPECT_TRUE(RyUnicodeWildcardMatch(decomposed.chars(), decomposed.length(), false, glob.chars(),
                                       glob.length(), false, kRyStringOptionNormalized));

    // Many stars against a text that almost matches: only the last star is retried, so this
    // ends at once instead of trying every split of the text.
    std::string text(200, 'a');
    std::u16string stars;
    for (int i = 0; i < 20; i++)
        stars += u"*a";
    // The text has no "b", so the match must fail, but only after the twenty "*a" parts have all
    // found a letter among the 200.
    stars += u"*b";
    Sample many = Sample::Native(text);
    Sample starred = Sample::Unicode(stars);
    EXPECT_FALSE(RyUnicodeWildcardMatch(many.chars(), many.length(), true, starred.chars(),
                                        starred.length(), false, kRyStringOptionExact));
}

// Unicode's CaseFolding.txt: under the caseless option a character and its simple folding (the
// C and S rows) compare equal and hash equal.
TEST(TextFilter, CaselessMatchesCaseFolding)
{
    // Counts the rows really checked, so that a file that is empty or whose statuses are not
    // recognised cannot pass by skipping everything.
    size_t rows = 0;
    for (const std::string &line : ReadUnicodeDataLines(UnicodeDataPath("CaseFolding.txt")))
    {
        std::vector<std::string> fields = SplitUnicodeFields(line, ';');
        ASSERT_GE(fields.size(), 3u) << line;
        // The second field is the status. The F rows, which fold to several characters, and the
        // Turkic T rows are not part of simple folding and are skipped.
        if (fields[1].find_first_of("CS") == std::string::npos) continue;
        // A code point outside the BMP becomes two units, so the lengths passed on come from the
        // parsed text and are not assumed to be 1.
        std::u16string code = ParseUnits(fields[0]);
        std::u16string folded = ParseUnits(fields[2]);
        ASSERT_EQ(RyUnicodeCompare(code.data(), uint32_t(code.size()), false, folded.data(),
                                   uint32_t(folded.size()), false, kRyStringOptionCaseless),
                  0)
            << line;
        ASSERT_EQ(RyUnicodeHash(code.data(), uint32_t(code.size()), kRyStringOptionFolded),
                  RyUnicodeHash(folded.data(), uint32_t(folded.size()), kRyStringOptionFolded))
            << line;
        rows++;
    }
    EXPECT_GT(rows, 1000u);
}

// Canonical decomposition only, without folding, returned as a string of its own.
std::u16string Decomposed(const std::u16string &text)
{
    char16_t *units;
    uint32_t count;
    EXPECT_TRUE(RyUnicodeNormaliseNFD(text.data(), uint32_t(text.size()), units, count));
    std::u16string decomposed(units, count);
    // The function hands over a buffer that the caller must release. Its units are copied into the
    // string first, by count and without relying on a terminator.
    RyMemoryDeallocate(units);
    return decomposed;
}

// Zero means that the two are one text once case and canonical form are set aside.
int32_t CompareFolded(const std::u16string &left, const std::u16string &right)
{
    return RyUnicodeCompare(left.data(), uint32_t(left.size()), false, right.data(),
                            uint32_t(right.size()), false, kRyStringOptionFolded);
}

uint32_t HashFolded(const std::u16string &text)
{
    return RyUnicodeHash(text.data(), uint32_t(text.size()), kRyStringOptionFolded);
}

// Unicode's CaseFolding.txt against canonical decomposition: under the caseless normalised
// option a character, its simple folding and its decomposition are one text, alone, between
// other letters and before a combining mark, read forwards and backwards.
TEST(TextFilter, CaselessNormalisedMatchesCaseFoldingOfDecomposedText)
{
    size_t rows = 0;
    for (const std::string &line : ReadUnicodeDataLines(UnicodeDataPath("CaseFolding.txt")))
    {
        std::vector<std::string> fields = SplitUnicodeFields(line, ';');
        ASSERT_GE(fields.size(), 3u) << line;
        if (fields[1].find_first_of("CS") == std::string::npos) continue;
        std::u16string code = ParseUnits(fields[0]);
        std::u16string folded = ParseUnits(fields[2]);
        // The first two are canonically equivalent, and so are the last two; the folding is
        // one text with the character only where no mark around it may reorder with it.
        const std::u16string forms[] = {code, Decomposed(code), folded, Decomposed(folded)};
        const struct
        {
            std::u16string before;
            std::u16string after;
            // Set where the surroundings may interact with a form that is itself a mark. U+0345
            // folds to the letter U+03B9: between U+00C5 and U+0301 the mark moves behind the
            // acute, while the letter stays in place and keeps the acute from the ring. The two
            // texts then differ, so only forms 0 and 1 are tried there.
            bool marks_around;
        } contexts[] = {
            {u"", u"", false},
            {u"Ab", u"cD", false},
            {u"x", u"\u0345y", false},
            {u"\u00C5", u"\u0301", true},
        };
        for (const auto &context : contexts)
        {
            for (size_t i = 0; i < std::size(forms); i++)
            {
                if (context.marks_around && i >= 2) continue;
                // i & 2 picks the first form of the same pair, 0 for i = 0 or 1 and 2 for i = 2 or
                // 3. Within a context each form is therefore compared with its own canonical
                // equivalent.
                std::u16string first = context.before + forms[i & 2] + context.after;
                std::u16string other = context.before + forms[i] + context.after;
                // Compares across the pairs, character against folding, without any context.
                ASSERT_EQ(CompareFolded(forms[0], forms[i]), 0) << line;
                ASSERT_EQ(CompareFolded(first, other), 0) << line;
                ASSERT_EQ(HashFolded(first), HashFolded(other)) << line;
                // The ending check would not hold here: when the form is U+0345, the acute after
                // it composes with the U+00C5 before it, so the ending no longer stands apart from
                // what precedes it.
                if (context.marks_around) continue;
                // The ending leaves out the text before the form, so the match, read backwards,
                // has to stop exactly where the form begins.
                std::u16string ending = forms[i] + context.after;
                ASSERT_TRUE(RyUnicodeEndsWith(first.data(), uint32_t(first.size()), false,
                                              ending.data(), uint32_t(ending.size()), false,
                                              kRyStringOptionFolded, nullptr))
                    << line;
            }
        }
        rows++;
    }
    EXPECT_GT(rows, 1000u);
}

// Unicode's NormalizationTest.txt: under the normalised option c1, c2 and c3 of a row are one
// text, and so are c4 and c5; each pair compares equal and hashes equal, and each text is found
// in itself behind a prefix.
TEST(TextFilter, NormalisedMatchesNormalizationTest)
{
    std::vector<std::string> lines = ReadUnicodeDataLines(RY_NORMALIZATION_TEST_FILE);
    // Stops at once if the data could not be read, since a loop over no lines would pass.
    ASSERT_GT(lines.size(), 10000u);
    for (const std::string &line : lines)
    {
        std::vector<std::string> fields = SplitUnicodeFields(line, ';');
        ASSERT_GE(fields.size(), 5u) << line;
        // c[0] to c[4] are the file's columns c1 to c5: the source, then its NFC, NFD, NFKC and
        // NFKD forms.
        std::u16string c[5];
        for (int i = 0; i < 5; i++)
            c[i] = ParseUnits(fields[i]);
        // Zero-based columns. c1 and c3 are each compared with c2, which ties all three together.
        // c4 and c5 are the compatibility forms and may be a different text from c1, so no pair
        // crosses between the groups.
        const int pairs[][2] = {{1, 0}, {1, 2}, {3, 4}};
        for (const auto &pair : pairs)
        {
            const std::u16string &a = c[pair[0]];
            const std::u16string &b = c[pair[1]];
            ASSERT_EQ(RyUnicodeCompare(a.data(), uint32_t(a.size()), false, b.data(),
                                       uint32_t(b.size()), false, kRyStringOptionNormalized),
                      0)
                << "columns " << pair[0] + 1 << " and " << pair[1] + 1 << " in " << line;
            ASSERT_EQ(RyUnicodeHash(a.data(), uint32_t(a.size()), kRyStringOptionNormalized),
                      RyUnicodeHash(b.data(), uint32_t(b.size()), kRyStringOptionNormalized))
                << line;
        }
        // The space keeps the prefix apart from the row's text. U+0344, for one, decomposes to
        // U+0308 and U+0301; right after the "x" the first mark would compose with it into U+1E8D,
        // and the match would be lost.
        std::u16string subject = u"x " + c[2];
        uint32_t index = 0;
        // Looks for the source form in the decomposed one, so the match usually spans different
        // units from the pattern's. It must start right after the two units of the prefix.
        ASSERT_TRUE(RyUnicodeFirstIndexOf(subject.data(), uint32_t(subject.size()), false,
                                          c[0].data(), uint32_t(c[0].size()), false,
                                          kRyStringOptionNormalized, index))
            << line;
        EXPECT_EQ(index, 2u) << line;
    }
}
