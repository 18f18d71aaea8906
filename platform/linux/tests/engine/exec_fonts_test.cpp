// The font routines over the real font machinery: the DejaVu fonts through fontconfig, the
// graphics library's measuring and the window system's screen for font files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "exec/files/font_files.h"
#include "exec/interface/interface.h"
#include "exec/tests/runtime_values.h"
#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "platform/host/host_files.h"
#include "platform/host/host_fonts.h"
#include "platform/linux/windows_screen.h"
#include "script/property_ids.h"
#include "script/property_lists.h"
#include "script/property_slots.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "statements/chunks/global_properties.h"

namespace
{

// A fixed path, so these tests need the DejaVu fonts installed in this folder.
const char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Ends in a line feed, so the first system family follows directly. Without a user interface this
// text is the whole answer. The tests use `sizeof - 1` for its length, to leave out the
// terminating zero.
const char kThemeNames[] =
    "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)\n";

// The graphics library and the screen are set up once for the whole suite, while the dispatcher,
// the context and the measured object are new for each test. Errors stay in m_context within a
// test, so a test that provokes one has to reset the status before it goes on.
class ExecFonts : public ExecTest
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(RyGInitialize());
        s_screen = new RyWindowsScreen;
        RyScreenContextSet(s_screen);
    }
    static void TearDownTestSuite()
    {
        // The fonts go first, while the screen they were loaded through is still registered. The
        // context is then cleared before the screen is deleted, so that it never points at a
        // deleted object.
        RyFontFinalize();
        RyScreenContextSet(nullptr);
        delete s_screen;
        RyGFinalize();
    }
    void SetUp() override
    {
        ExecTest::SetUp();
        // The root lends the platform fonts the records measure with.
        RyDispatcher = new RyDispatch;
        // The first argument is a mask of the attributes to set: 7 sets family, size and style
        // together, and the 2 used further down sets the style alone.
        m_object.SetFontAttributes(7, Key("DejaVu Sans"), 16, 0);
    }
    void TearDown() override
    {
        // Unloads the font files a test has left behind, so that they don't show up in the next
        // test's lists. Some tests have already made this call themselves, so it has to stand
        // being repeated.
        RyFontFinalize();
        delete RyDispatcher;
        // Some tests leave this global set to true, and the next test must find it false.
        RyNoUI = false;
        ExecTest::TearDown();
    }

    std::string Measure(RyValueRef text, const char *mode, bool unicode = false)
    {
        RyOwned<RyString> answer;
        // A null mode asks for the default, which is not the same as an empty mode. The temporary
        // made from `mode` lives until the end of the whole call, so the pointer taken from it
        // stays valid.
        RyExecInterface::EvalMeasureText(m_context, text, &m_object,
                                         mode != nullptr ? TestString(mode).get() : nullptr,
                                         unicode, answer.out());
        return m_context.HasError() ? "<error>" : Utf8(answer);
    }
    std::string Names()
    {
        RyOwned<RyString> names;
        RyExecInterface::EvalFontNames(m_context, nullptr, names.out());
        return m_context.HasError() ? "<error>" : Utf8(names);
    }
    // Read as scripts read the global property: through its row.
    std::string FilesInUse()
    {
        const RyPropertyInfo *row = RyPropertyFindInfo(kRyPropertyFontFilesInUse, false, false);
        if (row == nullptr || row->getter == nullptr) return "<no getter>";
        RyPropertyListSlot<RyStringRef> slot{0, nullptr};
        // The getter fills the slot with an array of strings and its count.
        row->getter(m_context, {nullptr, 0, nullptr}, &slot);
        if (m_context.HasError()) return "<error>";
        std::string lines;
        for (uint32_t i = 0; i < slot.count; i++)
            lines += (i == 0 ? "" : "\n") + Utf8(slot.elements[i]);
        // The array belongs to the caller, so it is freed here, after its strings have been copied
        // into `lines`.
        RyPropertyFreeStringList(slot.elements, slot.count);
        return lines;
    }
    std::string Result()
    {
        RyOwned<RyString> result;
        EXPECT_TRUE(m_context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
        return Utf8(result);
    }
    // Success or failure ends up in the result, which Result reads; nothing is returned here.
    void Load(const char *path, bool globally = false)
    {
        RyExecInterface::ExecLoadFont(m_context, TestString(path), globally);
    }
    void Unload(const char *path) { RyExecInterface::ExecUnloadFont(m_context, TestString(path)); }

    static RyWindowsScreen *s_screen;
    RyExecContext m_context;
    RyObject m_object;
};

RyWindowsScreen *ExecFonts::s_screen = nullptr;

// Counts whole lines only, so "DejaVu Sans" isn't found in "DejaVu Sans Mono". The text needs a
// line feed before its first line and after its last one, which is why callers add them.
size_t Count(const std::string &text, const std::string &line)
{
    size_t count = 0;
    // The search moves on by one character and not by the whole match, because the line feed that
    // ends one line also begins the next: "\nA\nA\n" counts 2.
    for (size_t at = text.find("\n" + line + "\n"); at != std::string::npos;
         at = text.find("\n" + line + "\n", at + 1))
        count++;
    return count;
}

