// The PNG loader over libpng. Every pixel arrives as the bitmap's own word (blue, green, red,
// alpha bytes) and rows are read straight into the bitmap. libpng reports errors by a long
// jump, so the functions that arm it hold nothing with a destructor; the size limit is checked
// on the header (and given to libpng) before any pixel is allocated.
#include <png.h>

#include <cmath>
#include <csetjmp>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/interface_settings.h"
#include "objects/io/primitives.h"
#include "platform/interface/screen_context.h"

namespace
{

// Ancillary chunks beyond this are not worth their memory to a decoder of pictures.
constexpr png_alloc_size_t kChunkLimit = 8u << 20;

// Called by libpng whenever it wants bytes. Any status but normal, a short read included, becomes
// a libpng error; png_error does not return but jumps to the setjmp armed last, in ReadInfo or
// ReadPixels.
void ReadData(png_structp png, png_bytep bytes, size_t length)
{
    auto *stream = static_cast<RyIOHandle *>(png_get_io_ptr(png));
    if (RyIOReadBytes(bytes, length, stream) != kRyIOStatusNormal)
        png_error(png, "pnglib read error");
}

// Owned by LoadFrames and passed by reference, so a transform made before a long jump out of
// ReadPixels can still be found and destroyed.
struct ColorManagement
{
    RyColorTransform *transform;
};

// Reads in two stages over one libpng read struct. LoadHeader creates the struct and reads up to
// the pixel data; LoadFrames goes on from that stream position, using the bit depth and colour
// type the first stage stored, so it depends on LoadHeader having succeeded. Whatever a failed
// stage leaves behind is released by the destructor.
class PNGImageLoader final : public RyImageLoader
{
  public:
    using RyImageLoader::RyImageLoader;
    ~PNGImageLoader() override
    {
        // The info pointers may still be null here if LoadHeader stopped early; libpng accepts
        // that.
        if (m_png != nullptr) png_destroy_read_struct(&m_png, &m_info, &m_end_info);
    }
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatPNG; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    bool ReadInfo(png_uint_32 &r_width, png_uint_32 &r_height, RyImageMetadata &x_metadata);
    bool ReadPixels(RyBitmap *bitmap, ColorManagement &x_color);
    RyColorTransform *AskForTransform();

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    png_infop m_end_info = nullptr;
    int m_bit_depth = 0;
    int m_color_type = 0;
};

// Arms its own jump target, because a jmp_buf is valid only while the function that called setjmp
// is still running. The limits, chunk rules and read callback have to be set before png_read_info,
// which parses the header and the chunks ahead of the pixels.
bool PNGImageLoader::ReadInfo(png_uint_32 &r_width, png_uint_32 &r_height,
                              RyImageMetadata &x_metadata)
{
    if (setjmp(*png_set_longjmp_fn(m_png, longjmp, sizeof(jmp_buf))) != 0) return false;
    png_set_user_limits(m_png, kRyImageMaxSide, kRyImageMaxSide);
    png_set_chunk_malloc_max(m_png, kChunkLimit);
    // Chunks nobody reads are skipped unread: libpng would allocate a text chunk's whole
    // announced length before reading it.
    static const png_byte kUsed[] = "tRNS\0gAMA\0cHRM\0sRGB\0iCCP\0pHYs\0";
    // The count of -1 applies the rule to all the chunks libpng can ignore, so it comes first; the
    // next call then restores the six named ones. Each name in kUsed takes five bytes, its closing
    // zero included, and the count passed must match the list.
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_AS_DEFAULT, kUsed, 6);
    png_set_read_fn(m_png, m_stream, ReadData);
    png_read_info(m_png, m_info);
    int interlace, compression, filter;
    png_get_IHDR(m_png, m_info, &r_width, &r_height, &m_bit_depth, &m_color_type, &interlace,
                 &compression, &filter);
    png_uint_32 x_density, y_density;
    int unit;
    // Unit 0 means the file gives only a pixel aspect ratio, so no density is recorded. Otherwise
    // pixels per metre become whole pixels per inch: 2835 * 0.0254 = 72.009, which rounds to 72.
    // Only the horizontal value is kept.
    if (png_get_pHYs(m_png, m_info, &x_density, &y_density, &unit) != 0 && unit != 0)
        x_metadata = {kRyImageMetadataHasDensity, std::floor(x_density * 0.0254 + 0.5)};
    return true;
}

bool PNGImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &r_metadata)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (m_png == nullptr) return false;
    m_info = png_create_info_struct(m_png);
    // Chained so that one null test covers both info structs.
    m_end_info = m_info != nullptr ? png_create_info_struct(m_png) : nullptr;
    if (m_end_info == nullptr) return false;
    png_uint_32 width, height;
    if (!ReadInfo(width, height, r_metadata)) return false;
    if (!RyImageSizeIsAllowed(width, height, 1)) return false;
    r_width = width;
    r_height = height;
    r_hot_x = r_hot_y = 0;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 1;
    return true;
}

