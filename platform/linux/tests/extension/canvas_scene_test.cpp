// A scene drawn by an assembled module through the canvas module: an image from a file beside
// the default stack's file drawn whole and in part, a pattern over it scaled 2×, and text in the
// engine's font cache. Its pixels equal, byte for byte, the same drawing made straight on a
// graphics context with the same representation's frames and the same font.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "controls/image/image_rep.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "graphics/layer.h"
#include "graphics/library.h"
#include "modules/canvas/canvas_image.h"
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

// The size must stay that of the list [60, 40] in the scene's text. The comparison at the end
// expects 60 × 40 pixels of four bytes, 9600 bytes in all.
constexpr uint32_t kWidth = 60, kHeight = 40;

// The first operand of each invoke takes the handler's result, here the scratch register %30, and
// %20 is filled anew for each list. Rectangles are written as left, top, right, bottom, whereas
// the direct drawing uses x, y, width, height: [24, 0, 60, 14] here is {24, 0, 36, 14} there. Any
// change to a step needs the same change in DrawDirectly, in the same order, or the pixels differ.
const char kScene[] = R"(module test.canvas.scene
use __builtin__
use com.vantrel.canvas
import list = __builtin__ type list
import string = __builtin__ type string
import data = __builtin__ type data
import CanvasFloat = com.vantrel.canvas type CanvasFloat
import Rectangle = com.vantrel.canvas type Rectangle
import Point = com.vantrel.canvas type Point
import Image = com.vantrel.canvas type Image
import Pattern = com.vantrel.canvas type Pattern
import Path = com.vantrel.canvas type Path
import Color = com.vantrel.canvas type Color
import SolidPaint = com.vantrel.canvas type SolidPaint
import Canvas = com.vantrel.canvas type Canvas
import NewCanvas = com.vantrel.canvas handler NewCanvasWithSize
import ImageOfFile = com.vantrel.canvas handler ImageMakeWithPath
import MakeRect = com.vantrel.canvas handler RectangleMakeWithList
import MakePoint = com.vantrel.canvas handler PointMakeWithList
import DrawImage = com.vantrel.canvas handler DrawImage
import DrawRectOfImage = com.vantrel.canvas handler DrawRectOfImage
import ScaledPattern = com.vantrel.canvas handler PatternMakeWithScaledImage
import SetPaint = com.vantrel.canvas handler SetPaint
import PathOfRect = com.vantrel.canvas handler PathMakeWithRectangle
import FillPath = com.vantrel.canvas handler FillPath
import MakeColor = com.vantrel.canvas handler ColorMakeWithList
import SolidWith = com.vantrel.canvas handler SolidPaintMakeWithColor
import FillText = com.vantrel.canvas handler FillText
import PixelData = com.vantrel.canvas handler GetPixelDataOfCanvas

; The scene on a 60 x 40 canvas; its pixels.
handler Scene(in file as string, in words as string) returns data
  local canvas as Canvas
  local image as Image
  local rect as Rectangle
  local source as Rectangle
  local pattern as Pattern
  local path as Path
  local color as Color
  local paint as SolidPaint
  local at as Point
  local scale as CanvasFloat
  local pixels as data
  assignconst %20, [60, 40]
  invoke NewCanvas, %30, %20, canvas
  invoke ImageOfFile, %30, file, image
  assignconst %20, [0, 0, 20, 10]
  invoke MakeRect, %30, %20, rect
  invoke DrawImage, %30, image, rect, canvas
  assignconst %20, [1, 0, 2, 1]
  invoke MakeRect, %30, %20, source
  assignconst %20, [0, 12, 10, 22]
  invoke MakeRect, %30, %20, rect
  invoke DrawRectOfImage, %30, source, image, rect, canvas
  assignconst scale, 2
  invoke ScaledPattern, %30, image, scale, scale, pattern
  invoke SetPaint, %30, pattern, canvas
  assignconst %20, [24, 0, 60, 14]
  invoke MakeRect, %30, %20, rect
  invoke PathOfRect, %30, rect, path
  invoke FillPath, %30, path, canvas
  assignconst %20, [0, 0.2, 0, 1]
  invoke MakeColor, %30, %20, color
  invoke SolidWith, %30, color, paint
  invoke SetPaint, %30, paint, canvas
  assignconst %20, [14, 34]
  invoke MakePoint, %30, %20, at
  invoke FillText, %30, words, at, canvas
  invoke PixelData, %30, canvas, pixels
  return pixels
