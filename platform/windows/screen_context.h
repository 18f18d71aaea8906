// The screen context's base: the services every screen gives whether or not it has opened a
// window. So far these are its colour operations: the screen palette, and the parsing of
// colour strings (numbers, palette indices, hexadecimal forms and colour names).
#pragma once

#include "foundation/strings/strings.h"
#include "platform/windows/screen_types.h"

// The colour space an image file declares, for a transform to the screen's.
enum RyColorSpaceKind : uint32_t
{
    kRyColorSpaceCalibrated = 1,
    kRyColorSpaceStandard = 2,
    kRyColorSpaceICC = 3,
};

struct RyColorSpaceInfo
{
    RyColorSpaceKind kind;
    // Calibrated: white point, red, green and blue chromaticities (x, y each), then gamma.
    double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y, gamma;
    // Standard: the rendering intent.
    uint32_t intent;
    // ICC: the profile's bytes.
    const void *profile;
    uint32_t profile_length;
};

// Opaque to callers: what a screen with colour management makes.
struct RyColorTransform;

class RyScreenContext
{
  public:
    RyScreenContext() = default;
    virtual ~RyScreenContext() = default;
    RyScreenContext(const RyScreenContext &) = delete;
    RyScreenContext &operator=(const RyScreenContext &) = delete;

    // The screen palette's entry; black for an index above 255.
    RyColor GetPaletteColor(uint32_t index) const;
    // A hexadecimal form ("#" and 3, 6, 9 or 12 digits) or a colour name; false when it is
    // neither.
    [[nodiscard]] bool LookupColor(RyStringRef text, RyColor &r_color) const;
    // "red,green,blue", a script-palette index, or what LookupColor reads; a name or
    // hexadecimal form is also handed back as the text itself when a name output is given.
    [[nodiscard]] bool ParseColorWithName(RyStringRef text, RyColor &r_color,
                                          RyStringRef *r_name) const;
    [[nodiscard]] bool ParseColor(RyStringRef text, RyColor &r_color) const
    {
        return ParseColorWithName(text, r_color, nullptr);
    }
    // Whether Ctrl+C or Ctrl+. was pressed while interrupts are allowed; no key reaches the
    // engine yet, so never.
    static bool AbortKeyPressed();

    // Colour management of decoded pixels (0xAARRGGBB words). A screen without it, like this
    // base, makes no transform, and images keep the colours their files hold.
    virtual RyColorTransform *CreateColorTransform(const RyColorSpaceInfo &) { return nullptr; }
    [[nodiscard]] virtual bool TransformImageColors(RyColorTransform *, void *, uint32_t, uint32_t,
                                                    uint32_t)
    {
        return false;
    }
    virtual void DestroyColorTransform(RyColorTransform *) {}
};

// The screen the engine draws on; until a platform screen opens, a base that answers without
// a window.
RyScreenContext &RyScreenContextGet();
