// Which of a card's controls a redraw of a small rectangle reaches. The card's controls are kept
// in a grid of cells over the area they cover, each cell listing, bottom first, the entries
// whose drawn area meets it; a redraw then visits the entries of the cells it touches instead
// of offering the rectangle to every control. The index is made from the card's rings and the
// rectangles of its controls, and holds only while neither has changed: every ring change and
// every rectangle change anywhere count, so nothing the index was made from can change without
// it knowing. While they keep changing from one draw to the next the card walks its controls;
// once a draw finds them as the last one left them, the index is made again.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object/object.h"

class RyCard;
class RyCardControlRef;

class RyCardDrawIndex
{
  public:
    // Whether the index may serve a draw of the card as it now is, made afresh when it had
    // gone stale and the card is as the last draw left it. False while things keep changing
    // or when there was no room to make it.
    bool Prepare(RyCard &card);
    // The entries, bottom first, whose controls may draw in the rectangle: every entry whose
    // control's drawn area meets it, and perhaps a few more. False when the rectangle covers so
    // much of the card that walking every entry costs no more.
    bool Find(const RyRectangle &dirty, std::vector<RyCardControlRef *> &r_entries) const;
    // After a draw, given whether the index served it. A draw may lay out a field's lines,
    // which changes rings of the field's own but none of the card's: an index that served the
    // draw holds on through that as long as no rectangle changed.
    void Finish(bool served);

  private:
    struct Stamp
    {
        uint64_t rings = 0;
        uint64_t geometry = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp Now();
    void Build(RyCard &card);

    Stamp m_stamp;
    Stamp m_seen;
    bool m_built = false;
    bool m_seen_once = false;
    std::vector<RyCardControlRef *> m_entries;
    // The grid: cells of 2^m_shift pixels from (m_left, m_top), m_columns by m_rows; the
    // entries of cell c are m_cell_entries[m_cell_starts[c] .. m_cell_starts[c + 1]).
    int32_t m_left = 0, m_top = 0;
    int32_t m_columns = 0, m_rows = 0;
    uint32_t m_shift = 0;
    std::vector<uint32_t> m_cell_starts;
    std::vector<uint32_t> m_cell_entries;
    // Entries too large to list in each cell they cover: found by every rectangle.
    std::vector<uint32_t> m_wide;
};