end handler

export Scene
)";

RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

// A 2 × 2 BMP, 24 bits a pixel, rows bottom-up padded to 8 bytes: red and green above, blue
// and white below.
const std::vector<uint8_t> kBmp = {'B', 'M', 70,   0, 0,    0,    0,    0,    0,  0, 54, 0, 0,
                                   0,   40,  0,    0, 0,    2,    0,    0,    0,  2, 0,  0, 0,
                                   1,   0,   24,   0, 0,    0,    0,    0,    16, 0, 0,  0, 0,
                                   0,   0,   0,    0, 0,    0,    0,    0,    0,  0, 0,  0, 0,
                                   0,   0,   0xFF, 0, 0,    0xFF, 0xFF, 0xFF, 0,  0, // blue, white
                                   0,   0,   0xFF, 0, 0xFF, 0,    0,    0};          // red, green

// Makes the scene's drawing without the module, step for step. It returns void so that the ASSERT
// macros can be used; a fatal failure leaves only this function, and the calling test goes on to
// its own comparison.
void DrawDirectly(RyGContextRef context, RyImageRep *rep, RyStringRef words)
{
    RyGImageFrame frame{};
    ASSERT_TRUE(RyImageRepLockGImageFrame(rep, 0, 1, frame));
    // The whole 2 × 2 image over 20 × 10 pixels, so each image pixel covers 10 × 5. The filter has
    // to be the one the module draws with, because the comparison is exact to the byte.
    RyGContextDrawRectOfImage(context, frame.image, {0, 0, 2, 2}, {0, 0, 20, 10},
                              kRyGImageFilterMedium);
    // The scene's source [1, 0, 2, 1] is the one pixel at the top right, green, and its target [0,
    // 12, 10, 22] is a square of 10 pixels at y 12.
    RyGContextDrawRectOfImage(context, frame.image, {1, 0, 1, 1}, {0, 12, 10, 10},
                              kRyGImageFilterMedium);
    RyImageRepUnlockGImageFrame(rep, 0, frame);
    // The frame is asked for again at 2 instead of 1, since the pattern shows the image at twice
    // its size; a representation may answer with a frame that has a scale of its own.
    ASSERT_TRUE(RyImageRepLockGImageFrame(rep, 0, 2, frame));
    // What the frame does not already bring is left to the pattern's transform. A frame with a
    // scale of 1 gives 2 / 1 = 2, one with a scale of 2 gives 1, and a scale of 0 counts as 1 to
    // avoid a division by zero.
    float scale = 2 / (frame.x_scale != 0 ? frame.x_scale : 1);
    RyGPaintRef pattern = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithPattern(frame.image, RyGAffineTransformMakeScale(scale, scale),
                                          kRyGImageFilterMedium, pattern));
    // The frame is given back as soon as the paint exists; from here on only the paint is used.
    RyImageRepUnlockGImageFrame(rep, 0, frame);
    RyGContextSetFillPaint(context, pattern);
    RyGContextAddRectangle(context, {24, 0, 36, 14});
    RyGContextBegin(context, false);
    RyGContextFill(context);
    RyGContextEnd(context);
    RyGPaintRelease(pattern);
    RyGPaintRef green = nullptr;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0, 0.2f, 0, 1, green));
    RyGContextSetFillPaint(context, green);
    // The text below is still drawn in this paint, so the code relies on the context keeping its
    // own hold on a paint that was set.
    RyGPaintRelease(green);
    RyOwned<RyName> helvetica;
    ASSERT_TRUE(RyNameCreate(Text("Helvetica"), helvetica.out()));
    RyFontRef font = nullptr;
    // The scene sets no font, so these values have to match the font that the canvas uses when
    // none was chosen. Another name or size here would change the text's pixels in the expected
    // image.
    ASSERT_TRUE(RyFontCreate(helvetica, 0, 12, font));
    RyFontDrawText(font, context, words, {14, 34}, false, false);
    RyFontRelease(font);
}

