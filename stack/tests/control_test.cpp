// The control base: its defaults, the browse-mode message protocol (enter, move, leave, press,
// keys, double clicks, idle), deletion by type and the scroll-arrow glyph.
#include <string>
#include <vector>

#include "objects/engine/startup.h"
#include "objects/tests/stream_bytes.h"
#include "platform/interface/screen_context.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/tests/null_context.h"
#include "stack_test_support.h"

namespace
{

// The fixture's control covers x 10 to 59 and y 10 to 29. Points in the tests are chosen against
// that: (20, 20) is inside, x = 60 is the first column outside, and (200, 200) misses it.
class ControlTest : public StackFixture
{
  protected:
    TestControl *control = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        control = Add();
        control->SetRect({10, 10, 50, 20});
    }
    // Copies the log before clearing it, so a comparison sees just the messages sent since the
    // previous call. Tests also call it and drop the result to discard what their setup sent.
    std::vector<std::string> Take()
    {
        std::vector<std::string> log = MessageLog();
        MessageLog().clear();
        return log;
    }
};

using Log = std::vector<std::string>;

TEST(Control, ANewControlIsUnplaced)
{
    // This test runs without the fixture, so it has to reset the globals itself before it
    // constructs a control.
    RyStackGlobalsReset();
    TestControl control;
    EXPECT_EQ(control.GetRect().x, -1);
    EXPECT_EQ(control.GetRect().y, -1);
    EXPECT_EQ(control.GetRect().width, 128);
    EXPECT_EQ(control.GetRect().height, 32);
    for (int16_t margin : control.GetMargins())
        EXPECT_EQ(margin, 4);
    EXPECT_TRUE(control.LayerAttributesDirty());
}

TEST_F(ControlTest, ADeletedControlStopsItsMoveWhereItIs)
{
    TestControl *moving = Add();
    TestControl *other = Add();
    moving->SetRect({0, 0, 20, 20});
    other->SetRect({0, 0, 20, 20});
    RyScreenContext &screen = RyScreenContextGet();
    const RyPoint path[] = {{10, 10}, {400, 400}};
    // Both controls get a move of ten seconds, far longer than the test runs, so neither can end
    // by itself before the checks.
    for (TestControl *control : {moving, other})
    {
        double duration = 10;
        ASSERT_TRUE(screen.AddMove(control->GetHandle(), path, 2, duration, true));
    }
    card->DetachControl(moving);
    stack->RemoveControl(moving);
    delete moving;
    // This can only be the move of the control that is still alive. Once that one is stopped, an
    // empty list proves that the deleted control's move went away with it.
    EXPECT_TRUE(screen.HasMoves());
    screen.StopMove(other->GetHandle(), false);
    EXPECT_FALSE(screen.HasMoves());
}

