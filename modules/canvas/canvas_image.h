// The canvas module's images: an image value holds one reference to one of the engine's image
// representations. Representations live above this library, so they are reached through hooks
// that the engine installs at start-up; until then no image can be made.
#pragma once

#include "foundation/api.h"
#include "graphics/context.h"

// A frame of a representation as the graphics library draws it, with its image pixels per
// logical pixel (0 is 1).
struct RyCanvasImageFrame
{
    RyGImageRef image;
    float x_scale;
    float y_scale;
};

// What the canvas asks of the image representations. A representation is held by reference;
// every maker hands one reference to the caller and answers false on failure, an error pending
// only when the failure has its own reason.
struct RyCanvasImageHooks
{
    void (*retain)(void *rep);
    void (*release)(void *rep);
    // A file, the path resolved for the engine's current target object.
    bool (*create_with_path)(RyStringRef path, void *&r_rep);
    // A file in the resource folder of the extension that holds the running module.
    bool (*create_with_resource_file)(RyStringRef path, void *&r_rep);
    // Encoded image bytes or drawing data.
    bool (*create_with_data)(RyDataRef data, void *&r_rep);
    // Not premultiplied 32-bit pixels in one of the four byte orders (any other turns every
    // pixel transparent black); missing pixels are black with alpha 1.
    bool (*create_with_pixels)(RyDataRef pixels, uint32_t width, uint32_t height, uint32_t format,
                               void *&r_rep);
    bool (*geometry)(void *rep, uint32_t &r_width, uint32_t &r_height);
    // An array with "density" when the representation knows it, else empty.
    bool (*metadata)(void *rep, RyArrayRef &r_metadata);
    // The density, 72 when unknown.
    bool (*density)(void *rep, double &r_density);
    // Frame 0 at density 1 as A, R, G, B bytes, rows without padding; false when the frame
    // cannot be locked.
    bool (*copy_pixels)(void *rep, RyDataRef &r_pixels);
    // Frame 0 chosen for the density; held until unlock_frame.
    bool (*lock_frame)(void *rep, float density, RyCanvasImageFrame &r_frame);
    void (*unlock_frame)(void *rep, RyCanvasImageFrame &frame);
    // Draws frame 0 from a source rectangle in logical pixels into the destination; vector data
    // is played back with the paint.
    void (*render)(void *rep, RyGContextRef context, RyGRectangle source, RyGRectangle destination,
                   RyGImageFilter quality, RyGPaintRef playback);
};

// Installs the representations' hooks; once, before start-up.
RY_API void RyCanvasInstallImageHooks(const RyCanvasImageHooks &hooks);

RY_API [[nodiscard]] bool RyCanvasImageMakeWithPath(RyStringRef path, RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageMakeWithResourceFile(RyStringRef path,
                                                            RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageMakeWithData(RyDataRef data, RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageMakeWithPixels(uint32_t width, uint32_t height,
                                                      RyDataRef pixels, RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageMakeWithPixelsInFormat(uint32_t width, uint32_t height,
                                                              RyDataRef pixels, uint32_t format,
                                                              RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageMakeWithPixelsWithSizeAsList(RyProperListRef size,
                                                                    RyDataRef pixels,
                                                                    RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasImageGetWidth(RyCustomValueRef image, uint32_t &r_width);
RY_API [[nodiscard]] bool RyCanvasImageGetHeight(RyCustomValueRef image, uint32_t &r_height);
RY_API [[nodiscard]] bool RyCanvasImageGetMetadata(RyCustomValueRef image, RyArrayRef &r_metadata);
RY_API [[nodiscard]] bool RyCanvasImageGetDensity(RyCustomValueRef image, double &r_density);
RY_API [[nodiscard]] bool RyCanvasImageGetPixels(RyCustomValueRef image, RyDataRef &r_pixels);

// For other engine code: an image over a representation (adding a reference), and the
// representation of an image (borrowed).
RY_API [[nodiscard]] bool RyCanvasImageCreateWithImageRep(void *rep, RyCustomValueRef &r_image);
RY_API void *RyCanvasImageGetImageRep(RyCustomValueRef image);

// The graphics paint of a pattern over the image with the paint transform, for a context whose
// device transform is the given one: frame 0 at the density the two scale to, its pixels on the
// image's logical size. None when the frame cannot be locked.
RY_API RyGPaintRef RyCanvasImagePatternPaint(RyCustomValueRef image, RyGAffineTransform transform,
                                             RyGAffineTransform device, RyGImageFilter filter);

// Drawing frame 0 of the image into a rectangle, whole or from a source rectangle in the
// image's logical pixels, with the canvas's image resize quality.
RY_API [[nodiscard]] bool RyCanvasDrawImage(RyCustomValueRef image, RyCustomValueRef destination,
                                            RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasDrawRectOfImage(RyCustomValueRef source, RyCustomValueRef image,
                                                  RyCustomValueRef destination,
                                                  RyCustomValueRef canvas);
