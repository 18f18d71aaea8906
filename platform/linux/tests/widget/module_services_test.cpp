// The widget module as compiled widget code calls it, through the builtin shim rows: the owner
// check of the handlers on other widgets, a width kept centred, the point test's edges, click
// counts and touch ids outside the events that set them, the mouse buttons' state.
#include <cstring>

#include "controls/image/image.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_image.h"
#include "modules/canvas/canvas_module.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/widget/event_router.h"
#include "objects/appearance/patterns.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "testing/caught_error.h"
#include "testing/test_text.h"
#include "vm/engine_module_hooks.h"
#include "vm/widget_module_hooks.h"

namespace
{

// Small handlers that pass their arguments on to the library, so that the calls run inside a
// widget's handler, with that widget as the current one. In an invoke the first register takes the
// handler's own result, and a value asked for comes back in the last register. The text has to
// begin with "module test.prober" right after the bracket, because two tests replace that many
// characters from the start to load it under a second name.
const char kProber[] = R"(module test.prober widget
use __builtin__
use com.vantrel.canvas
use com.vantrel.widget
import any = __builtin__ type any
import bool = __builtin__ type bool
import float = __builtin__ type float
import uint = __builtin__ type uint
import list = __builtin__ type list
import Widget = com.vantrel.widget type Widget
import Point = com.vantrel.canvas type Point
import Rectangle = com.vantrel.canvas type Rectangle
import MakePoint = com.vantrel.canvas handler PointMakeWithList
import MakeRect = com.vantrel.canvas handler RectangleMakeWithList
import WidthOf = com.vantrel.widget handler GetWidthOfWidget
import SetWidthOf = com.vantrel.widget handler SetWidthOfWidget
import Within = com.vantrel.widget handler IsPointWithinRect
import ClickCount = com.vantrel.widget handler ClickCount
import ButtonState = com.vantrel.widget handler MouseButtonState
import TouchIDs = com.vantrel.widget handler TouchIDs
import TouchId = com.vantrel.widget handler TouchId
import Target = com.vantrel.widget handler TheTarget
import MyFont = com.vantrel.widget handler MyFont
import MyPaint = com.vantrel.widget handler MyPaint
import FontName = com.vantrel.canvas handler FontGetName
import FontSize = com.vantrel.canvas handler FontGetSize
handler Width(in widget as Widget) returns optional any
  invoke WidthOf, %9, widget, %2
  return %2
end handler
handler SetWidth(in widget as Widget, in width as float) returns optional any
  invoke SetWidthOf, %9, width, widget
  return
end handler
handler IsWithin(in point as list, in rect as list) returns optional any
  invoke MakePoint, %9, point, %4
  invoke MakeRect, %9, rect, %5
  invoke Within, %9, %4, %5, %6
  jumpiffalse %6, outside
  assignconst %7, true
  return %7
outside:
  assignconst %7, false
  return %7
end handler
handler Clicks(in current as bool) returns optional any
  invoke ClickCount, %9, current, %2
  return %2
end handler
handler ButtonsDown() returns optional any
  assignconst %0, 0
  invoke ButtonState, %9, %0, %1
  assignconst %0, 1
  invoke ButtonState, %9, %0, %2
  assignconst %0, 2
  invoke ButtonState, %9, %0, %3
  assignconst %0, 3
  invoke ButtonState, %9, %0, %4
  assignconst %0, 17
  invoke ButtonState, %9, %0, %5
  list %6, %1, %2, %3, %4, %5
  return %6
end handler
handler Touches() returns optional any
  invoke TouchIDs, %9, %0
  invoke TouchId, %9, %1
  list %2, %0, %1
  return %2
end handler
handler TargetSeen() returns optional any
  invoke Target, %9, %0
  return %0
end handler
handler HostFont() returns optional any
  invoke MyFont, %9, %0
  invoke FontName, %9, %0, %1
  invoke FontSize, %9, %0, %2
  list %3, %1, %2
  return %3
end handler
handler PaintOf(in which as uint) returns optional any
  invoke MyPaint, %9, which, %2
  return %2
end handler
export HostFont
export PaintOf
export Width
export SetWidth
export IsWithin
export Clicks
export ButtonsDown
export Touches
export TargetSeen
)";

