// Widgets measured beside what they stand for, in the same run. A widget's "OnPaint" fills 10^4
// rectangles through the canvas, beside the same rectangles filled straight on the graphics
// context (goal: within 1.5 times): one rectangle over and over, which the canvas's caches
// serve, 10^4 different rectangles, and 10^4 different rounded rectangles, whose paths are made
// anew each time. 10^5 mouse moves reach the deepest of three levels of 100
// child widgets, each move one hit test down the path and "OnMouseMove" to the widget and its
// ancestors, beside 10^5 "mouseMove" messages to a plain control (goal: within twice).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/register_kinds.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "modules/widget/host_control.h"
#include "modules/widget/module.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// The module texts below spell this count out as 10000 in their own assignconst lines. A change
// here needs the same change there, or the item rates stop matching what the widgets draw.
constexpr int kRectangles = 10000;
constexpr int kMoves = 100000;
// The tree in World leans on this being 100: 100 columns 10 wide fill the 1000 wide host, and the
// child followed down, at index 100 / 2 = 50, is the one that the "at - 50" of the deepest frames
// centres on.
constexpr int kChildren = 100;
// Room for every rectangle drawn: the furthest right edge is 99.99 + 50 = 149.99 and the lowest
// bottom is 40, so nothing is clipped by the raster's edge.
constexpr uint32_t kSide = 200;

// The list holds left, top, right and bottom, so it is the {10, 10, 50, 30} of the baseline, which
// gives width and height. The rectangle and its path are asked for again on every turn of the
// loop, though the list stays the same; moving them out of the loop would leave only the fill to
// measure.
const char kPainter[] = R"(module bench.painter widget
use __builtin__
use com.vantrel.canvas
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import undefined = __builtin__ type undefined
import RepeatCounted = __builtin__ handler RepeatCounted
import ThisCanvas = com.vantrel.canvas handler ThisCanvas
import MakeRect = com.vantrel.canvas handler RectangleMakeWithList
import RectPath = com.vantrel.canvas handler PathMakeWithRectangle
import FillPath = com.vantrel.canvas handler FillPath
handler OnPaint() returns undefined
  invoke ThisCanvas, %9, %0
  assignconst %1, 10000
  assignconst %2, [10, 10, 60, 40]
again:
  invoke RepeatCounted, %3, %1
  jumpiffalse %3, done
  invoke MakeRect, %9, %2, %4
  invoke RectPath, %9, %4, %5
  invoke FillPath, %9, %5, %0
  jump again
done:
  return
end handler
export OnPaint
)";

// The widgets' rectangles all have the same width and height; the left of each is that of the
// one before less 0.01, from 99.99 down, in double precision. The rounder makes a rounded
// rectangle of each.
const char kScatterPrologue[] = R"(use __builtin__
use com.vantrel.canvas
use com.vantrel.arithmetic
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import double = __builtin__ type double
import undefined = __builtin__ type undefined
import RepeatCounted = __builtin__ handler RepeatCounted
import Minus = com.vantrel.arithmetic handler RealMinusReal
import Plus = com.vantrel.arithmetic handler RealPlusReal
import ThisCanvas = com.vantrel.canvas handler ThisCanvas
import MakeRect = com.vantrel.canvas handler RectangleMakeWithLTRB
import RectPath = com.vantrel.canvas handler PathMakeWithRectangle
import RoundedPath = com.vantrel.canvas handler PathMakeWithRoundedRectangle
import FillPath = com.vantrel.canvas handler FillPath
handler OnPaint() returns undefined
  local count as uint
  local more as bool
  local left as double
  local right as double
  local step as double
  local width as double
  local top as double
  local bottom as double
  invoke ThisCanvas, %20, %21
  assignconst count, 10000
  assignconst left, 100
  assignconst step, 0.01
  assignconst width, 50
  assignconst top, 10
  assignconst bottom, 40
  assignconst %26, 4
again:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke Minus, %20, left, step, left
  invoke Plus, %20, left, width, right
  invoke MakeRect, %20, left, top, right, bottom, %22
)";

// Closes the loop and the handler that the prologue leaves open: "again" is defined there and
// "done" here, so neither text assembles alone. The fill takes its path from %23.
const char kScatterEpilogue[] = R"(  invoke FillPath, %20, %23, %21
  jump again
done:
  return
end handler
export OnPaint
)";

// The line in make_path goes between the rectangle and the fill, so it must read the rectangle
// from %22, leave a path in %23 and end with a newline. It may also use the 4 that the prologue
// keeps in %26.
std::string ScatterModule(const char *name, const char *make_path)
{
    return std::string("module ") + name + " widget\n" + kScatterPrologue + make_path +
           kScatterEpilogue;
}

