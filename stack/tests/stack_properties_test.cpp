// The stack's own properties, written and read as a script would: its style and decorations,
// the sizes it may take, its name, the fixed answers, the rows a stack refuses, its link colours,
// stackFiles and file name, what an open stack does with a change, and the display it is on.
#include <string>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "script/property_ids.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// The display screen, counting the windows made.
class WindowScreen : public DisplayScreen
{
  public:
    // Counted before the window is made, so this is the number of requests. A test compares it
    // with an earlier reading to tell a new window from one that was kept.
    uint32_t windows_made = 0;
    bool NewWindow(RyPlatformWindow &r_window) override
    {
        windows_made++;
        return RyScreenContext::NewWindow(r_window);
    }
};

// One row of a table run by RunSteps: an optional write with its expected result and errors, then
// a read. The property read may differ from the one written, which is how a row shows that one
// setting changes another.
struct Step
{
    const char *label;
    uint32_t property;
    // Null writes nothing: the row only reads.
    const char *value;
    // Has no effect in a row whose value is null, as nothing is written there.
    bool taken;
    const char *errors;
    // Then read back: the property named, plainly.
    uint32_t read;
    const char *reads;
};

class StackPropertiesTest : public PropertyFixture
{
  protected:
    WindowScreen screen;

    void SetUp() override
    {
        // The screen context is set before the base fixture builds its objects and taken away
        // after they are torn down, so they have a screen for their whole life.
        RyScreenContextSet(&screen);
        PropertyFixture::SetUp();
        RyLockScreenCount = 0;
        RyScreenDirty = false;
        RyOpenStacks = new RyStackList(true);
        // Listed by hand, so the stack is on the open list in every test here, whether or not the
        // test opens its window.
        ASSERT_TRUE(RyOpenStacks->Add(stack));
    }
    void TearDown() override
    {
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyScreenDirty = false;
        PropertyFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // The property set to empty itself.
    bool WriteEmpty(RyObject &object, uint32_t property)
    {
        // This goes to SetProperty directly, so the status is put back to normal first and an
        // error from an earlier access cannot carry over.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(kRyEmptyString);
        value.type = kRyExecValueTypeValueRef;
        return object.SetProperty(context, 0, property, nullptr, false, value);
    }
    // The steps share one object and run in order, so each row starts from what the rows before it
    // left. Moving or removing a row can change what later ones read.
    void RunSteps(RyObject &object, const std::vector<Step> &steps)
    {
        for (const Step &step : steps)
        {
            SCOPED_TRACE(step.label);
            if (step.value != nullptr)
            {
                EXPECT_EQ(Write(object, step.property, step.value), step.taken);
            }
            // Checked before the read, so that errors of the write are not mixed with any the read
            // might add.
            EXPECT_EQ(Errors(), step.errors);
            EXPECT_EQ(Read(object, step.read), step.reads);
        }
    }
};

TEST_F(StackPropertiesTest, StyleAndDecorationsReadBackAsTheirWords)
{
    constexpr uint32_t kStyle = kRyPropertyStyle, kDecorations = kRyPropertyDecorations,
                       kClose = kRyPropertyCloseBox;
    // Several rows lean on the one before. Setting decorations to default leaves no close box of
    // the stack's own, so turning the close box on starts from the usual five words; turning the
    // shadow off then adds noshadow to those five. Words are normalised, with menu bringing title
    // along, but the number 5 reads back as 5. A refused word leaves the whole earlier value
    // standing: title,wings fails and title,close,metal is still read.
    const Step steps[] = {
        {"a new stack's close box", kClose, nullptr, true, "", kClose, "true"},
        {"and live resizing", kRyPropertyLiveResizing, nullptr, true, "", kRyPropertyLiveResizing,
         "true"},
        {"and decorations", kDecorations, nullptr, true, "", kDecorations,
         "title,menu,minimize,maximize,close"},
        {"sheet is stored as modal", kStyle, "sheet", true, "", kStyle, "modal"},
        {"shadow is a palette", kStyle, "shadow", true, "", kStyle, "palette"},
        {"and so is roundrect", kStyle, "roundrect", true, "", kStyle, "palette"},
        {"modeless", kStyle, "Modeless", true, "", kStyle, "modeless"},
        {"top-level", kStyle, "toplevel", true, "", kStyle, "toplevel"},
        {"no such style", kStyle, "drawer", false, "855,0,0", kStyle, "toplevel"},
        {"the mode's decorations", kDecorations, "default", true, "", kDecorations, "default"},
        {"have no close box of their own", kClose, nullptr, true, "", kClose, "false"},
        {"a close box makes the usual five", kClose, "true", true, "", kDecorations,
         "title,menu,minimize,maximize,close"},
        {"no shadow", kRyPropertyShadow, "false", true, "", kDecorations,
         "title,menu,minimize,maximize,close,noshadow"},
        {"a number reads as it was given", kDecorations, "5", true, "", kDecorations, "5"},
        {"menu brings the title", kDecorations, "menu", true, "", kDecorations, "title,menu"},
        {"spaces before words", kDecorations, "close, metal", true, "", kDecorations,
         "title,close,metal"},
        {"a word that is none", kDecorations, "title,wings", false, "556,0,0", kDecorations,
         "title,close,metal"},
    };
    RunSteps(*stack, {std::begin(steps), std::end(steps)});
}

TEST_F(StackPropertiesTest, SizeLimitsKeepTheMinimumBelowTheMaximum)
{
    constexpr uint32_t kMinW = kRyPropertyMinWidth, kMaxW = kRyPropertyMaxWidth,
                       kMinH = kRyPropertyMinHeight, kMaxH = kRyPropertyMaxHeight;
    // The limit written last wins and pulls the other one with it. The maximum of 400 leaves the
    // minimum at 32; a minimum of 500 lifts the maximum from 400 to 500; a maximum of 100 then
    // brings the minimum from 500 down to 100. The heights do the same with 300 and 200, starting
    // from a maximum of 65535.
    const Step steps[] = {
        {"a maximum width", kMaxW, "400", true, "", kMinW, "32"},
        {"a minimum above it raises it", kMinW, "500", true, "", kMaxW, "500"},
        {"a maximum below the minimum lowers it", kMaxW, "100", true, "", kMinW, "100"},
        {"a minimum height", kMinH, "300", true, "", kMaxH, "65535"},
        {"a lower maximum height", kMaxH, "200", true, "", kMinH, "200"},
    };
    RunSteps(*stack, {std::begin(steps), std::end(steps)});
}

TEST_F(StackPropertiesTest, NamesFixedAnswersAndRefusedRows)
{
    // A write that is taken need not change anything: saveCompressed accepts false and still reads
    // true, and the icon of a closed stack accepts 7 and still reads 0. showInvisibles has three
    // states, since unset reads as empty and not as false.
    const Step steps[] = {
        {"commas become underscores", kRyPropertyName, "a,b", true, "", kRyPropertyShortName,
         "a_b"},
        {"no name is Untitled", kRyPropertyName, "", true, "", kRyPropertyShortName, "Untitled"},
        {"saved compressed", kRyPropertySaveCompressed, "false", true, "",
         kRyPropertySaveCompressed, "true"},
        {"size", kRyPropertySize, nullptr, true, "", kRyPropertySize, "10000"},
        {"free size", kRyPropertyFreeSize, nullptr, true, "", kRyPropertyFreeSize, "0"},
        {"pixmap id", kRyPropertyPixmapId, nullptr, true, "", kRyPropertyPixmapId, "0"},
        {"layer", kRyPropertyLayer, nullptr, true, "", kRyPropertyLayer, "0"},
        {"a new stack's file version", kRyPropertyMinStackFileVersion, nullptr, true, "",
         kRyPropertyMinStackFileVersion, "7.0"},
        {"the icon of a closed stack stays", kRyPropertyIcon, "7", true, "", kRyPropertyIcon, "0"},
        {"showInvisibles unset", kRyPropertyShowInvisibles, nullptr, true, "",
         kRyPropertyShowInvisibles, ""},
        {"showInvisibles true", kRyPropertyShowInvisibles, "true", true, "",
         kRyPropertyShowInvisibles, "true"},
        {"showInvisibles false", kRyPropertyShowInvisibles, "false", true, "",
         kRyPropertyShowInvisibles, "false"},
        {"cantAbort", kRyPropertyCantAbort, "true", true, "", kRyPropertyCantAbort, "true"},
        {"destroyWindow", kRyPropertyDestroyWindow, "true", true, "", kRyPropertyDestroyWindow,
         "true"},
        {"destroyStack", kRyPropertyDestroyStack, "true", true, "", kRyPropertyDestroyStack,
         "true"},
    };
    RunSteps(*stack, {std::begin(steps), std::end(steps)});
    // Writing empty takes showInvisibles from false back to unset.
    EXPECT_TRUE(WriteEmpty(*stack, kRyPropertyShowInvisibles));
    EXPECT_EQ(Read(*stack, kRyPropertyShowInvisibles), "");

    // These fail both ways, each with its own error: 348 for the read and 361 for the write.
    for (uint32_t refused : {kRyPropertyShowBorder, kRyPropertyBorderWidth, kRyPropertyEnabled,
                             kRyPropertyDisabled, kRyPropertyThreeD, kRyPropertyLockLocation,
                             kRyPropertyToolTip, kRyPropertyUnicodeToolTip})
    {
        SCOPED_TRACE(refused);
        EXPECT_EQ(Read(*stack, refused), "(failed)");
        EXPECT_EQ(Errors(), "348,0,0");
        EXPECT_FALSE(Write(*stack, refused, "1"));
        EXPECT_EQ(Errors(), "361,0,0");
    }
}

TEST_F(StackPropertiesTest, MenubarMarksDeferredUpdatesAndTheScreenLock)
{
    // Menu bar names compare without regard to case, so writing TOOLS over Tools counts as no
    // change and the first spelling stays.
    const Step steps[] = {
        {"a menu bar", kRyPropertyMenuBar, "Tools", true, "", kRyPropertyMenuBar, "Tools"},
        {"the same in another case", kRyPropertyMenuBar, "TOOLS", true, "", kRyPropertyMenuBar,
         "Tools"},
        {"editMenus", kRyPropertyEditMenus, "true", true, "", kRyPropertyEditMenus, "true"},
        {"the modified mark", kRyPropertyModifiedMark, "true", true, "", kRyPropertyModifiedMark,
         "true"},
        {"deferred updates", kRyPropertyDeferScreenUpdates, "true", true, "",
         kRyPropertyDeferScreenUpdates, "true"},
        {"the screen locked", kRyPropertyLockScreen, "true", true, "", kRyPropertyLockScreen,
         "true"},
        {"and unlocked", kRyPropertyLockScreen, "false", true, "", kRyPropertyLockScreen, "false"},
    };
    RunSteps(*stack, {std::begin(steps), std::end(steps)});
    // The stack's own setting still reads true; the value in effect, asked for with the last
    // argument, is false.
    EXPECT_EQ(Read(*stack, kRyPropertyDeferScreenUpdates, true), "false")
        << "only a stack with a tile cache defers";
}

// The objects of a newer file format raise the version the stack needs.
TEST_F(StackPropertiesTest, TheFileVersionFollowsTheObjectsThatNeedMore)
{
    class NewerControl : public TestControl
    {
        // The version is in thousands, so 8100 reads back as 8.1, above the 7.0 of a new stack.
        uint32_t GetRequiredFileVersion() const override { return 8100; }
    };
    NewerControl *control = new NewerControl;
    control->SetId(stack->NextObjectId());
    card->AttachControl(control, nullptr);
    EXPECT_EQ(Read(*stack, kRyPropertyMinStackFileVersion), "8.1");
}

// Setting one colour creates the whole record, with the other colours filled in from the engine's.
// Emptying any one of them is meant to remove the record, so the visited colour alone clears the
// link colour and showGroups too, and reads in effect fall back to the engine's values.
TEST_F(StackPropertiesTest, LinkColoursComeAndGoAsOneRecord)
{
    EXPECT_EQ(Read(*stack, kRyPropertyLinkColor), "");
    std::string engine = Read(*stack, kRyPropertyLinkColor, true);
    EXPECT_NE(engine, "");
    EXPECT_TRUE(Write(*stack, kRyPropertyLinkColor, "10,20,30"));
    EXPECT_TRUE(Write(*stack, kRyPropertyShowGroups, "false"));
    EXPECT_EQ(Read(*stack, kRyPropertyLinkColor), "10,20,30");
    EXPECT_EQ(Read(*stack, kRyPropertyLinkHiliteColor),
              Read(*stack, kRyPropertyLinkHiliteColor, true))
        << "the others come from the engine's";
    EXPECT_EQ(Read(*stack, kRyPropertyShowGroups), "false");

    EXPECT_TRUE(WriteEmpty(*stack, kRyPropertyLinkVisitedColor));
    for (uint32_t property : {kRyPropertyLinkColor, kRyPropertyLinkHiliteColor,
                              kRyPropertyLinkVisitedColor, kRyPropertyShowGroups})
        EXPECT_EQ(Read(*stack, property), "") << property;
    EXPECT_EQ(Read(*stack, kRyPropertyLinkColor, true), engine);
    EXPECT_EQ(Read(*stack, kRyPropertyShowGroups, true), "true");
}

TEST_F(StackPropertiesTest, StackFilesKeepThePairsWithAPath)
{
    // In the first row the blank line and c have no comma and d has nothing after its comma, so
    // all three go. The last line stays because it has a path, even with an empty name before it.
    // The split is at the first comma: x,y,z is the name x with the path y,z.
    const struct
    {
        const char *label;
        const char *text;
        const char *reads;
        bool flagged;
    } rows[] = {
        {"lines without a path go", "a,b\n\nc\nd,\n,e", "a,b\n,e", true},
        {"later commas are the path's", "x,y,z", "x,y,z", true},
        {"the empty list", "", "", false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(Write(*stack, kRyPropertyStackFiles, row.text));
        EXPECT_EQ(Read(*stack, kRyPropertyStackFiles), row.reads);
        // The flag follows the list, set while it has entries and clear when it is empty.
        EXPECT_EQ((stack->GetFlags() & 0x80000000u) != 0, row.flagged);
    }
}

TEST_F(StackPropertiesTest, TooManyStackFilesLeaveTheListEmpty)
{
    ASSERT_TRUE(Write(*stack, kRyPropertyStackFiles, "a,b"));
    std::string text;
    for (int i = 0; i < 70000; i++)
        text += "s" + std::to_string(i) + ",p\n";
    // Each of the 70000 lines has a path, so none is dropped on the way in. The failed write does
    // not bring the old list back: a,b is gone as well, and the flag with it.
    EXPECT_FALSE(Write(*stack, kRyPropertyStackFiles, text.c_str()));
    EXPECT_EQ(Read(*stack, kRyPropertyStackFiles), "");
    EXPECT_EQ(stack->GetFlags() & 0x80000000u, 0u);
}

TEST_F(StackPropertiesTest, AnOddLengthUnicodeLabelKeepsTheLabel)
{
    ASSERT_TRUE(Write(*stack, kRyPropertyLabel, "Hello"));
    context.SetStatus(kRyExecStatusNormal);
    RyOwned<RyData> data;
    // Three bytes do not divide into two-byte characters, so the write is refused, and the label
    // has to be left untouched by the attempt.
    ASSERT_TRUE(RyDataCreateWithBytes(reinterpret_cast<const uint8_t *>("abc"), 3, data.out()));
    RyExecValue value = RyExecValueEmpty();
    value.value = RyValueOf(data.get());
    value.type = kRyExecValueTypeDataRef;
    EXPECT_FALSE(stack->SetProperty(context, 0, kRyPropertyUnicodeLabel, nullptr, false, value));
    EXPECT_EQ(Read(*stack, kRyPropertyLabel), "Hello");
}

// A substack's own file name reads as empty, and the one in effect is found through its main
// stack. The refused write leaves no name behind on the substack. Substacks are numbered from 1,
// with 0 for the main stack.
TEST_F(StackPropertiesTest, OnlyAMainStackTakesAFileNameAndItsSubstacksFindIt)
{
    RyStack *substack = new RyStack;
    substack->SetName(MakeName("Sub"));
    stack->AppendSubstack(substack);
    EXPECT_FALSE(Write(*substack, kRyPropertyFileName, "/x/sub.stk"));
    EXPECT_EQ(Errors(), "566,0,0");
    EXPECT_TRUE(Write(*stack, kRyPropertyFileName, "/x/main.stk"));
    EXPECT_EQ(Read(*substack, kRyPropertyFileName), "");
    EXPECT_EQ(Read(*substack, kRyPropertyFileName, true), "/x/main.stk");
    EXPECT_EQ(Read(*substack, kRyPropertyNumber), "1");
    EXPECT_EQ(Read(*stack, kRyPropertyNumber), "0");

    // A stack whose owner is gone leads to no main stack.
    RyStack orphan;
    EXPECT_EQ(Read(orphan, kRyPropertyFileName, true), "");
}

// The toplevel style opens a stack that may be modified as editable, so even this write changes
// the mode and costs one window. The change to palette costs a second one, hence the counts of 1
// and 2 above the starting number.
TEST_F(StackPropertiesTest, AnOpenStackTakesItsNewStyleInANewWindow)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    uint32_t made = screen.windows_made;
    ASSERT_TRUE(Write(*stack, kRyPropertyStyle, "toplevel"));
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeEditable));
    EXPECT_EQ(screen.windows_made, made + 1);
    ASSERT_TRUE(Write(*stack, kRyPropertyStyle, "palette"));
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModePalette));
    EXPECT_EQ(screen.windows_made, made + 2);
    stack->CloseWindow();
}

