// The native theme: what the platform's look answers for an object's colours and fonts. This build
// draws no native widgets, so the engine's theme answers no colours and every caller falls back to
// its own defaults; a platform look replaces it.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "platform/interface/screen_types.h"

struct RyGContext;
struct RyThemeDrawInfo;

class RyNativeTheme
{
  public:
    RyNativeTheme() = default;
    RyNativeTheme(const RyNativeTheme &) = delete;
    RyNativeTheme &operator=(const RyNativeTheme &) = delete;
    virtual ~RyNativeTheme() = default;

    // The colour of a kind (1 text, 3 background, 5 shadow, 6 border, 7 focus, 8 top, 9
    // bottom) for a theme class, sub-part and state; false when the theme has none.
    virtual bool GetColor(uint32_t theme_class, uint32_t subpart, uint32_t state, uint32_t kind,
                          RyColor &r_color);
    // The font the look gives objects of a theme class: name (borrowed), size in points and
    // text style; false when the theme has none.
    virtual bool GetFont(uint32_t, RyNameRef &, uint16_t &, uint16_t &) { return false; }
    // Whether a platform look was found; the engine's own theme finds none.
    virtual bool Load() { return false; }
    // The "lookandfeel" the theme stands for: the classic look of the target platform when no
    // platform look loads.
    virtual uint32_t GetLookAndFeel() const { return 5; }
    // Draws a theme element of the type, in the state the record gives, into the graphics
    // context; false when the theme has no such element and the caller draws its own.
    virtual bool DrawWidget(RyGContext *, uint32_t, const RyThemeDrawInfo &) { return false; }
    // Lets go of what Load took.
    virtual void Finalize() {}
};

// The platform's theme, which start-up makes and loads: new, null when out of memory. Set by the
// application to the desktop's (RyDesktopInstall) before start-up; left null, start-up makes
// the theme without colours, which loads no platform look.
extern RyNativeTheme *(*RyPlatformThemeCreate)();

// The engine's theme: the one installed, else the one without colours.
RyNativeTheme &RyNativeThemeGet();
// Installs the theme (null goes back to the one without colours); the caller keeps ownership.
void RyNativeThemeSet(RyNativeTheme *theme);
// The colour of the theme in effect.
inline bool RyNativeThemeGetColor(uint32_t theme_class, uint32_t subpart, uint32_t state,
                                  uint32_t kind, RyColor &r_color)
{
    return RyNativeThemeGet().GetColor(theme_class, subpart, state, kind, r_color);
}
