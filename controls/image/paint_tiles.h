// Pixels of a picture kept a tile at a time, each tile the first time a writer asks for it:
// the undo picture of a paint tool, which then costs the tiles the tool reaches instead of the
// whole picture, and the pixels under the polygon's rubber band.
//
// The block for every tile of the picture is reserved when keeping starts, so that keeping
// itself never fails; the block is kept from one start to the next for a picture of the same
// size, so that its pages are not faulted in again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/image/bitmap.h"

class RyPaintTiles
{
  public:
    static constexpr uint32_t kTileWidth = 32;
    static constexpr uint32_t kTileHeight = 4;

    RyPaintTiles() = default;
    ~RyPaintTiles();
    RyPaintTiles(const RyPaintTiles &) = delete;
    RyPaintTiles &operator=(const RyPaintTiles &) = delete;

    // Starts over for the picture, keeping nothing but its transparency flags; false, and
    // nothing kept, when the block cannot be had.
    [[nodiscard]] bool Begin(const RyBitmap *picture);
    // Keeps nothing more, the block kept for the next start.
    void Forget();
    // Forgets and gives the block back.
    void Free();
    bool IsStarted() const { return m_slots != nullptr; }

    // Keeps, from the picture as it is now, each tile meeting [x0, x1) × [y0, y1) that is not
    // kept yet.
    void Keep(const RyBitmap *picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void KeepRect(const RyBitmap *picture, const RyRectangle &rect);
    // Keeps each tile holding a pixel that a stroke of the segment, half_width to either side
    // and past either end, may change.
    void KeepAroundSegment(const RyBitmap *picture, float ax, float ay, float bx, float by,
                           float half_width);
    // As KeepAroundSegment, except that a tile the other record (started on the same picture)
    // does not hold yet is kept there and only named here: until the other starts over it holds
    // what this one would.
    void KeepAroundSegmentSharing(const RyBitmap *picture, float ax, float ay, float bx, float by,
                                  float half_width, RyPaintTiles &other);

    // Writes back the kept pixels within the rectangle.
    void RestoreRect(RyBitmap *picture, const RyRectangle &rect) const;
    // Exchanges the kept tiles and the transparency flags with the picture's: the first call
    // gives back the picture as it was kept, the second the picture as it was before the first.
    void Swap(RyBitmap *picture);

  private:
    // The tile's pixels in the block, kTileWidth to a row whatever the tile's own width.
    uint32_t *Slot(uint32_t tile) const;
    void KeepTile(const RyBitmap *picture, uint32_t column, uint32_t row);
    void ShareTile(uint32_t tile, uint32_t other_slot);
    template <typename KeepOne>
    void ForTilesAroundSegment(float ax, float ay, float bx, float by, float half_width,
                               KeepOne keep_one);
    // Copies the tile's pixels into the slot.
    void CopyTileAt(const RyBitmap *picture, uint32_t column, uint32_t row, uint32_t *slot) const;

    uint32_t m_width = 0, m_height = 0;
    uint32_t m_columns = 0, m_rows = 0;
    // Per tile: 0 when not kept, else its slot + 1 in the block, or in the sharing record's.
    uint32_t *m_slots = nullptr;
    // The tiles kept, in the order they were, and the slots they hold.
    uint32_t *m_kept = nullptr;
    size_t m_kept_count = 0;
    // Slots used in the block; shared tiles take none.
    size_t m_used = 0;
    uint32_t *m_block = nullptr;
    // The record a shared tile's pixels live in.
    const RyPaintTiles *m_shared_with = nullptr;
    // Flags of the slot numbers: the top bit marks a slot of the sharing record.
    static constexpr uint32_t kSharedSlot = 0x80000000u;
    bool m_has_transparency = false;
    bool m_has_alpha = false;
};
