// The display of the private X server the CTest fixture starts, for windowed tests that link
// the engine and for those that only drive its executables.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// The display the fixture's server has, set as DISPLAY; empty when there is none.
inline std::string UseTestDisplay()
{
    const char *file = getenv("RY_X11_DISPLAY_FILE");
    if (file == nullptr) return "";
    std::ifstream in(file);
    std::string display;
    std::getline(in, display);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    return display;
}
