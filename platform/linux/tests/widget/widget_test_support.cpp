// The recorder's exported functions, the module texts and the card that hosts the widgets.
#include "platform/linux/tests/widget/widget_test_support.h"

#include <algorithm>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "modules/widget/event_router.h"
#include "modules/widget/module.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/script_lists.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"
#include "vm/assembler/assembler.h"

// Writes assembler text for the test widget kinds, assembles it into modules and turns what their
// handlers do into a log. A recorder's handlers call back into the exported functions named in
// their "binds" clauses, which reach the running test's WidgetRecorder through this one pointer.
// The fixture's SetUp sets the pointer before it loads a module, and TearDown clears it only once
// the objects are deleted and the modules released, so handlers that run in between still find it.
// Log and Children then give the tests names and order to compare.
WidgetRecorder *g_widget_recorder = nullptr;

namespace
{

// Order matters here: the call is logged first, then the event's action runs, and only then are
// "failing" and "passes" consulted. An action therefore finds its own call already in the log and
// can still change how this very call is answered.
bool Record(const std::string &event, const std::string &argument)
{
    WidgetRecorder *recorder = g_widget_recorder;
    if (recorder == nullptr) return false;
    // Read once into a local, so the action and the lookup in "passes" use the widget this call
    // began with, even if the action makes another widget's handler run.
    RyCustomValueRef widget = RyWidgetModule::s_current;
    // Widget and target are kept as bare references with no retain. After the handler returns they
    // serve as identities to compare, not as values to look into.
    recorder->calls.push_back({widget, event, RyWidgetRouter->GetTarget(), argument});
    auto action = recorder->actions.find(event);
    if (action != recorder->actions.end()) action->second(widget);
    if (std::find(recorder->failing.begin(), recorder->failing.end(), event) !=
        recorder->failing.end())
    {
        // False alone is an ordinary answer, "keep the event"; the thrown error is what makes this
        // a failure.
        RyErrorThrowGeneric(RySTR("recorded failure"));
        return false;
    }
    // The key is the pair, so an entry for {A, "OnClick"} leaves OnClick on B and the other events
    // on A answering false.
    auto pass = recorder->passes.find({widget, event});
    return pass != recorder->passes.end() && pass->second;
}

// Strings keep the quotes of their description: a script text of beep is logged as "beep" with the
// quotes, which expected lines have to include. An absent value gives "nothing", which differs
// from the empty argument of an event that carries none.
std::string Describe(RyValueRef value)
{
    if (value == nullptr) return "nothing";
    RyOwned<RyString> text;
    if (!RyValueCopyDescription(value, text.out())) return "?";
    return Utf8(text);
}

// The foreign answer in %1 as a boolean of the language: what a handler returns to pass an
// event on.
const char kAnswer[] = "  jumpiffalse %1, keep\n  assignconst %2, true\n  return %2\nkeep:\n"
                       "  assignconst %2, false\n  return %2\n";

// RecorderModule splits this at single spaces and generates a handler without parameters for each
// name. An event that carries an argument is written out in the module text instead; a name in
// both places would define its handler twice. Two spaces in a row would yield an empty name.
const char kEvents[] = "OnDestroy OnOpen OnAttach OnDetach OnClose OnTimer OnPaint "
                       "OnGeometryChanged OnLayerChanged OnParentPropertyChanged OnStartEditing "
                       "OnMouseEnter OnMouseLeave OnMouseMove OnMouseDown OnMouseUp "
                       "OnMouseCancel OnClick OnTouchStart OnTouchMove OnTouchFinish "
                       "OnTouchCancel";

} // namespace

RY_API bool RyWidgetTestRecord(RyStringRef event)
{
    return Record(Utf8(event), "");
}

RY_API bool RyWidgetTestRecordValue(RyStringRef event, RyValueRef value)
{
    return Record(Utf8(event), Describe(value));
}

// Hands the caller a reference of its own, so the recorder's stays valid for another save. OnSave
// calls Record before this, so an "OnSave" action can still set the state that is about to be
// returned.
RY_API RyValueRef RyWidgetTestSavedState(void)
{
    RyValueRef state = g_widget_recorder != nullptr ? g_widget_recorder->saved_state : nullptr;
    return RyValueRetain(state != nullptr ? state : RyValueOf(kRyNull));
}

