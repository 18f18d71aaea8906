// The whole scene of an extension on a 400 × 300 canvas: a background, an image from the
// extension's own resource folder, one from a file beside the default stack's, dashed strokes
// with each join and cap, a pattern scaled 2×, a gradient of each type with the 28 blend modes
// over them, a repeated radial gradient, an outer-shadow layer, an effect-only glow, and a word
// aligned nine ways in a clipped rectangle with a centred line too wide for it. Its pixels
// equal, byte for byte, the same scene drawn straight on a graphics context, and both are saved
// as PNG files among the build's screenshots.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/image/image_rep.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "graphics/layer.h"
#include "graphics/library.h"
#include "modules/extension/extension_registry.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "stack/core/stack.h"
#include "testing/caught_error.h"
#include "testing/temporary_folder.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// Assembles a script module from text, runs its handler and takes the canvas's pixels back as
// bytes, then draws the same scene with direct calls on a second context and compares the two.
// SceneText joins the fixed text to the strip StripText generates, and the direct helpers follow
// its steps in the same order. Their one context carries paint, blend mode and clip from helper to
// helper, so the order counts as much as the numbers. Positions, colours and sizes are written
// twice, in script and in helpers, and must change together.
constexpr uint32_t kWidth = 400, kHeight = 300;

// %30 and %31 are scratch for lists and strings, overwritten again and again, and %40 takes call
// results that nothing reads. Rectangles are given by their edges, where the helpers use origin
// and size: [240, 10, 390, 110] here is {240, 10, 150, 100} there. Alignment codes run as row × 4
// + column, so 0 to 2 are the top row, 5 the very middle and 8 to 10 the bottom row. At the
// @STRIP@ line the variable image still holds the file's picture, and first and second the
// gradient stops; the strip uses all three.
const char kScene[] = R"(module test.canvas.full library
use __builtin__
use com.vantrel.canvas
import list = __builtin__ type list
import string = __builtin__ type string
import data = __builtin__ type data
import uint = __builtin__ type uint
import Rectangle = com.vantrel.canvas type Rectangle
import Image = com.vantrel.canvas type Image
import Path = com.vantrel.canvas type Path
import Color = com.vantrel.canvas type Color
import SolidPaint = com.vantrel.canvas type SolidPaint
import Canvas = com.vantrel.canvas type Canvas
import NewCanvas = com.vantrel.canvas handler NewCanvasWithSize
import OfResource = com.vantrel.canvas handler ImageMakeWithResourceFile
import OfFile = com.vantrel.canvas handler ImageMakeWithPath
import MakeRect = com.vantrel.canvas handler RectangleMakeWithList
import DrawImage = com.vantrel.canvas handler DrawImage
import ClipToRect = com.vantrel.canvas handler ClipToRect
import MakeColor = com.vantrel.canvas handler ColorMakeWithList
import SolidWith = com.vantrel.canvas handler SolidPaintMakeWithColor
import SetPaint = com.vantrel.canvas handler SetPaint
import PathOfRect = com.vantrel.canvas handler PathMakeWithRectangle
import FillPath = com.vantrel.canvas handler FillPath
import FillTextAligned = com.vantrel.canvas handler FillTextAligned
import PixelData = com.vantrel.canvas handler GetPixelDataOfCanvas
import CanvasFloat = com.vantrel.canvas type CanvasFloat
import SetDashes = com.vantrel.canvas handler SetDashes
import SetDashPhase = com.vantrel.canvas handler SetDashPhase
import SetStrokeWidth = com.vantrel.canvas handler SetStrokeWidth
import SetMiterLimit = com.vantrel.canvas handler SetMiterLimit
import SetJoin = com.vantrel.canvas handler SetJoinStyleAsString
import SetCap = com.vantrel.canvas handler SetCapStyleAsString
import PathOfData = com.vantrel.canvas handler PathMakeWithInstructionsAsString
import StrokePath = com.vantrel.canvas handler StrokePath
import GradientStop = com.vantrel.canvas type GradientStop
import Gradient = com.vantrel.canvas type Gradient
import Effect = com.vantrel.canvas type Effect
import Point = com.vantrel.canvas type Point
import StopMake = com.vantrel.canvas handler GradientStopMake
import GradientOfRamp = com.vantrel.canvas handler GradientMakeWithRamp
import GradientScale = com.vantrel.canvas handler GradientScale
import GradientTranslate = com.vantrel.canvas handler GradientTranslate
import GradientRepeat = com.vantrel.canvas handler GradientSetRepeat
import EffectMake = com.vantrel.canvas handler EffectMake
import BeginLayer = com.vantrel.canvas handler BeginLayerWithEffect
import EndLayer = com.vantrel.canvas handler EndLayer
import MakePoint = com.vantrel.canvas handler PointMakeWithList
import PathOfCircle = com.vantrel.canvas handler PathMakeWithCircle
import SetBlendMode = com.vantrel.canvas handler SetBlendModeAsString
import SaveState = com.vantrel.canvas handler SaveState
import RestoreState = com.vantrel.canvas handler RestoreState
import Translate = com.vantrel.canvas handler Translate
import BeginEffectOnly = com.vantrel.canvas handler BeginEffectOnlyLayerWithEffect
import Pattern = com.vantrel.canvas type Pattern
import ScaledPattern = com.vantrel.canvas handler PatternMakeWithScaledImage

