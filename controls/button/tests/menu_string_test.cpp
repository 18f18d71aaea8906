// The menu-string syntax line by line in each menu mode, the key-name table against the X
// keysyms of keysymdef.h, and the path finder, including lines indented past the level below.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/key_names.h"
#include "controls/button/menu_path_finder.h"
#include "controls/button/menu_string.h"
#include "foundation/strings/strings.h"

namespace
{

// One parsed menu line, kept with owned strings so that it stays valid after the parser has moved
// on. It serves both as what the parser reported and as what a row expects.
struct Parsed
{
    // The count of leading tabs: "\t\tCopy" gives 2. In the option and combo box rows it stays 0,
    // because there the tab remains in the label.
    uint32_t depth;
    std::u16string label;
    bool disabled, radio, hilited;
    // The mnemonic is a position counted from 1 in the finished label, with 0 for none: "Save
    // &As..." becomes "Save As..." and gives 6, the place of the A. The key is a character code
    // such as 'O' or a keysym such as 65470 for F1, and 0 when the line has no key.
    uint32_t mnemonic, key;
    uint8_t modifiers;
    // The accelerator name is kept as the line spells it, "page_down" for instance, and is empty
    // when the key is a single character.
    std::u16string name, tag;
};

// Writes down what the parser reports without building a menu, so a test can check the items,
// their order, and how often the parse was opened and closed.
class RecordingBuilder : public RyMenuBuilder
{
  public:
    void Start() override { started++; }
    bool AddItem(const RyMenuItem &item) override
    {
        // The values are matched to the fields of Parsed by position alone. Neighbours of one
        // type, such as disabled and radio, could be swapped here without an error from the
        // compiler, so a change to the order of the fields has to be made here and in the rows
        // too.
        items.push_back({item.depth, std::u16string(item.label), item.disabled, item.radio,
                         item.hilited, item.mnemonic, item.accelerator_key,
                         item.accelerator_modifiers, std::u16string(item.accelerator_name),
                         std::u16string(item.tag)});
        // False lets the parse go on to the next line; the four-line text in a later test yields
        // four items with it.
        return false;
    }
    // The names flag comes only with the end of the parse, so has_names means nothing before that.
    void End(bool names) override
    {
        ended++;
        has_names = names;
    }
    std::vector<Parsed> items;
    int started = 0, ended = 0;
    bool has_names = false;
};

// Parses the text with a fresh builder and also checks that the parse was opened and closed
// exactly once. The checks are EXPECT ones because ASSERT needs a function that returns void.
std::vector<Parsed> Parse(std::u16string_view text, uint8_t mode)
{
    RecordingBuilder builder;
    EXPECT_TRUE(RyParseMenuString(text, builder, mode));
    EXPECT_EQ(builder.started, 1);
    EXPECT_EQ(builder.ended, 1);
    return builder.items;
}

constexpr uint8_t kShift = kRyMenuModifierShift, kControl = kRyMenuModifierControl,
                  kAlt = kRyMenuModifierAlt;

// A row pairs one line, read in one mode, with the fields it must yield. The text in what also
// becomes the test's name, so two rows must still differ once their punctuation has turned into
// underscores.
struct LineRow
{
    const char *what;
    uint8_t mode;
    std::u16string line;
    Parsed expected;
};

// Empty, since it only ties the row type to the suite that is instantiated below.
class MenuLineTest : public testing::TestWithParam<LineRow>
{
};

// Compares field by field, so a failure names the field that is off. For "Print/^@p" the row wants
// the label "Print", the key 'p' and both Control and Shift, while "Zoom/@=" wants '=' with no
// modifier at all.
TEST_P(MenuLineTest, ParsesTheLineIntoItsFields)
{
    const LineRow &row = GetParam();
    std::vector<Parsed> items = Parse(row.line, row.mode);
    // Even a line with an empty label, such as "/", must give one item. The check has to stop the
    // test, because items[0] is read next.
    ASSERT_EQ(items.size(), 1u);
    const Parsed &got = items[0], &want = row.expected;
    EXPECT_EQ(got.depth, want.depth);
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.disabled, want.disabled);
    EXPECT_EQ(got.radio, want.radio);
    EXPECT_EQ(got.hilited, want.hilited);
    EXPECT_EQ(got.mnemonic, want.mnemonic);
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.modifiers, want.modifiers);
    EXPECT_EQ(got.name, want.name);
    // A tag left empty in a row is the label, as the parser defaults it.
    EXPECT_EQ(got.tag, want.tag.empty() ? want.label : want.tag);
}