// extra_create is spliced in at the top of OnCreate, so its code runs before the module records
// "OnCreate". It must end with a newline, or its last line would run into the next instruction,
// and must not return, or the call would go unrecorded.
std::string RecorderModule(const std::string &name, const std::string &extra_create)
{
    std::string text = "module " + name + " widget\n" +
                       R"(use __builtin__
use com.vantrel.canvas
use com.vantrel.widget
import string = __builtin__ type string
import bool = __builtin__ type bool
import any = __builtin__ type any
import list = __builtin__ type list
import number = __builtin__ type number
import double = __builtin__ type double
import data = __builtin__ type data
import array = __builtin__ type array
import undefined = __builtin__ type undefined
import Rectangle = com.vantrel.canvas type Rectangle
import MakeRect = com.vantrel.canvas handler RectangleMakeWithList
import Widget = com.vantrel.widget type Widget
import NewWidget = com.vantrel.widget handler ANewWidget
import PlaceWidget = com.vantrel.widget handler PlaceWidget
import SetRect = com.vantrel.widget handler SetRectangleOfWidget
import SetProp = com.vantrel.widget handler SetPropertyOfWidget
foreign handler Record(in event as string) returns bool binds "RyWidgetTestRecord"
foreign handler RecordValue(in event as string, in value as optional any) returns bool binds "RyWidgetTestRecordValue"
foreign handler SavedState() returns optional any binds "RyWidgetTestSavedState"
variable store as optional any
variable v_flag as bool
variable v_count as number
variable v_label as string
variable v_items as array
variable v_bytes as data
property value get store set store
property flag get v_flag set v_flag
property count get v_count set v_count
property label get v_label set v_label
property items get v_items set v_items
property bytes get v_bytes set v_bytes
handler OnCreate() returns optional any
)" + extra_create + R"(  assignconst %10, "OnCreate"
  invoke Record, %11, %10
  return %11
end handler
handler OnMouseScroll(in dx as optional any, in dy as optional any) returns optional any
  assignconst %2, "OnMouseScroll"
  list %3, dx, dy
  invoke RecordValue, %1, %2, %3
)" + std::string(kAnswer) +
                       R"(end handler
handler OnVisibilityChanged(in visible as optional any) returns optional any
  assignconst %1, "OnVisibilityChanged"
  invoke RecordValue, %2, %1, visible
  return %2
end handler
handler OnLoad(in state as optional any) returns optional any
  assignconst %1, "OnLoad"
  invoke RecordValue, %2, %1, state
  return %2
end handler
handler OnDo(in script as optional any) returns optional any
  assignconst %1, "OnDo"
  invoke RecordValue, %2, %1, script
  return %2
end handler
handler OnSave(out state as optional any) returns optional any
  assignconst %1, "OnSave"
  invoke Record, %2, %1
  invoke SavedState, state
  return %2
end handler
)";
    std::string events = kEvents;
    std::vector<std::string> names;
    for (size_t at = 0; at < events.size();)
    {
        // For "OnDestroy OnOpen" the first pass finds the space at 9, takes "OnDestroy" and goes
        // on at 10. The last name has no space after it, so its end is the size and the next start
        // lies past it, which ends the loop.
        size_t end = events.find(' ', at);
        if (end == std::string::npos) end = events.size();
        names.push_back(events.substr(at, end - at));
        at = end + 1;
    }
    // The foreign answer has to land in %1, because the shared tail in kAnswer tests that register
    // and builds its boolean in %2. Its label "keep" is repeated in each handler.
    for (const std::string &event : names)
        text += "handler " + event + "() returns optional any\n  assignconst %0, \"" + event +
                "\"\n  invoke Record, %1, %0\n" + kAnswer + "end handler\n";
    for (const char *exported :
         {"OnCreate", "OnMouseScroll", "OnVisibilityChanged", "OnLoad", "OnDo", "OnSave", "value",
          "flag", "count", "label", "items", "bytes"})
        text += std::string("export ") + exported + "\n";
    for (const std::string &event : names)
        text += "export " + event + "\n";
    return text;
}