handler Scene(in resource as string, in file as string, in words as string, in overflow as string) returns data
  local canvas as Canvas
  local image as Image
  local rect as Rectangle
  local path as Path
  local color as Color
  local paint as SolidPaint
  local alignment as uint
  local pixels as data
  local number as CanvasFloat
  local other as CanvasFloat
  local first as GradientStop
  local second as GradientStop
  local gradient as Gradient
  local effect as Effect
  local centre as Point
  local type as uint
  local pattern as Pattern
  assignconst %30, [400, 300]
  invoke NewCanvas, %40, %30, canvas
  assignconst %30, [0.9, 0.9, 0.8, 1]
  invoke MakeColor, %40, %30, color
  invoke SolidWith, %40, color, paint
  invoke SetPaint, %40, paint, canvas
  assignconst %30, [0, 0, 400, 300]
  invoke MakeRect, %40, %30, rect
  invoke PathOfRect, %40, rect, path
  invoke FillPath, %40, path, canvas
  invoke OfResource, %40, resource, image
  assignconst %30, [240, 10, 390, 110]
  invoke MakeRect, %40, %30, rect
  invoke DrawImage, %40, image, rect, canvas
  invoke OfFile, %40, file, image
  assignconst %30, [240, 120, 300, 180]
  invoke MakeRect, %40, %30, rect
  invoke DrawImage, %40, image, rect, canvas
  assignconst %30, [0.1, 0.1, 0.5, 1]
  invoke MakeColor, %40, %30, color
  invoke SolidWith, %40, color, paint
  invoke SetPaint, %40, paint, canvas
  assignconst %30, [10, 8, 2, 8]
  invoke SetDashes, %40, %30, canvas
  assignconst number, 2
  invoke SetDashPhase, %40, number, canvas
  assignconst number, 4
  invoke SetStrokeWidth, %40, number, canvas
  assignconst number, 8
  invoke SetMiterLimit, %40, number, canvas
  assignconst %31, "bevel"
  invoke SetJoin, %40, %31, canvas
  assignconst %31, "butt"
  invoke SetCap, %40, %31, canvas
  assignconst %31, "M20 20 l40 10 l-30 30 l30 20"
  invoke PathOfData, %40, %31, path
  invoke StrokePath, %40, path, canvas
  assignconst %31, "round"
  invoke SetJoin, %40, %31, canvas
  invoke SetCap, %40, %31, canvas
  assignconst %31, "M90 20 l40 10 l-30 30 l30 20"
  invoke PathOfData, %40, %31, path
  invoke StrokePath, %40, path, canvas
  assignconst %31, "miter"
  invoke SetJoin, %40, %31, canvas
  assignconst %31, "square"
  invoke SetCap, %40, %31, canvas
  assignconst %31, "M160 20 l40 10 l-30 30 l30 20"
  invoke PathOfData, %40, %31, path
  invoke StrokePath, %40, path, canvas
  assignconst %30, [1, 0, 0, 1]
  invoke MakeColor, %40, %30, color
  assignconst number, 0
  invoke StopMake, %40, number, color, first
  assignconst %30, [0, 0, 1, 0.8]
  invoke MakeColor, %40, %30, color
  assignconst number, 0.6
  invoke StopMake, %40, number, color, second
  list %30, first, second
  assignconst type, 1
  invoke GradientOfRamp, %40, type, %30, gradient
  assignconst number, 50
  assignconst other, 40
  invoke GradientScale, %40, gradient, number, other
  assignconst number, 5.5
  invoke GradientTranslate, %40, gradient, number, number
  assignconst type, 2
  invoke GradientRepeat, %40, type, gradient
  invoke SetPaint, %40, gradient, canvas
  assignconst %30, [250, 200, 300, 240]
  invoke MakeRect, %40, %30, rect
  invoke PathOfRect, %40, rect, path
  invoke FillPath, %40, path, canvas
  assignconst %30, [1, 1, 1, 1]
  invoke MakeColor, %40, %30, color
  invoke SolidWith, %40, color, paint
  invoke SetPaint, %40, paint, canvas
  assignconst type, 2
  invoke EffectMake, %40, type, effect
  assignconst %30, [350, 250]
  invoke MakePoint, %40, %30, centre
  assignconst number, 20
  invoke PathOfCircle, %40, centre, number, path
  invoke BeginLayer, %40, effect, canvas
  invoke FillPath, %40, path, canvas
  invoke EndLayer, %40, canvas
@STRIP@
  assignconst %30, [0, 0.3, 0.1, 1]
  invoke MakeColor, %40, %30, color
  invoke SolidWith, %40, color, paint
  invoke SetPaint, %40, paint, canvas
  assignconst %30, [20, 160, 180, 290]
  invoke MakeRect, %40, %30, rect
  invoke ClipToRect, %40, rect, canvas
  assignconst alignment, 0
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 1
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 2
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 4
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 5
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 6
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 8
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 9
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 10
  invoke FillTextAligned, %40, words, alignment, rect, canvas
  assignconst alignment, 5
  invoke FillTextAligned, %40, overflow, alignment, rect, canvas
  invoke PixelData, %40, canvas, pixels
  return pixels