// The handler does nothing, so the time of a move is that of finding the widget and calling
// handlers, not of work done in them.
const char kMover[] = R"(module bench.mover widget
use __builtin__
import undefined = __builtin__ type undefined
handler OnMouseMove() returns undefined
  return
end handler
export OnMouseMove
)";

// Assembles the text to bytes in memory, wraps them as data and makes a module of that. The caller
// owns the module and must release it, as World's destructor does.
RyScriptModuleRef Load(const std::string &text)
{
    std::vector<uint8_t> image;
    std::string error;
    RyOwned<RyData> data;
    // The assembler's message is printed before the requirement below can fail, since that tells
    // nothing of what was wrong in the text.
    if (!RyAssembleModule(text, "widget_bench.vma", image, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    RyScriptModuleRef module = nullptr;
    RyBenchRequire(!image.empty() &&
                   RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()) &&
                   RyScriptCreateModuleFromData(data, module));
    return module;
}

// Makes a "bench.mover" widget, so that module must be loaded first. The frame is in the parent's
// coordinates. The owned reference ends with this function: the result is borrowed, relies on the
// parent holding the child, and is not for the caller to release.
RyCustomValueRef Child(RyCustomValueRef parent, RyWidgetFrame frame)
{
    RyOwned<RyName> kind(RyNAME("bench.mover"));
    RyOwned<RyCustomValue> child;
    RyBenchRequire(RyWidgetRef::CreateChild(kind, child.out()) &&
                   RyWidgetRef::SetFrame(child, frame) &&
                   RyWidgetRef::PlaceChild(parent, child, nullptr, false));
    return child;
}

// The objects shared by the widget and control benchmarks. The modules load in the member
// initialisers, hence before the constructor's body, which binds hosts to them by name.
struct World
{
    RyDispatch root;
    // The stack and its card are not deleted by name anywhere here: the stack is appended to the
    // root and the card added to the stack, and the destructor has the root destroy the stack.
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    RyScriptModuleRef painter = Load(kPainter);
    RyScriptModuleRef mover = Load(kMover);
    // This module and the rounder differ in one line, the one that makes the path, so the two
    // share the cost of counting, arithmetic and making rectangles.
    RyScriptModuleRef scatter =
        Load(ScatterModule("bench.scatter", "  invoke RectPath, %20, %22, %23\n"));
    RyScriptModuleRef rounder =
        Load(ScatterModule("bench.rounder", "  invoke RoundedPath, %20, %22, %26, %23\n"));
    RyWidget *painted = nullptr;
    RyWidget *scattered = nullptr;
    RyWidget *rounded = nullptr;
    RyWidget *moved = nullptr;
    RyControl *plain = nullptr;

    // Builds from the outside in: dispatcher, stack, card, then the controls, which need both card
    // and stack to attach to.
    World()
    {
        RyDispatcher = &root;
        RyOwned<RyName> name;
        RyBenchRequire(RyNameCreate(RySTR("Bench"), name.out()));
        stack->SetName(name);
        stack->SetOwner(&root);
        root.AppendStack(stack);
        // The id comes from the stack that the card is about to join.
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        stack->SetCurrentCard(card);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        // The three painting hosts are as large as the raster that Canvas gives them to draw on.
        painted = Host("bench.painter", {0, 0, uint16_t(kSide), uint16_t(kSide)});
        scattered = Host("bench.scatter", {0, 0, uint16_t(kSide), uint16_t(kSide)});
        rounded = Host("bench.rounder", {0, 0, uint16_t(kSide), uint16_t(kSide)});
        moved = Host("bench.mover", {0, 0, 1000, 1000});
        // Three levels of 100 children; the pointer, at (500 to 507, 500), moves over the 50th
        // of each: columns 10 wide, in them rows 10 high, in those rows 0.1 high.
        RyCustomValueRef level = moved->GetWidget();
        for (int depth = 0; depth < 3; depth++)
        {
            // The child at index 50, which becomes the parent of the next level; its 99 siblings
            // stay without children.
            RyCustomValueRef next = nullptr;
            for (int i = 0; i < kChildren; i++)
            {
                auto at = float(i);
                // Traced for the pointer at (500, 500): column 50 spans x 500 to 510, so x up to
                // 507 stays inside it. In it, row 50 spans y 500 to 510, which leaves a local y of
                // 0. The deepest row 50 then spans -0.05 to 0.05. The shift by 0.05 puts the
                // pointer in the middle of that row; without it, 0 would be the border between
                // rows 49 and 50.
                RyWidgetFrame frame = depth == 0 ? RyWidgetFrame{at * 10, 0, 10, 1000}
                                      : depth == 1
                                          ? RyWidgetFrame{0, at * 10, 10, 10}
                                          : RyWidgetFrame{0, (at - 50) * 0.1f - 0.05f, 10, 0.1f};
                RyCustomValueRef child = Child(level, frame);
                if (i == kChildren / 2) next = child;
            }
            level = next;
        }
        // Creating by kind relies on the registration done in main's setup.
        plain = RyControlKindCreate(kRyKindGraphic);
        RyBenchRequire(plain != nullptr && plain->AttachAsNew(*card, *stack, false));
    }
    // Attaches a host control to the card, sizes it and binds it to the module named by kind,
    // which must be loaded already. Nothing is read from Bind itself, so the check on GetWidget is
    // what shows that a widget was made.
    RyWidget *Host(const char *kind, RyRectangle rect)
    {
        auto *host = new RyWidget;
        RyBenchRequire(host->AttachAsNew(*card, *stack, false));
        host->SetRect(rect);
        RyOwned<RyName> name(RyNAME(kind));
        host->Bind(name, nullptr);
        RyBenchRequire(host->GetWidget() != nullptr);
        return host;
    }
    // The stack goes first, because its hosts hold widgets made from the modules released after
    // it. The dispatcher is cleared last, before the root it points to is destroyed as a member.
    ~World()
    {
        root.DestroyStack(stack);
        RyScriptReleaseModule(painter);
        RyScriptReleaseModule(mover);
        RyScriptReleaseModule(scatter);
        RyScriptReleaseModule(rounder);
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyDispatcher = nullptr;
    }
};

// Reset by hand in main's teardown: left to static destruction, it would go after the engine had
// been finalised.
std::unique_ptr<World> s_world;

// Builds the world on first use, which must come after main's setup. The benchmarks call this
// before their timed loops, so building the tree is not counted, and a run of the context
// baselines alone builds none.
World &TheWorld()
{
    if (s_world == nullptr) s_world = std::make_unique<World>();
    return *s_world;
}

// A context drawing straight into memory held here. The destructor's body releases the context
// before the pixels are freed as a member.
struct Canvas
{
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide, 0);
    RyGContextRef context = nullptr;
    Canvas()
    {
        // The stride is in bytes: 200 pixels of 4 bytes make 800.
        RyGRaster raster = {kRyGRasterFormatARGB, kSide, kSide, kSide * 4, pixels.data()};
        RyBenchRequire(RyGContextCreateWithRaster(raster, context));
    }
    ~Canvas() { RyGContextRelease(context); }
};