TEST_F(ExecFonts, FontNamesAreTheThemeNamesThenTheSystemFamiliesSorted)
{
    std::string names = Names();
    ASSERT_EQ(names.compare(0, sizeof kThemeNames - 1, kThemeNames), 0) << names;
    std::string families = names.substr(sizeof kThemeNames - 1);
    ASSERT_FALSE(families.empty());
    EXPECT_NE(families.back(), '\n') << "the last family ends the text";
    std::string previous;
    size_t start = 0;
    // The last family has no line feed, so `end` becomes the size and `start` then passes it,
    // which ends the loop.
    while (start <= families.size())
    {
        size_t end = families.find('\n', start);
        if (end == std::string::npos) end = families.size();
        std::string family = families.substr(start, end - start);
        // Equal neighbours pass this check; that a family is listed only once is tested by the
        // counts below.
        EXPECT_LE(previous, family) << "sorted exactly";
        previous = family;
        start = end + 1;
    }
    EXPECT_EQ(Count("\n" + families + "\n", "DejaVu Sans"), 1u);
    EXPECT_EQ(Count("\n" + families + "\n", "DejaVu Math TeX Gyre"), 1u);

    RyNoUI = true;
    EXPECT_EQ(Names(), kThemeNames) << "without a user interface only the theme names";
}

TEST_F(ExecFonts, SizesAndStylesAreFixedAndEmptyWithoutAUserInterface)
{
    for (bool no_ui : {false, true})
    {
        SCOPED_TRACE(no_ui ? "without UI" : "with UI");
        RyNoUI = no_ui;
        RyOwned<RyString> sizes, styles;
        RyExecInterface::EvalFontSizes(m_context, TestString("Arial"), sizes.out());
        RyExecInterface::EvalFontStyles(m_context, TestString("DejaVu Sans"), 12, styles.out());
        // The size list is the single entry 0 rather than a series of sizes.
        EXPECT_EQ(Utf8(sizes), no_ui ? "" : "0");
        EXPECT_EQ(Utf8(styles), no_ui ? "" : "plain\nbold\nitalic\nbold-italic");
    }
}

TEST_F(ExecFonts, TheLanguageIsThatOfTheFamilyBeforeAnyComma)
{
    // What follows the comma has no effect, as "DejaVu Serif,japanese" still answers ansi. A
    // family that isn't installed gives the same answer and no error.
    const char *const fonts[] = {"DejaVu Sans", "DejaVu Sans,unicode", "DejaVu Serif,japanese",
                                 "No Such Family Anywhere"};
    for (const char *font : fonts)
    {
        RyOwned<RyName> language;
        RyExecInterface::EvalFontLanguage(m_context, TestString(font), language.out());
        ASSERT_FALSE(m_context.HasError());
        EXPECT_EQ(Utf8(RyNameGetString(language)), "ansi") << font;
    }
    // 11 is the length of "DejaVu Sans" in UTF-16 units.
    EXPECT_EQ(HostFontGetCharset(u"DejaVu Sans", 11), kHostFontCharsetAnsi);
}

// DejaVu Sans has 2048 units an em, an ascent of 1901 and a descent of 483 (its hhea table): at
// 16 pixels 14.85 and 3.77. hb-shape gives "Hello world" 11481 units (89.70 pixels) in the
// book face and 13104 (102.38) in the bold one.
TEST_F(ExecFonts, MeasuringAnswersWidthSizeAndBounds)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        const char *mode;
        const char *answer;
    };
    // Fractions are cut off, not rounded: 89.70 gives 89, 14.85 gives 14 and 3.77 gives 3. Bounds
    // are left, top, right and bottom with the baseline at 0, so the top is -14, and the height in
    // the size row is 14 + 3 = 17. Empty text has no width but keeps its height.
    const Row rows[] = {
        {"width by default", u"Hello world", nullptr, "89"},
        {"width asked for in any case", u"Hello world", "WIDTH", "89"},
        {"size", u"Hello world", "size", "89,17"},
        {"bounds", u"Hello world", "bounds", "0,-14,89,3"},
        {"empty text", u"", nullptr, "0"},
        {"empty bounds", u"", "bounds", "0,-14,0,3"},
        {"unknown mode", u"Hello", "height", "<error>"},
        {"empty mode", u"Hello", "", "<error>"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A bad mode leaves its error in the shared context; without this reset, every row after
        // it would answer "<error>".
        m_context.SetStatus(kRyExecStatusNormal);
        EXPECT_EQ(Measure(RyValueOf(Text(row.text).get()), row.mode), row.answer);
    }
    EXPECT_EQ(ExecErrorText(), "") << "a bad mode records no error code";
}