end handler

export Scene
)";

// Returns an owner, so a string made inside an argument list lives until that call has returned. A
// string needed for longer, such as the handler's arguments, has to be kept in a named owner.
RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so compiles
    // only in functions that return void.
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

// The blend modes by name, in the graphics library's order.
const char *const kBlendModes[28] = {"clear",
                                     "copy",
                                     "source over",
                                     "source in",
                                     "source out",
                                     "source atop",
                                     "destination over",
                                     "destination in",
                                     "destination out",
                                     "destination atop",
                                     "xor",
                                     "plus darker",
                                     "plus lighter",
                                     "multiply",
                                     "screen",
                                     "overlay",
                                     "darken",
                                     "lighten",
                                     "color dodge",
                                     "color burn",
                                     "soft light",
                                     "hard light",
                                     "difference",
                                     "exclusion",
                                     "hue",
                                     "saturation",
                                     "color",
                                     "luminosity"};

// The strip below the strokes: the file's image as a pattern scaled 2× right of it, a 30 × 40
// gradient of each of the seven types side by side, the blend modes over them in two rows of
// 12-pixel squares, each clipped to its square; and right of the images a white circle in an
// effect-only outer glow, which leaves the circle undrawn.
std::string StripText()
{
    std::string text;
    // Ends each instruction with a newline, the last one included, so the strip can take the place
    // of a whole line of the scene.
    auto line = [&text](const std::string &instruction) { text += "  " + instruction + "\n"; };
    // Draws nothing by itself: it leaves the edges in rect and their outline in path, and the
    // caller adds the fill. The blend squares also clip to the same rect. It overwrites %30 on the
    // way.
    auto fill_rect = [&line](const std::string &edges)
    {
        line("assignconst %30, [" + edges + "]");
        line("invoke MakeRect, %40, %30, rect");
        line("invoke PathOfRect, %40, rect, path");
    };
    line("assignconst number, 2");
    // The image variable still holds the picture loaded from the file beside the stack, so this
    // step must come after that load and before image is assigned again.
    line("invoke ScaledPattern, %40, image, number, number, pattern");
    line("invoke SetPaint, %40, pattern, canvas");
    fill_rect("310, 115, 390, 135");
    line("invoke FillPath, %40, path, canvas");
    for (int type = 0; type < 7; type++)
    {
        // Rebuilt on each pass, because fill_rect below puts the rectangle's edges into %30. The
        // variable type is shared as well: it holds the gradient's type for the ramp call, then 2
        // for the repeat call.
        line("list %30, first, second");
        line("assignconst type, " + std::to_string(type));
        line("invoke GradientOfRamp, %40, type, %30, gradient");
        line("assignconst number, 30");
        line("assignconst other, 40");
        line("invoke GradientScale, %40, gradient, number, other");
        // The offset counts in the gradient's scaled units: 0.5 × 30 = 15 and 0.5 × 40 = 20, the
        // middle of a 30 × 40 rectangle at the origin. Translating the canvas instead of the
        // rectangle lets one offset serve all seven gradients. SaveState and RestoreState keep the
        // translations from adding up.
        line("assignconst number, 0.5");
        line("invoke GradientTranslate, %40, gradient, number, number");
        line("assignconst type, 2");
        line("invoke GradientRepeat, %40, type, gradient");
        line("invoke SetPaint, %40, gradient, canvas");
        line("invoke SaveState, %40, canvas");
        line("assignconst number, " + std::to_string(type * 32));
        line("assignconst other, 90");
        line("invoke Translate, %40, canvas, number, other");
        fill_rect("0, 0, 30, 40");
        line("invoke FillPath, %40, path, canvas");
        line("invoke RestoreState, %40, canvas");
    }
    line("assignconst %30, [0.2, 0.8, 0.4, 0.7]");
    line("invoke MakeColor, %40, %30, color");
    line("invoke SolidWith, %40, color, paint");
    line("invoke SetPaint, %40, paint, canvas");
    for (int mode = 0; mode < 28; mode++)
    {
        line("assignconst %31, \"" + std::string(kBlendModes[mode]) + "\"");
        line("invoke SetBlendMode, %40, %31, canvas");
        // Fourteen squares to a row, 16 pixels apart, and two rows. Mode 16, "darken", gives x = 2
        // × 16 = 32 and y = 95 + 16 = 111, a square from (32, 111) to (44, 123). Gradients start
        // every 32 pixels, so each has two squares of each row over it, and both rows stay within
        // the gradients' height of 90 to 130.
        int x = (mode % 14) * 16, y = 95 + (mode / 14) * 16;
        fill_rect(std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(x + 12) +
                  ", " + std::to_string(y + 12));
        line("invoke SaveState, %40, canvas");
        // Modes such as clear and copy can change pixels the shape doesn't cover, so the clip
        // confines each one to its square. A clip only ever narrows, hence the save before it and
        // the restore after: without them the second square would be clipped to nothing.
        line("invoke ClipToRect, %40, rect, canvas");
        line("invoke FillPath, %40, path, canvas");
        line("invoke RestoreState, %40, canvas");
    }
    // The blend mode is set outside the save and restore pairs, so the last one, "luminosity",
    // would otherwise carry on into the glow and the text.
    line("assignconst %31, \"source over\"");
    line("invoke SetBlendMode, %40, %31, canvas");
    line("assignconst %30, [1, 1, 1, 1]");
    line("invoke MakeColor, %40, %30, color");
    line("invoke SolidWith, %40, color, paint");
    line("invoke SetPaint, %40, paint, canvas");
    line("assignconst type, 4");
    line("invoke EffectMake, %40, type, effect");
    line("assignconst %30, [350, 160]");
    line("invoke MakePoint, %40, %30, centre");
    line("assignconst number, 15");
    line("invoke PathOfCircle, %40, centre, number, path");
    line("invoke BeginEffectOnly, %40, effect, canvas");
    line("invoke FillPath, %40, path, canvas");
    line("invoke EndLayer, %40, canvas");
    return text;
}

