// codepointProperty against the Unicode Character Database itself, read where Debian's
// unicode-data installs it: the fields of UnicodeData.txt, the binary properties of PropList.txt
// and DerivedCoreProperties.txt, the long value names of PropertyValueAliases.txt and the
// glyphs of BidiMirroring.txt, for every assigned code point outside the ranges that
// UnicodeData.txt gives by their ends (those are sampled), and the script forms of the names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exec/text/strings.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// Ends in a slash because each reader appends its file name directly.
const std::string kUnicodeData = "/usr/share/unicode/";

// Strips spaces only, so a tab stays in the text. An empty or all-space text gives "", which the
// early return handles before the length is computed from two valid positions.
std::string Trim(const std::string &text)
{
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1);
}

// Drops everything from the first '#', splits the rest at ';' and trims each part: "0028; 0029 #
// LEFT PARENTHESIS" gives {"0028", "0029"}. A blank line or one that is all comment gives no
// fields, which is why the readers test the count before they index.
std::vector<std::string> Fields(const std::string &line)
{
    std::string data = line.substr(0, line.find('#'));
    std::vector<std::string> fields;
    std::stringstream in(data);
    for (std::string field; std::getline(in, field, ';');)
        fields.push_back(Trim(field));
    // std::getline reports no empty piece after a final ';'. Without this, a UnicodeData.txt line
    // with an empty last field would count 14 fields and be skipped by the reader that wants 15.
    if (!data.empty() && data.back() == ';') fields.push_back("");
    return fields;
}

// std::stoul throws when the text holds no hex digits, so callers pass only fields known to be
// filled.
uint32_t Hex(const std::string &text)
{
    return uint32_t(std::stoul(text, nullptr, 16));
}

// The split line of UnicodeData.txt, indexed by its column. For a member of a range these are the
// fields of the range's last line, so the code point must be taken from the map's key and not from
// fields[0].
struct Character
{
    std::vector<std::string> fields;
};

// The code points UnicodeData.txt assigns, with their fields; a range given by its ends stands
// for every code point in it, of which the ends and every 997th are kept.
std::map<uint32_t, Character> ReadUnicodeData()
{
    std::map<uint32_t, Character> characters;
    std::ifstream in(kUnicodeData + "UnicodeData.txt");
    EXPECT_TRUE(in) << "UnicodeData.txt is missing (Debian package unicode-data)";
    // Carried from a "First" line to the "Last" line that follows it; the pair together describes
    // one range.
    uint32_t range_start = 0;
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() < 15) continue;
        uint32_t code = Hex(fields[0]);
        const std::string &name = fields[1];
        if (name.find(", First>") != std::string::npos)
        {
            range_start = code;
            continue;
        }
        if (name.find(", Last>") != std::string::npos)
        {
            // Surrogates are no characters a script can give alone.
            if (name.find("Surrogate") != std::string::npos) continue;
            // From U+4E00 the next member kept is U+51E5. The steps seldom land on the range's
            // end, so that one is added separately below.
            for (uint32_t member = range_start; member <= code; member += 997)
                characters[member] = {fields};
            characters[code] = {fields};
            continue;
        }
        characters[code] = {fields};
    }
    return characters;
}

// Code points listed under each property of a file of ranges.
std::map<std::string, std::set<uint32_t>> ReadRanges(const std::string &file)
{
    std::map<std::string, std::set<uint32_t>> properties;
    std::ifstream in(kUnicodeData + file);
    EXPECT_TRUE(in) << file << " is missing (Debian package unicode-data)";
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() < 2 || fields[0].empty()) continue;
        // "0009..000D" is split around the dots and covers 9 to 13. A single code point has no
        // dots: substr then takes the whole field and the range is one long.
        size_t dots = fields[0].find("..");
        uint32_t first = Hex(fields[0].substr(0, dots));
        uint32_t last = dots == std::string::npos ? first : Hex(fields[0].substr(dots + 2));
        auto &set = properties[fields[1]];
        for (uint32_t code = first; code <= last; code++)
            set.insert(code);
    }
    return properties;
}

