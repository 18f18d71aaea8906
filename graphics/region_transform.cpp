// A region under a rotation or a skew: the pixels whose centres the transformed region covers.
// Each row of the result comes from the rectangles that cross it: the row's line of pixel
// centres, mapped back into the source, runs inside a rectangle over one span; the spans of a
// row merge into runs, and a row whose runs equal the row above joins that band. So the work
// follows the rows each rectangle crosses and the runs of the result, never the area it covers.
// Whatever lands outside the 32-bit coordinate range is cut off, and a copy that would cross
// more rows than a region can hold rectangles is refused before anything is made.
#include <algorithm>
#include <cmath>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "graphics/region_internal.h"

namespace
{

// The most rectangles that one region can hold.
constexpr int64_t kMostBoxes =
    (INT32_MAX - sizeof(pixman_region32_data_t)) / sizeof(pixman_box32_t);

// A growing array in the foundation's memory; Push fails with the out-of-memory error pending.
template <typename T> class Buffer
{
  public:
    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() { RyMemoryDeallocate(m_items); }

    bool Push(const T &item)
    {
        if (m_count == m_capacity)
        {
            size_t capacity = m_capacity < 8 ? 16 : m_capacity * 2;
            void *block = m_items;
            if (!RyMemoryReallocate(block, sizeof(T) * capacity, block)) return false;
            m_items = static_cast<T *>(block);
            m_capacity = capacity;
        }
        m_items[m_count++] = item;
        return true;
    }
    void Resize(size_t count) { m_count = count; }
    size_t Count() const { return m_count; }
    T *begin() { return m_items; }
    T *end() { return m_items + m_count; }
    T &operator[](size_t index) { return m_items[index]; }

  private:
    T *m_items = nullptr;
    size_t m_count = 0;
    size_t m_capacity = 0;
};

// Maps a device point back into the source: x = a·X + c·Y + tx, y = b·X + d·Y + ty.
struct Inverse
{
    double a, b, c, d, tx, ty;
};

bool Invert(RyGAffineTransform t, Inverse &r_inverse)
{
    double det = double{t.a} * t.d - double{t.b} * t.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(t.tx) || !std::isfinite(t.ty))
        return false;
    r_inverse = Inverse{t.d / det,
                        -t.b / det,
                        -t.c / det,
                        t.a / det,
                        (double{t.c} * t.ty - double{t.d} * t.tx) / det,
                        (double{t.b} * t.tx - double{t.a} * t.ty) / det};
    return std::isfinite(r_inverse.a) && std::isfinite(r_inverse.b) && std::isfinite(r_inverse.c) &&
           std::isfinite(r_inverse.d) && std::isfinite(r_inverse.tx) && std::isfinite(r_inverse.ty);
}

// The rows of pixels a source rectangle may cover, one more on each side against rounding.
struct Crossing
{
    int64_t first_row;
    int64_t last_row;
    const pixman_box32_t *box;
};

// The pixel columns [first, end) whose centres X satisfy lo <= k·X + m < hi. Neighbouring
// rectangles share an edge value and so get the same column at the edge: no gap, no overlap.
void Slab(double k, double m, double lo, double hi, double &r_first, double &r_end)
{
    if (k > 0)
    {
        r_first = std::ceil((lo - m) / k - 0.5);
        r_end = std::ceil((hi - m) / k - 0.5);
    }
    else if (k < 0)
    {
        r_first = std::floor((hi - m) / k - 0.5) + 1;
        r_end = std::floor((lo - m) / k - 0.5) + 1;
    }
    else
    {
        bool inside = lo <= m && m < hi;
        r_first = inside ? -INFINITY : 0;
        r_end = inside ? INFINITY : 0;
    }
}

struct Run
{
    int32_t x1;
    int32_t x2;
};

// The run of pixels of the row whose centres lie inside the crossing's rectangle.
bool RunOf(const Inverse &inverse, const pixman_box32_t &box, int64_t row, Run &r_run)
{
    double y = static_cast<double>(row) + 0.5;
    double first_x, end_x, first_y, end_y;
    Slab(inverse.a, inverse.c * y + inverse.tx, box.x1, box.x2, first_x, end_x);
    Slab(inverse.b, inverse.d * y + inverse.ty, box.y1, box.y2, first_y, end_y);
    double first = std::max({first_x, first_y, double{INT32_MIN}});
    double end = std::min({end_x, end_y, double{INT32_MAX}});
    if (!(first < end)) return false;
    r_run = Run{static_cast<int32_t>(first), static_cast<int32_t>(end)};
    return true;
}

