// The GIF loader over giflib: every image of the file composed on a canvas of the logical
// screen, one full-size frame per image. Records are read one by one rather than slurped, so
// that the size limit is checked at the screen, at each image descriptor and for the frames
// kept together, before any pixel or index buffer of that size exists.
#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "controls/image/image_codecs_internal.h"
#include "objects/io/primitives.h"

namespace
{

// The read callback for giflib, which compares the returned count with the one it asked for. A
// read that doesn't complete normally returns 0 rather than a part, so giflib sees it as an error.
int ReadData(GifFileType *gif, GifByteType *bytes, int length)
{
    auto *stream = static_cast<RyIOHandle *>(gif->UserData);
    if (length <= 0) return 0;
    return RyIOHandleRead(bytes, size_t(length), stream) == kRyIOStatusNormal ? length : 0;
}

bool SameRectangle(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The signs are tested before the casts to unsigned, and the sums are made in 64 bits so that they
// can't wrap. On a canvas 10 wide, x 6 with width 4 fits and width 5 does not.
bool FitsIn(const RyBitmap *canvas, int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    return x >= 0 && y >= 0 && uint64_t(x) + width <= canvas->width &&
           uint64_t(y) + height <= canvas->height;
}

// The composition state while the images are read.
struct Composer
{
    RyBitmap *canvas = nullptr;
    // When set, transparent pixels of the next image leave the canvas as it is; when clear, they
    // are written as 0.
    bool overlay = false;
    // The disposal asked for by the last image drawn. It is carried out only when the next image
    // comes, so the last image's own frame still shows it.
    int previous_disposal = 0;
    RyRectangle previous = {};
    // The canvas block from under an image that is to be disposed of by going back to what was
    // there before; null until one is needed.
    RyBitmap *saved = nullptr;
    // Finished frames, each with its own full-size bitmap, owned here until LoadFrames hands them
    // over.
    RyBitmapFrame *frames = nullptr;
    uint32_t frame_count = 0;

    // Frees whatever is still held, so each early return in LoadFrames and ReadImage can leave
    // without cleaning these up itself.
    ~Composer()
    {
        RyBitmapDestroy(canvas);
        RyBitmapDestroy(saved);
        RyBitmapFramesFree(frames, frame_count);
    }
};

class GIFImageLoader final : public RyImageLoader
{
  public:
    using RyImageLoader::RyImageLoader;
    ~GIFImageLoader() override
    {
        int error;
        if (m_gif != nullptr) (void)DGifCloseFile(m_gif, &error);
    }
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatGIF; }
    // The header reports 0 frames, because the number is known only once all records have been
    // read; this makes sure that has happened before the base class answers.
    bool GetFrameCount(uint32_t &r_count) override
    {
        return EnsureFrames() && RyImageLoader::GetFrameCount(r_count);
    }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    bool ReadImage(Composer &x_composer, const GraphicsControlBlock &control);

    // Opened by LoadHeader and kept, because LoadFrames goes on reading records from where the
    // header ended. The destructor closes it, also after a failed load.
    GifFileType *m_gif = nullptr;
    int m_error = 0;
};

bool GIFImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &)
{
    m_gif = DGifOpen(m_stream, ReadData, &m_error);
    if (m_gif == nullptr) return false;
    // Checked with one frame before anything of the screen's size is allocated; ReadImage repeats
    // the test as frames add up.
    if (!RyImageSizeIsAllowed(uint32_t(m_gif->SWidth), uint32_t(m_gif->SHeight), 1)) return false;
    r_width = uint32_t(m_gif->SWidth);
    r_height = uint32_t(m_gif->SHeight);
    r_hot_x = r_hot_y = 0;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 0;
    return true;
}

// Rows of an interlaced image arrive in four passes.
bool ReadIndexRows(GifFileType *gif, uint8_t *indices, uint32_t width, uint32_t height,
                   bool interlaced)
{
    // For a height of 10 the passes bring rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9. Each row is stored at its final place, so the caller sees ordinary order.
    static const uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); pass++)
        for (uint32_t y = interlaced ? starts[pass] : 0; y < height;
             y += interlaced ? steps[pass] : 1)
            if (DGifGetLine(gif, indices + size_t{y} * width, int(width)) != GIF_OK) return false;
    return true;
}