// The long name of each value of a property, under each of its aliases.
std::map<std::string, std::string> ReadValueNames(const std::string &property)
{
    std::map<std::string, std::string> names;
    std::ifstream in(kUnicodeData + "PropertyValueAliases.txt");
    EXPECT_TRUE(in) << "PropertyValueAliases.txt is missing (Debian package unicode-data)";
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() < 3 || fields[0] != property) continue;
        // The combining classes give their number first.
        size_t long_at = property == "ccc" ? 3 : 2;
        // Starts at 1 to leave out the property's own name. "gc ; Lu ; Uppercase_Letter" maps both
        // "Lu" and "Uppercase_Letter" to the long name, and a ccc line maps its number too, which
        // is the form UnicodeData.txt uses.
        for (size_t i = 1; i < fields.size(); i++)
            names[fields[i]] = fields[long_at];
    }
    return names;
}

// Each line gives one direction only, from the first code point to the second; a character without
// a line has no entry, and the test treats it as its own mirror.
std::map<uint32_t, uint32_t> ReadMirrors()
{
    std::map<uint32_t, uint32_t> mirrors;
    std::ifstream in(kUnicodeData + "BidiMirroring.txt");
    EXPECT_TRUE(in) << "BidiMirroring.txt is missing (Debian package unicode-data)";
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() == 2 && !fields[0].empty()) mirrors[Hex(fields[0])] = Hex(fields[1]);
    }
    return mirrors;
}

// The code point in UTF-16. 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves subtracting 0x10000
// first: U+1D11E gives 0xD7C0 + 0x74 = 0xD834 and 0xDC00 + 0x11E = 0xDD1E.
std::u16string Units(uint32_t code)
{
    if (code < 0x10000) return std::u16string(1, char16_t(code));
    return {char16_t(0xD7C0 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))};
}

// Encodes by hand, so the expected text does not depend on the conversion under test. Shifts bind
// tighter than & and |, so code >> 6 & 0x3F takes the six bits above the lowest six: U+20AC
// becomes E2 82 AC.
std::string Utf8Of(uint32_t code)
{
    std::string bytes;
    if (code < 0x80)
        bytes += char(code);
    else if (code < 0x800)
        bytes += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    else if (code < 0x10000)
        bytes +=
            {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    else
        bytes += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)),
                  char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    return bytes;
}

