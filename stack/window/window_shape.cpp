// Making a window's shape. One pass tells opaque, hard-edged and soft-edged images apart; the
// region form then scans the rows once more, and a row whose runs repeat the row above only
// deepens that band, so a shape costs its pixels plus its runs and a smooth outline gives few
// rectangles.
#include "stack/window/window_shape.h"

#include <algorithm>
#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "graphics/context.h"

namespace
{

// The alpha bytes of a raster, row by row, cut to the largest window.
class AlphaRows
{
  public:
    // Keeps a reference to the raster, which must outlive this object. A raster without pixels
    // reads as 0 × 0, so the row loops never touch the null pointer.
    explicit AlphaRows(const RyGRaster &raster)
        : m_raster(raster), m_width(std::min(raster.width, kRyWindowShapeMaximumSize)),
          m_height(std::min(raster.height, kRyWindowShapeMaximumSize))
    {
        if (raster.pixels == nullptr) m_width = m_height = 0;
    }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    // Opaque 32-bit pixels have no alpha to read.
    bool IsOpaque() const { return m_raster.format == kRyGRasterFormatXRGB; }
    // Copies row y's alpha bytes into the buffer of Width() bytes.
    void Read(uint32_t y, uint8_t *r_alpha) const
    {
        // The offset is computed in size_t because the stride is the raster's full one, not cut
        // like the width, and the product may not fit 32 bits.
        const uint8_t *row =
            static_cast<const uint8_t *>(m_raster.pixels) + size_t{y} * m_raster.stride;
        if (m_raster.format == kRyGRasterFormatA8)
        {
            std::memcpy(r_alpha, row, m_width);
            return;
        }
        // Any format other than A8 is read as 32-bit words with alpha in the top byte: 0x80FF0000
        // gives 0x80.
        const auto *pixels = reinterpret_cast<const uint32_t *>(row);
        for (uint32_t x = 0; x < m_width; x++)
            r_alpha[x] = uint8_t(pixels[x] >> 24);
    }

  private:
    const RyGRaster &m_raster;
    uint32_t m_width;
    uint32_t m_height;
};

// A growing list of rectangles.
struct RectangleList
{
    // The list owns its array and frees it on destruction unless Take has handed it over, so an
    // early return on failure leaks nothing.
    RyRectangle *items = nullptr;
    size_t count = 0;
    size_t capacity = 0;