// The whole module source, ready for the assembler.
std::string SceneText()
{
    std::string text = kScene;
    size_t at = text.find("@STRIP@\n");
    // The 8 characters are the seven of the marker and its newline; the strip brings its own final
    // newline, so the instruction after it still starts on a fresh line.
    return text.replace(at, 8, StripText());
}

// 24-bit BMPs, rows bottom-up and padded to 4 bytes: three pixels (red, green, blue) in a row,
// and 2 × 2 (red and green above, blue and white below).
const std::vector<uint8_t> kRow = {66, 77, 66, 0, 0, 0,   0, 0,   0, 0,   54, 0,  0, 0, 40, 0, 0,
                                   0,  3,  0,  0, 0, 1,   0, 0,   0, 1,   0,  24, 0, 0, 0,  0, 0,
                                   12, 0,  0,  0, 0, 0,   0, 0,   0, 0,   0,  0,  0, 0, 0,  0, 0,
                                   0,  0,  0,  0, 0, 255, 0, 255, 0, 255, 0,  0,  0, 0, 0};
// Serves twice: stretched to 60 × 60 as the file's image, and repeated as the pattern of the
// strip.
const std::vector<uint8_t> kQuad = {
    66, 77, 70, 0, 0,  0, 0,   0, 0, 0,   54,  0,   0, 0, 40, 0, 0,   0, 2,   0, 0, 0, 2, 0,
    0,  0,  1,  0, 24, 0, 0,   0, 0, 0,   16,  0,   0, 0, 0,  0, 0,   0, 0,   0, 0, 0, 0, 0,
    0,  0,  0,  0, 0,  0, 255, 0, 0, 255, 255, 255, 0, 0, 0,  0, 255, 0, 255, 0, 0, 0};

// The stream is a temporary, so the file is flushed and closed when the statement ends, before any
// image is loaded from it. Binary mode keeps the bytes as they are.
void Write(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Draws the whole image, whatever its size, stretched to the destination. Both pictures are only a
// few pixels across, so the filter decides most of what is seen and has to be the one the canvas
// uses for the bytes to match.
void DrawImageDirectly(RyGContextRef context, const std::string &path, RyGRectangle destination)
{
    RyImageRep *rep = nullptr;
    ASSERT_TRUE(RyImageRepGetReferenced(Text(path), rep));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(RyImageRepGetGeometry(rep, width, height));
    RyGImageFrame frame{};
    ASSERT_TRUE(RyImageRepLockGImageFrame(rep, 0, 1, frame));
    RyGContextDrawRectOfImage(context, frame.image, {0, 0, float(width), float(height)},
                              destination, kRyGImageFilterMedium);
    // The frame is lent by the rep: it is drawn while locked, then unlocked, and only then is the
    // rep released.
    RyImageRepUnlockGImageFrame(rep, 0, frame);
    RyImageRepRelease(rep);
}

// Sets an opaque fill paint and, if an area is given, fills it. The paint stays set on the context
// afterwards.
void FillDirectly(RyGContextRef context, float r, float g, float b, const RyGRectangle *area)
{
    RyGPaintRef paint = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(r, g, b, 1, paint));
    RyGContextSetFillPaint(context, paint);
    RyGPaintRelease(paint);
    // With no area only the paint changes, which is how the text gets its colour.
    if (area == nullptr) return;
    RyGContextAddRectangle(context, *area);
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
}

