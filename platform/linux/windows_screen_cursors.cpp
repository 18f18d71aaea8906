// The screen's cursors: the engine's set of records, the system cursors as shapes of the X
// server's cursor font, cursors made from pixels, and which cursor a window shows. An X window
// keeps the cursor it was given, so each stack's window shows its own stack's cursor.
#include <algorithm>
#include <vector>

#include "controls/image/image.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned_block.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/type_codes.h"
#include "platform/host/host_x11.h"
#include "platform/linux/dib_mask.h"
#include "platform/linux/windows_screen.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"

namespace
{

using OwnedDIB = RyOwnedBlock<RyDIB, RyDIBDestroy>;

// Any identifier not listed shows the arrow.
HostX11CursorShape ShapeOf(uint32_t identifier)
{
    switch (identifier)
    {
    case kRySystemCursorIBeam:
        return kHostX11CursorIBeam;
    case kRySystemCursorWait:
        return kHostX11CursorWait;
    case kRySystemCursorCross:
        return kHostX11CursorCross;
    case kRySystemCursorSize:
        return kHostX11CursorMove;
    case kRySystemCursorHelp:
        return kHostX11CursorHelp;
    default:
        return kHostX11CursorArrow;
    }
}

// Failure is told by the result alone: the pending error is cleared, so callers need not reset it.
bool NewRecord(RyCursorKind kind, uintptr_t handle, RyCursor *&r_cursor)
{
    if (!RyMemoryNew(r_cursor))
    {
        RyErrorReset();
        return false;
    }
    *r_cursor = {kind, handle};
    return true;
}

// Without soft edges: the pixels flattened over white, black where they are dark, shown where
// any alpha is.
uint64_t TwoColourCursor(const RyCursorRaster &raster, int32_t hot_x, int32_t hot_y)
{
    // The view borrows the raster's pixels without copying them. Its two transparency flags start
    // false and are found by the scan below.
    RyBitmap view = {raster.width,  raster.height,
                     raster.stride, static_cast<uint8_t *>(const_cast<void *>(raster.pixels)),
                     false,         false,
                     false};
    for (uint32_t y = 0; y < view.height; y++)
    {
        const uint32_t *row = RyBitmapRow(&view, y);
        for (uint32_t x = 0; x < view.width; x++)
        {
            uint32_t alpha = row[x] >> 24;
            // Alphas of only 0 and 255 set has_transparency alone; a single 128 sets both flags.
            view.has_transparency = view.has_transparency || alpha != 255;
            view.has_alpha = view.has_alpha || (alpha != 0 && alpha != 255);
        }
    }
    OwnedDIB colour, mask;
    if (!RyBitmapToDIBAndMask(&view, colour.out(), mask.out())) return 0;
    // One bit per pixel, with rows padded to 4 bytes: a width of 32 gives 4 and 33 gives 8. The
    // mask's bits are passed with this same stride, so its rows must be laid out alike.
    uint32_t stride = ((view.width + 7) / 8 + 3) & ~3u;
    std::vector<uint8_t> source(size_t{stride} * view.height, 0);
    std::vector<uint8_t> shown(source.size(), 0xFF);
    for (uint32_t y = 0; y < view.height; y++)
    {
        auto *row = reinterpret_cast<const uint32_t *>(colour->bits + size_t{y} * colour->stride);
        for (uint32_t x = 0; x < view.width; x++)
        {
            uint32_t pixel = row[x];
            // Rec. 601 luma, in 1/1000ths.
            uint32_t luma = (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) +
                             114 * (pixel & 0xFF)) /
                            1000;
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in the row's second byte.
            // Pure red has luma 76 and turns black; pure green has 149 and stays white.
            if (luma < 128) source[size_t{y} * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    // Without a mask every pixel is shown, through the plane filled with ones.
    const uint8_t *mask_bits = mask.get() != nullptr ? mask->bits : shown.data();
    return HostX11CreateMaskCursor(source.data(), mask_bits, view.width, view.height, stride, hot_x,
                                   hot_y);
}

} // namespace

void RyWindowsScreen::ResetCursors()
{
    for (uint32_t number = 0; number < kRyEngineCursorCount; number++)
    {
        // The slot is cleared straight after the free, so it never holds a dead record while the
        // search and creation below run.
        FreeCursor(m_engine_cursors[number]);
        m_engine_cursors[number] = nullptr;
        // An image of the stacks whose id is the number stands for that cursor.
        RyObject *found =
            RyDispatcher != nullptr ? RyDispatcher->FindObjectById(kRyTypeImage, number) : nullptr;
        if (auto *image = dynamic_cast<RyImage *>(found))
            if ((m_engine_cursors[number] = image->CreateCursor()) != nullptr) continue;
        // Reached when no image has this id or its cursor could not be made. Identifier 0 gives a
        // record of kind none, which ServerCursor turns into the blank cursor.
        uint32_t identifier = RySystemCursorForNumber(number);
        (void)NewRecord(identifier == 0 ? kRyCursorKindNone : kRyCursorKindSystem, identifier,
                        m_engine_cursors[number]);
    }
    // The windows still show the old set's cursors: each open stack shows its own again.
    if (RyOpenStacks == nullptr) return;
    for (uint32_t index = 0; RyStack *stack = RyOpenStacks->At(index); index++)
        RyStackResetCursor(stack, true);
}

RyCursor *RyWindowsScreen::GetEngineCursor(uint32_t number)
{
    // Null for a number out of range, and also for a slot not yet built or whose record could not
    // be allocated.
    return number < kRyEngineCursorCount ? m_engine_cursors[number] : nullptr;
}

void RyWindowsScreen::SetCursor(RyCursor *cursor)
{
    // Changes only the window under the pointer. A null cursor gives the blank one here, unlike in
    // SetWindowCursor.
    if (!m_display_open) return;
    uint64_t window = HostX11PointerWindow();
    if (window != 0) HostX11DefineCursor(window, ServerCursor(cursor));
}

void RyWindowsScreen::SetWindowCursor(const RyPlatformWindow &window, RyCursor *cursor)
{
    if (!m_display_open || window.kind != 0 || window.handle == nullptr) return;
    // Without a record (before the set is built) the window shows the server's own pointer.
    HostX11DefineCursor(uint64_t(reinterpret_cast<uintptr_t>(window.handle)),
                        cursor != nullptr ? ServerCursor(cursor) : 0);
}

RyCursor *RyWindowsScreen::CreateImageCursor(const RyCursorRaster &raster, int16_t hot_x,
                                             int16_t hot_y)
{
    if (!m_display_open || raster.pixels == nullptr || raster.width == 0 || raster.height == 0 ||
        raster.stride < raster.width * 4)
        return nullptr;
    // A hot spot outside the pixels is taken to their nearest edge.
    int32_t x = std::clamp<int32_t>(hot_x, 0, int32_t(raster.width) - 1);
    // With a height of 32, a hot_y of 40 becomes 31 and one of -3 becomes 0.
    int32_t y = std::clamp<int32_t>(hot_y, 0, int32_t(raster.height) - 1);
    uint64_t made = HostX11CursorsHaveAlpha()
                        ? HostX11CreateAlphaCursor(static_cast<const uint32_t *>(raster.pixels),
                                                   raster.width, raster.height, raster.stride, x, y)
                        : TwoColourCursor(raster, x, y);
    RyCursor *cursor = nullptr;
    if (made == 0) return nullptr;
    // Without a record nothing would own the server's cursor, so it is freed at once and the null
    // cursor is returned.
    if (!NewRecord(kRyCursorKindOwned, uintptr_t(made), cursor)) HostX11FreeCursor(made);
    return cursor;
}

void RyWindowsScreen::FreeCursor(RyCursor *cursor)
{
    if (cursor == nullptr) return;
    // Only an owned record has a server cursor to itself. A system record holds just an
    // identifier, whose server cursor is shared through m_system_cursors and must outlive the
    // record. The caller has to drop its own pointer afterwards.
    if (cursor->kind == kRyCursorKindOwned) HostX11FreeCursor(uint64_t(cursor->handle));
    RyMemoryDelete(cursor);
}

uint64_t RyWindowsScreen::ServerCursor(const RyCursor *cursor)
{
    if (cursor == nullptr || cursor->kind == kRyCursorKindNone)
    {
        // Made on first need and then shared by all records of kind none.
        if (m_blank_cursor == 0) m_blank_cursor = HostX11CreateBlankCursor();
        return m_blank_cursor;
    }
    if (cursor->kind == kRyCursorKindOwned) return uint64_t(cursor->handle);
    auto identifier = uint32_t(cursor->handle);
    // A new identifier enters the map as 0 and is filled in place. If creation gives 0, the next
    // call tries again.
    uint64_t &made = m_system_cursors[identifier];
    if (made == 0) made = HostX11CreateShapeCursor(ShapeOf(identifier));
    return made;
}

void RyWindowsScreen::ReleaseCursors()
{
    // Taken by reference so that the slot itself is cleared, not a copy of it.
    for (RyCursor *&cursor : m_engine_cursors)
    {
        FreeCursor(cursor);
        cursor = nullptr;
    }
    for (auto &entry : m_system_cursors)
        HostX11FreeCursor(entry.second);
    // The map and the blank handle are emptied after the frees; otherwise ServerCursor would hand
    // out freed cursors instead of making new ones.
    m_system_cursors.clear();
    HostX11FreeCursor(m_blank_cursor);
    m_blank_cursor = 0;
}
