// The canvas module from compiled code beside the same drawing straight on a graphics context,
// in one run: 10^5 filled rectangles on a 100 × 100 canvas, the paint changed before each, so
// that every fill hands one property to the context. The canvas's cost over the context's is the
// VM's calls and the canvas's own bookkeeping.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "graphics/context.h"
#include "graphics/layer.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/canvas_path.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// Must stay even: the handler makes two fills a pass and is asked for kFills / 2 passes, so an odd
// count would leave the VM one fill short of the context's loop.
constexpr int kFills = 100000;

// CanvasFills finds the handler by the exported name Fills and passes its arguments by position,
// so a change to the name or the parameters has to be made there too. The loop counts in the local
// copy of times, and more decides after each RepeatCounted whether another pass runs.
const char kModule[] = R"(module bench.canvas
use __builtin__
use com.vantrel.canvas
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import undefined = __builtin__ type undefined
import Canvas = com.vantrel.canvas type Canvas
import Path = com.vantrel.canvas type Path
import SolidPaint = com.vantrel.canvas type SolidPaint
import RepeatCounted = __builtin__ handler RepeatCounted
import SetPaint = com.vantrel.canvas handler SetPaint
import FillPath = com.vantrel.canvas handler FillPath

; Two fills a pass, each after its own paint.
handler Fills(in times as uint, in canvas as Canvas, in path as Path, in red as SolidPaint, in blue as SolidPaint) returns undefined
  local count as uint
  local more as bool
  assign count, times
again:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke SetPaint, %20, red, canvas
  invoke FillPath, %20, path, canvas
  invoke SetPaint, %20, blue, canvas
  invoke FillPath, %20, path, canvas
  jump again
done:
  return
end handler

export Fills
)";

RyScriptModuleRef s_module = nullptr;
RyScriptInstanceRef s_instance = nullptr;
// Before makes these and After releases them; the benchmarks borrow them. ContextFills reads
// s_path too, so both sides fill the same shape.
RyCustomValueRef s_canvas = nullptr, s_path = nullptr, s_red = nullptr, s_blue = nullptr;

// Returns a reference that the caller owns, here kept in s_red and s_blue until After. Alpha is
// fixed at 1, as in the context's paints.
RyCustomValueRef SolidPaint(float r, float g, float b)
{
    RyOwned<RyCustomValue> color;
    RyCustomValueRef paint = nullptr;
    // The && order matters: the paint is made from the color, so it is tried after the color
    // exists.
    RyBenchRequire(RyCanvasColorMakeRGBA(r, g, b, 1, color.out()) &&
                   RyCanvasSolidPaintMakeWithColor(color, paint));
    return paint;
}

void CanvasFills(benchmark::State &state)
{
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreate(RySTR("Fills"), name.out()));
    RyNumberRef times = nullptr;
    // 100000 / 2 = 50000 passes, each with a red and a blue fill, make the 100000 fills that
    // ContextFills does.
    RyBenchRequire(RyNumberCreateWithInteger(kFills / 2, times));
    // Holds the number's reference until the function returns, while the plain pointer goes into
    // the argument array.
    RyOwned<RyNumber> held(times);
    // In the order of the handler's parameters: times, canvas, path, red, blue. The 5 in the call
    // below is this array's length.
    RyValueRef arguments[] = {RyValueOf(times), RyValueOf(s_canvas), RyValueOf(s_path),
                              RyValueOf(s_red), RyValueOf(s_blue)};
    for (auto _ : state)
    {
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerOfInstance(s_instance, name, arguments, 5, &result))
        {
            // Clears the pending error so that it does not reach a later call. SkipWithError does
            // not leave the loop by itself, hence the break.
            RyErrorReset();
            state.SkipWithError("the handler failed");
            break;
        }
        RyValueRelease(result);
    }
}
BENCHMARK(CanvasFills)->Unit(benchmark::kMillisecond);