// Three dashed strokes, each with the next join and cap (bevel and butt, round, miter and
// square), in the paint the canvas makes both fill and stroke paint.
void StrokeDirectly(RyGContextRef context)
{
    RyGPaintRef paint = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0.1f, 0.1f, 0.5f, 1, paint));
    RyGContextSetFillPaint(context, paint);
    RyGContextSetStrokePaint(context, paint);
    RyGPaintRelease(paint);
    const float dashes[] = {10, 8, 2, 8};
    // One call takes the phase, 2, together with the four lengths; the script sets them in two
    // steps. The pattern is 10 drawn, 8 skipped, 2 drawn, 8 skipped, entered 2 units in, so the
    // first dash is 8 long.
    RyGContextSetStrokeDashes(context, 2, dashes, 4);
    RyGContextSetStrokeWidth(context, 4);
    RyGContextSetStrokeMiterLimit(context, 8);
    for (int i = 0; i < 3; i++)
    {
        // The casts rely on the order of both enumerations: 0, 1, 2 stand for bevel, round and
        // miter joins, and for butt, round and square caps, as the script names them.
        RyGContextSetStrokeJoinStyle(context, RyGJoinStyle(i));
        RyGContextSetStrokeCapStyle(context, RyGCapStyle(i));
        // Starts at x = 20, 90 and 160, the M points of the script's three paths. The points below
        // are the sums of its relative steps: (40, 10), then (-30, 30), then (30, 20) lead to x +
        // 40, x + 10 and x + 40 at heights 30, 60 and 80.
        float x = float(20 + i * 70);
        RyGContextMoveTo(context, {x, 20});
        RyGContextLineTo(context, {x + 40, 30});
        RyGContextLineTo(context, {x + 10, 60});
        RyGContextLineTo(context, {x + 40, 80});
        RyGContextBegin(context, false);
        RyGContextStroke(context);
        RyGContextEnd(context);
    }
}

// A radial gradient of two stops, scaled to 50 × 40, moved to (250, 200) and repeated twice,
// then a white circle in an outer-shadow layer of the effect's defaults.
void GradientAndShadowDirectly(RyGContextRef context)
{
    const float offsets[] = {0, 0.6f};
    // Alpha comes first, then red, green and blue. The script's second stop has alpha 0.8, and 0.8
    // × 255 = 204 = 0xCC.
    const uint32_t colours[] = {0xFFFF0000, 0xCC0000FF};
    // The offset is multiplied by the scale: 5.5 × 50 = 275 and 5.5 × 40 = 220, the middle of the
    // rectangle from (250, 200) to (300, 240). The check at (275, 220) near the end looks for the
    // first stop's red there. Swapping the two matrices would shift the gradient by a mere 5.5
    // pixels.
    RyGAffineTransform t = RyGAffineTransformConcat(RyGAffineTransformMakeScale(50, 40),
                                                    RyGAffineTransformMakeTranslation(5.5f, 5.5f));
    RyGPaintRef paint = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithGradient(RyGGradientFunction(1), offsets, colours, 2, false,
                                           false, 2, t, kRyGImageFilterNone, paint));
    RyGContextSetFillPaint(context, paint);
    RyGContextSetStrokePaint(context, paint);
    RyGPaintRelease(paint);
    RyGContextAddRectangle(context, {250, 200, 50, 40});
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(1, 1, 1, 1, paint));
    RyGContextSetFillPaint(context, paint);
    RyGContextSetStrokePaint(context, paint);
    RyGPaintRelease(paint);
    // The script only names the effect's type and takes its defaults, so each default has to be
    // spelled out here.
    RyGBitmapEffects shadow{};
    shadow.has_drop_shadow = true;
    shadow.drop_shadow_colour = 0xFF000000;
    shadow.drop_shadow_blend_mode = kRyGBlendModeSourceOver;
    shadow.drop_shadow_size = 5;
    // A distance of 5 at 60 degrees: 5 × cos 60° = 2.5 to the right and 5 × sin 60° ≈ 4.33 down.
    shadow.drop_shadow_x_offset = 5 * std::cos(60 * float(M_PI) / 180);
    shadow.drop_shadow_y_offset = 5 * std::sin(60 * float(M_PI) / 180);
    shadow.drop_shadow_knockout = true;
    // No clip has been set yet at this point, so the layer's bounds are the whole canvas and the
    // shadow has room around the circle.
    RyGContextBeginWithEffects(context, RyGContextGetClipBounds(context), shadow);
    RyGContextAddEllipse(context, {350, 250}, {20, 20}, 0);
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    // The inner End closes the fill and this one the effect layer; the two Begins need both.
    RyGContextEnd(context);
}

