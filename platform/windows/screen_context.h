// The screen context's base: the services every screen gives whether or not it has opened a
// window. So far these are its colour operations: the screen palette, and the parsing of
// colour strings (numbers, palette indices, hexadecimal forms and colour names).
#pragma once

#include "foundation/strings/strings.h"
#include "platform/windows/screen_types.h"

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
};

// The screen the engine draws on; until a platform screen opens, a base that answers without
// a window.
RyScreenContext &RyScreenContextGet();