// Loads the prober for each test and offers helpers to create widgets, call their handlers and
// turn the answers into text. A test mostly checks the error text first and the answer after it.
class WidgetModuleTest : public WidgetTest
{
  protected:
    void SetUp() override
    {
        // The override hides the base class's SetUp, so it has to be called here, and before the
        // module is loaded into what it prepares.
        WidgetTest::SetUp();
        LoadModule(kProber);
    }
    // Creates a widget with no parent and no host. The caller owns the reference, and a failed
    // creation is reported and gives null.
    RyCustomValueRef Make(const char *kind)
    {
        RyCustomValueRef widget = nullptr;
        EXPECT_TRUE(RyWidgetRef::CreateChild(RyOwned<RyName>(RyNAME(kind)), widget));
        return widget;
    }
    // Calls the prober's handler on the widget; the answer, or null with the error's message.
    RyValueRef Call(RyCustomValueRef widget, const char *handler, std::vector<RyValueRef> arguments,
                    std::string &r_error)
    {
        RyValueRef result = nullptr;
        // With no arguments the data pointer may be null, and the count of 0 goes with it. The
        // result is the caller's to release, hence the RyOwned around the calls.
        if (!RyWidgetRef::SendHandler(widget, handler, arguments.data(), uint32_t(arguments.size()),
                                      &result))
        {
            r_error = TakeErrorMessage();
            return nullptr;
        }
        // Cleared on success, so one string can serve several calls and an expected "" proves that
        // the last call went through.
        r_error.clear();
        return result;
    }
    // A null pointer gives "nothing", which keeps a handler without an answer apart from one that
    // answers the engine's null value, described as "<null>".
    static std::string Text(RyValueRef value)
    {
        if (value == nullptr) return "nothing";
        RyOwned<RyString> text;
        EXPECT_TRUE(RyValueCopyDescription(value, text.out()));
        return Utf8(text);
    }
};

TEST_F(WidgetModuleTest, HandlersOnOtherWidgetsReachOnlyChildrenAndUnplacedOnes)
{
    // The prober P holds C, which holds G; U stands alone.
    RyOwned<RyCustomValue> prober(Make("test.prober")), child(Make("test.recorder")),
        grandchild(Make("test.recorder")), loose(Make("test.recorder"));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(prober, child, nullptr, false));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(child, grandchild, nullptr, false));
    struct Row
    {
        RyCustomValueRef widget;
        const char *error;
    } rows[] = {
        {child, ""},
        {loose, ""},
        {grandchild, "No current widget."},
    };
    // The handler runs with the prober as the current widget. Its child and the unplaced widget
    // answer, but the grandchild belongs to the child, so the prober is refused although the
    // grandchild is in its tree.
    for (const Row &row : rows)
    {
        std::string error;
        RyOwned<RyValue> width(Call(prober, "Width", {RyValueOf(row.widget)}, error));
        EXPECT_EQ(error, row.error);
    }
    RyWidgetRef::Node(grandchild)->StoreParent(nullptr);
}

TEST_F(WidgetModuleTest, ANewWidthKeepsTheCentre)
{
    RyOwned<RyCustomValue> prober(Make("test.prober")), child(Make("test.recorder"));
    // The centre lies at 10 + 100 / 2 = 60, so a width of 50 has to start at 60 - 25 = 35. The
    // height and y take no part.
    ASSERT_TRUE(RyWidgetRef::SetFrame(child, {10, 20, 100, 30}));
    std::string error;
    RyOwned<RyNumber> width;
    ASSERT_TRUE(RyNumberCreateWithReal(50, width.out()));
    RyOwned<RyValue> none(
        Call(prober, "SetWidth", {RyValueOf(child.get()), RyValueOf(width.get())}, error));
    EXPECT_EQ(error, "");
    RyWidgetFrame frame = RyWidgetRef::Node(child)->GetFrame();
    EXPECT_EQ(frame.x, 35);
    EXPECT_EQ(frame.width, 50);
    EXPECT_EQ(frame.y, 20);
}