TEST_F(ControlTest, TheRequestedLayerModeOutlivesASaveAndALoad)
{
    // The byte order is global state. It is remembered here and switched back at the end, or later
    // tests would read and write in the order of stack files.
    bool was = RyIOByteOrderGetSwap();
    RyEngineSetStackFileByteOrder();
    auto saved = [](RyControl &from)
    { return Written([&](RyIOHandle *h) { return from.Save(h, 0, false, 8100); }); };
    auto loaded = [](std::string bytes)
    {
        // The kind byte goes; a byte of no record kind ends the control's records.
        ReadHandle handle(bytes.substr(1) + '\0');
        // The caller owns the control that is returned and deletes it. A failed load is reported
        // without ending the test, since a fatal assertion cannot be used in a lambda that returns
        // a value.
        TestControl *read = new TestControl;
        EXPECT_EQ(read->Load(handle, 8100), kRyIOStatusNormal);
        return read;
    };
    std::string plain = saved(*control);
    control->SetStoredLayerMode(3);
    std::string kept = saved(*control);
    // The record gains its extension block: the flag of the extra byte that announces it,
    // then before the record's last byte the block's length, the common sections' tag (layer
    // section 0x08, one byte long) and the mode.
    std::string expected = plain;
    expected[16] = '\x10';
    // The block length of 5 counts the four tag bytes and the single mode byte, but not the length
    // itself. The record therefore grows by nine bytes in all.
    expected.insert(expected.size() - 1, BytesOfHex("00000005 # block length\n"
                                                    "00000108 # tag: one byte, section 0x08\n"
                                                    "03       # the mode\n"));
    EXPECT_EQ(HexOf(kept), HexOf(expected)) << HexOf(plain);
    // The mode is the last byte of the block, and the block sits just before the record's final
    // byte, which makes it the second byte from the end.
    size_t at = kept.size() - 2;

    struct Row
    {
        const char *label;
        char byte;
        // For the second row, 0x0D is 1101 in binary. Its low three bits are 101, so the mode read
        // back is 5 and the higher bit is dropped.
        uint8_t mode;
    } rows[] = {{"the mode as saved", 3, 3}, {"only the low three bits count", 0x0D, 5}};
    for (const Row &row : rows)
    {
        std::string bytes = kept;
        bytes[at] = row.byte;
        TestControl *read = loaded(bytes);
        EXPECT_EQ(read->GetStoredLayerMode(), row.mode) << row.label;
        EXPECT_TRUE(read->LayerAttributesDirty()) << row.label;
        delete read;
    }
    // A record without the block must still load, and then leaves the mode at 0.
    TestControl *read = loaded(plain);
    EXPECT_EQ(read->GetStoredLayerMode(), 0);
    delete read;
    (void)RyIOByteOrderSwitch(was);
}

TEST_F(ControlTest, FocusOutsetOnlyInMotif)
{
    struct Row
    {
        const char *name;
        uint32_t look;
        bool focused;
        uint16_t outset;
        bool border_hidden = false;
    };
    // An outset of 2 is added on both sides: x goes from 10 to 8 and the width from 50 to 54. With
    // an outset of 0 the effective rectangle keeps the control's x and width.
    const Row rows[] = {
        {"motif, focused", kRyLookMotif, true, 2},
        {"motif, not focused", kRyLookMotif, false, 0},
        {"motif, focused, border hidden", kRyLookMotif, true, 0, true},
        {"windows 95, focused", kRyLookWindows95, true, 0},
        {"macintosh, focused", kRyLookMacintosh, true, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyLookAndFeel = row.look;
        control->ChangeState(row.focused, kRyControlStateFocused);
        control->SetExtraFlag(row.border_hidden, kRyObjectExtraHideFocusBorder);
        EXPECT_EQ(control->GetFocusOutset(), row.outset);
        RyRectangle effective = control->GetEffectiveRect();
        EXPECT_EQ(effective.x, 10 - row.outset);
        EXPECT_EQ(effective.width, 50 + 2 * row.outset);
    }
}

// Shadows reach as far as their offset and size, the outer glow as far as its size; the inner
// effects and the overlay leave the rectangle as it is.
TEST_F(ControlTest, TheEffectiveRectangleCoversTheOuterEffects)
{
    struct Row
    {
        const char *name;
        uint32_t mask;
        uint32_t shadow_size, angle, distance, glow_size;
        RyRectangle effective;
    };
    // The expected rectangle is the union of the layer with the extent of its outer effects. For
    // "shadow and glow" the shadow spans x 18 to 122 and the glow -3 to 103, which gives x = -3
    // and width 125. Vertically the glow reaches further than the shadow, -3 to 103, hence 106.
    const Row rows[] = {
        // cos and sin of 60 degrees times 5 are 2.5 and 4.33: the offset is (3, 4).
        {"default drop shadow", 1u << kRyEffectDropShadow, 5, 60, 5, 0, {-2, -1, 110, 110}},
        {"shadow up and left", 1u << kRyEffectDropShadow, 0, 225, 10, 0, {-7, -7, 107, 107}},
        {"outer glow", 1u << kRyEffectOuterGlow, 0, 0, 0, 8, {-8, -8, 116, 116}},
        {"shadow and glow",
         1u << kRyEffectDropShadow | 1u << kRyEffectOuterGlow,
         2,
         0,
         20,
         3,
         {-3, -3, 125, 106}},
        {"only inner effects and the overlay",
         1u << kRyEffectInnerShadow | 1u << kRyEffectInnerGlow | 1u << kRyEffectColorOverlay,
         9,
         60,
         30,
         9,
         {0, 0, 100, 100}},
    };
    control->SetRect({0, 0, 100, 100});
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        auto *effects = new RyBitmapEffects;
        effects->mask = row.mask;
        // The size is packed from bit 7 and the angle from bit 23 of one word. The inner kind
        // receives the same numbers as the outer one, so the mask alone decides what counts: in
        // the last row the drop shadow also holds size 9 and distance 30, yet the rectangle must
        // not grow.
        for (uint32_t kind : {kRyEffectDropShadow, kRyEffectInnerShadow})
            effects->effects[kind] = {0, row.shadow_size << 7 | row.angle << 23, row.distance, 1};
        for (uint32_t kind : {kRyEffectOuterGlow, kRyEffectInnerGlow})
            effects->effects[kind] = {0, row.glow_size << 7, 0, 0};
        // The effects are read again below, after they were handed to the control, and the test
        // does not delete them itself.
        control->SetBitmapEffects(effects);
        RyRectangle effective = control->GetEffectiveRect();
        EXPECT_EQ(effective.x, row.effective.x);
        EXPECT_EQ(effective.y, row.effective.y);
        EXPECT_EQ(effective.width, row.effective.width);
        EXPECT_EQ(effective.height, row.effective.height);
        // Effects count as contained exactly when neither the drop shadow nor the outer glow is in
        // the mask. Having no effects at all counts as contained too.
        EXPECT_EQ(RyBitmapEffects::IsContained(effects),
                  (row.mask & (1u << kRyEffectDropShadow | 1u << kRyEffectOuterGlow)) == 0);
    }
    control->SetBitmapEffects(nullptr);
    EXPECT_TRUE(RyBitmapEffects::IsContained(nullptr));
}