// Draws the strip that StripText writes as script: pattern, seven gradients, 28 blend squares,
// then the glow. Each paint is set for both fill and stroke, as the canvas does.
void StripDirectly(RyGContextRef context, const std::string &pattern_path)
{
    RyImageRep *rep = nullptr;
    ASSERT_TRUE(RyImageRepGetReferenced(Text(pattern_path), rep));
    RyGImageFrame frame{};
    ASSERT_TRUE(RyImageRepLockGImageFrame(rep, 0, 2, frame));
    // Takes the frame's own scale out of the wanted 2×, counting an unset scale of 0 as 1. A frame
    // of scale 1 gives 2, so the 2 × 2 image repeats every 4 pixels; a frame already at scale 2
    // would give 1 and the same size on the canvas.
    float scale = 2 / (frame.x_scale != 0 ? frame.x_scale : 1);
    RyGPaintRef pattern = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithPattern(frame.image, RyGAffineTransformMakeScale(scale, scale),
                                          kRyGImageFilterMedium, pattern));
    RyImageRepUnlockGImageFrame(rep, 0, frame);
    RyImageRepRelease(rep);
    RyGContextSetFillPaint(context, pattern);
    RyGContextSetStrokePaint(context, pattern);
    RyGPaintRelease(pattern);
    RyGContextAddRectangle(context, {310, 115, 80, 20});
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    const float offsets[] = {0, 0.6f};
    const uint32_t colours[] = {0xFFFF0000, 0xCC0000FF};
    // Offset in scaled units, as for the repeated radial gradient: half of 30 × 40 is (15, 20),
    // the middle of each rectangle once the context is moved to it.
    RyGAffineTransform t = RyGAffineTransformConcat(RyGAffineTransformMakeScale(30, 40),
                                                    RyGAffineTransformMakeTranslation(0.5f, 0.5f));
    for (int type = 0; type < 7; type++)
    {
        RyGPaintRef paint = nullptr;
        ASSERT_TRUE(RyGPaintCreateWithGradient(RyGGradientFunction(type), offsets, colours, 2,
                                               false, false, 2, t, kRyGImageFilterNone, paint));
        RyGContextSetFillPaint(context, paint);
        RyGContextSetStrokePaint(context, paint);
        RyGPaintRelease(paint);
        RyGContextSave(context);
        // Moves gradient and rectangle together, so the same matrix t fits every type. The restore
        // below brings the origin back before the next pass.
        RyGContextConcatCTM(context, RyGAffineTransformMakeTranslation(float(type * 32), 90));
        RyGContextAddRectangle(context, {0, 0, 30, 40});
        RyGContextBegin(context, false);
        RyGContextFill(context);
        RyGContextEnd(context);
        RyGContextRestore(context);
    }
    RyGPaintRef paint = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0.2f, 0.8f, 0.4f, 0.7f, paint));
    RyGContextSetFillPaint(context, paint);
    RyGContextSetStrokePaint(context, paint);
    RyGPaintRelease(paint);
    for (int mode = 0; mode < 28; mode++)
    {
        // Here the mode goes by number and in the script by name, so the names in kBlendModes must
        // keep the enumeration's order; two swapped names would put the wrong mode in two squares.
        RyGContextSetBlendMode(context, RyGBlendMode(mode));
        RyGRectangle square = {float((mode % 14) * 16), float(95 + (mode / 14) * 16), 12, 12};
        RyGContextSave(context);
        RyGContextClipToRect(context, square);
        RyGContextAddRectangle(context, square);
        RyGContextBegin(context, false);
        RyGContextFill(context);
        RyGContextEnd(context);
        RyGContextRestore(context);
    }
    // Back to the ordinary mode before the glow and the text, which follow on the same context.
    RyGContextSetBlendMode(context, kRyGBlendModeSourceOver);
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(1, 1, 1, 1, paint));
    RyGContextSetFillPaint(context, paint);
    RyGContextSetStrokePaint(context, paint);
    RyGPaintRelease(paint);
    RyGBitmapEffects glow{};
    glow.has_outer_glow = true;
    glow.outer_glow_colour = 0xFF000000;
    glow.outer_glow_blend_mode = kRyGBlendModeSourceOver;
    glow.outer_glow_size = 5;
    // Only the glow reaches the canvas; the circle drawn into the layer gives it its shape and is
    // left out.
    glow.effect_only = true;
    RyGContextBeginWithEffects(context, RyGContextGetClipBounds(context), glow);
    RyGContextAddEllipse(context, {350, 160}, {15, 15}, 0);
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    RyGContextEnd(context);
}

// The nine alignments as the canvas places them: across left, centre, right; down top, middle,
// bottom, the text's width rounded and each offset truncated; or the centred one alone.
void DrawTextDirectly(RyGContextRef context, RyStringRef words, RyGRectangle box, bool centred_only)
{
    RyOwned<RyName> helvetica;
    ASSERT_TRUE(RyNameCreate(Text("Helvetica"), helvetica.out()));
    RyFontRef font = nullptr;
    ASSERT_TRUE(RyFontCreate(helvetica, 0, 12, font));
    // Rounded before it is used, so the centred and right offsets start from a whole width.
    float width = std::round(RyFontMeasureText(font, words, RyGAffineTransformMakeIdentity()));
    float ascent = RyFontGetAscent(font), descent = RyFontGetDescent(font);
    for (int vertical = -1; vertical <= 1; vertical++)
        for (int horizontal = -1; horizontal <= 1; horizontal++)
        {
            if (centred_only && (vertical != 0 || horizontal != 0)) continue;
            // Offsets are from the box's left edge. With a width of 160 and a text of 27, the
            // centre is 66.5 and the right 133. A text wider than the box gives a negative centre,
            // so it starts left of the box and the clip cuts both ends.
            float dx = horizontal < 0    ? 0
                       : horizontal == 0 ? (box.width - width) * 0.5f
                                         : box.width - width;
            // These are baselines, not tops: the first line sits one ascent below the top edge,
            // and the last ends one descent above the bottom.
            float dy = vertical < 0    ? ascent
                       : vertical == 0 ? ascent + (box.height - (ascent + descent)) * 0.5f
                                       : box.height - descent;
            // Truncation goes toward zero: 66.5 becomes 66, and -30.5 becomes -30, where rounding
            // down would give -31. This matters for the line that is too wide.
            RyFontDrawText(font, context, words, {box.x + std::trunc(dx), box.y + std::trunc(dy)},
                           false, false);
        }
    RyFontRelease(font);
}

