// Cursor records: how the screen names what the pointer shows. The engine keeps one record for
// each of its cursor numbers, which the screen builds (ResetCursors) and owns.
#pragma once

#include <cstdint>

enum RyCursorKind : uint32_t
{
    // The pointer is hidden.
    kRyCursorKindNone = 0,
    // One of the system's cursors; the handle is its identifier.
    kRyCursorKindSystem = 1,
    // A cursor the screen made and owns; the handle is the screen's.
    kRyCursorKindOwned = 2,
};

struct RyCursor
{
    RyCursorKind kind;
    uintptr_t handle;
};

// The system cursors' identifiers.
enum RySystemCursor : uint32_t
{
    kRySystemCursorArrow = 32512,
    kRySystemCursorIBeam = 32513,
    kRySystemCursorWait = 32514,
    kRySystemCursorCross = 32515,
    kRySystemCursorSize = 32640,
    kRySystemCursorHelp = 32651,
};

// The engine's cursor numbers run from 0 to 28.
inline constexpr uint32_t kRyEngineCursorCount = 29;
// The largest cursor the screen shows, in pixels each way: a larger image is scaled down to it.
inline constexpr uint32_t kRyCursorSize = 128;

// The system cursor an engine cursor number shows when no image stands for it: 0 for number 0
// (no cursor) and for numbers past the last.
uint32_t RySystemCursorForNumber(uint32_t number);

// Pixels a cursor is made from: premultiplied 0xAARRGGBB words, rows stride bytes apart.
struct RyCursorRaster
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    const void *pixels;
};
