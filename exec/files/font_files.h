// The font files scripts loaded: entries {path, globally flag, the screen's handle}, newest
// first. Loading and unloading go through the screen; every change makes the text measured
// with the old fonts be measured again.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "objects/appearance/font_cache.h"

// A path already loaded (compared ignoring case) with the same flag succeeds at once; with the
// other flag it is unloaded first. False, the list unchanged, when the screen fails.
[[nodiscard]] bool RyFontLoadFile(RyStringRef path, bool globally);
// A path that is not loaded succeeds.
[[nodiscard]] bool RyFontUnloadFile(RyStringRef path);
// The paths newest first, each with a reference for the caller, in an array freed with
// RyMemoryDeleteArray; false, nothing handed out, when memory runs out.
[[nodiscard]] bool RyFontListLoadedFiles(uint32_t &r_count, RyStringRef *&r_paths);
// Unloads every file, newest first, the fonts and open stacks refreshed after each; a file the
// screen refuses is forgotten without another try.
void RyFontFinalize();
