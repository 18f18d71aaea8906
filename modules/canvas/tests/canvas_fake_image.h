// Image representations for the canvas tests: pixels given in A, R, G, B order (whatever the
// format code), held as one graphics image; a representation can be told to fail its geometry
// or its locks, and the last render and lock are kept.
#pragma once

#include <string>
#include <vector>

#include "modules/canvas/canvas_image.h"

struct FakeImageRep
{
    int references = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> words;
    RyGImageRef image = nullptr;
    // Image pixels per logical pixel of the frame handed out.
    float frame_scale = 1;
    bool geometry_fails = false;
    bool lock_fails = false;
};

struct FakeImageCalls
{
    int makes = 0;
    int renders = 0;
    RyGRectangle source{};
    RyGRectangle destination{};
    RyGImageFilter quality = kRyGImageFilterNone;
    float locked_density = 0;
    std::string last_path;
};

extern FakeImageCalls g_fake_image_calls;
extern int g_fake_images_alive;

const RyCanvasImageHooks &FakeImageHooks();
// The representation behind an image value.
FakeImageRep &FakeRepOf(RyCustomValueRef image);