TEST(BitmapEffectsExtent, TheSourceOfAClipTakesWhatItsShadowsAndGlowsReach)
{
    RyBitmapEffects effects;
    effects.mask = 1u << kRyEffectDropShadow;
    // Straight right by 10, size 2: the clip's source lies 10 to the left, grown by 2.
    effects.effects[kRyEffectDropShadow] = {0, 2u << 7, 10, 0};
    // The result also includes the clip itself. The shadow's source spans x 38 to 52 and the clip
    // 50 to 60, so together they run from 38 to 60, a width of 22. Vertically only the size adds:
    // 48 to 62.
    RyRectangle source =
        RyBitmapEffects::GetSourceRect(&effects, {0, 0, 100, 100}, {50, 50, 10, 10});
    EXPECT_EQ(source.x, 38);
    EXPECT_EQ(source.y, 48);
    EXPECT_EQ(source.width, 22);
    EXPECT_EQ(source.height, 14);
    // Cut to the layer's bounds: the growth above the top edge goes.
    source = RyBitmapEffects::GetSourceRect(&effects, {0, 0, 100, 100}, {95, 0, 5, 5});
    // The shadow's source starts at 95 - 10 - 2 = 83 and the clip ends at 100, hence the width of
    // 17. Vertically -2 to 7 is cut to 0 to 7.
    EXPECT_EQ(source.x, 83);
    EXPECT_EQ(source.y, 0);
    EXPECT_EQ(source.width, 17);
    EXPECT_EQ(source.height, 7);
}

