// Images over the engine's representations. Two image values are one when they hold the same
// representation, so an image is interned by the representation's identity.
#include "modules/canvas/canvas_image.h"

#include <algorithm>
#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "modules/canvas/canvas_draw_internal.h"
#include "modules/canvas/canvas_geometry.h"

namespace
{

// Empty until RyCanvasInstallImageHooks fills it. The makers test their hook and report "no
// images" without it; reading and drawing call theirs untested, so a table that lets images be
// made has to supply those too.
RyCanvasImageHooks s_hooks = {};

// Pixel images past these are refused before the representation decodes anything, as a
// canvas of that size would be.
constexpr double kMaximumSide = 32767;
// Needed beside the side limit: 20000 by 20000 passes that one, yet its 400 million pixels exceed
// the 268435456 allowed here.
constexpr double kMaximumPixels = double(1u << 28);
constexpr uint32_t kPixelFormatARGB = 3;

struct Payload
{
    // The value owns one reference to this, given up in Destroy.
    void *rep;
};

void *RepOf(RyCustomValueRef image)
{
    return RyCanvasPayload<Payload>(RyValueOf(image)).rep;
}

void Destroy(RyValueRef value)
{
    void *rep = RyCanvasPayload<Payload>(value).rep;
    if (rep != nullptr && s_hooks.release != nullptr) s_hooks.release(rep);
}

// Images do not change, so a copy is the same value: either the caller's reference moves to r_copy
// or a new one is taken.
bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

// Compares pointers, not pixels: two separate representations of the same picture make two
// different images.
bool Equal(RyValueRef left, RyValueRef right)
{
    return left == right ||
           RyCanvasPayload<Payload>(left).rep == RyCanvasPayload<Payload>(right).rep;
}

// Hashes the pointer's own bytes, hence &rep, in step with Equal.
uint32_t Hash(RyValueRef value)
{
    void *rep = RyCanvasPayload<Payload>(value).rep;
    return RyHashBytes(&rep, sizeof rep);
}

// Drops back to plain "<image>" when the size cannot be had, so describing an image throws no
// image error of its own.
bool Describe(RyValueRef value, RyStringRef &r_description)
{
    uint32_t width = 0, height = 0;
    if (s_hooks.geometry != nullptr &&
        s_hooks.geometry(RyCanvasPayload<Payload>(value).rep, width, height))
        return RyStringFormat(r_description, "<image %ux%u>", width, height);
    return RyStringCreateWithCString("<image>", r_description);
}

bool NoImages()
{
    return RyErrorThrowGeneric(RySTR("no images"));
}

// The value over a representation the caller made; its reference passes to the value.
bool Adopt(void *rep, RyCustomValueRef &r_image)
{
    return RyCanvasValueCreate(kRyCanvasImageTypeInfo, Payload{rep}, r_image);
}

// A maker's failure keeps a reason of its own, else it is the given error. The representation is
// read after the maker ran, whatever order the arguments were evaluated in.
bool Made(bool made, void *const &rep, RyCanvasError error, RyCustomValueRef &r_image)
{
    // Throwing over a pending error would hide the maker's more exact reason.
    if (!made) return RyErrorIsPending() ? false : RyCanvasThrow(error);
    return Adopt(rep, r_image);
}

// Turns a refusing hook into an error, so callers just pass the result on.
bool Geometry(RyCustomValueRef image, uint32_t &r_width, uint32_t &r_height)
{
    return s_hooks.geometry(RepOf(image), r_width, r_height) ||
           RyCanvasThrow(kRyCanvasErrorImageRepGetGeometry);
}

bool Render(RyCustomValueRef image, RyGRectangle source, RyCustomValueRef destination,
            RyCustomValueRef canvas)
{
    // Has to come first: the context and paint read below are to reflect the canvas's current
    // properties.
    RyCanvasApplyProperties(canvas);
    RyCanvasState &state = RyCanvasOf(canvas);
    s_hooks.render(RepOf(image), state.context, source, RyCanvasRectangleGetGRectangle(destination),
                   RyGImageFilter(RyCanvasCurrentRecord(canvas).image_resize_quality), state.paint);
    return true;
}

} // namespace