// Each rectangle as the widgets make it: its left edge that of the one before less 0.01, its
// right edge 50 further, both narrowed, the width their difference.
struct ScatteredRectangles
{
    // Kept in double between steps, as the module keeps its own; narrowing it on each step would
    // let the two series drift apart. After 10,000 steps it is close to 0.
    double left = 100;
    RyGRectangle Next()
    {
        left = left - 0.01;
        float l = float(left), r = float(left + 50);
        return {l, 10, r - l, 30};
    }
};

// One canvas serves the whole run and is not cleared between paintings, so later ones draw over
// the same pixels. A painting counts as kRectangles items, which holds because the handlers loop
// that many times.
void WidgetPaints(benchmark::State &state, RyWidget *host)
{
    Canvas canvas;
    for (auto _ : state)
        if (!RyWidgetRef::Paint(host->GetWidget(), canvas.context))
            state.SkipWithError("painting failed");
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

void BM_WidgetPaintsRectangles(benchmark::State &state)
{
    WidgetPaints(state, TheWorld().painted);
}
BENCHMARK(BM_WidgetPaintsRectangles)->Unit(benchmark::kMillisecond);

// The baseline: the same rectangles, each a path filled on the context.
void BM_ContextFillsRectangles(benchmark::State &state)
{
    Canvas canvas;
    for (auto _ : state)
    {
        // Saving and restoring around each pass keeps the colour from carrying over into the next.
        RyGContextSave(canvas.context);
        RyGContextSetFillRGBAColor(canvas.context, 0, 0, 0, 1);
        for (int i = 0; i < kRectangles; i++)
        {
            // Made and released inside the loop, since the widget's handler also asks for a path
            // on each turn.
            RyGPathRef path = nullptr;
            RyBenchRequire(RyGPathCreateMutable(path));
            // Antialiasing is not set here, unlike in ContextFills: the edges 10, 10, 60 and 40
            // lie on whole pixels, so no pixel is partly covered.
            RyGPathAddRectangle(path, {10, 10, 50, 30});
            RyBenchRequire(RyGContextFillPath(canvas.context, path));
            RyGPathRelease(path);
        }
        RyGContextRestore(canvas.context);
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_ContextFillsRectangles)->Unit(benchmark::kMillisecond);

// The baseline: the same different rectangles, or rounded rectangles, filled on the context.
void ContextFills(benchmark::State &state, bool rounded)
{
    Canvas canvas;
    for (auto _ : state)
    {
        RyGContextSave(canvas.context);
        RyGContextSetFillRGBAColor(canvas.context, 0, 0, 0, 1);
        // As a canvas draws: its left edges lie between pixels.
        RyGContextSetShouldAntialias(canvas.context, true);
        // Starts anew in each pass, as the handler does, so every pass fills the same series from
        // 99.99 down.
        ScatteredRectangles rects;
        for (int i = 0; i < kRectangles; i++)
        {
            RyGPathRef path = nullptr;
            RyBenchRequire(RyGPathCreateMutable(path));
            RyGRectangle rect = rects.Next();
            // The 4 matches the one in %26 that the rounder passes; the two must change together.
            if (rounded)
                RyGPathAddRoundedRectangle(path, rect, {4, 4});
            else
                RyGPathAddRectangle(path, rect);
            RyBenchRequire(RyGContextFillPath(canvas.context, path));
            RyGPathRelease(path);
        }
        RyGContextRestore(canvas.context);
    }
    state.SetItemsProcessed(state.iterations() * kRectangles);
}

void BM_WidgetPaintsDifferentRectangles(benchmark::State &state)
{
    WidgetPaints(state, TheWorld().scattered);
}
BENCHMARK(BM_WidgetPaintsDifferentRectangles)->Unit(benchmark::kMillisecond);

void BM_ContextFillsDifferentRectangles(benchmark::State &state)
{
    ContextFills(state, false);
}
BENCHMARK(BM_ContextFillsDifferentRectangles)->Unit(benchmark::kMillisecond);

// The rounded case; its baseline is the one that passes true to ContextFills.
void BM_WidgetPaintsDifferentPaths(benchmark::State &state)
{
    WidgetPaints(state, TheWorld().rounded);
}
BENCHMARK(BM_WidgetPaintsDifferentPaths)->Unit(benchmark::kMillisecond);

void BM_ContextFillsDifferentPaths(benchmark::State &state)
{
    ContextFills(state, true);
}
BENCHMARK(BM_ContextFillsDifferentPaths)->Unit(benchmark::kMillisecond);

void BM_WidgetMouseMoves(benchmark::State &state)
{
    World &world = TheWorld();
    for (auto _ : state)
        for (int i = 0; i < kMoves; i++)
            (void)world.moved->MouseMove(int16_t(500 + (i & 7)), 500);
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_WidgetMouseMoves)->Unit(benchmark::kMillisecond);

// The baseline: "mouseMove" messages to a plain control, which no handler takes.
void BM_ControlMouseMoveMessages(benchmark::State &state)
{
    World &world = TheWorld();
    // Made once, outside the timed loop, so looking up the name is not part of a message's cost.
    RyOwned<RyName> message(RyNAME("mouseMove"));
    for (auto _ : state)
        for (int i = 0; i < kMoves; i++)
            (void)world.plain->MessageWithTwoIntegers(message, 500 + (i & 7), 500);
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_ControlMouseMoveMessages)->Unit(benchmark::kMillisecond);

} // namespace

// Hands the runner a setup and a teardown. The setup makes the error lists and installs modules
// and control kinds before the initialisers run; the teardown undoes the initialisers in reverse.
int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyEngineModuleInstall();
            RyWidgetModuleInstall();
            RyControlsRegisterKinds();
            // The chain runs left to right and stops at the first failure, so no part starts
            // unless those before it did.
            RyBenchRequire(RySInitialize() && RyScriptInitialize() && RyEngineGlobalsInitialize() &&
                           RyExtensionInitialize() && RyWidgetModule::CreateRouter());
            RyStatementsInstall();
        },
        []
        {
            // The world goes first, while the router, the extensions and the script engine that
            // its widgets and modules use are still up.
            s_world.reset();
            RyWidgetModule::DestroyRouter();
            RyExtensionFinalize();
            RyEngineGlobalsFinalize();
            RyScriptFinalize();
            RySFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
        });
}