// The baseline: what the canvas asks of the context, asked directly.
void ContextFills(benchmark::State &state)
{
    // The same 100 × 100 size as the canvas made in Before.
    RyGContextRef context;
    RyBenchRequire(RyGContextCreate(100, 100, false, context));
    RyGPaintRef red, blue;
    RyBenchRequire(RyGPaintCreateWithSolidColor(1, 0, 0, 1, red) &&
                   RyGPaintCreateWithSolidColor(0, 0, 1, 1, blue));
    // Borrowed from s_path, so it is not among the releases at the end.
    RyGPathRef path = RyCanvasPathGetGPath(s_path);
    for (auto _ : state)
        for (int i = 0; i < kFills; i++)
        {
            // Even passes take red and odd ones blue, the handler's order, so the paint differs
            // from the one before at every fill.
            RyGPaintRef paint = i % 2 == 0 ? red : blue;
            // Only a fill is drawn, yet the stroke paint and both styles are set as well, since
            // the baseline repeats the canvas's own requests. Dropping them would make the context
            // look cheaper and the canvas's overhead larger.
            RyGContextSetFillPaint(context, paint);
            RyGContextSetStrokePaint(context, paint);
            RyGContextSetFillPaintStyle(context, kRyGPaintStyleSolid);
            RyGContextSetStrokePaintStyle(context, kRyGPaintStyleSolid);
            RyGContextAddPath(context, path);
            RyGContextBegin(context, false);
            RyGContextFill(context);
            RyGContextEnd(context);
        }
    RyGPaintRelease(red);
    RyGPaintRelease(blue);
    RyGContextRelease(context);
}
BENCHMARK(ContextFills)->Unit(benchmark::kMillisecond);

void Before()
{
    RyBenchRequire(RySInitialize() && RyScriptInitialize());
    std::vector<uint8_t> image;
    std::string error;
    RyDataRef data = nullptr;
    // Each step uses the result of the one before, and || stops the chain at the first failure.
    if (!RyAssembleModule(kModule, "canvas_bench.vma", image, error) ||
        !RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data) ||
        !RyScriptCreateModuleFromData(data, s_module) || !RyScriptEnsureModuleIsUsable(s_module) ||
        !RyScriptCreateInstanceOfModule(s_module, s_instance))
        std::fprintf(stderr, "bench module failed: %s\n", error.c_str());
    RyValueRelease(data);
    RyOwned<RyProperList> size;
    RyNumberRef side = nullptr;
    RyBenchRequire(RyNumberCreateWithInteger(100, side));
    RyOwned<RyNumber> held(side);
    // A single number, 100, gives both sides of the square canvas.
    RyValueRef sides[] = {RyValueOf(side)};
    RyBenchRequire(RyProperListCreate(sides, 1, size.out()) &&
                   RyCanvasNewCanvasWithSize(size, s_canvas));
    RyOwned<RyCustomValue> rect;
    // Left and top 10, right and bottom 20: a 10 × 10 square well inside the canvas, small enough
    // that painting pixels does not drown the cost of the calls.
    RyBenchRequire(RyCanvasRectangleMakeWithLTRB(10, 10, 20, 20, rect.out()) &&
                   RyCanvasPathMakeWithRectangle(rect, s_path));
    s_red = SolidPaint(1, 0, 0);
    s_blue = SolidPaint(0, 0, 1);
}

void After()
{
    for (RyCustomValueRef value : {s_canvas, s_path, s_red, s_blue})
        RyValueRelease(value);
    // Teardown runs against the order of Before: values, then the instance, then the module it was
    // made from, then the VM and the system layer under them.
    RyScriptReleaseInstance(s_instance);
    RyScriptReleaseModule(s_module);
    RyScriptFinalize();
    RySFinalize();
}

} // namespace

// BENCHMARK registers the functions during static initialization, when the statics are still null;
// they need Before to have run.
int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