// Reads one image and adds one frame. The order matters: dispose of the previous image, save the
// block this one may need restored, draw, then copy the canvas as the frame.
bool GIFImageLoader::ReadImage(Composer &x_composer, const GraphicsControlBlock &control)
{
    if (DGifGetImageDesc(m_gif) != GIF_OK) return false;
    const GifImageDesc &desc = m_gif->Image;
    RyRectangle rect = {int16_t(desc.Left), int16_t(desc.Top), uint16_t(desc.Width),
                        uint16_t(desc.Height)};
    RyBitmap *canvas = x_composer.canvas;
    // Two limits: the image's own size for the index buffer, and the canvas size times the frames
    // including this one, since each frame keeps a whole canvas.
    if (!RyImageSizeIsAllowed(rect.width, rect.height, 1) ||
        !RyImageSizeIsAllowed(canvas->width, canvas->height, size_t{x_composer.frame_count} + 1))
        return false;
    // The extra byte keeps the request above zero for an empty image; malloc(0) may return null,
    // which would be taken for a failure.
    auto *indices = static_cast<uint8_t *>(std::malloc(size_t{rect.width} * rect.height + 1));
    if (indices == nullptr) return false;
    if (!ReadIndexRows(m_gif, indices, rect.width, rect.height, desc.Interlace))
    {
        std::free(indices);
        return false;
    }

    // Only the first case and the default change the overlay setting; after a clear or a restore
    // it stays as the earlier images left it.
    switch (x_composer.previous_disposal)
    {
    case DISPOSE_DO_NOT:
        x_composer.overlay = true;
        break;
    case DISPOSE_BACKGROUND:
        if (FitsIn(canvas, x_composer.previous.x, x_composer.previous.y, x_composer.previous.width,
                   x_composer.previous.height))
            RyBitmapClearRect(canvas, x_composer.previous);
        break;
    case DISPOSE_PREVIOUS:
        if (x_composer.saved != nullptr)
            RyBitmapRestoreBlock(canvas, x_composer.saved, x_composer.previous.x,
                                 x_composer.previous.y);
        break;
    default:
        x_composer.overlay = false;
        break;
    }
    // The image's own colour map goes before the file's global one; both may be absent.
    const ColorMapObject *map = desc.ColorMap != nullptr ? desc.ColorMap : m_gif->SColorMap;
    // The saved block is kept if the previous image had the same disposal and rectangle, because
    // the canvas was just restored from it and holds the same pixels there. Otherwise a new one
    // must be taken before the image is drawn over it.
    if (control.DisposalMode == DISPOSE_PREVIOUS &&
        !(x_composer.previous_disposal == DISPOSE_PREVIOUS &&
          SameRectangle(x_composer.previous, rect) && x_composer.saved != nullptr))
    {
        RyBitmapDestroy(x_composer.saved);
        x_composer.saved = nullptr;
        if (!RyBitmapCopyRect(canvas, rect, x_composer.saved))
        {
            std::free(indices);
            return false;
        }
    }
    // Without any map the count stays 0, so no index has a colour and drawn pixels become 0.
    uint32_t colors[256] = {};
    uint32_t color_count = 0;
    if (map != nullptr)
    {
        color_count = uint32_t(map->ColorCount) < 256 ? uint32_t(map->ColorCount) : 256;
        for (uint32_t i = 0; i < color_count; i++)
            colors[i] = 0xFF000000 | uint32_t(map->Colors[i].Red) << 16 |
                        uint32_t(map->Colors[i].Green) << 8 | map->Colors[i].Blue;
    }
    RyBitmapBlitIndexed(canvas, indices, rect.x, rect.y, rect.width, rect.height, colors,
                        color_count, control.TransparentColor, x_composer.overlay);
    std::free(indices);

    auto *grown = static_cast<RyBitmapFrame *>(
        std::realloc(x_composer.frames, sizeof(RyBitmapFrame) * (x_composer.frame_count + 1)));
    // The old array still belongs to the composer if realloc fails, which is why the result isn't
    // assigned to it directly.
    if (grown == nullptr) return false;
    x_composer.frames = grown;
    RyBitmap *copy;
    if (!RyBitmapCopy(canvas, copy)) return false;
    RyBitmapCheckTransparency(copy);
    // The count goes up only once the copy exists, so the destructor never meets an unfilled
    // entry. GIF delays are in hundredths of a second, and times 10 makes them milliseconds: 5
    // becomes 50.
    grown[x_composer.frame_count++] = {copy, uint32_t(control.DelayTime) * 10, 1.0f, 1.0f};
    x_composer.previous_disposal = control.DisposalMode;
    x_composer.previous = rect;
    return true;
}

