/*
 * Sorts a card's controls into grid cells and picks out the ones near a dirty rectangle. A draw
 * calls Prepare, then Find if that succeeds, and Finish at the end whether or not the index
 * served. Cells and the wide list hold positions in m_entries, which follow the card's ring, so
 * ascending positions are drawing order. Two stamps steer rebuilding: m_stamp is the state the
 * index is valid for, m_seen the state last met.
 */
#include "stack/card/draw_index.h"

#include <algorithm>
#include <new>

#include "stack/card/card.h"
#include "stack/control/control.h"

namespace
{

// The grid has at most this many cells a side; cells are at least 32 pixels.
constexpr int32_t kMostCellsPerSide = 64;
constexpr uint32_t kLeastShift = 5;
// An entry covering more cells than this is kept apart and offered every rectangle.
constexpr int64_t kMostCellsPerEntry = 64;

// Right and bottom lie one past the last pixel, hence the "- 1" wherever a span is turned into
// cells.
struct Span
{
    int32_t left, top, right, bottom;
};

// The pixels the rectangle covers, an empty one taken as the pixel at its corner so that a
// control that grows a ring later is still found near it.
Span SpanOf(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.x + std::max<int32_t>(rect.width, 1),
            rect.y + std::max<int32_t>(rect.height, 1)};
}

} // namespace

RyCardDrawIndex::Stamp RyCardDrawIndex::Now()
{
    return {RyDListNode::GetGeneration(), RyObject::GetGeometryGeneration()};
}

bool RyCardDrawIndex::Prepare(RyCard &card)
{
    Stamp now = Now();
    if (m_built && now == m_stamp) return true;
    // Cleared before any work, so that a build that fails leaves Find refusing the half-filled
    // lists.
    m_built = false;
    // A state not met before is only noted, and the caller walks the ring; if the next draw finds
    // the same state, the index is built then.
    if (!m_seen_once || !(now == m_seen))
    {
        m_seen = now;
        m_seen_once = true;
        return false;
    }
    try
    {
        Build(card);
    }
    catch (const std::bad_alloc &)
    {
        m_entries.clear();
        return false;
    }
    // Looking up a control on a closed card may change what it caches, never the rings.
    m_stamp = Now();
    m_built = true;
    return true;
}

void RyCardDrawIndex::Build(RyCard &card)
{
    m_entries.clear();
    m_cell_starts.clear();
    m_cell_entries.clear();
    m_wide.clear();
    std::vector<Span> spans;
    Span bounds = {0, 0, 0, 0};
    RyCardControlRef *head = card.GetControls();
    RyCardControlRef *entry = head;
    if (head != nullptr) do
        {
            if (RyControl *control = entry->GetControl())
            {
                Span span = SpanOf(control->GetEffectiveRect());
                // The first span replaces the zero bounds, which would otherwise stretch the grid
                // to the origin.
                if (spans.empty())
                    bounds = span;
                else
                    bounds = {std::min(bounds.left, span.left), std::min(bounds.top, span.top),
                              std::max(bounds.right, span.right),
                              std::max(bounds.bottom, span.bottom)};
                m_entries.push_back(entry);
                spans.push_back(span);
            }
            entry = entry->GetNext();
        } while (entry != head);
    // Cells double in size until both sides fit. A 3000 pixel width gives 93 at shift 5 and 46 at
    // shift 6, so it ends with 47 columns of 64 pixels.
    uint32_t shift = kLeastShift;
    while (((bounds.right - bounds.left) >> shift) >= kMostCellsPerSide ||
           ((bounds.bottom - bounds.top) >> shift) >= kMostCellsPerSide)
        shift++;
    m_shift = shift;
    m_left = bounds.left, m_top = bounds.top;
    m_columns = ((bounds.right - bounds.left - 1) >> shift) + 1;
    m_rows = ((bounds.bottom - bounds.top - 1) >> shift) + 1;
    if (spans.empty()) m_columns = m_rows = 0;
    size_t cells = size_t(m_columns) * size_t(m_rows);
    // Two passes: count the entries of each cell, then place them, bottom first.
    m_cell_starts.assign(cells + 1, 0);
    auto each_cell = [&](const Span &span, auto visit)
    {
        int32_t c0 = (span.left - m_left) >> shift, c1 = (span.right - 1 - m_left) >> shift;
        int32_t r0 = (span.top - m_top) >> shift, r1 = (span.bottom - 1 - m_top) >> shift;
        for (int32_t r = r0; r <= r1; r++)
            for (int32_t c = c0; c <= c1; c++)
                visit(size_t(r) * size_t(m_columns) + size_t(c));
    };
    // At shift 5, a 300 by 300 control at the grid's corner covers 10 by 10 cells, over the limit
    // of 64, and goes to m_wide.
    auto is_wide = [&](const Span &span)
    {
        int64_t columns = ((span.right - 1 - m_left) >> shift) - ((span.left - m_left) >> shift);
        int64_t rows = ((span.bottom - 1 - m_top) >> shift) - ((span.top - m_top) >> shift);
        return (columns + 1) * (rows + 1) > kMostCellsPerEntry;
    };
    // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5.
    for (const Span &span : spans)
        if (!is_wide(span)) each_cell(span, [&](size_t cell) { m_cell_starts[cell + 1]++; });
    for (size_t cell = 0; cell < cells; cell++)
        m_cell_starts[cell + 1] += m_cell_starts[cell];
    m_cell_entries.resize(m_cell_starts[cells]);
    // A moving write position per cell, kept apart because Find still needs the starts.
    std::vector<uint32_t> filled(m_cell_starts.begin(), m_cell_starts.end() - 1);
    for (uint32_t i = 0; i < spans.size(); i++)
    {
        if (is_wide(spans[i]))
            m_wide.push_back(i);
        else
            each_cell(spans[i], [&](size_t cell) { m_cell_entries[filled[cell]++] = i; });
    }
}