const RyValueCustomCallbacks kRyCanvasImageCallbacks = {0,    Destroy,  Copy,    Equal,
                                                        Hash, Describe, nullptr, nullptr};

// Copies the table whole. Images already made are released through the new hooks from then on, so
// these must understand the same representations.
void RyCanvasInstallImageHooks(const RyCanvasImageHooks &hooks)
{
    s_hooks = hooks;
}

// The caller keeps its reference, so the image takes another. The makers below skip this step, as
// they pass on the reference they were just given.
bool RyCanvasImageCreateWithImageRep(void *rep, RyCustomValueRef &r_image)
{
    if (s_hooks.retain == nullptr) return NoImages();
    s_hooks.retain(rep);
    return Adopt(rep, r_image);
}

// A borrowed pointer: no reference is taken, so it is good only while the image lives.
void *RyCanvasImageGetImageRep(RyCustomValueRef image)
{
    return RepOf(image);
}

bool RyCanvasImageMakeWithPath(RyStringRef path, RyCustomValueRef &r_image)
{
    if (s_hooks.create_with_path == nullptr) return NoImages();
    void *rep = nullptr;
    return Made(s_hooks.create_with_path(path, rep), rep, kRyCanvasErrorImageRepReferenced,
                r_image);
}

bool RyCanvasImageMakeWithResourceFile(RyStringRef path, RyCustomValueRef &r_image)
{
    if (s_hooks.create_with_resource_file == nullptr) return NoImages();
    void *rep = nullptr;
    return Made(s_hooks.create_with_resource_file(path, rep), rep, kRyCanvasErrorImageRepReferenced,
                r_image);
}

bool RyCanvasImageMakeWithData(RyDataRef data, RyCustomValueRef &r_image)
{
    if (s_hooks.create_with_data == nullptr) return NoImages();
    void *rep = nullptr;
    return Made(s_hooks.create_with_data(data, rep), rep, kRyCanvasErrorImageRepData, r_image);
}

bool RyCanvasImageMakeWithPixelsInFormat(uint32_t width, uint32_t height, RyDataRef pixels,
                                         uint32_t format, RyCustomValueRef &r_image)
{
    if (s_hooks.create_with_pixels == nullptr) return NoImages();
    // Tested before the hook sees the pixels. A side of 0 passes and is left for the hook to
    // judge.
    if (width > kMaximumSide || height > kMaximumSide ||
        double(width) * double(height) > kMaximumPixels)
        return RyCanvasThrow(kRyCanvasErrorImageRepPixels);
    void *rep = nullptr;
    return Made(s_hooks.create_with_pixels(pixels, width, height, format, rep), rep,
                kRyCanvasErrorImageRepPixels, r_image);
}

bool RyCanvasImageMakeWithPixels(uint32_t width, uint32_t height, RyDataRef pixels,
                                 RyCustomValueRef &r_image)
{
    return RyCanvasImageMakeWithPixelsInFormat(width, height, pixels, kPixelFormatARGB, r_image);
}

bool RyCanvasImageMakeWithPixelsWithSizeAsList(RyProperListRef size, RyDataRef pixels,
                                               RyCustomValueRef &r_image)
{
    double sides[2] = {};
    // Also ends the loop below at the first element that is not a number; a wrong length skips it
    // altogether.
    bool read = RyProperListGetLength(size) == 2;
    for (uint32_t i = 0; read && i < 2; i++)
        read = RyCanvasReadNumber(RyProperListFetchElementAtIndex(size, i), sides[i]);
    if (!read) return RyCanvasThrow(kRyCanvasErrorImageSizeListFormat);
    // The sides are not checked against 0; past the largest image they are refused as pixels.
    auto side = [](double value)
    { return std::isnan(value) ? 0u : uint32_t(std::clamp(std::trunc(value), 0.0, 65536.0)); };
    // The clamp precedes the conversion because an out-of-range double has no defined uint32_t. So
    // 99.9 becomes 99, -5 and NaN become 0, and 1e9 becomes 65536, which the side limit then
    // refuses.
    return RyCanvasImageMakeWithPixels(side(sides[0]), side(sides[1]), pixels, r_image);
}