TEST(CanvasScene, AnAssembledModuleDrawsAsTheContextDoes)
{
    // Text goes through the platform's fonts, which the dispatch root's screen gives.
    ASSERT_TRUE(RyGInitialize());
    // The dispatch root is a local and the global points at it, so the global is cleared again at
    // the end of the test.
    RyDispatch root;
    RyDispatcher = &root;
    RyTemporaryFolder folder("ry_canvas_scene");
    std::ofstream(folder.PathOf("quad.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char *>(kBmp.data()), std::streamsize(kBmp.size()));
    RyStack stack;
    stack.SetFileName(Text(folder.PathOf("scene.stack")));
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);

    std::vector<uint8_t> image;
    std::string error;
    // The order from here on is fixed: the text is assembled to bytes, the bytes become a module,
    // the module is made usable, and only then is an instance created whose handler can be called.
    ASSERT_TRUE(RyAssembleModule(kScene, "scene.vma", image, error)) << error;
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDataCreateWithBytes(image.data(), uint32_t(image.size()), bytes.out()));
    RyScriptModuleRef module = nullptr;
    ASSERT_TRUE(RyScriptCreateModuleFromData(bytes, module)) << TakeErrorMessage();
    ASSERT_TRUE(RyScriptEnsureModuleIsUsable(module)) << TakeErrorMessage();
    RyScriptInstanceRef instance = nullptr;
    ASSERT_TRUE(RyScriptCreateInstanceOfModule(module, instance)) << TakeErrorMessage();
    // The argument array holds plain references, so these two owners must outlive the call. The
    // file is named without a folder, which makes the module find it beside scene.stack.
    RyOwned<RyString> file = Text("quad.bmp"), words = Text("Vantrel");
    RyValueRef arguments[] = {RyValueOf(file.get()), RyValueOf(words.get())};
    RyOwned<RyName> scene;
    ASSERT_TRUE(RyNameCreate(Text("Scene"), scene.out()));
    RyValueRef result = nullptr;
    bool drawn = RyScriptCallHandlerOfInstance(instance, scene, arguments, 2, &result);
    // The result is taken over before the check below, so it is released even when that check ends
    // the test.
    RyOwned<RyValue> pixels(result);
    ASSERT_TRUE(drawn) << TakeErrorMessage();

    RyImageRep *rep = nullptr;
    ASSERT_TRUE(RyImageRepGetReferenced(Text(folder.PathOf("quad.bmp")), rep));
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(kWidth, kHeight, false, context));
    DrawDirectly(context, rep, words);
    // The drawing is flushed before its pixels are read.
    RyGContextFlush(context);
    const auto *words_out = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    std::vector<uint8_t> expected;
    // Each 32-bit pixel is split from its highest byte to its lowest, whatever the machine's byte
    // order, which gives the module's order of alpha, red, green, blue: 0xFFFF0000 becomes FF FF
    // 00 00.
    for (uint32_t i = 0; i < kWidth * kHeight; i++)
        for (int shift : {24, 16, 8, 0})
            expected.push_back(uint8_t(words_out[i] >> shift));
    // The pixel pointer came from the context, so the context is released only after the loop has
    // copied everything.
    RyGContextRelease(context);
    RyImageRepRelease(rep);

    RyDataRef data = RyValueAs<RyData>(pixels.get());
    // This check has to be fatal, because the comparison below reads as many bytes from the result
    // as are expected.
    ASSERT_EQ(RyDataGetLength(data), expected.size());
    const uint8_t *got = RyDataGetBytePtr(data);
    EXPECT_EQ(std::vector<uint8_t>(got, got + expected.size()), expected);
    // Not an empty scene: the image's red corner, the pattern's and the text's green.
    EXPECT_EQ(expected[1], 0xFF);
    // The images end at y 22 and the pattern at y 14, so from row 24 down only the text, with its
    // point at y 34, can leave a pixel whose alpha is not 0. A lower bound is enough here, as the
    // exact pixels were compared above.
    size_t text_pixels = 0;
    for (uint32_t y = 24; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            if (expected[(y * kWidth + x) * 4] != 0) text_pixels++;
    EXPECT_GT(text_pixels, 10u);

    // The instance goes before the module it was made from, and the globals are cleared before the
    // locals they point at are destroyed.
    RyScriptReleaseInstance(instance);
    RyScriptReleaseModule(module);
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    RyDispatcher = nullptr;
    RyGFinalize();
}

} // namespace