bool RyCardDrawIndex::Find(const RyRectangle &dirty,
                           std::vector<RyCardControlRef *> &r_entries) const
{
    r_entries.clear();
    if (!m_built) return false;
    // A control's focus outset may have grown since the index was made: the rectangle reaches
    // that much further.
    int32_t reach = RyControl::GetFocusOutsetBound();
    Span wanted = {dirty.x - reach, dirty.y - reach, dirty.x + dirty.width + reach,
                   dirty.y + dirty.height + reach};
    std::vector<uint32_t> found(m_wide);
    int32_t right = m_left + (m_columns << m_shift), bottom = m_top + (m_rows << m_shift);
    Span inside = {std::max(wanted.left, m_left), std::max(wanted.top, m_top),
                   std::min(wanted.right, right), std::min(wanted.bottom, bottom)};
    // The dirty size itself is tested, since the reach would make an empty rectangle look filled;
    // the wide entries are returned even then.
    if (dirty.width != 0 && dirty.height != 0 && inside.left < inside.right &&
        inside.top < inside.bottom)
    {
        int32_t c0 = (inside.left - m_left) >> m_shift, c1 = (inside.right - 1 - m_left) >> m_shift;
        int32_t r0 = (inside.top - m_top) >> m_shift, r1 = (inside.bottom - 1 - m_top) >> m_shift;
        int64_t touched = int64_t(c1 - c0 + 1) * (r1 - r0 + 1);
        // Over a quarter of the cells is too much: of 80 cells, 20 are served and 21 are not.
        if (4 * touched > int64_t(m_columns) * m_rows) return false;
        for (int32_t r = r0; r <= r1; r++)
            for (int32_t c = c0; c <= c1; c++)
            {
                size_t cell = size_t(r) * size_t(m_columns) + size_t(c);
                found.insert(found.end(), m_cell_entries.begin() + m_cell_starts[cell],
                             m_cell_entries.begin() + m_cell_starts[cell + 1]);
            }
        // A control listed in several cells turns up repeatedly, and wide ones come first: 5, 4,
        // 7, 2, 4 becomes 2, 4, 5, 7.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    r_entries.reserve(found.size());
    for (uint32_t i : found)
        r_entries.push_back(m_entries[i]);
    return true;
}

void RyCardDrawIndex::Finish(bool served)
{
    Stamp now = Now();
    if (served && m_built && now.geometry == m_stamp.geometry) m_stamp.rings = now.rings;
    // Noted after the draw, so that changes the draw itself made do not look new to the next
    // Prepare.
    m_seen = now;
    m_seen_once = true;
}