std::string ContainerModule()
{
    // Two recorders, A at {10, 10, 60, 40} below B at {40, 20, 50, 50}.
    std::string create;
    // Given as left, top, right, bottom: [10, 10, 70, 50] is 60 wide and 40 high. The two overlap
    // from (40, 20) to (70, 50), where B, placed second, lies on top.
    const char *rects[] = {"[10, 10, 70, 50]", "[40, 20, 90, 70]"};
    const char *labels[] = {"\"A\"", "\"B\""};
    // Both rounds use the same registers: %1 holds the new widget and %9 takes call results that
    // are not read. Rectangle and "value" are set before the widget is placed. The kind
    // "test.recorder" has to be loaded before a container is created.
    for (int i = 0; i < 2; i++)
        create += std::string("  assignconst %0, \"test.recorder\"\n") +
                  "  invoke NewWidget, %9, %0, %1\n"
                  "  assignconst %2, " +
                  rects[i] +
                  "\n  invoke MakeRect, %9, %2, %3\n"
                  "  invoke SetRect, %9, %3, %1\n"
                  "  assignconst %4, " +
                  labels[i] +
                  "\n  assignconst %5, \"value\"\n"
                  "  invoke SetProp, %9, %4, %5, %1\n"
                  "  invoke PlaceWidget, %9, %1\n";
    return RecorderModule("test.container", create);
}

// Red is set as the paint, then a disc of radius 20 is filled around (30, 30) and "hi" is drawn
// from (60, 30). With the widget at (10, 10) the disc's centre falls on (40, 40) of the card, a
// pixel the window test reads. That test also derives a second kind by replacing the first
// "test.painter" and inserting before "handler OnPaint" lines that import "any", so those two
// texts must stay and "any" must not be imported here.
std::string PainterModule()
{
    return R"(module test.painter widget
use __builtin__
use com.vantrel.canvas
import string = __builtin__ type string
import undefined = __builtin__ type undefined
import Canvas = com.vantrel.canvas type Canvas
import ThisCanvas = com.vantrel.canvas handler ThisCanvas
import MakePoint = com.vantrel.canvas handler PointMake
import MakeColor = com.vantrel.canvas handler ColorMakeRGBA
import SolidPaint = com.vantrel.canvas handler SolidPaintMakeWithColor
import SetPaint = com.vantrel.canvas handler SetPaint
import Circle = com.vantrel.canvas handler PathMakeWithCircle
import FillPath = com.vantrel.canvas handler FillPath
import FillText = com.vantrel.canvas handler FillText
handler OnPaint() returns undefined
  invoke ThisCanvas, %9, %0
  assignconst %1, 1
  assignconst %2, 0
  invoke MakeColor, %9, %1, %2, %2, %1, %3
  invoke SolidPaint, %9, %3, %4
  invoke SetPaint, %9, %4, %0
  assignconst %5, 30
  invoke MakePoint, %9, %5, %5, %6
  assignconst %7, 20
  invoke Circle, %9, %6, %7, %8
  invoke FillPath, %9, %8, %0
  assignconst %10, "hi"
  assignconst %11, 60
  invoke MakePoint, %9, %11, %5, %12
  invoke FillText, %9, %10, %12, %0
  return
end handler
export OnPaint
)";
}

// These handlers are for tests to call by name, and none of them records. Pop returns only when
// its popup has closed, so whatever closes it must already be under way, as with the second thread
// in the window test.
std::string PopperModule()
{
    return R"(module test.popper widget
use __builtin__
use com.vantrel.canvas
use com.vantrel.widget
import any = __builtin__ type any
import string = __builtin__ type string
import array = __builtin__ type array
import Point = com.vantrel.canvas type Point
import PopupMenu = com.vantrel.widget handler PopupMenu
import PopupWidget = com.vantrel.widget handler PopupWidgetWithProperties
import IsPoppedUp = com.vantrel.widget handler IsPoppedUp
import ClosePopupWithResult = com.vantrel.widget handler ClosePopupWithResult
variable v_size as optional any
property preferredSize get v_size set v_size
handler Menu(in text as string, in at as optional Point) returns optional any
  invoke PopupMenu, %2, text, at
  return %2
end handler
handler Pop(in kind as string, in at as optional Point, in properties as array) returns optional any
  invoke PopupWidget, %3, kind, at, properties
  return %3
end handler
handler Popped() returns optional any
  invoke IsPoppedUp, %9, %0
  return %0
end handler
handler Close(in result as optional any) returns optional any
  invoke ClosePopupWithResult, %9, result
  return
end handler
export preferredSize
export Menu
export Pop
export Popped
export Close
)";
}

