// The filter lists, initial paths and custom colours the system choosers are handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interface/dialogs.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"

namespace
{

using Dialogs = RyWindowsDialogs;

// NUL as a visible "|" so that failures read.
std::string Show(const std::u16string &text)
{
    std::string shown;
    // The cast to char suits the ASCII text these tests use. A bar already in the text looks the
    // same as a NUL here.
    for (char16_t unit : text)
        shown += unit == u'\0' ? '|' : char(unit);
    return shown;
}

// Stands in for the disk, so the results do not depend on which folders the machine has. The match
// is exact: a query for "/tmp/" with a trailing slash would count as missing.
bool OnlyTmpExists(const std::u16string &folder)
{
    return folder == u"/tmp";
}

struct FilterRow
{
    const char *name;
    const char16_t *text;
    const char *expected;
};

TEST(WindowsDialogsTest, FilterFromText)
{
    // Commas and line feeds both separate fields, and a lone pattern serves as its own
    // description. Each expected list shows one closing NUL, where the lists from FilterFromTypes
    // show two.
    const FilterRow rows[] = {
        {"empty", u"", "All Files (*.*)|*.*|"},
        {"one pattern", u"*.txt", "*.txt|*.txt|"},
        {"pairs by comma", u"Text,*.txt,All,*.*", "Text|*.txt|All|*.*|"},
        {"pairs by line", u"Text\n*.txt", "Text|*.txt|"},
    };
    for (const FilterRow &row : rows)
        EXPECT_EQ(Show(Dialogs::FilterFromText(row.text)), row.expected) << row.name;
}

TEST(WindowsDialogsTest, FilterFromTypes)
{
    struct Row
    {
        const char *name;
        // Rows with fewer records leave the rest empty; count says how many are passed on.
        std::u16string types[3];
        uint32_t count;
        const char *expected;
    };
    // A record is a description, a bar and comma-separated extensions, so "Images|png,jpg" gives
    // the pattern "*.png;*.jpg". Later fields are ignored, and when no record yields a pair the
    // list falls back to all files.
    const Row rows[] = {
        {"two extensions", {u"Images|png,jpg"}, 1, "Images|*.png;*.jpg||"},
        {"no extension field", {u"Anything"}, 1, "Anything|*.*||"},
        {"empty extension field and more fields", {u"Docs||x|y"}, 1, "Docs|*.*||"},
        {"empty records skipped",
         {u"", u"Text|txt", u"Images|png"},
         3,
         "Text|*.txt|Images|*.png||"},
        {"nothing", {u""}, 1, "All Files|*.*||"},
        {"no records", {}, 0, "All Files|*.*||"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Show(Dialogs::FilterFromTypes(row.types, row.count)), row.expected) << row.name;
}

TEST(WindowsDialogsTest, ChosenTypeIsTheDescriptionOfThePair)
{
    std::u16string types[] = {u"Text|txt", u"Images|png,jpg"};
    std::u16string filter = Dialogs::FilterFromTypes(types, 2);
    // The index counts pairs from 1, not strings: 2 answers "Images", the third string in the
    // list. An index past the last pair answers an empty string.
    EXPECT_EQ(Show(Dialogs::FilterDescription(filter, 1)), "Text");
    EXPECT_EQ(Show(Dialogs::FilterDescription(filter, 2)), "Images");
    EXPECT_EQ(Show(Dialogs::FilterDescription(filter, 3)), "");
}

TEST(WindowsDialogsTest, InitialPath)
{
    struct Row
    {
        const char *name;
        const char16_t *path;
        uint32_t flags;
        const char *folder;
        const char *file_name;
    };
    // A missing folder costs only the folder: the proposed file name survives. With the folder
    // flag the whole path is the folder, so "/tmp" is not split into a parent and a leaf.
    const Row rows[] = {
        {"save proposes the leaf in its folder", u"/tmp/report.txt", kRyDialogFlagSave, "/tmp",
         "report.txt"},
        {"open uses only the folder", u"/tmp/report.txt", 0, "/tmp", ""},
        {"backslashes become slashes", u"\\tmp\\report.txt", kRyDialogFlagSave, "/tmp",
         "report.txt"},
        {"save of a bare name", u"report.txt", kRyDialogFlagSave, "", "report.txt"},
        {"missing folder is dropped", u"/nowhere/report.txt", kRyDialogFlagSave, "", "report.txt"},
        {"a folder chooser opens in the path", u"/tmp", kRyDialogFlagFolder, "/tmp", ""},
    };
    for (const Row &row : rows)
    {
        RyDialogInitialPath initial = Dialogs::SplitInitialPath(row.path, row.flags, OnlyTmpExists);
        EXPECT_EQ(Show(initial.folder), row.folder) << row.name;
        EXPECT_EQ(Show(initial.file_name), row.file_name) << row.name;
    }
}

TEST(WindowsDialogsTest, NativeChoosersAreNotAvailable)
{
    // Filled beforehand so that a chooser that is not available can be seen to leave the caller's
    // paths alone.
    std::u16string paths = u"kept", type = u"kept";
    EXPECT_EQ(Dialogs::ChooseFile(u"Open", u"", {}, 0, paths, type),
              RyDialogOutcome::kNotAvailable);
    EXPECT_EQ(Show(paths), "kept");
    RyColor color = {1, 2, 3};
    EXPECT_EQ(Dialogs::ChooseColor({0, 0, 0}, color), RyDialogOutcome::kNotAvailable);
    EXPECT_EQ(color.red, 1);
}

} // namespace

namespace
{

// A screen whose primary button stays down for a number of polls, recording what is flushed.
class ReleasingScreen : public RyScreenContext
{
  public:
    explicit ReleasingScreen(int polls_down, bool abort) : m_polls_down(polls_down), m_abort(abort)
    {
    }
    bool GetMouseButtonState(uint32_t button, bool &r_abort) override
    {
        buttons.push_back(button);
        r_abort = m_abort;
        // The decrement comes after the comparison: a start of 3 answers true three times and
        // false on the fourth poll, and a start of 0 answers false at once.
        return m_polls_down-- > 0;
    }
    void FlushEvents(RyFlushKind kind) override { flushed.push_back(kind); }
    uint16_t GetModifierState() override { return 0x3; }