    ~RectangleList() { RyMemoryDeleteArray(items); }
    [[nodiscard]] bool Add(RyRectangle rect)
    {
        if (count == capacity)
        {
            void *block = items;
            size_t grown = capacity;
            // Capacity goes 64, 128, 256 and so on, which keeps the copying proportional to the
            // number of rectangles. The array may move, so pointers into items do not survive an
            // Add.
            if (!RyMemoryResizeArray(std::max<size_t>(64, capacity * 2), sizeof(RyRectangle), block,
                                     grown))
                return false;
            items = static_cast<RyRectangle *>(block);
            capacity = grown;
        }
        items[count++] = rect;
        return true;
    }
    // The caller becomes the owner. The fields are reset so that the destructor does not free the
    // same array; an empty list gives null.
    RyRectangle *Take()
    {
        RyRectangle *taken = items;
        items = nullptr;
        count = capacity = 0;
        return taken;
    }
};

// Whether the band's rectangles lie at the same columns as the row's.
bool SameRuns(const RyRectangle *band, const RyRectangle *row, size_t count)
{
    // Only columns are compared. The caller must have checked that both sides hold count
    // rectangles and that the rows touch.
    for (size_t i = 0; i < count; i++)
        if (band[i].x != row[i].x || band[i].width != row[i].width) return false;
    return true;
}

// Appends each row's runs to the list, then either folds them into the band above or makes them
// the new band. If rows 4 to 6 are each opaque in columns 2 to 5, the result is one rectangle at x
// 2, y 4, 4 wide and 3 high.
[[nodiscard]] bool CollectRectangles(const AlphaRows &rows, uint8_t *alpha, RectangleList &r_list)
{
    // The band is kept as indices and not pointers, because Add can move the array.
    size_t band_start = 0, band_count = 0;
    uint32_t band_bottom = 0;
    for (uint32_t y = 0; y < rows.Height(); y++)
    {
        rows.Read(y, alpha);
        size_t row_start = r_list.count;
        for (uint32_t x = 0; x < rows.Width();)
        {
            while (x < rows.Width() && alpha[x] == 0)
                x++;
            if (x == rows.Width()) break;
            uint32_t start = x;
            while (x < rows.Width() && alpha[x] != 0)
                x++;
            // The casts cannot lose anything, since AlphaRows cuts both sizes to 32767.
            if (!r_list.Add({int16_t(start), int16_t(y), uint16_t(x - start), 1})) return false;
        }
        size_t row_count = r_list.count - row_start;
        // A blank row leaves band_bottom behind, so the next row with runs starts a new band even
        // at the same columns. With runs in rows 0 and 2, band_bottom is 1 when y is 2.
        if (row_count == 0) continue;
        if (row_count == band_count && band_bottom == y &&
            SameRuns(r_list.items + band_start, r_list.items + row_start, row_count))
        {
            for (size_t i = 0; i < band_count; i++)
                r_list.items[band_start + i].height++;
            // The row's own rectangles are the last in the list, so lowering the count drops them
            // once the band has been deepened in their place.
            r_list.count = row_start;
        }
        else
        {
            band_start = row_start;
            band_count = row_count;
        }
        band_bottom = y + 1;
    }
    return true;
}

// Scratch room for one row of alpha bytes.
struct RowBuffer
{
    uint8_t *bytes = nullptr;
    ~RowBuffer() { RyMemoryDeleteArray(bytes); }
    // At least one byte is requested, so a raster of no width does not ask for an empty array.
    [[nodiscard]] bool Make(uint32_t width) { return RyMemoryNewArray(std::max(width, 1u), bytes); }
};

} // namespace

bool RyWindowShapeRectanglesFromRaster(const RyGRaster &raster, RyRectangle *&r_rectangles,
                                       uint32_t &r_count)
{
    AlphaRows rows(raster);
    RowBuffer alpha;
    RectangleList list;
    // No alpha is read for this format: one rectangle covers the raster, or none if it has no
    // pixels.
    if (rows.IsOpaque())
    {
        if (rows.Width() > 0 && rows.Height() > 0 &&
            !list.Add({0, 0, uint16_t(rows.Width()), uint16_t(rows.Height())}))
            return false;
    }
    else if (!alpha.Make(rows.Width()) || !CollectRectangles(rows, alpha.bytes, list))
        return false;
    // The count must be read before Take, which resets it to 0. Both results are written only on
    // success.
    r_count = uint32_t(list.count);
    r_rectangles = list.Take();
    return true;
}