// Finds which rows each source rectangle crosses; false when they cross too many in all.
bool FindCrossings(const pixman_box32_t *boxes, int count, RyGAffineTransform t,
                   Buffer<Crossing> &r_crossings)
{
    int64_t total = 0;
    for (int i = 0; i < count; i++)
    {
        const pixman_box32_t &box = boxes[i];
        double top = INFINITY, bottom = -INFINITY;
        for (int32_t x : {box.x1, box.x2})
            for (int32_t y : {box.y1, box.y2})
            {
                double mapped = double{t.b} * x + double{t.d} * y + t.ty;
                top = std::min(top, mapped);
                bottom = std::max(bottom, mapped);
            }
        double first = std::max(std::ceil(top - 0.5) - 1, double{INT32_MIN});
        double last = std::min(std::floor(bottom - 0.5) + 1, double{INT32_MAX} - 1);
        if (!(first <= last)) continue;
        Crossing crossing{static_cast<int64_t>(first), static_cast<int64_t>(last), &box};
        total += crossing.last_row - crossing.first_row + 1;
        if (total > kMostBoxes) return RyErrorThrowOutOfMemory();
        if (!r_crossings.Push(crossing)) return false;
    }
    std::sort(r_crossings.begin(), r_crossings.end(),
              [](const Crossing &p, const Crossing &q) { return p.first_row < q.first_row; });
    return true;
}

// Sorts the row's spans and merges those that overlap or touch, in place.
void MergeRuns(Buffer<Run> &x_runs)
{
    std::sort(x_runs.begin(), x_runs.end(), [](Run p, Run q) { return p.x1 < q.x1; });
    size_t merged = 0;
    for (const Run &run : x_runs)
    {
        if (merged != 0 && run.x1 <= x_runs[merged - 1].x2)
            x_runs[merged - 1].x2 = std::max(x_runs[merged - 1].x2, run.x2);
        else
            x_runs[merged++] = run;
    }
    x_runs.Resize(merged);
}

// Adds a row's runs to the boxes: as a longer band when the band above has the same runs and
// ends at this row, otherwise as a band of its own.
bool AddRow(Buffer<pixman_box32_t> &x_boxes, size_t &x_band_start, Buffer<Run> &runs, int64_t row)
{
    auto top = static_cast<int32_t>(row);
    size_t band_count = x_boxes.Count() - x_band_start;
    bool same = band_count == runs.Count() && band_count != 0 && x_boxes[x_band_start].y2 == top;
    for (size_t i = 0; same && i < band_count; i++)
        same = x_boxes[x_band_start + i].x1 == runs[i].x1 &&
               x_boxes[x_band_start + i].x2 == runs[i].x2;
    if (same)
    {
        for (size_t i = 0; i < band_count; i++)
            x_boxes[x_band_start + i].y2 = top + 1;
        return true;
    }
    if (runs.Count() == 0) return true;
    x_band_start = x_boxes.Count();
    for (const Run &run : runs)
        if (!x_boxes.Push(pixman_box32_t{run.x1, top, run.x2, top + 1})) return false;
    return true;
}

} // namespace

bool RyGRegionSetTransformed(RyGRegionRef target, RyGRegionRef source, RyGAffineTransform transform)
{
    int count;
    const pixman_box32_t *source_boxes = pixman_region32_rectangles(&source->region, &count);
    Inverse inverse;
    // A transform that flattens the plane covers no pixel centre.
    if (count == 0 || !Invert(transform, inverse)) return RyGRegionSetEmpty(target);
    Buffer<Crossing> crossings;
    if (!FindCrossings(source_boxes, count, transform, crossings)) return false;

    Buffer<pixman_box32_t> boxes;
    Buffer<size_t> active;
    Buffer<Run> runs;
    size_t band_start = 0, next = 0;
    int64_t row = 0;
    while (next < crossings.Count() || active.Count() != 0)
    {
        if (active.Count() == 0) row = crossings[next].first_row;
        for (; next < crossings.Count() && crossings[next].first_row <= row; next++)
            if (!active.Push(next)) return false;
        runs.Resize(0);
        for (size_t index : active)
        {
            Run run;
            if (RunOf(inverse, *crossings[index].box, row, run) && !runs.Push(run)) return false;
        }
        MergeRuns(runs);
        if (!AddRow(boxes, band_start, runs, row)) return false;
        // The crossings that end at this row leave the active ones.
        size_t kept = 0;
        for (size_t index : active)
            if (crossings[index].last_row > row) active[kept++] = index;
        active.Resize(kept);
        row++;
    }

    pixman_region32_fini(&target->region);
    if (!pixman_region32_init_rects(&target->region, boxes.begin(),
                                    static_cast<int>(boxes.Count())))
    {
        pixman_region32_init(&target->region);
        return RyErrorThrowOutOfMemory();
    }
    return true;
}
