// Text drawn from compiled code: 10^4 lines through the canvas module's FillText, in the engine's
// font cache, beside the same lines drawn straight on a graphics context with the cache's own
// text call, measured in the same run. The goal is to stay within 1.3 times the direct drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "graphics/library.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/extension/engine_hooks.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// Times two ways of drawing one short line of text 10000 times at the same point. The set-up
// assembles the text module below, makes one instance of it and one 200 by 40 canvas, and keeps
// them in statics for the whole run. One benchmark enters the instance once per iteration and lets
// its loop do the drawing; the other calls the font cache from a C++ loop. Both report items as
// iterations times this constant, so their rates compare directly. The tear-down releases the
// statics before the libraries they came from are finalised.
constexpr int kDraws = 10000;

// The point is built once, from the constant list [4, 20], ahead of the "again" label, so the loop
// holds just the counter, the jump and FillText. It matches the {4, 20} that the direct drawing
// passes. Registers %20 and %21 are scratch: the list goes in the first, and the second takes
// results nobody reads.
const char kModule[] = R"(module bench.canvas.text
use __builtin__
use com.vantrel.canvas
import string = __builtin__ type string
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import list = __builtin__ type list
import undefined = __builtin__ type undefined
import Canvas = com.vantrel.canvas type Canvas
import Point = com.vantrel.canvas type Point
import RepeatCounted = __builtin__ handler RepeatCounted
import MakePoint = com.vantrel.canvas handler PointMakeWithList
import FillText = com.vantrel.canvas handler FillText

handler Lines(in times as uint, in words as string, in canvas as Canvas) returns undefined
  local count as uint
  local more as bool
  local at as Point
  assign count, times
  assignconst %20, [4, 20]
  invoke MakePoint, %21, %20, at
again:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke FillText, %21, words, at, canvas
  jump again
done:
  return
end handler

export Lines
)";

// These live from the set-up to the tear-down, since the benchmark function may be entered several
// times while the library settles on an iteration count.
RyDispatch *s_root = nullptr;
RyScriptModuleRef s_module = nullptr;
RyScriptInstanceRef s_instance = nullptr;
RyCustomValueRef s_canvas = nullptr;

// Calls "Lines" once per iteration, so the cost of entering the handler is spread over 10000
// draws.
void CanvasText(benchmark::State &state)
{
    RyOwned<RyName> name;
    RyOwned<RyNumber> times;
    RyBenchRequire(RyNameCreate(RySTR("Lines"), name.out()) &&
                   RyNumberCreateWithInteger(kDraws, times.out()));
    // The order follows the handler's parameters: times, words, canvas. The array holds bare
    // references; the number stays alive through its owner above, and the canvas through the
    // static.
    RyValueRef arguments[] = {RyValueOf(times.get()), RyValueOf(RySTR("Vantrel canvas text")),
                              RyValueOf(s_canvas)};
    for (auto _ : state)
    {
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerOfInstance(s_instance, name, arguments, 3, &result))
        {
            RyErrorReset();
            state.SkipWithError("the handler failed");
            break;
        }
        // Each successful call's result is released here, within the iteration, so results do not
        // pile up over a long run.
        RyValueRelease(result);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(CanvasText)->Unit(benchmark::kMillisecond);

// The baseline: the font cache's own call on a context, with the paint set once.
void ContextText(benchmark::State &state)
{
    RyGContextRef context;
    // The same 200 by 40 size as the canvas, so both sides draw on equal areas.
    RyBenchRequire(RyGContextCreate(200, 40, false, context));
    RyGPaintRef black;
    RyBenchRequire(RyGPaintCreateWithSolidColor(0, 0, 0, 1, black));
    RyGContextSetFillPaint(context, black);
    RyOwned<RyName> helvetica;
    RyBenchRequire(RyNameCreate(RySTR("Helvetica"), helvetica.out()));
    RyFontRef font = nullptr;
    RyBenchRequire(RyFontCreate(helvetica, 0, 12, font));
    RyStringRef words = RySTR("Vantrel canvas text");
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            RyFontDrawText(font, context, words, {4, 20}, false, false);
    // Counted like the other side: 3 iterations would report 30000 lines.
    state.SetItemsProcessed(state.iterations() * kDraws);
    RyFontRelease(font);
    RyGPaintRelease(black);
    RyGContextRelease(context);
}
BENCHMARK(ContextText)->Unit(benchmark::kMillisecond);

void Before()
{
    // Graphics come up first and the dispatcher is in place before the canvas fonts are installed.
    // The script library must be running before the module is loaded and the canvas is made.
    RyBenchRequire(RyGInitialize());
    // Text goes through the platform's fonts, which the dispatch root's screen gives.
    s_root = new RyDispatch;
    RyDispatcher = s_root;
    RyExtensionInstallCanvasFonts();
    RyBenchRequire(RySInitialize() && RyScriptInitialize());
    std::vector<uint8_t> image;
    std::string error;
    RyOwned<RyData> data;
    // The chain stops at the first failure, and each step feeds the next: text to image, image to
    // data, data to module, and a usable module to an instance.
    RyBenchRequire(RyAssembleModule(kModule, "canvas_text.vma", image, error) &&
                   RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()) &&
                   RyScriptCreateModuleFromData(data, s_module) &&
                   RyScriptEnsureModuleIsUsable(s_module) &&
                   RyScriptCreateInstanceOfModule(s_module, s_instance));
    RyOwned<RyNumber> width, height;
    RyBenchRequire(RyNumberCreateWithInteger(200, width.out()) &&
                   RyNumberCreateWithInteger(40, height.out()));
    RyValueRef sides[] = {RyValueOf(width.get()), RyValueOf(height.get())};
    RyOwned<RyProperList> size;
    RyBenchRequire(RyProperListCreate(sides, 2, size.out()) &&
                   RyCanvasNewCanvasWithSize(size, s_canvas));
}

void After()
{
    // Undoes the set-up from the end: values and the instance go while the script library still
    // runs, and the instance before its module. The global is cleared before the root is deleted,
    // so it never points to a freed object.
    RyValueRelease(s_canvas);
    RyScriptReleaseInstance(s_instance);
    RyScriptReleaseModule(s_module);
    RyScriptFinalize();
    RySFinalize();
    RyDispatcher = nullptr;
    delete s_root;
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