    std::vector<uint32_t> buttons;
    std::vector<RyFlushKind> flushed;

  private:
    int m_polls_down;
    bool m_abort;
};

TEST(WindowsDialogsTest, FinishingADialogDrainsTheClosingClickAndRereadsTheModifiers)
{
    struct Row
    {
        const char *name;
        int polls_down;
        bool abort;
        size_t flushes;
    };
    // The counts are one down-and-up pair, plus another for each poll that finds the button held
    // without an abort: 2 + 3 × 2 = 8 for three polls. With the abort set, the first poll ends the
    // hold, which leaves 2.
    const Row rows[] = {
        {"button already up", 0, false, 2},
        {"held for three polls", 3, false, 8},
        {"a wait that aborts ends the hold", 3, true, 2},
    };
    for (const Row &row : rows)
    {
        ReleasingScreen screen(row.polls_down, row.abort);
        RyScreenContextSet(&screen);
        // Cleared for each row, so that the 0x3 checked below must come from this call and not
        // from the row before.
        RyModifierSnapshot = 0;
        Dialogs::FinishDialog();
        // The screen lives on the stack of this pass, so the global context must let go of it
        // before the pass ends.
        RyScreenContextSet(nullptr);
        EXPECT_EQ(screen.flushed.size(), row.flushes) << row.name;
        // Even positions hold the mouse-down flushes and odd ones the mouse-up flushes, so each
        // press is dropped before its release.
        for (size_t i = 0; i < screen.flushed.size(); i++)
            EXPECT_EQ(screen.flushed[i], i % 2 == 0 ? kRyFlushMouseDown : kRyFlushMouseUp)
                << row.name;
        for (uint32_t button : screen.buttons)
            EXPECT_EQ(button, 1u) << row.name;
        EXPECT_EQ(RyModifierSnapshot, 0x3) << row.name;
    }
}

} // namespace