// A failed creation is recorded as a test failure here, but the test goes on with whatever the
// owner then holds.
RyOwned<RyString> Text(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// One property asked of many characters: the name made once, each answer as text ("true",
// "false", a name, a number or the mapped characters in UTF-8).
class Asker
{
  public:
    // Widens the name byte by byte, which is right for ASCII names only.
    explicit Asker(const char *property)
        : m_property(Text(std::u16string(property, property + strlen(property))))
    {
    }
    std::string Ask(uint32_t code)
    {
        // A new context for each question, so that one failure does not make the following answers
        // read as errors.
        RyExecContext context;
        RyOwned<RyString> character(Text(Units(code)));
        RyOwned<RyValue> value;
        RyExecStrings::EvalCodepointProperty(context, character, m_property, value.out());
        if (!context.Succeeded()) return "(error)";
        RyValueRef answer = value.get();
        // The two truth values are compared with their constants before the type code is asked
        // for; whatever is neither a truth value nor a number is read as a string at the end.
        if (answer == RyValueOf(kRyTrue)) return "true";
        if (answer == RyValueOf(kRyFalse)) return "false";
        if (RyValueGetTypeCode(answer) == kRyValueTypeCodeNumber)
        {
            std::ostringstream text;
            // 17 significant digits let std::stod read back exactly the same double, so the
            // numeric check can compare without a tolerance.
            text.precision(17);
            text << RyNumberFetchAsReal(RyValueAs<RyNumber>(answer));
            return text.str();
        }
        return Utf8(RyValueAs<RyString>(answer));
    }

  private:
    RyOwned<RyString> m_property;
};

// Reads "1/4" as 0.25 and "-1/2" as -0.5, the sign going with the numerator; text without a slash
// is read as a plain number.
double Fraction(const std::string &text)
{
    size_t slash = text.find('/');
    if (slash == std::string::npos) return std::stod(text);
    return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

// Reads the character table once for the suite, since every test here walks all of it. The tests
// share it and must not change it.
class CodepointPropertyOracle : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { s_characters = new auto(ReadUnicodeData()); }
    static void TearDownTestSuite()
    {
        delete s_characters;
        s_characters = nullptr;
    }
    static std::map<uint32_t, Character> *s_characters;
};

std::map<uint32_t, Character> *CodepointPropertyOracle::s_characters = nullptr;

TEST_F(CodepointPropertyOracle, UnicodeDataFields)
{
    // A missing or cut-off file would leave little to loop over and the test would pass having
    // checked nothing.
    ASSERT_GT(s_characters->size(), 30000u);
    auto categories = ReadValueNames("gc");
    auto classes = ReadValueNames("bc");
    auto combining = ReadValueNames("ccc");
    // UnicodeData.txt tags a decomposition with its type's long name in lower case.
    auto decompositions = ReadValueNames("dt");
    // Walks a copy because the loop adds keys to decompositions itself; new keys in the walked map
    // could otherwise be visited too.
    for (auto names = decompositions; const auto &[alias, long_name] : names)
    {
        std::string tag = long_name;
        std::transform(tag.begin(), tag.end(), tag.begin(), ::tolower);
        decompositions[tag] = long_name;
    }
    // The property names are deliberately spelled in different ways, with underscores, spaces or
    // lower case, so the name matching is exercised as well.
    Asker category("General_Category"), bidi("bidi class"), ccc("Canonical Combining Class"),
        decomposition("Decomposition Type"), mirrored("Bidi Mirrored"), numeric("Numeric Value"),
        name("Name"), upper("Simple Uppercase Mapping"), lower("Simple Lowercase Mapping"),
        title("Simple Titlecase Mapping");
    uint32_t failures = 0;
    // Counts every mismatch but prints only the first 20; an equal answer returns before the
    // counter is touched. The count at the end still fails the test for those not printed.
    auto check = [&failures](uint32_t code, const char *what, const std::string &answer,
                             const std::string &expected)
    {
        if (answer == expected || ++failures > 20) return;
        ADD_FAILURE() << std::hex << "U+" << code << " " << what << ": " << answer
                      << " != " << expected;
    };
    for (const auto &[code, character] : *s_characters)
    {
        const std::vector<std::string> &f = character.fields;
        // A name in angle brackets other than "<control>" comes from a range's last line.
        bool in_range = f[1].front() == '<' && f[1] != "<control>";
        check(code, "gc", category.Ask(code), categories[f[2]]);
        check(code, "bc", bidi.Ask(code), classes[f[4]]);
        check(code, "ccc", ccc.Ask(code), combining[f[3]]);
        check(code, "mirrored", mirrored.Ask(code), f[9] == "Y" ? "true" : "false");
        // Hangul syllables are given as a range with an empty decomposition field, although they
        // decompose canonically by rule, so the field says nothing reliable for range members.
        if (!in_range)
        {
            // "<compat> 0020 0308" gives "compat", a mapping without a tag is canonical, and an
            // empty field is "none". "can" is found through the short alias in the value names,
            // not through a lowered long name.
            std::string type = f[5].empty()          ? "none"
                               : f[5].front() == '<' ? f[5].substr(1, f[5].find('>') - 1)
                                                     : "can";
            std::transform(type.begin(), type.end(), type.begin(), ::tolower);
            check(code, "dt", decomposition.Ask(code), decompositions[type]);
        }
        // Bracketed entries are labels and not character names, so no name is asked for them.
        if (f[1].front() != '<') check(code, "name", name.Ask(code), f[1]);
        if (!f[8].empty())
        {
            std::string answer = numeric.Ask(code);
            // NAN is unequal to every number, so an error always reaches the check below;
            // std::stod would throw on "(error)".
            double value = answer == "(error)" ? NAN : std::stod(answer);
            // The values are compared, not their texts: one third is answered with 17 digits while
            // std::to_string writes 0.333333. The texts serve only for the message.
            if (value != Fraction(f[8]))
                check(code, "numeric", answer, std::to_string(Fraction(f[8])));
        }
        // An empty mapping field means that the character maps to itself.
        std::string self = Utf8Of(code);
        std::string upper_text = f[12].empty() ? self : Utf8Of(Hex(f[12]));
        check(code, "upper", upper.Ask(code), upper_text);
        check(code, "lower", lower.Ask(code), f[13].empty() ? self : Utf8Of(Hex(f[13])));
        // An empty titlecase field means the uppercase mapping.
        check(code, "title", title.Ask(code), f[14].empty() ? upper_text : Utf8Of(Hex(f[14])));
    }
    EXPECT_EQ(failures, 0u);
}

TEST_F(CodepointPropertyOracle, BinaryPropertiesOfTheListFiles)
{
    // The files' names where the script's differ; the contributory Other_ properties and those
    // the script cannot name are left out.
    const std::map<std::string, std::string> renamed = {
        {"Noncharacter_Code_Point", "Noncharacter Codepoint"},
        {"Default_Ignorable_Code_Point", "Default Ignorable Codepoint"},
        {"Sentence_Terminal", "STerm"},
    };
    const std::set<std::string> unnamed = {"Ideographic", "Prepended_Concatenation_Mark",
                                           "Regional_Indicator"};
    uint32_t failures = 0, checked = 0;
    for (const char *file : {"PropList.txt", "DerivedCoreProperties.txt"})
        for (const auto &[property, listed] : ReadRanges(file))
        {
            // rfind with position 0 matches only at the start, which makes it a prefix test.
            if (property.rfind("Other_", 0) == 0 || unnamed.count(property) != 0) continue;
            auto found = renamed.find(property);
            std::string script_name = found != renamed.end() ? found->second : property;
            Asker asker(script_name.c_str());
            checked++;
            // Asks about unlisted characters too, so a property that wrongly answers true is
            // caught as well as one that misses a listed character.
            for (const auto &[code, character] : *s_characters)
            {
                std::string expected = listed.count(code) != 0 ? "true" : "false";
                std::string answer = asker.Ask(code);
                if (answer != expected && ++failures <= 20)
                    ADD_FAILURE() << std::hex << "U+" << code << " " << property << ": " << answer;
            }
        }
    // Guards the set of properties itself: one that is added to or gone from the installed files
    // changes the count, even when every answer agrees.
    EXPECT_EQ(checked, 42u);
    EXPECT_EQ(failures, 0u);
}

TEST_F(CodepointPropertyOracle, MirroringGlyphs)
{
    auto mirrors = ReadMirrors();
    // With few or no pairs read, nearly every character would be expected to mirror to itself and
    // the comparison would mean little.
    ASSERT_GT(mirrors.size(), 300u);
    Asker glyph("Bidi_Mirroring_Glyph");
    uint32_t failures = 0;
    for (const auto &[code, character] : *s_characters)
    {
        auto found = mirrors.find(code);
        // U+0028 expects ")", while a letter, having no pair, expects itself.
        std::string expected = Utf8Of(found != mirrors.end() ? found->second : code);
        std::string answer = glyph.Ask(code);
        if (answer != expected && ++failures <= 20)
            ADD_FAILURE() << std::hex << "U+" << code << ": " << answer;
    }
    EXPECT_EQ(failures, 0u);
}

// Needs no data files, so it stands outside the fixture.
TEST(CodepointProperty, NamesCharactersAndEmptyStrings)
{
    // The answer is the property's text, or the three-digit error code when the evaluation fails:
    // 840 when the text is not exactly one character, 841 when the property is unknown. A
    // surrogate pair counts as one character. The unpaired surrogate is written as two literals
    // because "a" would otherwise be read as another hex digit of the escape.
    const struct
    {
        const char *name;
        std::u16string character;
        const char *property;
        const char *answer;
    } rows[] = {
        {"underscores and case", u"A", "general_category", "Uppercase_Letter"},
        {"a pair", u"\U0001D11E", "Name", "MUSICAL SYMBOL G CLEF"},
        {"no age", u"A", "Age", ""},
        {"no ISO comment", u"A", "ISO Comment", ""},
        {"no full titlecase", u"a", "Titlecase Mapping", ""},
        {"two characters", u"ab", "Name", "840"},
        {"no character", u"", "Name", "840"},
        {"an unpaired high surrogate and a letter",
         u"\xD800"
         u"a",
         "Name", "840"},
        {"unknown property", u"A", "Colour", "841"},
        {"the number without a name", u"A", "17", "841"},
    };
    for (const auto &row : rows)
    {
        // The error list is shared between evaluations, so it is emptied first; otherwise the code
        // read below could belong to an earlier row.
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> character(Text(row.character)), property;
        property = Text(std::u16string(row.property, row.property + strlen(row.property)));
        RyOwned<RyValue> value;
        RyExecStrings::EvalCodepointProperty(context, character, property, value.out());
        std::string got;
        if (!context.Succeeded())
        {
            RyOwned<RyString> errors;
            ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
            // An entry begins with its code, so the first three characters are enough and the
            // position after it does not matter.
            got = Utf8(errors).substr(0, 3);
        }
        else
            got = Utf8(RyValueAs<RyString>(value.get()));
        EXPECT_EQ(got, row.answer) << row.name;
    }
    RyExecErrors->Clear();
}

} // namespace