// Runs through the records up to the terminator. Any failure before it, such as a stream that ends
// early, returns false and drops the frames already made.
bool GIFImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    Composer composer;
    if (!RyBitmapCreateCleared(uint32_t(m_gif->SWidth), uint32_t(m_gif->SHeight), composer.canvas))
        return false;
    // The values for an image that has no graphics control extension. The transparent colour is
    // then -1, which no index equals.
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;)
    {
        GifRecordType type;
        if (DGifGetRecordType(m_gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == IMAGE_DESC_RECORD_TYPE)
        {
            if (!ReadImage(composer, control)) return false;
            // A graphics control extension applies to the one image after it, so the values go
            // back to the defaults here.
            control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        }
        else if (type == EXTENSION_RECORD_TYPE)
        {
            int code;
            GifByteType *block;
            if (DGifGetExtension(m_gif, &code, &block) != GIF_OK) return false;
            // The first byte of the block is its length, so a block too short for the four control
            // bytes is passed over and its data is not read.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
                DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK)
                return false;
            // All sub-blocks must be read up to the null that ends them; otherwise the next record
            // type would be taken from the middle of the extension.
            while (block != nullptr)
                if (DGifGetExtensionNext(m_gif, &block) != GIF_OK) return false;
        }
        else
            return false;
    }
    r_frames = composer.frames;
    r_count = composer.frame_count;
    // The caller owns the frames now, so the composer has to forget them before its destructor
    // runs.
    composer.frames = nullptr;
    composer.frame_count = 0;
    return true;
}

} // namespace

RyImageLoader *RyGIFImageLoaderCreate(RyIOHandle *stream)
{
    return new (std::nothrow) GIFImageLoader(stream);
}

void RyBitmapBlitIndexed(RyBitmap *canvas, const uint8_t *indices, int32_t x, int32_t y,
                         uint32_t width, uint32_t height, const uint32_t *colors,
                         uint32_t color_count, int32_t transparent, bool overlay)
{
    // A block that reaches past the canvas is left out whole, not clipped. ReadImage still adds a
    // frame then, showing the canvas without it.
    if (!FitsIn(canvas, x, y, width, height)) return;
    for (uint32_t row = 0; row < height; row++)
    {
        uint32_t *out = RyBitmapRow(canvas, uint32_t(y) + row) + x;
        const uint8_t *in = indices + size_t{row} * width;
        for (uint32_t i = 0; i < width; i++)
        {
            int32_t c = in[i];
            if (overlay && c == transparent) continue;
            // With 4 colours and transparent index 2, index 1 gives its colour, index 2 gives 0
            // when overlay is off, and index 9 gives 0 in both modes.
            out[i] = uint32_t(c) < color_count && c != transparent ? colors[c] : 0;
        }
    }
}

void RyBitmapRestoreBlock(RyBitmap *canvas, const RyBitmap *block, int32_t x, int32_t y)
{
    // As with drawing, a block that doesn't fit is skipped whole, which keeps the row copies
    // inside the canvas.
    if (!FitsIn(canvas, x, y, block->width, block->height)) return;
    for (uint32_t row = 0; row < block->height; row++)
        std::memcpy(RyBitmapRow(canvas, uint32_t(y) + row) + x, RyBitmapRow(block, row),
                    size_t{block->width} * 4);
}