// Copies the pixels out as bytes in the order alpha, red, green, blue, the layout compared with
// the canvas's data. The copy lets the context be released afterwards.
std::vector<uint8_t> ArgbOf(RyGContextRef context)
{
    // Flushed first, so that all drawing has reached the pixels before they are read.
    RyGContextFlush(context);
    const auto *words = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < kWidth * kHeight; i++)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(uint8_t(words[i] >> shift));
    return bytes;
}

// Turns the bytes back into words and writes them as a PNG file, replacing one of the same name.
void SavePng(const std::vector<uint8_t> &argb, const char *name)
{
    std::filesystem::create_directories(RY_SCREENSHOTS);
    std::vector<uint32_t> words(kWidth * kHeight);
    for (size_t i = 0; i < words.size(); i++)
        words[i] = uint32_t(argb[i * 4]) << 24 | uint32_t(argb[i * 4 + 1]) << 16 |
                   uint32_t(argb[i * 4 + 2]) << 8 | argb[i * 4 + 3];
    // RGB24 ignores the top byte, so the picture shows colours without transparency, even where a
    // blend mode lowered the alpha. The surface borrows the words rather than copying them, so it
    // is destroyed while they are still alive.
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(words.data()), CAIRO_FORMAT_RGB24, int(kWidth),
        int(kHeight), int(kWidth * 4));
    std::string path = std::string(RY_SCREENSHOTS) + "/" + name + ".png";
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// Runs the scene through the extension first, then directly, and probes single pixels last. The
// probes read the direct drawing; the byte comparison before them extends them to the extension's.
TEST(CanvasFullScene, AnExtensionsSceneEqualsDirectDrawing)
{
    ASSERT_TRUE(RyGInitialize());
    RyDispatch root;
    RyDispatcher = &root;
    RyTemporaryFolder folder("ry_canvas_full_scene");
    std::filesystem::create_directories(folder.PathOf("resources"));
    Write(folder.PathOf("resources/row.bmp"), kRow);
    Write(folder.PathOf("quad.bmp"), kQuad);
    RyStack stack;
    // Only the name matters: no such file is written. Its folder is where the plain file name
    // "quad.bmp" is found, while "row.bmp" is found in the resource folder given to the module
    // below.
    stack.SetFileName(Text(folder.PathOf("scene.stack")));
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);

    // Registered as a loaded extension with its resource folder, as "load extension" does.
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(RyAssembleModule(SceneText(), "full.vma", image, error)) << error;
    // From here the steps build on each other: bytes, module, registration, resource folder,
    // instance, call. The resource folder must be set before the handler runs, as the handler
    // loads an image from it.
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDataCreateWithBytes(image.data(), uint32_t(image.size()), bytes.out()));
    RyScriptModuleRef module = nullptr;
    ASSERT_TRUE(RyScriptCreateModuleFromData(bytes, module)) << TakeErrorMessage();
    RyExecContext context;
    ASSERT_TRUE(RyExtensionRegister(context, module)) << TakeErrorMessage();
    ASSERT_TRUE(RyExtensionSetResourcePath(module, Text(folder.PathOf("resources"))));
    RyScriptInstanceRef instance = nullptr;
    ASSERT_TRUE(RyScriptCreateInstanceOfModule(module, instance)) << TakeErrorMessage();
    RyOwned<RyString> resource = Text("row.bmp"), file = Text("quad.bmp"), words = Text("Nine"),
                      overflow = Text("A line far too long for the clipped box");
    // In the order of the handler's parameters. These are plain references, so the four owners
    // above must outlive the call.
    RyValueRef arguments[] = {RyValueOf(resource.get()), RyValueOf(file.get()),
                              RyValueOf(words.get()), RyValueOf(overflow.get())};
    RyOwned<RyName> scene;
    ASSERT_TRUE(RyNameCreate(Text("Scene"), scene.out()));
    RyValueRef result = nullptr;
    bool drawn = RyScriptCallHandlerOfInstance(instance, scene, arguments, 4, &result);
    // Takes over the result before the assertion, so it is released even if the test stops there.
    RyOwned<RyValue> pixels(result);
    ASSERT_TRUE(drawn) << TakeErrorMessage();

    RyGContextRef direct;
    ASSERT_TRUE(RyGContextCreate(kWidth, kHeight, false, direct));
    // A new canvas hands the context its whole state first, antialiasing on among it.
    RyGContextSetShouldAntialias(direct, true);
    RyGRectangle whole = {0, 0, float(kWidth), float(kHeight)};
    FillDirectly(direct, 0.9f, 0.9f, 0.8f, &whole);
    DrawImageDirectly(direct, folder.PathOf("resources/row.bmp"), {240, 10, 150, 100});
    DrawImageDirectly(direct, folder.PathOf("quad.bmp"), {240, 120, 60, 60});
    StrokeDirectly(direct);
    GradientAndShadowDirectly(direct);
    StripDirectly(direct, folder.PathOf("quad.bmp"));
    // Sets the colour of the text and fills nothing.
    FillDirectly(direct, 0, 0.3f, 0.1f, nullptr);
    RyGRectangle box = {20, 160, 160, 130};
    // Needs no save, since the text is the last thing drawn; both calls below rely on this clip.
    RyGContextClipToRect(direct, box);
    DrawTextDirectly(direct, words, box, false);
    DrawTextDirectly(direct, overflow, box, true);
    std::vector<uint8_t> expected = ArgbOf(direct);
    RyGContextRelease(direct);

    RyDataRef data = RyValueAs<RyData>(pixels.get());
    // Stops the test on a different length, because the copy below reads as many bytes as the
    // direct drawing has.
    ASSERT_EQ(RyDataGetLength(data), expected.size());
    const uint8_t *got = RyDataGetBytePtr(data);
    std::vector<uint8_t> drawn_bytes(got, got + expected.size());
    // Both pictures are saved before the comparison, so a mismatch leaves them to be looked at
    // side by side.
    SavePng(drawn_bytes, "canvas_full_scene_extension");
    SavePng(expected, "canvas_full_scene_direct");
    EXPECT_EQ(drawn_bytes, expected);
    // Not an empty scene: the resource image's red at its left, the file image's green at the
    // top right, and text inside the clip but none outside it, though one line is wider.
    auto at = [&](uint32_t x, uint32_t y, int channel)
    { return expected[(y * kWidth + x) * 4 + channel]; };
    // Three pixels stretched over 150 make 50 each, so x = 250 lies in the first, which runs from
    // 240 to 290. Channel 1 is red, 2 green and 3 blue.
    EXPECT_GT(at(250, 60, 1), 0xC0);
    // The picture's quarters are 30 pixels wide and high, and (290, 130) lies in the upper right
    // one.
    EXPECT_GT(at(290, 130, 2), 0xC0);
    // Dark means red under 0x80: the background's red is about 0.9 × 255 and the text's is 0. The
    // rows are the clip's own, and the columns stop at 230, short of the images and the gradient
    // further right.
    size_t inside = 0, outside = 0;
    for (uint32_t y = 160; y < 290; y++)
        for (uint32_t x = 0; x < 230; x++)
            if (at(x, y, 1) < 0x80) (x >= 20 && x < 180 ? inside : outside)++;
    EXPECT_GT(inside, 100u);
    EXPECT_EQ(outside, 0u);
    // The stroke colour has red near 26 and blue near 128, so it passes both limits, while the
    // background's red is far above 0x60. Rows end at 90, where the strip's gradients begin.
    size_t stroked = 0;
    for (uint32_t y = 10; y < 90; y++)
        for (uint32_t x = 10; x < 230; x++)
            if (at(x, y, 3) > 0x60 && at(x, y, 1) < 0x60) stroked++;
    EXPECT_GT(stroked, 300u);
    // The gradient's red centre, and the shadow below and right of the white circle.
    EXPECT_GT(at(275, 220, 1), 0xC0);
    EXPECT_EQ(at(350, 250, 1), 0xFF);
    // The point is about 22.6 from the circle's centre, outside its radius of 20, but about 17.8
    // from the shadow's centre at (352.5, 254.3), so inside the shadow.
    EXPECT_LT(at(355, 272, 1), 0xC0);
    // Each gradient leaves red and blue apart in its rectangle, clear and copy and source over
    // each leave their square differently, and the glow's black fills and rings the circle whose
    // white is left undrawn.
    for (uint32_t type = 0; type < 7; type++)
        EXPECT_NE(at(type * 32 + 15, 125, 1), at(type * 32 + 15, 125, 3)) << "gradient " << type;
    // The middles of the first three squares of the top row: x = 6, 22 and 38, for clear, copy and
    // source over.
    EXPECT_NE(at(6, 101, 2), at(22, 101, 2));
    EXPECT_NE(at(22, 101, 2), at(38, 101, 2));
    // The circle's paint is white, so a dark centre shows that the glow alone was drawn.
    EXPECT_LT(at(350, 160, 2), 0x40);
    // The pattern repeats the 2 × 2 image's red, green and blue across its rectangle.
    size_t reds = 0, greens = 0, blues = 0;
    // A pixel counts for a colour only if that channel beats both others by more than 0x40, so
    // white and strongly blended pixels count for none.
    for (uint32_t y = 115; y < 135; y++)
        for (uint32_t x = 310; x < 390; x++)
        {
            int r = at(x, y, 1), g = at(x, y, 2), b = at(x, y, 3);
            reds += r > g + 0x40 && r > b + 0x40;
            greens += g > r + 0x40 && g > b + 0x40;
            blues += b > r + 0x40 && b > g + 0x40;
        }
    EXPECT_GT(reds, 20u);
    EXPECT_GT(greens, 20u);
    EXPECT_GT(blues, 20u);
    // The circle's edge is at 160 + 15 = 175. Two pixels below it the glow still darkens the
    // background, and 17 pixels below it nothing is left; (395, 150) is bare background to compare
    // with.
    EXPECT_LT(at(350, 177, 2), at(395, 150, 2));
    EXPECT_EQ(at(350, 192, 2), at(395, 150, 2));

    // The instance goes first, then the registry is closed and opened again, which drops this
    // extension and leaves the registry ready for other tests.
    RyScriptReleaseInstance(instance);
    RyExtensionFinalize();
    ASSERT_TRUE(RyExtensionInitialize());
    // The stack and the dispatcher are locals of this test, so the globals pointing at them are
    // cleared before they are destroyed.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    RyDispatcher = nullptr;
    RyGFinalize();
}

} // namespace