TEST_F(ControlTest, TheThemeStateOfAPressOrADisabledControl)
{
    struct Row
    {
        const char *name;
        bool disabled, pressed, selected;
        int16_t x, y;
        uint32_t state;
    };
    // State 2 needs the press, the mouse inside and no selection together; losing one of them
    // gives 0. The last row is pressed as well, which shows that disabled takes precedence with 1.
    const Row rows[] = {
        {"at rest", false, false, false, 20, 20, 0},
        {"pressed, the mouse inside", false, true, false, 20, 20, 2},
        {"pressed, the mouse at the right edge", false, true, false, 60, 20, 0},
        {"pressed while selected", false, true, true, 20, 20, 0},
        {"disabled", true, true, false, 20, 20, 1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetFlag(row.disabled, kRyObjectFlagDisabled);
        control->ChangeState(row.pressed, kRyControlStatePressed);
        control->ChangeState(row.selected, kRyControlStateSelected);
        RyLookAndFeel = kRyLookWindows95;
        control->MouseEnter();
        control->MouseMove(row.x, row.y);
        // The press is set again after the mouse calls, so that the state under test holds
        // whatever entering and moving did to it.
        control->ChangeState(row.pressed, kRyControlStatePressed);
        // The nines and the null control are values no row expects, so the checks of the state,
        // the words and the control pass only if GetThemeState writes them.
        RyThemeDrawInfo info = {9, {9, 9, 9}, nullptr, {9, 9, 9, 9}};
        control->GetThemeState(info);
        EXPECT_EQ(info.state, row.state);
        EXPECT_EQ(info.words[0] | info.words[1] | info.words[2], 0u);
        EXPECT_EQ(info.control, control);
        // Only bars hand over a range.
        EXPECT_EQ(info.range.end - info.range.start, 0.0);
        // Ends the row's mouse session, so the next row can enter the control afresh.
        control->MouseUnfocus();
    }
}

TEST_F(ControlTest, MouseEnterMoveAndLeave)
{
    control->MouseEnter();
    EXPECT_TRUE(control->MouseMove(15, 16));
    control->MouseUnfocus();
    EXPECT_EQ(Take(), (Log{"mouseEnter", "mouseMove 15 16", "mouseLeave"}));
    // Leaving also has to clear the global mouse control, not just send the message.
    EXPECT_EQ(RyObjectHandle::Get(RyMouseControl), nullptr);
    // Left while pressed: one more move where the mouse was, then the release.
    control->MouseEnter();
    EXPECT_TRUE(control->MouseMove(20, 20));
    control->ChangeState(true, kRyControlStatePressed);
    control->MouseUnfocus();
    // The repeated move carries the last position, and the release takes the place of mouseLeave,
    // which is not sent in this case.
    EXPECT_EQ(Take(), (Log{"mouseEnter", "mouseMove 20 20", "mouseMove 20 20", "mouseRelease"}));
    EXPECT_FALSE(control->HasState(kRyControlStatePressed));
    // After the release the stored position is (9, 9), one pixel left of and above the control's
    // corner at (10, 10), so it no longer counts as inside.
    EXPECT_EQ(control->GetLastMouseX(), 9);
    EXPECT_EQ(control->GetLastMouseY(), 9);
}

TEST_F(ControlTest, AGrabbedControlFollowsTheMouseOnlyWhilePressed)
{
    control->MouseEnter();
    EXPECT_TRUE(control->MouseMove(15, 12));
    // A grab is ignored unless the control is pressed. The same call succeeds once the pressed
    // state is set.
    control->BeginGrab();
    EXPECT_FALSE(control->HasState(kRyControlStateGrabbed)) << "no button is down in it";
    control->ChangeState(true, kRyControlStatePressed);
    control->BeginGrab();
    EXPECT_TRUE(control->HasState(kRyControlStateGrabbed));
    Take();
    // The offset of the mouse in the control (5, 2) is kept wherever the mouse goes.
    EXPECT_TRUE(control->MouseMove(105, 52));
    // The grab was taken at (15, 12) in a control at (10, 10), an offset of (5, 2). The mouse at
    // (105, 52) therefore puts the corner at (100, 50), and the size does not change.
    EXPECT_EQ(control->GetRect().x, 100);
    EXPECT_EQ(control->GetRect().y, 50);
    EXPECT_EQ(control->GetRect().width, 50);
    EXPECT_EQ(Take(), (Log{"mouseMove 105 52"}));
    // Leaving while pressed ends the grab with the release.
    control->MouseUnfocus();
    EXPECT_FALSE(control->HasState(kRyControlStateGrabbed));
    // The point is outside the control at its new place, and with the grab over nothing drags the
    // control there: the move is refused and x stays 100.
    EXPECT_TRUE(control->MouseMove(300, 300) == false);
    EXPECT_EQ(control->GetRect().x, 100);
}

TEST_F(ControlTest, ALateIdleAfterLeavingSendsNoMouseWithin)
{
    control->SetScript(MakeString("on mouseWithin\nend mouseWithin"));
    stack->OpenWindow(kRyStackModeTopLevel);
    RyOwned<RyName> idle = MakeName("idle");
    control->MouseEnter();
    EXPECT_TRUE(control->MouseMove(12, 12));
    // An idle while the mouse is inside sends mouseWithin. This first call proves that the message
    // does get through, so the silence after leaving means something.
    control->Timer(idle, nullptr);
    EXPECT_EQ(Take(), (Log{"mouseEnter", "mouseMove 12 12", "mouseWithin"}));
    control->MouseUnfocus();
    Take();
    // Stands for an idle that was already on its way when the mouse left. It must find the mouse
    // gone and send nothing.
    control->Timer(idle, nullptr);
    EXPECT_EQ(Take(), Log{});
    // The screen context is shared, so timed messages still pending for this control are cleared
    // before the test ends.
    RyScreenContextGet().ClearTimedMessages();
}

TEST_F(ControlTest, ActivationKeysSendMouseUp)
{
    struct Row
    {
        const char *name;
        uint32_t key;
        bool handled;
    };
    // An activation key acts as a click of button 1, but only its mouseUp is sent, without a
    // mouseDown. Other keys return false and send nothing, which leaves them to the caller.
    const Row rows[] = {
        {"space", 32, true},      {"return", 0xFF0D, true}, {"keypad enter", 0xFF8D, true},
        {"a letter", 'a', false}, {"tab", 0xFF09, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control->KeyDown("", row.key), row.handled);
        EXPECT_EQ(Take(), row.handled ? Log{"mouseUp 1"} : Log{});
    }
}

TEST_F(ControlTest, DoubleClicksByToolAndButton)
{
    // The editable mode matters here: in a top-level window the pencil would count as the browse
    // tool and the pencil row would be handled.
    stack->OpenWindow(kRyStackModeEditable);
    struct Row
    {
        const char *name;
        uint32_t tool;
        uint32_t button;
        bool handled;
        const char *down;
        const char *up;
    };
    // The tool is consulted for button 1 only, as buttons 2 and 3 send their messages even under
    // help and pencil. Button 4 is reported as handled although no message goes out, so the return
    // value does not tell whether a message was sent.
    const Row rows[] = {
        {"browse", kRyToolBrowse, 1, true, "mouseDoubleDown 1", "mouseDoubleUp 1"},
        {"pointer", kRyToolPointer, 1, true, "mouseDoubleDown 1", "mouseDoubleUp 1"},
        {"button tool", kRyToolButton, 1, true, "mouseDoubleDown 1", "mouseDoubleUp 1"},
        {"help", kRyToolHelp, 1, false, nullptr, nullptr},
        {"pencil", kRyToolPencil, 1, false, nullptr, nullptr},
        {"button 2 under help", kRyToolHelp, 2, true, "mouseDoubleDown 2", "mouseDoubleUp 2"},
        {"button 3 under pencil", kRyToolPencil, 3, true, "mouseDoubleDown 3", "mouseDoubleUp 3"},
        {"button 4", kRyToolBrowse, 4, true, nullptr, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCurrentTool = row.tool;
        EXPECT_EQ(control->MouseDoubleDown(row.button), row.handled);
        EXPECT_EQ(Take(), row.down != nullptr ? Log{row.down} : Log{});
        EXPECT_EQ(control->MouseDoubleUp(row.button), row.handled);
        EXPECT_EQ(Take(), row.up != nullptr ? Log{row.up} : Log{});
    }
}

TEST_F(ControlTest, OutsideAnEditableWindowEveryToolIsBrowse)
{
    RyCurrentTool = kRyToolPencil;
    stack->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(control->GetEffectiveTool(), kRyToolBrowse);
    // Help is the exception to the rule: it stays in effect in a top-level window, where the
    // pencil turned into browse.
    RyCurrentTool = kRyToolHelp;
    EXPECT_EQ(control->GetEffectiveTool(), kRyToolHelp);
    stack->CloseWindow();
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPencil;
    EXPECT_EQ(control->GetEffectiveTool(), kRyToolPencil);
}

TEST_F(ControlTest, DeleteMessagesByType)
{
    struct Row
    {
        const char *name;
        uint32_t type;
        Log messages;
    };
    // A group sends two messages, and their order is part of the check. Magnifiers and colour
    // palettes are deleted silently, but still have to be unlinked like the others.
    const Row rows[] = {
        {"group", kRyTypeGroup, {"deleteGroup", "deleteBackground"}},
        {"button", kRyTypeButton, {"deleteButton"}},
        {"field", kRyTypeField, {"deleteField"}},
        {"scrollbar", kRyTypeScrollbar, {"deleteScrollbar"}},
        {"image", kRyTypeImage, {"deleteImage"}},
        {"magnifier", kRyTypeMagnifier, {}},
        {"colour palette", kRyTypeColorPalette, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestControl *doomed = Add(row.type);
        Take();
        // Delete takes the control off its card and out of the stack but does not free it. The
        // object stays valid for the lookups below, and the test frees it afterwards.
        ASSERT_TRUE(doomed->Delete(false));
        EXPECT_EQ(Take(), row.messages);
        EXPECT_FALSE(card->HasControlId(doomed->GetId()));
        EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, doomed->GetId(), false), nullptr);
        delete doomed;
    }
}

TEST_F(ControlTest, AControlItsCardCannotLetGoIsNotDeleted)
{
    // Owned by a card that has no entry for it: nothing is sent and nothing unlinked.
    RyCard *other = new RyCard;
    other->SetId(stack->NextObjectId());
    stack->AddCard(other);
    Take();
    TestControl stray;
    stray.SetId(stack->NextObjectId());
    stray.SetOwner(other);
    // The drag source serves as a witness: a refused deletion must leave it pointing at the
    // control.
    RyObjectHandle::AssignFromObject(RyDragSource, &stray);
    EXPECT_FALSE(stray.Delete(false));
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), &stray);
    // The control lives on the stack of this function, so the global handle is reset before it
    // goes out of scope.
    RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
}

