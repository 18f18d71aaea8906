// The bidirectional algorithm: its own edge cases, then Unicode's own
// conformance files, BidiTest.txt (classes) and BidiCharacterTest.txt (code points).
//
// This implementation leaves out two things that the conformance files assume, so the rows and
// positions that need them are selected out by code:
// - isolates as UAX #9 joins them (level runs are not joined into isolating run sequences, and an
//   FSI looks past its PDI): every row with an LRI, RLI, FSI or PDI is skipped;
// - rule L1 (reordering, not done here) resets separators and trailing white space to the
//   paragraph level: the positions L1 would reset are not compared.
// It also bounds the directional status stack by its entries (at most 125 above the base)
// where UAX #9 bounds the level (at most 125): rows with 63 or more embedding initiators (LRE,
// RLE, LRO, RLO), the fewest that can climb past level 125, are skipped.
// BidiCharacterTest.txt also tests rule N0 (paired brackets), which this implementation does not
// have either: its rows in which rule BD16 finds a bracket pair are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "foundation/strings/utf16.h"
#include "foundation/text/bidi.h"
#include "foundation/text/bidi_internal.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"
#include "test_support.h"

namespace
{

constexpr char16_t kHebrewAlef = 0x05D0;
constexpr char16_t kArabicAlef = 0x0627;
constexpr char16_t kLRE = 0x202A;
constexpr char16_t kRLE = 0x202B;
constexpr char16_t kPDF = 0x202C;
constexpr char16_t kLRI = 0x2066;
constexpr char16_t kFSI = 0x2068;
constexpr char16_t kPDI = 0x2069;

std::vector<int> LevelsOf(const std::u16string &text, int32_t paragraph)
{
    RyOwned<RyString> string = MakeString(text);
    uint8_t *levels = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(RyBidiComputeLevels(string, paragraph, levels, count));
    std::vector<int> result(levels, levels + count);
    RyMemoryDeallocate(levels);
    return result;
}

TEST(BidiTest, AutomaticParagraphLevelFollowsTheFirstStrongCharacter)
{
    EXPECT_EQ(LevelsOf(std::u16string{kHebrewAlef, u'a'}, -1), (std::vector<int>{1, 2}));
    EXPECT_EQ(LevelsOf(u"123", -1), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(RyBidiFirstStrongIsRightToLeft(MakeString(std::u16string{kHebrewAlef}), 0));
    EXPECT_FALSE(RyBidiFirstStrongIsRightToLeft(MakeString(u"123"), 0));
    EXPECT_FALSE(RyBidiFirstStrongIsRightToLeft(kRyEmptyString, 0));
}

TEST(BidiTest, EmbeddingInsideARightToLeftParagraph)
{
    std::vector<int> levels = LevelsOf(std::u16string{kRLE, kHebrewAlef, kPDF, kHebrewAlef}, 1);
    EXPECT_EQ(levels[1], 3);
    EXPECT_EQ(levels[3], 1);
}

TEST(BidiTest, IsolatesAndTheFirstStrongCharacter)
{
    // An LRI's Arabic content does not make the paragraph right-to-left.
    std::u16string isolated{kLRI, kArabicAlef, kPDI};
    EXPECT_FALSE(RyBidiFirstStrongIsRightToLeft(MakeString(isolated), 0));
    EXPECT_EQ(LevelsOf(isolated, -1), (std::vector<int>{0, 3, 0}));
    // An FSI whose content starts with an Arabic letter starts an RLI.
    EXPECT_TRUE(RyBidiFirstStrongIsRightToLeft(MakeString(isolated.substr(1)), 0));
    EXPECT_EQ(LevelsOf(std::u16string{kFSI, kArabicAlef, kPDI}, 0), (std::vector<int>{0, 1, 0}));
    // A search that starts on an FSI reads the FSI's own content.
    EXPECT_TRUE(
        RyBidiFirstStrongIsRightToLeft(MakeString(std::u16string{kFSI, kArabicAlef, kPDI}), 0));
}

TEST(BidiTest, EmbeddingsDeeperThanTheStackOverflow)
{
    std::u16string text(130, kLRE);
    text += u'a';
    text += std::u16string(130, kPDF);
    text += u'b';
    std::vector<int> levels = LevelsOf(text, 0);
    ASSERT_EQ(levels.size(), 262u);
    for (int i = 0; i < 125; i++)
        ASSERT_EQ(levels[i], 2 * (i + 1)) << i;
    // From the 126th on, each LRE only counts as overflow.
    for (int i = 125; i < 130; i++)
        EXPECT_EQ(levels[i], 250) << i;
    EXPECT_EQ(levels[130], 250);
    // The first five PDFs use up the overflow count, the others pop.
    for (int i = 131; i < 136; i++)
        EXPECT_EQ(levels[i], 250) << i;
    EXPECT_EQ(levels[136], 248);
    EXPECT_EQ(levels[260], 0);
    EXPECT_EQ(levels[261], 0);
}

TEST(BidiTest, UnmatchedPopIsolatesChangeNothing)
{
    // Inside an embedding, a PDI with no open isolate does not end the embedding.
    std::vector<int> levels =
        LevelsOf(std::u16string{kRLE, kHebrewAlef, kPDI, kHebrewAlef, kPDF}, 0);
    EXPECT_EQ(levels[3], 1);
    // A second PDI after a matched LRI ... PDI pair does not either.
    levels = LevelsOf(std::u16string{kRLE, kLRI, u'a', kPDI, kPDI, kHebrewAlef}, 0);
    EXPECT_EQ(levels[2], 2);
    EXPECT_EQ(levels[5], 1);
}

TEST(BidiTest, EuropeanTerminators)
{
    // ET, L, EN: the ET touches no number and resolves as a neutral.
    EXPECT_EQ(LevelsOf(u"$a1", 1), (std::vector<int>{1, 2, 2}));
    // ET, EN and EN, ET both give EN, EN.
    EXPECT_EQ(LevelsOf(std::u16string{kHebrewAlef, u'$', u'1'}, 0), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(LevelsOf(std::u16string{kHebrewAlef, u'1', u'$'}, 0), (std::vector<int>{1, 2, 2}));
}

TEST(BidiTest, DigitsAfterAnArabicLetterAreArabicNumbers)
{
    EXPECT_EQ(LevelsOf(std::u16string{kArabicAlef, u'1', u'2'}, 0), (std::vector<int>{1, 2, 2}));
}

TEST(BidiTest, SurrogatePairsShareTheirLevel)
{
    // U+10900 PHOENICIAN LETTER ALF is R.
    EXPECT_EQ(LevelsOf(u"a\U00010900b", 0), (std::vector<int>{0, 1, 1, 0}));
}

// The conformance files.

const char *const kClassNames[] = {"L",   "R",   "EN", "ES",  "ET",  "AN",  "CS",  "B",
                                   "S",   "WS",  "ON", "LRE", "LRO", "AL",  "RLE", "RLO",
                                   "PDF", "NSM", "BN", "FSI", "LRI", "RLI", "PDI"};

int ClassOfName(const std::string &name)
{
    for (int i = 0; i < int(std::size(kClassNames)); i++)
        if (name == kClassNames[i]) return i;
    return -1;
}

bool IsIsolateClass(int bidi_class)
{
    return bidi_class == kRyBidiLRI || bidi_class == kRyBidiRLI || bidi_class == kRyBidiFSI ||
           bidi_class == kRyBidiPDI;
}

bool IsEmbeddingInitiator(int bidi_class)
{
    return bidi_class == kRyBidiLRE || bidi_class == kRyBidiRLE || bidi_class == kRyBidiLRO ||
           bidi_class == kRyBidiRLO;
}

// Whether the row may nest embeddings past level 125, where the two stack bounds part.
bool MayPassTheDeepestLevel(const std::vector<int> &classes)
{
    size_t initiators = 0;
    for (int bidi_class : classes)
        initiators += IsEmbeddingInitiator(bidi_class);
    return initiators >= 63;
}

bool IsRemovedByX9(int bidi_class)
{
    return bidi_class == kRyBidiBN || bidi_class == kRyBidiLRE || bidi_class == kRyBidiRLE ||
           bidi_class == kRyBidiLRO || bidi_class == kRyBidiRLO || bidi_class == kRyBidiPDF;
}

// The positions rule L1 resets to the paragraph level: separators, and white space (with the
// characters X9 removes among it) before a separator or at the end of the line.
std::vector<bool> ResetByL1(const std::vector<int> &classes)
{
    std::vector<bool> reset(classes.size(), false);
    bool trailing = true;
    for (size_t i = classes.size(); i-- > 0;)
    {
        int c = classes[i];
        if (c == kRyBidiS || c == kRyBidiB)
        {
            reset[i] = true;
            trailing = true;
        }
        else if (trailing && (c == kRyBidiWS || IsIsolateClass(c) || IsRemovedByX9(c)))
            reset[i] = true;
        else
            trailing = false;
    }
    return reset;
}

// Whether rule BD16 of UAX #9 finds at least one bracket pair among the code points.
bool HasBracketPair(const std::vector<uint32_t> &codepoints)
{
    // U+2329 and U+232A pair like their canonical equivalents U+3008 and U+3009.
    auto canonical = [](uint32_t c) -> uint32_t {
        return c == 0x2329 ? 0x3008 : c == 0x232A ? 0x3009 : c;
    };
    std::vector<uint32_t> closers;
    for (uint32_t codepoint : codepoints)
    {
        int32_t type = u_getIntPropertyValue(UChar32(codepoint), UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        if (type == U_BPT_OPEN)
        {
            if (closers.size() == 63) return false;
            closers.push_back(canonical(uint32_t(u_getBidiPairedBracket(UChar32(codepoint)))));
        }
        else if (type == U_BPT_CLOSE)
            for (size_t j = closers.size(); j-- > 0;)
                if (closers[j] == canonical(codepoint)) return true;
    }
    return false;
}

std::vector<std::string> Split(const std::string &text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Expected levels: -1 for "x", a character without a level.
std::vector<int> ParseLevels(const std::string &text)
{
    std::vector<int> levels;
    for (const std::string &word : Split(text))
        levels.push_back(word == "x" ? -1 : std::stoi(word));
    return levels;
}

// Compares resolved with expected levels where the row has one and L1 leaves it alone.
bool LevelsAgree(const std::vector<int> &expected, const uint8_t *levels,
                 const std::vector<bool> &reset)
{
    for (size_t i = 0; i < expected.size(); i++)
        if (expected[i] >= 0 && !reset[i] && levels[i] != expected[i]) return false;
    return true;
}

std::string Describe(const std::vector<int> &values)
{
    std::string text;
    for (int value : values)
        text += (text.empty() ? "" : " ") + (value < 0 ? std::string("x") : std::to_string(value));
    return text;
}

TEST(BidiTest, ConformsToBidiTestTxt)
{
    std::ifstream input(RY_UNICODE_DATA_DIR "/BidiTest.txt");
    ASSERT_TRUE(input) << "BidiTest.txt is missing (Debian package unicode-data)";
    std::vector<int> expected;
    std::string line;
    uint32_t checked = 0, skipped = 0, deep = 0, failed = 0, line_number = 0;
    std::vector<uint8_t> classes, levels;
    while (std::getline(input, line))
    {
        line_number++;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@Levels:", 0) == 0)
        {
            expected = ParseLevels(line.substr(8));
            continue;
        }
        if (line[0] == '@') continue;
        size_t semicolon = line.find(';');
        ASSERT_NE(semicolon, std::string::npos) << line_number;
        std::vector<int> row;
        bool isolates = false;
        for (const std::string &name : Split(line.substr(0, semicolon)))
        {
            int bidi_class = ClassOfName(name);
            ASSERT_GE(bidi_class, 0) << line_number << ": " << name;
            isolates |= IsIsolateClass(bidi_class);
            row.push_back(bidi_class);
        }
        ASSERT_EQ(row.size(), expected.size()) << line_number;
        int bitset = std::stoi(line.substr(semicolon + 1), nullptr, 16);
        if (isolates || MayPassTheDeepestLevel(row))
        {
            skipped++;
            deep += !isolates;
            continue;
        }
        std::vector<bool> reset = ResetByL1(row);
        for (int bit = 1; bit <= 4; bit <<= 1)
        {
            if ((bitset & bit) == 0) continue;
            classes.assign(row.begin(), row.end());
            levels.assign(row.size(), 0);
            uint8_t paragraph =
                bit == 1   ? RyBidiParagraphLevelOfClasses(classes.data(), uint32_t(row.size()))
                : bit == 2 ? 0
                           : 1;
            RyBidiResolveClasses(classes.data(), uint32_t(row.size()), paragraph, levels.data());
            checked++;
            if (!LevelsAgree(expected, levels.data(), reset))
            {
                if (++failed <= 20)
                    ADD_FAILURE() << "BidiTest.txt line " << line_number << " (" << line
                                  << ") paragraph bit " << bit << ": expected "
                                  << Describe(expected) << ", got "
                                  << Describe(std::vector<int>(levels.begin(), levels.end()));
            }
        }
    }
    std::printf("BidiTest.txt: %u cases checked, %u failed, %u rows skipped (%u with isolates, "
                "%u with deep embeddings)\n",
                checked, failed, skipped, skipped - deep, deep);
    EXPECT_EQ(failed, 0u);
    EXPECT_GT(checked, 100000u);
}

TEST(BidiTest, ConformsToBidiCharacterTestTxt)
{
    std::ifstream input(RY_UNICODE_DATA_DIR "/BidiCharacterTest.txt");
    ASSERT_TRUE(input) << "BidiCharacterTest.txt is missing (Debian package unicode-data)";
    std::string line;
    uint32_t checked = 0, failed = 0, line_number = 0, isolate_rows = 0, bracket_rows = 0,
             deep_rows = 0;
    while (std::getline(input, line))
    {
        line_number++;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ';'))
            fields.push_back(field);
        ASSERT_GE(fields.size(), 4u) << line_number;
        std::u16string text;
        std::vector<int> classes;
        std::vector<size_t> first_units;
        std::vector<uint32_t> codepoints;
        bool isolates = false;
        for (const std::string &word : Split(fields[0]))
        {
            uint32_t codepoint = uint32_t(std::stoul(word, nullptr, 16));
            int bidi_class = RyUnicodeGetIntegerProperty(codepoint, kRyUnicodePropertyBidiClass);
            isolates |= IsIsolateClass(bidi_class);
            codepoints.push_back(codepoint);
            classes.push_back(bidi_class);
            first_units.push_back(text.size());
            char16_t units[2];
            text.append(units, RyUtf16Encode(codepoint, units));
        }
        bool brackets = HasBracketPair(codepoints);
        bool deep = MayPassTheDeepestLevel(classes);
        if (isolates || brackets || deep)
        {
            isolate_rows += isolates;
            bracket_rows += brackets && !isolates;
            deep_rows += deep && !brackets && !isolates;
            continue;
        }
        int direction = std::stoi(fields[1]);
        int paragraph = std::stoi(fields[2]);
        std::vector<int> expected = ParseLevels(fields[3]);
        ASSERT_EQ(expected.size(), classes.size()) << line_number;

        RyOwned<RyString> string = MakeString(text);
        uint8_t *levels = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(RyBidiComputeLevels(string, direction == 2 ? -1 : direction, levels, count));
        ASSERT_EQ(count, text.size());
        std::vector<uint8_t> per_codepoint;
        for (size_t unit : first_units)
            per_codepoint.push_back(levels[unit]);
        RyMemoryDeallocate(levels);
        checked++;
        bool paragraph_agrees =
            direction != 2 || int(RyBidiFirstStrongIsRightToLeft(string, 0)) == paragraph;
        if (!paragraph_agrees || !LevelsAgree(expected, per_codepoint.data(), ResetByL1(classes)))
        {
            if (++failed <= 20)
                ADD_FAILURE() << "BidiCharacterTest.txt line " << line_number << ": expected "
                              << Describe(expected) << " (paragraph " << paragraph << "), got "
                              << Describe(
                                     std::vector<int>(per_codepoint.begin(), per_codepoint.end()));
        }
    }
    std::printf("BidiCharacterTest.txt: %u rows checked, %u failed, skipped %u with isolates, "
                "%u with bracket pairs and %u with deep embeddings\n",
                checked, failed, isolate_rows, bracket_rows, deep_rows);
    EXPECT_EQ(failed, 0u);
    EXPECT_GT(checked, 150u);
}

} // namespace
