// The text form of a stack's window decorations: "default" for the mode's own, a number for
// bits given as they are, or the words of the parts the window has, joined by commas.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "script/property_table.h"

// Explicit or the mode's defaults, and the bits: 1 title, 2 menu, 4 minimize, 8 maximize,
// 16 close, 32 shaped, 64 metal, 128 no shadow, 256 system, 512 live resizing, 1024 forced
// onto the taskbar; bit 15 marks bits given as a number.
struct RyStackDecorationsValue
{
    uint32_t is_explicit;
    uint16_t bits;
};

enum : uint16_t
{
    kRyDecorationTitle = 0x1,
    kRyDecorationMenu = 0x2,
    kRyDecorationMinimize = 0x4,
    kRyDecorationMaximize = 0x8,
    kRyDecorationClose = 0x10,
    kRyDecorationShape = 0x20,
    kRyDecorationMetal = 0x40,
    kRyDecorationNoShadow = 0x80,
    kRyDecorationSystem = 0x100,
    kRyDecorationLiveResizing = 0x200,
    kRyDecorationForceTaskbar = 0x400,
    kRyDecorationNumber = 0x8000,
    // What a stack's decorations become once one of them is set by its own property.
    kRyDecorationsUsual = 31,
};

// False for a word that names no decoration.
[[nodiscard]] bool RyStackParseDecorations(RyStringRef text, RyStackDecorationsValue &r_value);
[[nodiscard]] bool RyStackFormatDecorations(const RyStackDecorationsValue &value,
                                            RyStringRef &r_text);

// "Interface.Decoration": a word it does not know is execution error 556.
extern const RyPropertyCustomInfo kRyStackDecorationsType;