TEST_F(ControlTest, ADisabledControlUnderBrowseIsNeverHit)
{
    control->SetFlags(control->GetFlags() | kRyObjectFlagDisabled);
    EXPECT_EQ(control->FindAtPoint(20, 20), nullptr);
    EXPECT_FALSE(control->MouseMove(20, 20));
    stack->OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolPointer;
    // The same point that was refused before is a hit now: in an editable window the pointer tool
    // can reach a disabled control.
    EXPECT_EQ(control->FindAtPoint(20, 20), control);
    control->SetFlags(control->GetFlags() & ~uint32_t(kRyObjectFlagDisabled));
    RyCurrentTool = kRyToolBrowse;
    EXPECT_EQ(card->GetControlAtPoint(20, 20), control);
    // Where no control lies under the point, the card itself is the answer, not null.
    EXPECT_EQ(card->GetControlAtPoint(200, 200), card);
}

// Keeps the polygons it is asked to fill.
class RecordingContext : public NullContext
{
  public:
    std::vector<std::vector<RyPoint>> polygons;
    // Counts the saves as a sign that drawing took place, so a test can tell a skipped control
    // from a drawn one without looking at pixels.
    uint32_t saves = 0;
    void Save() override { saves++; }
    void FillPolygon(const RyPoint *points, uint16_t count) override
    {
        // Copies the points, because the caller's array need not outlive the call.
        polygons.emplace_back(points, points + count);
    }
};