// The mode decides how much of a line is syntax. "Open/O" gives Control and O in a pulldown or
// tabbed menu; a popup still cuts the label to "Open" but reports no key; an option menu keeps
// slashes, marks and tabs as label text.
constexpr uint8_t kPull = kRyMenuModePulldown, kOption = kRyMenuModeOption,
                  kPopup = kRyMenuModePopup, kTabbed = kRyMenuModeTabbed,
                  kCombo = kRyMenuModeComboBox;

// Fields: depth, label, disabled, radio, hilited, mnemonic, key, modifiers, name, tag.
INSTANTIATE_TEST_SUITE_P(
    Lines, MenuLineTest,
    testing::Values(
        LineRow{"accelerator", kPull, u"Open/O", {0, u"Open", 0, 0, 0, 0, 'O', kControl, u"", u""}},
        LineRow{"tabbed reads keys",
                kTabbed,
                u"Open/O",
                {0, u"Open", 0, 0, 0, 0, 'O', kControl, u"", u""}},
        LineRow{"popup reads none", kPopup, u"Open/O", {0, u"Open", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"ticked", kPull, u"!cShow Grid", {0, u"Show Grid", 0, 0, 1, 0, 0, 0, u"", u""}},
        LineRow{"unticked", kPull, u"!nShow Grid", {0, u"Show Grid", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"radio on", kPull, u"!rLeft", {0, u"Left", 0, 1, 1, 0, 0, 0, u"", u""}},
        LineRow{"radio off", kPull, u"!uLeft", {0, u"Left", 0, 1, 0, 0, 0, 0, u"", u""}},
        LineRow{"second mark is text", kPull, u"!c!cX", {0, u"!cX", 0, 0, 1, 0, 0, 0, u"", u""}},
        LineRow{"escaped mark", kPull, u"!!Bang", {0, u"!Bang", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"final !x is text", kPull, u"!c", {0, u"!c", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"option keeps marks", kOption, u"!cA", {0, u"!cA", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"disabled", kPull, u"(Paste", {0, u"Paste", 1, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"escaped paren", kPull, u"((Paste", {0, u"(Paste", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"both", kPull, u"(((Paste", {0, u"(Paste", 1, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"second paren ends", kPull, u"((((P", {0, u"((P", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"disabled check", kPull, u"(!cA", {0, u"A", 1, 0, 1, 0, 0, 0, u"", u""}},
        LineRow{"nested", kPull, u"\tCopy", {1, u"Copy", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"two tabs", kPull, u"\t\tCopy", {2, u"Copy", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"option keeps tab", kOption, u"\tCopy", {0, u"\tCopy", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"combo keeps tab", kCombo, u"\tCopy", {0, u"\tCopy", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"mnemonic", kPull, u"Save &As...", {0, u"Save As...", 0, 0, 0, 6, 0, 0, u"", u""}},
        LineRow{
            "doubled &", kPull, u"Fish && Chips", {0, u"Fish & Chips", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"final &", kPull, u"Rock&", {0, u"Rock&", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"second &", kPull, u"&a&b", {0, u"a&b", 0, 0, 0, 1, 0, 0, u"", u""}},
        LineRow{"backslash", kPull, u"a\\/b", {0, u"a/b", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"final backslash", kPull, u"ab\\", {0, u"ab\\", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"doubled slash", kPull, u"a//b", {0, u"a/b", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"shift kept",
                kPull,
                u"Print/^@p",
                {0, u"Print", 0, 0, 0, 0, 'p', kControl | kShift, u"", u""}},
        LineRow{"shift dropped", kPull, u"Zoom/@=", {0, u"Zoom", 0, 0, 0, 0, '=', 0, u"", u""}},
        LineRow{"words",
                kPull,
                u"Close/Ctrl Alt W",
                {0, u"Close", 0, 0, 0, 0, 'W', kControl | kAlt, u"", u""}},
        LineRow{"named", kPull, u"Help/F1", {0, u"Help", 0, 0, 0, 0, 65470, 0, u"F1", u""}},
        LineRow{"named with modifier",
                kPull,
                u"Next/cmd page_down",
                {0, u"Next", 0, 0, 0, 0, 0xFF56, kControl, u"page_down", u""}},
        LineRow{
            "tag", kPull, u"Quit/Q|quit", {0, u"Quit", 0, 0, 0, 0, 'Q', kControl, u"", u"quit"}},
        LineRow{"not a key", kPull, u"a/b/c", {0, u"a", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"bar before slash", kPull, u"a|b/c", {0, u"a|b", 0, 0, 0, 0, 0, 0, u"", u"b/c"}},
        LineRow{"bar without slash", kPull, u"a|b", {0, u"a|b", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"final bar", kPull, u"a/b|", {0, u"a", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"tag in popup", kPopup, u"A/x|t", {0, u"A", 0, 0, 0, 0, 0, 0, u"", u"t"}},
        LineRow{
            "option one label", kOption, u"A/B & C", {0, u"A/B & C", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"lone bang", kPull, u"!", {0, u"!", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"lone slash", kPull, u"/", {0, u"", 0, 0, 0, 0, 0, 0, u"", u""}},
        LineRow{"lone paren", kPull, u"(", {0, u"", 1, 0, 0, 0, 0, 0, u"", u""}}),
    [](const testing::TestParamInfo<LineRow> &info)
    {
        // GoogleTest takes only letters, digits and underscores in such names, so everything else
        // becomes an underscore: "final !x is text" turns into "final__x_is_text".
        std::string name;
        for (const char *c = info.param.what; *c != '\0'; c++)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Line ends separate items and do not finish them: "a\n\nb\n" holds "a", an empty item, "b" and a
// last empty item. The names flag is set there although no line has a bar, as a tag defaults to
// its label; two empty lines leave it unset.
TEST(MenuString, EveryLineIsAnItemAndNamesCountOnlyTags)
{
    RecordingBuilder builder;
    ASSERT_TRUE(RyParseMenuString(std::u16string_view(u"a\n\nb\n"), builder, kPull));
    ASSERT_EQ(builder.items.size(), 4u);
    EXPECT_EQ(builder.items[1].label, u"");
    EXPECT_TRUE(builder.has_names);
    RecordingBuilder empty;
    ASSERT_TRUE(RyParseMenuString(std::u16string_view(u"\n"), empty, kPull));
    EXPECT_EQ(empty.items.size(), 2u);
    EXPECT_FALSE(empty.has_names);
}

// Passes a string object made from native characters, not a UTF-16 view, and expects the same
// reading of tab, slash and key on its second line.
TEST(MenuString, ReadsNativeAndUnicodeStringsAlike)
{
    RyOwned<RyString> native;
    ASSERT_TRUE(RyStringCreateWithCString("File\n\tOpen/O", native.out()));
    RecordingBuilder builder;
    ASSERT_TRUE(RyParseMenuString(native.get(), builder, kPull));
    ASSERT_EQ(builder.items.size(), 2u);
    EXPECT_EQ(builder.items[1].label, u"Open");
    EXPECT_EQ(builder.items[1].depth, 1u);
    EXPECT_EQ(builder.items[1].key, uint32_t('O'));
}

// keysymdef.h's "#define XK_name 0xcode" lines, by lower-cased name.
std::map<std::string, uint32_t> ReadKeysyms()
{
    std::map<std::string, uint32_t> keysyms;
    std::ifstream file("/usr/include/X11/keysymdef.h");
    // Takes only defines whose value is written in hexadecimal, and captures the digits without
    // their 0x, which is why they are converted with base 16 below.
    std::regex define(R"(^#define XK_([A-Za-z0-9_]+)\s+0x([0-9a-fA-F]+))");
    std::string line;
    while (std::getline(file, line))
    {
        std::smatch match;
        if (!std::regex_search(line, match, define)) continue;
        std::string name = match[1];
        for (char &c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Lower-casing makes some names collide, XK_A and XK_a for instance. emplace keeps the
        // entry met first, so the order of the header decides.
        keysyms.emplace(name, uint32_t(std::stoul(match[2], nullptr, 16)));
    }
    return keysyms;
}

// Widens each char by itself, which is right for ASCII only. The key names tested here are all
// ASCII.
std::u16string Wide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(KeyNames, EachNameHasItsKeysymButTheListedExceptions)
{
    std::map<std::string, uint32_t> keysyms = ReadKeysyms();
    // A header that cannot be opened leaves the map empty, so this stops the test with a clear
    // reason before the names fail one after another.
    ASSERT_GT(keysyms.size(), 1000u) << "keysymdef.h (x11proto-dev) is missing";
    // These codes are expected in place of the header's and are looked up first: kp_home must give
    // 0xFF96, where the header has 0xFF95.
    const std::map<std::string, uint32_t> exceptions = {
        {"help", 0x1004FF6A},     {"kp_begin", 0xFF95}, {"kp_home", 0xFF96}, {"kp_left", 0xFF97},
        {"kp_up", 0xFF98},        {"kp_right", 0xFF99}, {"kp_down", 0xFF9A}, {"kp_page_up", 0xFF9B},
        {"kp_page_down", 0xFF9C}, {"kp_end", 0xFF9D},   {"delete", 0xFFFF},  {"space", 0x20}};
    // Names keysymdef.h does not have, with the keysym they stand for.
    const std::map<std::string, std::string> aliases = {
        {"pgup", "page_up"}, {"pgdown", "page_down"}, {"enter", "kp_enter"}};
    std::vector<std::string> names;
    for (int i = 1; i <= 35; i++)
        names.push_back("f" + std::to_string(i));
    for (int i = 1; i <= 10; i++)
        names.push_back("l" + std::to_string(i));
    for (int i = 1; i <= 15; i++)
        names.push_back("r" + std::to_string(i));
    for (const char *name : {"backspace",    "tab",         "linefeed",
                             "clear",        "return",      "pause",
                             "scroll_lock",  "sys_req",     "escape",
                             "delete",       "home",        "left",
                             "up",           "right",       "down",
                             "end",          "page_up",     "pgup",
                             "page_down",    "pgdown",      "begin",
                             "select",       "print",       "execute",
                             "insert",       "undo",        "redo",
                             "menu",         "find",        "cancel",
                             "break",        "mode_switch", "script_switch",
                             "num_lock",     "help",        "kp_space",
                             "kp_tab",       "kp_enter",    "enter",
                             "kp_f1",        "kp_f2",       "kp_f3",
                             "kp_f4",        "kp_begin",    "kp_home",
                             "kp_left",      "kp_up",       "kp_right",
                             "kp_down",      "kp_end",      "kp_insert",
                             "kp_delete",    "kp_page_up",  "kp_page_down",
                             "kp_equal",     "kp_multiply", "kp_add",
                             "kp_separator", "kp_subtract", "kp_decimal",
                             "kp_divide",    "space"})
        names.push_back(name);
    for (int i = 0; i <= 9; i++)
        names.push_back("kp_" + std::to_string(i));
    // 35 + 10 + 15 numbered keys, 62 listed names and 10 keypad digits make 132. A name added to
    // or dropped from the lists above has to change this count.
    ASSERT_EQ(names.size(), 132u);
    for (const std::string &name : names)
    {
        uint32_t expected;
        if (auto found = exceptions.find(name); found != exceptions.end())
            expected = found->second;
        else
        {
            // An alias is looked up under the header's name, "pgup" as "page_up", but the table is
            // still asked for the alias itself.
            auto alias = aliases.find(name);
            auto keysym = keysyms.find(alias != aliases.end() ? alias->second : name);
            ASSERT_NE(keysym, keysyms.end()) << name;
            expected = keysym->second;
        }
        EXPECT_EQ(RyKeyCodeForName(Wide(name)), expected) << name;
        // Case does not matter, and a name is a whole name, not a prefix.
        std::string upper = name;
        for (char &c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(RyKeyCodeForName(Wide(upper)), expected) << upper;
        // An unknown name gives 0. With the x added, "f1" becomes "f1x", which must not be taken
        // for F1.
        EXPECT_EQ(RyKeyCodeForName(Wide(name + "x")), 0u) << name;
    }
    // The exceptions' own keysyms differ, so the rows above checked something.
    EXPECT_EQ(keysyms.at("kp_home"), 0xFF95u);
    EXPECT_EQ(keysyms.at("help"), 0xFF6Au);
}

// Several names can share one code, and the reverse lookup must settle on one: 0xFFC8 is both F11
// and L1 in keysymdef.h and must answer "f11". A code without a name, such as 'a' or 0, gives
// null.
TEST(KeyNames, ACodeGivesItsFirstName)
{
    const std::pair<uint32_t, const char *> rows[] = {{0xFFC8, "f11"},      {0xFFDE, "r13"},
                                                      {0xFF55, "page_up"},  {0xFF8D, "kp_enter"},
                                                      {65474, "f5"},        {0xFF7E, "mode_switch"},
                                                      {0x20, "space"},      {'a', nullptr},
                                                      {0x1004FF6A, "help"}, {0, nullptr}};
    for (auto [code, name] : rows)
    {
        const char *got = RyKeyNameForCode(code);
        if (name == nullptr)
            EXPECT_EQ(got, nullptr) << code;
        else
            EXPECT_STREQ(got, name) << code;
    }
}

// Returns the path to the line with the given number, counted from 1. The result is sized from the
// string's length before the characters are copied into it.
std::u16string PathOf(std::u16string_view text, uint32_t target, uint8_t mode = kPull)
{
    RyButtonMenuPathFinder finder(target);
    EXPECT_TRUE(RyParseMenuString(text, finder, mode));
    RyOwned<RyString> path;
    EXPECT_TRUE(finder.GetPath(path.out()));
    std::u16string units(RyStringGetLength(path), u'\0');
    RyStringGetChars(path, {0, uint32_t(units.size())}, units.data());
    return units;
}

// The lines are File 1, Open 2, Save 3 and Edit 4. Save sits at the same level as Open and
// replaces it in the path, and Edit, back at the top, drops everything below.
TEST(MenuPathFinder, JoinsTheNamesDownToTheTarget)
{
    const std::u16string text = u"File\n\tOpen\n\tSave\nEdit";
    EXPECT_EQ(PathOf(text, 3), u"File|Save");
    EXPECT_EQ(PathOf(text, 1), u"File");
    EXPECT_EQ(PathOf(text, 4), u"Edit");
    // Tags name the levels.
    EXPECT_EQ(PathOf(u"File/F|file\n\tSave/S|save", 2), u"file|save");
    // Option menus do not nest: the tab stays in the label.
    EXPECT_EQ(PathOf(text, 3, kOption), u"\tSave");
    RyButtonMenuPathFinder finder(2);
    ASSERT_TRUE(RyParseMenuString(text, finder, kPull));
    EXPECT_TRUE(finder.ReachedTarget());
    // The count stops at the target: 2, although the text has four lines.
    EXPECT_EQ(finder.GetLineCount(), 2u);
}

TEST(MenuPathFinder, DeepLinesStayWithinTheLevelsThatExist)
{
    // An indented first line is at the top, a jump of two tabs goes one level down.
    EXPECT_EQ(PathOf(u"\t\tA", 1), u"A");
    // B has three tabs but may go only one level below A, and C with two tabs then fits one level
    // below B.
    EXPECT_EQ(PathOf(u"A\n\t\t\tB\n\t\tC", 3), u"A|B|C");
    EXPECT_EQ(PathOf(u"A\n\t\t\tB\n\t\tC", 2), u"A|B");
    // Forty tabs on every line: one level per line, never past the limit.
    std::u16string text;
    // Each line can add one level at most, so there must be at least kRyMenuDepthLimit + 1 lines
    // for the limit to be reached. The last line end adds an empty 41st line, which lies past the
    // target of 40.
    for (int line = 0; line < 40; line++)
        text += std::u16string(40, u'\t') + u"x\n";
    RyButtonMenuPathFinder finder(40);
    ASSERT_TRUE(RyParseMenuString(text, finder, kPull));
    // One name more than the limit, because the top level counts as depth 0. Lines beyond that
    // depth must not make the list longer.
    ASSERT_EQ(finder.GetNames().size(), kRyMenuDepthLimit + 1);
    for (const std::u16string &name : finder.GetNames())
        EXPECT_EQ(name, u"x");
}

} // namespace
