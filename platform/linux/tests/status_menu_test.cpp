// The status icon's menu text: entries, separators, greyed labels, tags, submenus and the paths
// picks report, and texts nested far deeper than a menu goes.
#include <gtest/gtest.h>

#include "controls/button/menu_string.h"
#include "platform/linux/status_menu.h"

namespace
{

std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

std::u16string Wide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

std::string PathOf(const std::vector<RyStatusMenuItem> &menu, uint32_t id)
{
    std::u16string path;
    return RyStatusMenuGetItemPath(menu, id, path) ? Narrow(path) : "<none>";
}

TEST(StatusMenu, ThreeLinesGiveTwoEntriesAroundASeparator)
{
    std::vector<RyStatusMenuItem> menu = RyStatusMenuParse(u"Open file|open\n-\nQuit");
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(Narrow(menu[0].label), "Open file");
    EXPECT_EQ(Narrow(menu[0].tag), "open");
    EXPECT_FALSE(menu[0].separator);
    EXPECT_TRUE(menu[1].separator);
    EXPECT_EQ(menu[2].id, 3u);
    // The first entry reports its tag, the last its label.
    EXPECT_EQ(PathOf(menu, 1), "open");
    EXPECT_EQ(PathOf(menu, 3), "Quit");
    EXPECT_EQ(PathOf(menu, 4), "<none>");
}

TEST(StatusMenu, PathsJoinEachLevelByItsTagOrLabel)
{
    struct Row
    {
        const char *text;
        uint32_t id;
        const char *path;
    };
    const Row rows[] = {
        {"File\n\tNew", 2, "File|New"},
        {"File|f\n\tNew|n", 2, "f|n"},
        {"A\n\tB\n\t\tC", 3, "A|B|C"},
        // The run of the submenu ends at the first shallower line, which carries on above.
        {"A\n\tB\nC", 3, "C"},
        {"A\n\t\tB\n\t\tC", 3, "A|C"},
        // The run is as deep as its first line: a line between the levels closes it, and the
        // owner takes no more, so the line carries on at the owner's level.
        {"A\n\t\tB\n\tC", 3, "C"},
        {"A\n\tB\n\t\tC\n\tD", 4, "A|D"},
        // An empty line is an entry of its own, with an empty label.
        {"A\n\nB", 3, "B"},
        {"A\n\nB", 2, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(PathOf(RyStatusMenuParse(Wide(row.text)), row.id), row.path);
    }
}

TEST(StatusMenu, OneParenthesisGreysAnEntryAndTwoDoNot)
{
    std::vector<RyStatusMenuItem> menu = RyStatusMenuParse(u"(Saved\n((Kept\nPlain\n(");
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_TRUE(menu[0].disabled);
    EXPECT_EQ(Narrow(menu[0].label), "(Saved");
    EXPECT_FALSE(menu[1].disabled);
    EXPECT_FALSE(menu[2].disabled);
    EXPECT_TRUE(menu[3].disabled);
}

TEST(StatusMenu, ATextOfAHundredThousandTabsNestsNoDeeperThanTheCap)
{
    std::u16string text = u"top\n";
    for (uint32_t depth = 1; depth <= 2 * kRyStatusMenuMaxDepth; depth++)
        text += std::u16string(depth, u'\t') + u"step\n";
    text += std::u16string(100000, u'\t') + u"deep\n";
    std::vector<RyStatusMenuItem> menu = RyStatusMenuParse(text);
    ASSERT_EQ(menu.size(), 1u);
    uint32_t levels = 0;
    for (const std::vector<RyStatusMenuItem> *items = &menu; !items->empty();
         items = &items->back().children)
        levels++;
    EXPECT_EQ(levels, kRyStatusMenuMaxDepth + 1);
    // Every line is still found, the deepest at the cap.
    for (uint32_t id = 1; id <= 2 + 2 * kRyStatusMenuMaxDepth; id++)
        EXPECT_NE(PathOf(menu, id), "<none>") << id;
    // The last line sits at the cap, under the steps above it.
    std::string deepest = "top";
    for (uint32_t level = 1; level < kRyStatusMenuMaxDepth; level++)
        deepest += "|step";
    EXPECT_EQ(PathOf(menu, 2 + 2 * kRyStatusMenuMaxDepth), deepest + "|deep");
}

// What the popup menu's parser reads of each line of the text.
class Lines : public RyMenuBuilder
{
  public:
    struct Line
    {
        uint32_t depth;
        std::string label, tag;
        bool disabled;
    };
    std::vector<Line> lines;
    bool AddItem(const RyMenuItem &item) override
    {
        lines.push_back({item.depth, Narrow(std::u16string(item.label)),
                         Narrow(std::u16string(item.tag)), item.disabled});
        return false;
    }
};

TEST(StatusMenu, ThePopupTextShowsEveryLabelAsWrittenTaggedByItsId)
{
    // Every mark the popup menu reads in a label, a greyed and an ungreyed parenthesis (a
    // greyed label keeps its own, as the entry's label does), a separator, a submenu and a tab
    // inside a label.
    std::vector<RyStatusMenuItem> menu =
        RyStatusMenuParse(u"!c A & B/C\\D|x\n(Grey\n((Kept\n-\nFile\n\tNew\tOne\n\t-x");
    Lines parsed;
    ASSERT_TRUE(RyParseMenuString(RyStatusMenuToPopupText(menu), parsed, 8));
    struct Expected
    {
        uint32_t depth;
        const char *label, *tag;
        bool disabled;
    };
    const Expected expected[] = {
        {0, "!c A & B/C\\D", "1", false},
        {0, "(Grey", "2", true},
        {0, "((Kept", "3", false},
        {0, "-", "-", false},
        {0, "File", "5", false},
        {1, "New One", "6", false},
        {1, "-x", "7", false},
    };
    ASSERT_EQ(parsed.lines.size(), std::size(expected));
    for (size_t i = 0; i < parsed.lines.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(parsed.lines[i].depth, expected[i].depth);
        EXPECT_EQ(parsed.lines[i].label, expected[i].label);
        EXPECT_EQ(parsed.lines[i].tag, expected[i].tag);
        EXPECT_EQ(parsed.lines[i].disabled, expected[i].disabled);
    }
}

TEST(StatusMenu, APickNamesTheEntryByItsLastTag)
{
    struct Row
    {
        const char *pick;
        uint32_t id;
    };
    const Row rows[] = {
        {"7", 7},
        {"5|6", 6},
        {"1|2|30", 30},
        {"", 0},
        {"5|", 0},
        {"x", 0},
        {"12a", 0},
        // More digits than any menu has lines.
        {"4294967296", 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RyStatusMenuIdOfPick(Wide(row.pick)), row.id) << row.pick;
}

} // namespace