TEST_F(ExecFonts, MeasuringFollowsTheObjectsStyleAndTheUnicodeFlag)
{
    // Only the style changes; family and size stay as SetUp left them. The expected 102 is the
    // bold face's 102.38 with the fraction cut off.
    m_object.SetFontAttributes(2, nullptr, 0, 0x57);
    EXPECT_EQ(Measure(RyValueOf(Text(u"Hello world").get()), nullptr), "102");

    m_object.SetFontAttributes(2, nullptr, 0, 0);
    const char16_t units[] = u"Hello world";
    // 22 bytes are the 11 UTF-16 units of the text in host order. They are passed as plain data,
    // and the unicode flag is what makes them count as text.
    std::string bytes(reinterpret_cast<const char *>(units), 22);
    EXPECT_EQ(Measure(RyValueOf(Bytes(bytes).get()), nullptr, true), "89");
    EXPECT_EQ(Measure(RyValueOf(Bytes(bytes + "x").get()), nullptr, true), "89")
        << "an odd last byte is left out";
}

TEST_F(ExecFonts, AFontFileLoadedTwiceIsListedOnceAndUnloadsOnce)
{
    std::string before = Names();
    Load(kSans);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(FilesInUse(), kSans);
    std::string after = Names();
    // The system already lists this family, so the count is compared with the one before loading
    // and not with a fixed number. The line feed is added because the names end without one.
    EXPECT_EQ(Count(after + "\n", "DejaVu Sans"), Count(before + "\n", "DejaVu Sans") + 1)
        << "the file's family joins the list once more";

    Load(kSans);
    Load(kSans, true);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(FilesInUse(), kSans) << "the other flag replaces the entry";

    // One unload is enough after three loads: loads are not counted, and the list had kept a
    // single entry.
    Unload(kSans);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(FilesInUse(), "");
    EXPECT_EQ(Names(), before);
    Unload(kSans);
    EXPECT_EQ(Result(), "") << "a file not loaded unloads at once";
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(ExecFonts, LoadingAndUnloadingAFontFileRedrawEveryOpenStack)
{
    // Declared before the stack is made, so the owner is still there when the stack is deleted at
    // the end.
    RyObject root;
    RyStack *stack = new RyStack;
    stack->SetOwner(&root);
    stack->SetRect({0, 0, 100, 50});
    // Only an open window showing a card has anything to redraw.
    RyCard *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    stack->OpenWindow(kRyStackModeTopLevel);
    RyOpenStacks = new RyStackList(true);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    // Opening the window may have left an update pending; clearing it makes sure that what is seen
    // next comes from loading the font.
    stack->ClearPendingUpdate();
    Load(kSans);
    EXPECT_EQ(stack->GetPendingUpdate().width, 100);
    EXPECT_EQ(stack->GetPendingUpdate().height, 50);
    // Each step uses a new size, 100, then 120, then 140 wide, so an update left over from an
    // earlier step can't pass for the new one.
    stack->SetRect({0, 0, 120, 60});
    stack->ClearPendingUpdate();
    Unload(kSans);
    EXPECT_EQ(stack->GetPendingUpdate().width, 120);
    // Loaded again so that shutting down has a file to unload.
    Load(kSans);
    stack->SetRect({0, 0, 140, 70});
    stack->ClearPendingUpdate();
    RyFontFinalize();
    EXPECT_EQ(stack->GetPendingUpdate().width, 140) << "shut-down's unloading redraws too";
    // The list goes before the stack and its pointer is cleared, because TearDown calls
    // RyFontFinalize again and must not come upon a deleted stack.
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
    delete stack;
}

TEST_F(ExecFonts, FontFilesListNewestFirstAndResolveRelativePaths)
{
    const char serif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    Load(kSans);
    Load(serif);
    EXPECT_EQ(FilesInUse(), std::string(serif) + "\n" + kSans);
    Unload(serif);

    char *folder = HostGetCurrentDirectory();
    ASSERT_NE(folder, nullptr);
    std::string relative;
    // One "../" for each slash climbs from the current folder to the root: /a/b gives "../../".
    // The font's path follows without its leading slash.
    for (const char *at = folder; *at != 0; at++)
        if (*at == '/') relative += "../";
    relative += std::string(kSans).substr(1);
    Load(relative.c_str());
    EXPECT_EQ(Result(), "");
    // The path is joined to the folder but its "../" parts are kept, so it differs as text from
    // kSans. The same file is therefore listed twice.
    EXPECT_EQ(FilesInUse(), std::string(folder) + "/" + relative + "\n" + kSans)
        << "a relative path is taken from the current folder";
    // The folder's text was allocated for the caller, who has to release it with free.
    std::free(folder);
}

TEST_F(ExecFonts, AFileThatIsNoFontFailsAndChangesNothing)
{
    Load(kSans);
    // Three ways to fail: a file that doesn't exist, a file that holds no font, and a folder. The
    // font loaded before must survive each of them.
    const char *const paths[] = {"/usr/share/fonts/truetype/dejavu/no-such-face.ttf",
                                 "/etc/hostname", "/usr/share/fonts"};
    for (const char *path : paths)
    {
        Load(path);
        EXPECT_EQ(Result(), "can't load font file") << path;
        EXPECT_EQ(FilesInUse(), kSans) << path;
    }
    // A failed load is reported in the result alone, and the script's error list stays empty.
    EXPECT_EQ(ExecErrorText(), "");
}

} // namespace