// The switch works in both directions while the stack is open. On a closed one the property is
// still taken, but must not open a window.
TEST_F(StackPropertiesTest, CantModifySwitchesAnOpenStackBetweenItsTopLevelModes)
{
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_TRUE(Write(*stack, kRyPropertyCantModify, "true"));
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeTopLevel));
    ASSERT_TRUE(Write(*stack, kRyPropertyCantModify, "false"));
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeEditable));
    stack->CloseWindow();
    ASSERT_TRUE(Write(*stack, kRyPropertyCantModify, "true"));
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeClosed)) << "a closed stack keeps its mode";
}

TEST_F(StackPropertiesTest, EditingABackgroundNeedsAnOpenStack)
{
    EXPECT_FALSE(Write(*stack, kRyPropertyEditBackground, "true"));
    EXPECT_EQ(Read(*stack, kRyPropertyEditBackground), "false");
}

TEST_F(StackPropertiesTest, TheLookOfAStackRedrawsEveryOpenWindow)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    const struct
    {
        uint32_t property;
        const char *value;
    } rows[] = {
        {kRyPropertyBackColor, "1,2,3"}, {kRyPropertyForePattern, "0"}, {kRyPropertyTextSize, "14"},
        {kRyPropertyTextFont, "Sans"},   {kRyPropertyTheme, "legacy"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.property);
        // Both marks are cleared for each row, since the opening or the row before may have left
        // them set and the checks below would then pass without a redraw.
        stack->ClearPendingUpdate();
        RyScreenDirty = false;
        EXPECT_TRUE(Write(*stack, row.property, row.value));
        EXPECT_TRUE(RyScreenDirty);
        EXPECT_TRUE(stack->IsUpdatePending());
    }
    stack->CloseWindow();
}

TEST_F(StackPropertiesTest, TheScreenIsTheDisplayTheStackLiesOnMost)
{
    // The even split puts the border between the displays at x = 1920, as 1820 to 2020 has 100 on
    // each side. The rectangle from 1800 to 2200 then has 120 on the first and 280 on the second,
    // so it reads 2. With no overlap at all the nearest centre decides, which is how a stack off
    // every display still gets a number.
    const struct
    {
        const char *label;
        RyRectangle rect;
        const char *reads;
    } rows[] = {
        {"inside the first", {100, 100, 200, 200}, "1"},
        {"mostly on the second", {1800, 100, 400, 200}, "2"},
        {"an even split goes to the first", {1820, 100, 200, 200}, "1"},
        {"off both, nearest the second's centre", {3300, 400, 100, 100}, "2"},
        {"off both, nearest the first's centre", {-900, 400, 100, 100}, "1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        // Setting the rectangle is enough; the display is worked out for a stack with no window
        // open.
        stack->SetRect(row.rect);
        EXPECT_EQ(Read(*stack, kRyPropertyScreen), row.reads);
    }
}

} // namespace
