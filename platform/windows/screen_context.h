// What the script language asks of the screen: reading a colour from its text, and whether the
// user asked to abort the running script. Colour names and palette indices arrive with the
// screen itself; until then only the numeric forms are read.
#pragma once

#include "foundation/strings/strings.h"
#include "script/exec_value.h"

class RyScreenContext
{
  public:
    // "r,g,b" with components 0 to 255, or "#rrggbb"; each 8-bit component becomes the 16-bit
    // component whose high and low bytes are both that value. False for any other text.
    [[nodiscard]] static bool ParseColor(RyStringRef string, RyColor &r_color);
    // Whether Ctrl+C or Ctrl+. was pressed while interrupts are allowed; no key reaches the
    // engine yet, so never.
    static bool AbortKeyPressed();
};