// Tries the file's colour descriptions in order: embedded ICC profile, sRGB intent, then
// chromaticities together with gamma. When the screen cannot make a transform from one, the next
// is tried; null tells ReadPixels to fall back on plain gamma correction. The caller must destroy
// a transform it receives.
RyColorTransform *PNGImageLoader::AskForTransform()
{
    RyScreenContext &screen = RyScreenContextGet();
    RyColorSpaceInfo space = {};
    png_charp name;
    int compression;
    png_bytep profile;
    png_uint_32 length;
    if (png_get_valid(m_png, m_info, PNG_INFO_iCCP) != 0 &&
        png_get_iCCP(m_png, m_info, &name, &compression, &profile, &length) != 0)
    {
        space.kind = kRyColorSpaceICC;
        // The profile bytes still belong to libpng's info struct and are not to be freed here.
        space.profile = profile;
        space.profile_length = length;
        if (RyColorTransform *transform = screen.CreateColorTransform(space)) return transform;
    }
    int intent;
    if (png_get_valid(m_png, m_info, PNG_INFO_sRGB) != 0 &&
        png_get_sRGB(m_png, m_info, &intent) != 0)
    {
        space.kind = kRyColorSpaceStandard;
        space.intent = uint32_t(intent);
        if (RyColorTransform *transform = screen.CreateColorTransform(space)) return transform;
    }
    if (png_get_valid(m_png, m_info, PNG_INFO_cHRM) != 0 &&
        png_get_valid(m_png, m_info, PNG_INFO_gAMA) != 0 &&
        png_get_cHRM(m_png, m_info, &space.white_x, &space.white_y, &space.red_x, &space.red_y,
                     &space.green_x, &space.green_y, &space.blue_x, &space.blue_y) != 0 &&
        png_get_gAMA(m_png, m_info, &space.gamma) != 0)
    {
        space.kind = kRyColorSpaceCalibrated;
        if (RyColorTransform *transform = screen.CreateColorTransform(space)) return transform;
    }
    return nullptr;
}

// Sets up libpng so that whatever the file's colour type, each pixel comes out as four 8-bit
// channels, then reads the rows. It must arm a fresh jump target, since the one from ReadInfo died
// when that function returned.
bool PNGImageLoader::ReadPixels(RyBitmap *bitmap, ColorManagement &x_color)
{
    if (setjmp(*png_set_longjmp_fn(m_png, longjmp, sizeof(jmp_buf))) != 0) return false;
    // Gives the number of passes over the image: 7 for an interlaced file, 1 otherwise.
    int passes = png_set_interlace_handling(m_png);
    if (m_color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(m_png);
    if (m_color_type == PNG_COLOR_TYPE_GRAY || m_color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_png);
    bool has_trns = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    if (has_trns)
    {
        png_set_tRNS_to_alpha(m_png);
        bitmap->has_transparency = true;
    }
    // A row must fill four bytes a pixel. Files with an alpha channel have them already and tRNS
    // expansion adds the fourth; the rest get an opaque 0xFF after the colour bytes, without which
    // rows would be three bytes a pixel.
    if ((m_color_type & PNG_COLOR_MASK_ALPHA) != 0)
        bitmap->has_transparency = bitmap->has_alpha = true;
    else if (!has_trns)
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
    if (m_bit_depth == 16) png_set_strip_16(m_png);
    png_set_bgr(m_png);
    // Stored in the caller's struct at once, before the row reads that may jump away.
    x_color.transform = AskForTransform();
    if (x_color.transform == nullptr)
    {
        // Stands when the file has no gAMA chunk. Gamma is applied during the read only when there
        // is no transform, so colours are not corrected twice.
        double file_gamma = 0.45;
        if (png_get_valid(m_png, m_info, PNG_INFO_gAMA) != 0)
            (void)png_get_gAMA(m_png, m_info, &file_gamma);
        png_set_gamma(m_png, RyInterfaceGetScreenGamma(), file_gamma);
    }
    // Later passes of an interlaced image fill in pixels between those already there, so every
    // pass has to go over the same rows with their contents intact.
    for (int pass = 0; pass < passes; pass++)
        for (uint32_t y = 0; y < bitmap->height; y++)
            png_read_row(m_png, reinterpret_cast<png_bytep>(RyBitmapRow(bitmap, y)), nullptr);
    // Reads on to the end chunk, so a file cut off after its last row still counts as a failed
    // read.
    png_read_end(m_png, m_end_info);
    return true;
}

bool PNGImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    uint32_t width, height;
    if (!GetGeometry(width, height)) return false;
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(width, height, frames)) return false;
    ColorManagement color = {nullptr};
    bool read = ReadPixels(frames[0].image, color);
    // The transform works on the finished bitmap, so it runs only after a complete read, but it is
    // destroyed either way. Its result is ignored: failing to convert colours does not fail the
    // load.
    if (color.transform != nullptr)
    {
        RyScreenContext &screen = RyScreenContextGet();
        RyBitmap *bitmap = frames[0].image;
        if (read)
            (void)screen.TransformImageColors(color.transform, bitmap->pixels, bitmap->width,
                                              bitmap->height, bitmap->stride);
        screen.DestroyColorTransform(color.transform);
    }
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyPNGImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<PNGImageLoader>(stream);
}