TEST_F(WidgetModuleTest, ThePointTestLeavesTheFarEdgesOut)
{
    RyOwned<RyCustomValue> prober(Make("test.prober"));
    // The rectangle runs from 0,0 to 10,10. Its near edges belong to it and its far ones do not,
    // so 0,0 is within while 0,10 is not, and 9.9 shows that the coordinates are not rounded up to
    // the edge.
    struct Row
    {
        double x, y;
        const char *within;
    } rows[] = {{10, 10, "false"}, {9.9, 0, "true"}, {0, 0, "true"}, {0, 10, "false"}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        RyOwned<RyNumber> x, y, zero, ten;
        ASSERT_TRUE(RyNumberCreateWithReal(row.x, x.out()) &&
                    RyNumberCreateWithReal(row.y, y.out()) &&
                    RyNumberCreateWithReal(0, zero.out()) && RyNumberCreateWithReal(10, ten.out()));
        // The prober builds the point and the rectangle itself from plain lists of numbers, two
        // for the point and four for the rectangle, so the test needs no canvas values of its own.
        RyValueRef point_items[2] = {RyValueOf(x.get()), RyValueOf(y.get())};
        RyValueRef rect_items[4] = {RyValueOf(zero.get()), RyValueOf(zero.get()),
                                    RyValueOf(ten.get()), RyValueOf(ten.get())};
        RyOwned<RyProperList> point, rect;
        ASSERT_TRUE(RyProperListCreate(point_items, 2, point.out()));
        ASSERT_TRUE(RyProperListCreate(rect_items, 4, rect.out()));
        std::string error;
        RyOwned<RyValue> within(
            Call(prober, "IsWithin", {RyValueOf(point.get()), RyValueOf(rect.get())}, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(Text(within), row.within);
    }
}

TEST_F(WidgetModuleTest, TheCurrentClickCountIsNotThereButTheEventsIs)
{
    RyOwned<RyCustomValue> prober(Make("test.prober"));
    std::string error;
    // Asking for the current count fails with a message of its own. Asking for the event's count
    // succeeds even here, with no event being handled, and gives a value rather than null.
    RyOwned<RyValue> current(Call(prober, "Clicks", {RyValueOf(kRyTrue)}, error));
    EXPECT_EQ(error, "'the current click count' is not implemented yet");
    RyOwned<RyValue> event(Call(prober, "Clicks", {RyValueOf(kRyFalse)}, error));
    EXPECT_EQ(error, "");
    EXPECT_NE(event.get(), nullptr);
}

// One state of the mouse with the text of the list that ButtonsDown answers for it.
struct ButtonRow
{
    const char *name;
    // Bit n for button n + 1, as the engine's dispatch of presses keeps them.
    uint16_t buttons;
    // Any, 1, 2, 3 and 17, which no mouse has.
    const char *down;
};

TEST_F(WidgetModuleTest, TheButtonStateIsWhatTheEngineHasSeenPressed)
{
    // The value 0x4 sets bit 2 and so stands for button 3, which makes the first and fourth
    // answers true. With 0x8000 button 16 is down, which shows in the answer for any button alone.
    // Button 17 would be bit 16, past the end of the 16-bit field, and must read as up.
    const ButtonRow rows[] = {
        {"none", 0x0, "[false, false, false, false, false]"},
        {"the first", 0x1, "[true, true, false, false, false]"},
        {"the third", 0x4, "[true, false, false, true, false]"},
        {"the first two", 0x3, "[true, true, true, false, false]"},
        {"the sixteenth", 0x8000, "[true, false, false, false, false]"},
    };
    RyOwned<RyCustomValue> prober(Make("test.prober"));
    // The button state is a global shared with other tests, so it is kept and put back after the
    // loop. The checks in the loop are EXPECTs, which carry on after a failure and so still reach
    // that line.
    uint16_t kept = RyInputState.buttons;
    for (const ButtonRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyInputState.buttons = row.buttons;
        std::string error;
        RyOwned<RyValue> down(Call(prober, "ButtonsDown", {}, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(Text(down), row.down);
    }
    RyInputState.buttons = kept;
    // Outside a widget's handler there is no widget to ask for.
    bool down = true;
    // Called directly from C++, with no handler running, the same function fails. Since down
    // starts as true, the last check shows that a failure leaves it untouched.
    EXPECT_FALSE(RyWidgetModuleLayer.get_mouse_button_state(1, down));
    EXPECT_EQ(TakeErrorMessage(), "No current widget.");
    EXPECT_TRUE(down);
}

TEST_F(WidgetModuleTest, TouchIdsAndTheTargetAreNothingOutsideTheirEvents)
{
    RyOwned<RyCustomValue> prober(Make("test.prober"));
    std::string error;
    RyOwned<RyValue> touches(Call(prober, "Touches", {}, error));
    EXPECT_EQ(error, "");
    // Both answers are the engine's null value inside a list, not missing entries, and neither
    // call is an error.
    EXPECT_EQ(Text(touches), "[<null>, <null>]");
    RyOwned<RyValue> target(Call(prober, "TargetSeen", {}, error));
    // The answer is the null value itself, compared by reference. A C++ null pointer would mean
    // that the call had failed or answered nothing.
    EXPECT_EQ(target.get(), RyValueOf(kRyNull));
}

TEST_F(WidgetModuleTest, TheFontIsTheHostsAndAnUnplacedWidgetHasNone)
{
    // SetUp has already loaded the prober, so the same source is loaded again under the name
    // "test.hosted" for the widget on the card.
    LoadModule(
        std::string(kProber).replace(0, std::strlen("module test.prober"), "module test.hosted"));
    RyWidget *host = AddWidget("test.hosted");
    ASSERT_NE(host->GetWidget(), nullptr);
    std::string error;
    RyOwned<RyValue> font(Call(host->GetWidget(), "HostFont", {}, error));
    EXPECT_EQ(Text(font), "[\"Helvetica\", 14]");
    RyOwned<RyCustomValue> loose(Make("test.prober"));
    RyOwned<RyValue> none(Call(loose, "HostFont", {}, error));
    // The font comes from the host control. A widget with neither a parent nor a host has none to
    // ask, so the call fails instead of giving some default font.
    EXPECT_EQ(error, "No current widget.");
}

// A colour gives a solid paint; a pattern a pattern paint over the pattern's image, tiled from
// where the object that sets it would tile it, so the host's own pattern starts at the widget's
// top-left and the card's at the card's; a pattern whose image is gone gives opaque black.
TEST_F(WidgetModuleTest, APatternGivesAPatternPaintTiledFromItsOwner)
{
    LoadModule(
        std::string(kProber).replace(0, std::strlen("module test.prober"), "module test.hosted"));
    owner.SetOwner(card);
    // The rect gives left, top, right and bottom, so the widget is 100 by 60 with its corner at
    // 40,30. The "paints" handler first empties the colour and both patterns and then sets one of
    // them, so no row sees what an earlier row set.
    ASSERT_EQ(
        Compile("on run\n"
                "  create widget \"w\" as \"test.hosted\"\n"
                "  set the rect of widget \"w\" to 40,30,140,90\n"
                "end run\n"
                "on paints pWhat, pId\n"
                "  set the backColor of widget \"w\" to empty\n"
                "  set the backPattern of widget \"w\" to empty\n"
                "  set the backPattern of this card to empty\n"
                "  if pWhat is \"colour\" then set the backColor of widget \"w\" to \"0,255,0\"\n"
                "  if pWhat is \"own\" then set the backPattern of widget \"w\" to pId\n"
                "  if pWhat is \"card\" then set the backPattern of this card to pId\n"
                "end paints\n"),
        "");
    ASSERT_EQ(Send("run"), kRyExecStatusNormal) << ExecErrorText();
    RyImageInstallPatternCacheHooks();
    const char ppm[] = "P6\n3 2\n255\n\xFF\0\0\xFF\0\0\xFF\0\0\0\0\xFF\0\0\xFF\0\0\xFF";
    auto *image = new RyImage;
    ASSERT_TRUE(image->AttachAsNew(*card, *stack, false));
    // The pixel data holds zero bytes, so its length has to come from the array and not from
    // strlen. The 1 taken off is the terminator the compiler adds to the literal.
    ASSERT_TRUE(image->SetRepFromEncodedData(ppm, sizeof ppm - 1));
    auto *host = static_cast<RyWidget *>(
        card->FindControlByName(RyOwned<RyName>(RyNAME("w")), kRyTypeWidget, 0));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(host, nullptr);
    std::string id = std::to_string(image->GetId());
    struct Row
    {
        const char *what;
        std::string id;
        bool pattern;
        float tx, ty;
        float green;
    } rows[] = {
        {"colour", "", false, 0, 0, 1},
        {"own", id, true, 0, 0, 0},
        {"card", id, true, -40, -30, 0},
        {"own", "99999", false, 0, 0, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.what) + " " + row.id);
        ASSERT_EQ(Send("paints", {row.what, row.id.c_str()}), kRyExecStatusNormal)
            << ExecErrorText();
        std::string error;
        RyOwned<RyNumber> background;
        ASSERT_TRUE(RyNumberCreateWithUnsignedInteger(1, background.out()));
        RyOwned<RyValue> paint(
            Call(host->GetWidget(), "PaintOf", {RyValueOf(background.get())}, error));
        ASSERT_EQ(error, "");
        // An ASSERT, because the cast below and the getters after it hold only for a paint of the
        // expected type.
        ASSERT_EQ(RyValueGetTypeInfo(paint),
                  row.pattern ? kRyCanvasPatternTypeInfo : kRyCanvasSolidPaintTypeInfo);
        auto *custom = reinterpret_cast<RyCustomValueRef>(paint.get());
        RyOwned<RyCustomValue> canvas_image, transform, color;
        if (row.pattern)
        {
            // The size of 3 by 2 ties the paint to the image made above, and a scale of 1 on both
            // axes shows that the pattern is moved but not stretched.
            ASSERT_TRUE(RyCanvasPatternGetImage(custom, canvas_image.out()));
            uint32_t width = 0, height = 0;
            ASSERT_TRUE(RyCanvasImageGetWidth(canvas_image, width));
            ASSERT_TRUE(RyCanvasImageGetHeight(canvas_image, height));
            EXPECT_EQ(width, 3u);
            EXPECT_EQ(height, 2u);
            ASSERT_TRUE(RyCanvasPatternGetTransform(custom, transform.out()));
            RyGAffineTransform matrix = RyCanvasTransformGetGTransform(transform);
            EXPECT_EQ(matrix.a, 1);
            EXPECT_EQ(matrix.d, 1);
            EXPECT_EQ(matrix.tx, row.tx);
            EXPECT_EQ(matrix.ty, row.ty);
            continue;
        }
        ASSERT_TRUE(RyCanvasSolidPaintGetColor(custom, color.out()));
        // Each part starts at -1, which no expected value matches, so a getter that left its
        // argument unwritten could not pass as a 0.
        float red = -1, green = -1, blue = -1, alpha = -1;
        ASSERT_TRUE(RyCanvasColorGetRed(color, red));
        ASSERT_TRUE(RyCanvasColorGetGreen(color, green));
        ASSERT_TRUE(RyCanvasColorGetBlue(color, blue));
        ASSERT_TRUE(RyCanvasColorGetAlpha(color, alpha));
        EXPECT_EQ(red, 0);
        EXPECT_EQ(green, row.green);
        EXPECT_EQ(blue, 0);
        EXPECT_EQ(alpha, 1);
    }
    owner.SetOwner(nullptr);
    RyPatternCacheClear();
}

// Each widget of this kind can post, send and receive. "OnPing" records its two arguments as one
// list through a foreign handler bound to the test's own function, so the test can see which
// widget ran it and with what.
const char kPoster[] = R"(module test.poster widget
use __builtin__
use com.vantrel.engine
import any = __builtin__ type any
import bool = __builtin__ type bool
import string = __builtin__ type string
import list = __builtin__ type list
import Post = com.vantrel.engine handler PostWithArguments
import Send = com.vantrel.engine handler Send
foreign handler RecordValue(in event as string, in value as optional any) returns bool binds "RyWidgetTestRecordValue"
handler OnPing(in first as optional any, in second as optional any) returns optional any
  assignconst %2, "OnPing"
  list %3, first, second
  invoke RecordValue, %4, %2, %3
  return
end handler
handler PostUp(in message as string, in arguments as list) returns optional any
  invoke Post, %9, message, arguments
  return
end handler
handler SendOut(in message as string) returns optional any
  assignconst %2, false
  invoke Send, %3, %2, message
  return
end handler
export OnPing
export PostUp
export SendOut
)";

// A child's post reaches its parent's "On" handler at once, the child being the target; an
// unplaced child has no parent to post to. A root's send goes to its host control.
TEST_F(WidgetModuleTest, AChildPostsToItsParentAndARootSendsToItsHost)
{
    LoadModule(kPoster);
    RyWidget *host = AddWidget("test.poster");
    RyCustomValueRef root = host->GetWidget();
    ASSERT_NE(root, nullptr);
    RyOwned<RyCustomValue> child(Make("test.poster")), loose(Make("test.poster"));
    ASSERT_TRUE(RyWidgetRef::PlaceChild(root, child, nullptr, false));
    RyOwned<RyString> ping(TestString("Ping")), hello(TestString("hello"));
    RyOwned<RyNumber> one;
    ASSERT_TRUE(RyNumberCreateWithUnsignedInteger(1, one.out()));
    // The take() leaves the string's reference with this array, and the test has to release it
    // itself. The list holds its own references to its elements, so that can be done as soon as
    // the list is made.
    RyValueRef elements[] = {RyValueOf(one.get()), RyValueOf(TestString("a").take())};
    RyOwned<RyProperList> arguments;
    ASSERT_TRUE(RyProperListCreate(elements, 2, arguments.out()));
    RyValueRelease(elements[1]);
    std::string error;
    RyOwned<RyValue> none(
        Call(child, "PostUp", {RyValueOf(ping.get()), RyValueOf(arguments.get())}, error));
    EXPECT_EQ(error, "");
    // The post has already been handled when PostUp returns, with no event loop run in between.
    // The message "Ping" arrived as "OnPing" in the root, and the list of arguments was spread
    // over the handler's two parameters.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].widget, root);
    EXPECT_EQ(recorder.calls[0].event, "OnPing");
    EXPECT_EQ(recorder.calls[0].target, RyValueOf(child.get()));
    EXPECT_EQ(recorder.calls[0].argument, "[1, \"a\"]");
    RyOwned<RyValue> refused(
        Call(loose, "PostUp", {RyValueOf(ping.get()), RyValueOf(arguments.get())}, error));
    EXPECT_EQ(error, "No current widget.");
    // Still the one call from before, so the refused post reached no widget, not even the unplaced
    // one itself.
    EXPECT_EQ(recorder.calls.size(), 1u);

    // The card would hear the send were the default target not the host.
    host->SetScript(TestString("on hello\n  global gOut\n  put \"host\" after gOut\nend hello\n"));
    card->SetScript(TestString("on hello\n  global gOut\n  put \"card\" after gOut\nend hello\n"));
    // Both scripts are parsed before the send, so that the card could answer too and its silence
    // means something.
    ASSERT_TRUE(host->ParseScript());
    ASSERT_TRUE(card->ParseScript());
    RyOwned<RyValue> sent(Call(root, "SendOut", {RyValueOf(hello.get())}, error));
    EXPECT_EQ(error, "");
    // Both handlers append to the global, so a message that went on to the card after the host
    // would leave "hostcard", and one that went straight to the card would leave "card".
    EXPECT_EQ(Global("gOut"), "host");
}

} // namespace
