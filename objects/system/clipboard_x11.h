// The boards over the X selections: the engine's hidden window owns CLIPBOARD or PRIMARY while
// the engine's item is the board's, and another client's data is read through its TARGETS.
#pragma once

#include <memory>

#include "objects/system/raw_clipboard.h"

// A board over the named selection; null without a display.
std::unique_ptr<RyRawClipboard> RyX11ClipboardCreate(const char *selection);