// Joins the points into one string, so a failed comparison shows the whole outline at once. No
// points give an empty string.
std::string Points(const std::vector<RyPoint> &points)
{
    std::string text;
    for (const RyPoint &point : points)
        text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    return text;
}

TEST_F(ControlTest, ArrowPointsByDirectionAndLook)
{
    struct Row
    {
        const char *name;
        uint32_t look;
        uint16_t size;
        RyArrowDirection direction;
        bool pressed;
        const char *points;
    };
    // An outline has five points: the two ends of the base, the tip twice, and the start again to
    // close it. At size 16 the base runs from x 4 to 10 with its centre on 7, so both tip points
    // coincide. At size 14 it runs from 3 to 8, the centre of 5.5 falls between two pixels, and
    // the tip takes 6 and 5.
    const Row rows[] = {
        {"up", kRyLookWindows95, 16, kRyArrowUp, false, "(4,8)(10,8)(7,5)(7,5)(4,8)"},
        {"down", kRyLookWindows95, 16, kRyArrowDown, false, "(4,5)(10,5)(7,8)(7,8)(4,5)"},
        {"left", kRyLookWindows95, 16, kRyArrowLeft, false, "(8,4)(8,10)(5,7)(5,7)(8,4)"},
        {"right", kRyLookWindows95, 16, kRyArrowRight, false, "(5,4)(5,10)(8,7)(8,7)(5,4)"},
        {"pressed moves right and down", kRyLookWindows95, 16, kRyArrowUp, true,
         "(5,9)(11,9)(8,6)(8,6)(5,9)"},
        {"pressed in motif stays", kRyLookMotif, 16, kRyArrowUp, true,
         "(4,8)(10,8)(7,5)(7,5)(4,8)"},
        {"macintosh is larger", kRyLookMacintosh, 16, kRyArrowUp, false,
         "(4,10)(12,10)(8,6)(8,6)(4,10)"},
        {"odd width has a two-pixel tip", kRyLookWindows95, 14, kRyArrowUp, false,
         "(3,7)(8,7)(6,5)(5,5)(3,7)"},
        {"the smallest wedge", kRyLookWindows95, 6, kRyArrowUp, false, "(1,2)(2,2)(2,2)(1,2)(1,2)"},
        {"no room", kRyLookWindows95, 4, kRyArrowUp, false, ""},
        {"a negative size draws nothing", kRyLookWindows95, 2, kRyArrowDown, false, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyLookAndFeel = row.look;
        RecordingContext context;
        control->DrawArrow(context, 0, 0, row.size, row.direction, false, row.pressed);
        // The "Motif" look fills its triangle under the arrow first.
        size_t under = row.look == kRyLookMotif ? 1 : 0;
        // Empty points mark a row without an arrow, where no polygon may be filled beyond the one
        // of the Motif look.
        if (*row.points == '\0')
            EXPECT_EQ(context.polygons.size(), under);
        else
        {
            // A fatal check, since taking the last element of an empty list is undefined. The
            // arrow is the last polygon filled.
            ASSERT_EQ(context.polygons.size(), under + 1);
            EXPECT_EQ(Points(context.polygons.back()), row.points);
        }
    }
}

TEST_F(ControlTest, MotifFillsATriangleUnderTheArrow)
{
    RyLookAndFeel = kRyLookMotif;
    const struct
    {
        RyArrowDirection direction;
        const char *triangle;
    } rows[] = {
        {kRyArrowUp, "(8,1)(15,14)(1,14)"},
        {kRyArrowDown, "(8,15)(1,1)(15,1)"},
        {kRyArrowLeft, "(0,8)(14,15)(14,1)"},
        {kRyArrowRight, "(15,8)(1,1)(1,15)"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.triangle);
        RecordingContext context;
        control->DrawArrow(context, 0, 0, 16, row.direction, false, false);
        // The triangle and then the arrow. Only the triangle is compared here; the arrow's points
        // have their own test.
        ASSERT_EQ(context.polygons.size(), 2u);
        EXPECT_EQ(Points(context.polygons[0]), row.triangle);
    }
}

TEST_F(ControlTest, DrawsOnlyWhenOpenAndInTheDirtyArea)
{
    RecordingContext context;
    // The area covers the control, so the closed window is the only reason left for not drawing.
    control->DrawIfVisible(context, {0, 0, 100, 100});
    EXPECT_EQ(context.saves, 0u);
    stack->OpenWindow(kRyStackModeTopLevel);
    // The window is open now, but the area begins at (200, 200) and misses the control.
    control->DrawIfVisible(context, {200, 200, 10, 10});
    EXPECT_EQ(context.saves, 0u);
    control->DrawIfVisible(context, {0, 0, 100, 100});
    EXPECT_EQ(context.saves, 1u);
}

} // namespace