void WidgetTest::SetUp()
{
    ScriptRunTest::SetUp();
    g_widget_recorder = &recorder;
    RyCurrentTool = kRyToolBrowse;
    RyDispatcher = new RyDispatch;
    stack = new RyStack;
    RyOwned<RyName> name(RyNAME("Main"));
    stack->SetName(name);
    stack->SetId(1001);
    stack->SetOwner(RyDispatcher);
    // The stack is handed to the dispatcher and the card to the stack; TearDown deletes only the
    // dispatcher.
    RyDispatcher->AppendStack(stack);
    card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    stack->SetCurrentCard(card);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    LoadModule(RecorderModule("test.recorder"));
}

void WidgetTest::TearDown()
{
    // Drains the queue while the stack, the card and their widgets still exist, since pending
    // events may refer to them.
    while (RyEventQueueDispatch())
        ;
    RyScreenContextGet().ClearTimedMessages();
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    delete RyDispatcher;
    RyDispatcher = nullptr;
    // The recorder owns this reference, so a test must assign one it gives up, as with take().
    RyValueRelease(recorder.saved_state);
    // Released after the dispatcher is deleted, so that widgets going down with the stack can
    // still run their handlers.
    for (RyScriptModuleRef module : modules)
        RyScriptReleaseModule(module);
    g_widget_recorder = nullptr;
    RyCurrentTool = kRyToolBrowse;
    RyScriptListsClear();
    ScriptRunTest::TearDown();
}

RyScriptModuleRef LoadWidgetModule(const std::string &text)
{
    std::vector<uint8_t> image;
    std::string error;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
    // failure with an empty image the check below stops at its first condition and the result
    // stays null.
    EXPECT_TRUE(RyAssembleModule(text, "widget.vma", image, error)) << error;
    RyOwned<RyData> data;
    RyScriptModuleRef module = nullptr;
    EXPECT_TRUE(!image.empty() &&
                RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()) &&
                RyScriptCreateModuleFromData(data, module));
    return module;
}

void WidgetTest::LoadModule(const std::string &text)
{
    RyScriptModuleRef module = LoadWidgetModule(text);
    // A fatal failure leaves only this function, but when it happens during SetUp the framework
    // skips the test body and still runs TearDown.
    ASSERT_NE(module, nullptr);
    modules.push_back(module);
}

RyWidget *WidgetTest::AddWidget(const char *kind, RyRectangle rect)
{
    auto *control = new RyWidget;
    EXPECT_TRUE(control->AttachAsNew(*card, *stack, false));
    control->SetRect(rect);
    // Bound after the rectangle is set, so the kind starts with its final place. The temporary
    // name lives until the call returns.
    control->Bind(RyOwned<RyName>(RyNAME(kind)), nullptr);
    return control;
}

std::vector<std::string> WidgetTest::Log(const std::map<RyCustomValueRef, std::string> &names,
                                         bool with_targets) const
{
    auto name_of = [&](RyValueRef value) -> std::string
    {
        if (value == nullptr) return "none";
        if (value == RyValueOf(kRyNull)) return "null";
        // The cast only makes a key to compare; the value is not read, so this works for widgets
        // that are already gone.
        auto found = names.find(reinterpret_cast<RyCustomValueRef>(value));
        return found != names.end() ? found->second : "?";
    };
    std::vector<std::string> lines;
    for (const WidgetCall &call : recorder.calls)
    {
        std::string line = name_of(RyValueOf(call.widget)) + " " + call.event;
        if (!call.argument.empty()) line += " " + call.argument;
        if (with_targets) line += " <" + name_of(call.target) + ">";
        lines.push_back(line);
    }
    return lines;
}

// Children come in the order they were placed, so a container gives A, then B. The list is
// released on return and the pointers are not retained: use them only while the parent keeps its
// children.
std::vector<RyCustomValueRef> WidgetTest::Children(RyCustomValueRef widget)
{
    RyOwned<RyProperList> list;
    EXPECT_TRUE(RyWidgetRef::GetChildren(widget, list.out()));
    std::vector<RyCustomValueRef> children;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        children.push_back(
            reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(list, i)));
    return children;
}