bool RyWindowShapeCreateFromRaster(const RyGRaster &raster, RyWindowShape *&r_shape)
{
    AlphaRows rows(raster);
    if (rows.IsOpaque() || rows.Width() == 0 || rows.Height() == 0)
    {
        r_shape = nullptr;
        return true;
    }
    RowBuffer alpha;
    if (!alpha.Make(rows.Width())) return false;
    bool transparent = false, partial = false;
    // Stops after the first row with a soft pixel. Such a pixel also counts as transparent, so
    // both answers are settled by then.
    for (uint32_t y = 0; y < rows.Height() && !partial; y++)
    {
        rows.Read(y, alpha.bytes);
        for (uint32_t x = 0; x < rows.Width(); x++)
        {
            transparent |= alpha.bytes[x] != 255;
            partial |= alpha.bytes[x] != 0 && alpha.bytes[x] != 255;
        }
    }
    if (!transparent)
    {
        r_shape = nullptr;
        return true;
    }
    RyWindowShape *shape;
    if (!RyMemoryNew(shape)) return false;
    *shape = {rows.Width(), rows.Height(), 0, 0, nullptr, nullptr, 0};
    bool made;
    if (partial)
    {
        // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16. Read fills just the width
        // bytes of each row, so the padding is not written here.
        shape->stride = (rows.Width() + 3) & ~3u;
        made = RyMemoryNewArray(size_t{shape->stride} * rows.Height(), shape->mask);
        for (uint32_t y = 0; made && y < rows.Height(); y++)
            rows.Read(y, shape->mask + size_t{y} * shape->stride);
    }
    else
    {
        shape->flags = kRyWindowShapeFlagRegion;
        // Scans the same raster again from the top, with the same cut at the maximum size. A
        // wholly transparent image still gets a shape, with no rectangles, which differs from the
        // null shape of an opaque one.
        made = RyWindowShapeRectanglesFromRaster(raster, shape->rectangles, shape->rectangle_count);
    }
    if (!made)
    {
        // The pointers started as null, so a partly built shape can go through the normal destroy.
        RyWindowShapeDestroy(shape);
        return false;
    }
    r_shape = shape;
    return true;
}

bool RyWindowShapeCreateFromImage(RyGImageRef image, uint32_t width, uint32_t height,
                                  RyWindowShape *&r_shape)
{
    if (!RyGImageIsValid(image)) return RyErrorThrowOutOfMemory();
    uint32_t own_width = uint32_t(RyGImageGetWidth(image));
    uint32_t own_height = uint32_t(RyGImageGetHeight(image));
    // The image's own size is used only when both are 0. A single 0 normally falls through to the
    // empty case below and gives no shape.
    if (width == 0 && height == 0)
    {
        width = own_width;
        height = own_height;
    }
    // At its own size the image's raster is read directly, with no drawing and no resampling.
    if (width == own_width && height == own_height)
    {
        RyGRaster raster;
        if (!RyGImageGetRaster(image, raster)) return RyErrorThrowOutOfMemory();
        return RyWindowShapeCreateFromRaster(raster, r_shape);
    }
    if (width == 0 || height == 0)
    {
        r_shape = nullptr;
        return true;
    }
    // Drawn at the window's size; what lies past the largest window is never looked at. A
    // hard-edged image stays hard-edged, and so an ordinary window, at any size.
    RyGContextRef context;
    if (!RyGContextCreate(std::min(width, kRyWindowShapeMaximumSize),
                          std::min(height, kRyWindowShapeMaximumSize), true, context))
        return RyErrorThrowOutOfMemory();
    // The target is the full requested size even when the context is smaller, so the scale stays
    // right: at a width of 40000, the first 32767 columns of the enlarged image are kept.
    RyGContextDrawImage(context, image, {0, 0, float(width), float(height)},
                        RyGImageHasPartialTransparency(image) ? kRyGImageFilterMedium
                                                              : kRyGImageFilterNone);
    bool made = RyWindowShapeCreateFromRaster(
        {kRyGRasterFormatARGB, RyGContextGetWidth(context), RyGContextGetHeight(context),
         RyGContextGetWidth(context) * 4, RyGContextGetPixels(context)},
        r_shape);
    // The shape holds its own copy of the outline, so the context can go once the call returns,
    // whether or not it succeeded.
    RyGContextRelease(context);
    return made;
}

void RyWindowShapeDestroy(RyWindowShape *shape)
{
    if (shape == nullptr) return;
    RyMemoryDeleteArray(shape->mask);
    RyMemoryDeleteArray(shape->rectangles);
    RyMemoryDelete(shape);
}

// Nothing is copied: the raster points at the shape's own mask and is valid until the shape is
// destroyed. For the region form its pixels are null.
RyGRaster RyWindowShapeGetMask(const RyWindowShape &shape)
{
    return {kRyGRasterFormatA8, shape.width, shape.height, shape.stride, shape.mask};
}