bool RyCanvasImageGetWidth(RyCustomValueRef image, uint32_t &r_width)
{
    uint32_t height = 0;
    return Geometry(image, r_width, height);
}

bool RyCanvasImageGetHeight(RyCustomValueRef image, uint32_t &r_height)
{
    uint32_t width = 0;
    return Geometry(image, width, r_height);
}

// Keeps an error the hook raised itself and supplies the general one only when none is pending.
bool RyCanvasImageGetMetadata(RyCustomValueRef image, RyArrayRef &r_metadata)
{
    return s_hooks.metadata(RepOf(image), r_metadata) ||
           (!RyErrorIsPending() && RyCanvasThrow(kRyCanvasErrorImageRepGetMetadata));
}

bool RyCanvasImageGetDensity(RyCustomValueRef image, double &r_density)
{
    return s_hooks.density(RepOf(image), r_density) ||
           RyCanvasThrow(kRyCanvasErrorImageRepGetDensity);
}

bool RyCanvasImageGetPixels(RyCustomValueRef image, RyDataRef &r_pixels)
{
    return s_hooks.copy_pixels(RepOf(image), r_pixels) ||
           (!RyErrorIsPending() && RyCanvasThrow(kRyCanvasErrorImageRepLock));
}

// Builds a pattern paint from the frame best suited to the final scale. Null means no paint; no
// error is raised here, so the caller has to test for it.
RyGPaintRef RyCanvasImagePatternPaint(RyCustomValueRef image, RyGAffineTransform transform,
                                      RyGAffineTransform device, RyGImageFilter filter)
{
    if (s_hooks.lock_frame == nullptr) return nullptr;
    RyGAffineTransform t = RyGAffineTransformConcat(transform, device);
    // The larger absolute row sum of the full matrix, a measure of its enlargement: 2 for a scale
    // by 2, about 1.41 for a turn of 45 degrees. The device transform serves this choice alone and
    // stays out of the paint.
    float density = std::max(std::fabs(t.a) + std::fabs(t.c), std::fabs(t.b) + std::fabs(t.d));
    void *rep = RepOf(image);
    RyCanvasImageFrame frame{};
    if (!s_hooks.lock_frame(rep, density, frame)) return nullptr;
    // A scale of 0 counts as 1, which keeps the divisions below finite.
    float x_scale = frame.x_scale != 0 ? frame.x_scale : 1;
    float y_scale = frame.y_scale != 0 ? frame.y_scale : 1;
    // Brings frame pixels back to image units before the caller's transform acts: a frame at scale
    // 2 is shrunk by 1/2.
    RyGAffineTransform paint_transform =
        RyGAffineTransformConcat(transform, RyGAffineTransformMakeScale(1 / x_scale, 1 / y_scale));
    RyGPaintRef paint = nullptr;
    if (!RyGPaintCreateWithPattern(frame.image, paint_transform, filter, paint)) paint = nullptr;
    // Reached whether or not the paint was made, so each locked frame is unlocked; it waits until
    // frame.image has been used.
    s_hooks.unlock_frame(rep, frame);
    return paint;
}

bool RyCanvasDrawImage(RyCustomValueRef image, RyCustomValueRef destination,
                       RyCustomValueRef canvas)
{
    uint32_t width = 0, height = 0;
    // An image that cannot say its size is not drawn at all.
    if (!Geometry(image, width, height)) return false;
    return Render(image, {0, 0, float(width), float(height)}, destination, canvas);
}

// The source is in the image's own units and goes to the renderer unclipped; unlike
// RyCanvasDrawImage, this does not ask for the image's size first.
bool RyCanvasDrawRectOfImage(RyCustomValueRef source, RyCustomValueRef image,
                             RyCustomValueRef destination, RyCustomValueRef canvas)
{
    return Render(image, RyCanvasRectangleGetGRectangle(source), destination, canvas);
}
