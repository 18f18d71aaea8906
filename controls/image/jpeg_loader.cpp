// The JPEG loader over libjpeg. RGB output arrives as the bitmap's own words and is read
// straight into its rows; CMYK goes through a row buffer. libjpeg reports errors by the exit
// function's long jump, so the functions that arm it hold nothing with a destructor. The size
// limit is checked once the output size is known, and memory and scans are bounded so that a
// crafted progressive file cannot run away.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "controls/image/image_codecs.h"
#include "controls/image/image_codecs_internal.h"
#include "platform/interface/screen_context.h"

namespace
{

// Decodes one JPEG from a stream into a single bitmap frame. LoadHeader runs first: it connects
// the stream to libjpeg, picks the output colour form and collects density, ICC profile and
// orientation in the loader's members. LoadFrames relies on that state: it decodes the rows,
// converts colours and turns the picture last. libjpeg pulls its input through the StreamSource
// callbacks, and a fatal error in it jumps back to whichever of ReadHeader or ReadPixels armed the
// jump buffer.
constexpr size_t kSourceBufferSize = 4096;
// More scans than any encoder writes; crafted files with thousands cost minutes each.
constexpr int kMaxScans = 1000;

// The manager must stay the first member: libjpeg keeps a pointer to it, and ExitByJump casts that
// pointer back to reach the jump buffer.
struct ErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so control goes back to the setjmp point,
// which then sees 1 and returns false.
void ExitByJump(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// libjpeg calls this as its progress monitor while it works. Scan 1000 passes and scan 1001 takes
// the ordinary error exit.
void CountScans(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) info->err->error_exit(info);
}

// The manager comes first for the same reason as in ErrorManager: the callbacks cast info->src to
// the whole struct to find the stream and buffer.
struct StreamSource
{
    jpeg_source_mgr manager;
    RyIOHandle *stream;
    JOCTET buffer[kSourceBufferSize];
};

// An empty buffer makes libjpeg call FillInput for its first byte.
void InitSource(j_decompress_ptr info)
{
    info->src->next_input_byte = nullptr;
    info->src->bytes_in_buffer = 0;
}

boolean FillInput(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<StreamSource *>(info->src);
    size_t count = 0;
    RyIOStatus status =
        RyIOHandleReadUpTo(source->buffer, kSourceBufferSize, source->stream, count);
    // Only a real error stops decoding. A short last block still has a count above 0 and is passed
    // on as it is.
    if (status == kRyIOStatusError) ERREXIT(info, JERR_FILE_READ);
    if (count == 0)
    {
        // The stream has ended: an end-of-image marker lets libjpeg finish what it has.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

// Skips within the buffer when it can and seeks over the rest. With 3000 bytes buffered and 5000
// to skip, the buffer is emptied and the stream moves on 2000 bytes.
void SkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0) return;
    auto *source = reinterpret_cast<StreamSource *>(info->src);
    size_t skip = size_t(count);
    if (skip <= source->manager.bytes_in_buffer)
    {
        source->manager.next_input_byte += skip;
        source->manager.bytes_in_buffer -= skip;
        return;
    }
    skip -= source->manager.bytes_in_buffer;
    // Leaves nothing buffered, so the next read calls FillInput at the new stream position.
    source->manager.bytes_in_buffer = 0;
    if (RyIOHandleSeekCurrent(source->stream, int64_t(skip)) != kRyIOStatusNormal)
        ERREXIT(info, JERR_FILE_READ);
}

void TermSource(j_decompress_ptr) {}

class JPEGImageLoader final : public RyImageLoader
{
  public:
    explicit JPEGImageLoader(RyIOHandle *stream) : RyImageLoader(stream)
    {
        // jpeg_std_error fills in the whole manager, so the error exit is replaced after it. Both
        // must be set before jpeg_create_decompress, which can already report errors.
        m_info.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = ExitByJump;
        m_progress.progress_monitor = CountScans;
    }
    ~JPEGImageLoader() override
    {
        // The decompressor is destroyed only once its creation has succeeded. The source struct
        // and profile come from malloc-style calls outside libjpeg's pools, so they are freed
        // separately.
        if (m_created) jpeg_destroy_decompress(&m_info);
        std::free(m_source);
        std::free(m_profile);
    }
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatJPEG; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    bool ReadHeader(RyImageMetadata &x_metadata);
    bool ReadPixels(RyBitmap *bitmap, uint8_t *&x_row);

    jpeg_decompress_struct m_info = {};
    ErrorManager m_error = {};
    jpeg_progress_mgr m_progress = {};
    // Set once jpeg_create_decompress has returned; tells the destructor that there is something
    // to destroy.
    bool m_created = false;
    StreamSource *m_source = nullptr;
    // A malloc'd copy of the assembled profile, owned by the loader; null when the file has no
    // usable one.
    uint8_t *m_profile = nullptr;
    uint32_t m_profile_length = 0;
    // The EXIF orientation as read from the file, or 0 when none was found. It may lie outside 1
    // to 8.
    uint32_t m_orientation = 0;
};

// Sets up the decompressor and reads up to the first scan, without decoding pixels. Returns false
// on a libjpeg error or when the source cannot be allocated; the destructor cleans up in either
// case.
bool JPEGImageLoader::ReadHeader(RyImageMetadata &x_metadata)
{
    if (setjmp(m_error.jump) != 0) return false;
    jpeg_create_decompress(&m_info);
    m_created = true;
    // jpeg_create_decompress clears the struct apart from a few fields such as err, so the
    // progress monitor, memory limit and source are attached after it.
    m_info.progress = &m_progress;
    m_info.mem->max_memory_to_use = long(kRyImageMaxBytes);
    m_source = static_cast<StreamSource *>(std::calloc(1, sizeof(StreamSource)));
    if (m_source == nullptr) return false;
    m_source->stream = m_stream;
    m_source->manager.init_source = InitSource;
    m_source->manager.fill_input_buffer = FillInput;
    m_source->manager.skip_input_data = SkipInput;
    m_source->manager.resync_to_restart = jpeg_resync_to_restart;
    m_source->manager.term_source = TermSource;
    m_info.src = &m_source->manager;
    // Markers are kept only if asked for before jpeg_read_header. APP1 carries the EXIF data and
    // APP2 the ICC profile segments.
    jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&m_info, JPEG_APP0 + 2, 0xFFFF);
    (void)jpeg_read_header(&m_info, TRUE);
    bool cmyk = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK or YCCK to RGB, so those come out as CMYK and are converted in
    // LoadFrames.
    m_info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // Fills in output_width and output_height without starting decompression, so LoadHeader can
    // check the size first.
    jpeg_calc_output_dimensions(&m_info);
    // Unit 0 gives only an aspect ratio, so no density is reported. Unit 1 is dots per inch;
    // otherwise dots per centimetre are converted and rounded: 118 * 2.54 + 0.5 = 300.22, giving
    // 300.
    if (m_info.density_unit != 0)
        x_metadata = {kRyImageMetadataHasDensity, m_info.density_unit == 1
                                                      ? double(m_info.X_density)
                                                      : double(int(m_info.X_density * 2.54 + 0.5))};
    return true;
}

bool JPEGImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                 int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                 RyImageMetadata &r_metadata)
{
    if (!ReadHeader(r_metadata)) return false;
    if (!RyImageSizeIsAllowed(m_info.output_width, m_info.output_height, 1)) return false;
    if (!RyJPEGReadICCProfile(&m_info, m_profile, m_profile_length))
    {
        m_profile = nullptr;
        m_profile_length = 0;
    }
    if (!RyJPEGReadExifOrientation(&m_info, m_orientation)) m_orientation = 0;
    // Orientations 5 to 8 exchange the sides, so the reported size is that of the turned picture:
    // 4000 by 3000 with orientation 6 is reported as 3000 by 4000. The decoder's own sizes stay
    // unturned.
    bool turned = m_orientation >= 5 && m_orientation <= 8;
    r_width = turned ? m_info.output_height : m_info.output_width;
    r_height = turned ? m_info.output_width : m_info.output_height;
    r_hot_x = r_hot_y = 0;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 1;
    return true;
}

bool JPEGImageLoader::ReadPixels(RyBitmap *bitmap, uint8_t *&x_row)
{
    // Armed again because the buffer saved in ReadHeader became invalid when that function
    // returned.
    if (setjmp(m_error.jump) != 0) return false;
    (void)jpeg_start_decompress(&m_info);
    // The bitmap was sized from the header, and jpeg_start_decompress works the size out again; a
    // mismatch would put rows outside it.
    if (m_info.output_width != bitmap->width || m_info.output_height != bitmap->height)
        return false;
    bool cmyk = m_info.out_color_space == JCS_CMYK;
    if (cmyk)
    {
        // The pointer lives in the caller, which frees it even when a libjpeg error jumps out of
        // the loop.
        x_row = static_cast<uint8_t *>(std::malloc(size_t{4} * m_info.output_width));
        if (x_row == nullptr) return false;
    }
    // Files with an Adobe marker store inverted inks. The XOR flips all four, so that 255 means
    // full ink from here on.
    uint32_t invert = m_info.saw_Adobe_marker ? 0xFFFFFFFF : 0;
    while (m_info.output_scanline < m_info.output_height)
    {
        uint32_t y = m_info.output_scanline;
        uint32_t *words = RyBitmapRow(bitmap, y);
        JSAMPROW row = cmyk ? x_row : reinterpret_cast<JSAMPROW>(words);
        if (jpeg_read_scanlines(&m_info, &row, 1) != 1) return false;
        if (!cmyk) continue;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            const uint8_t *p = x_row + 4 * x;
            words[x] =
                (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) ^ invert;
        }
    }
    (void)jpeg_finish_decompress(&m_info);
    return true;
}

// Plain conversion for when no profile was applied. Cyan is in the low byte and black in the high
// one: C 0, M 255, Y 255, K 0 gives k = 255, r = 255, g = 0, b = 0, which is 0xFFFF0000, opaque
// red.
void CMYKToRGB(RyBitmap *bitmap)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t w = row[x];
            uint32_t k = 255 - (w >> 24);
            uint32_t r = (255 - (w & 0xFF)) * k / 255;
            uint32_t g = (255 - (w >> 8 & 0xFF)) * k / 255;
            uint32_t b = (255 - (w >> 16 & 0xFF)) * k / 255;
            row[x] = 0xFF000000 | r << 16 | g << 8 | b;
        }
    }
}

bool JPEGImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(m_info.output_width, m_info.output_height, frames))
        return false;
    RyBitmap *bitmap = frames[0].image;
    uint8_t *row = nullptr;
    bool read = ReadPixels(bitmap, row);
    std::free(row);
    if (!read) return RyBitmapFramesFinishSingle(frames, false, r_frames, r_count);
    bool transformed = false;
    if (m_profile != nullptr)
    {
        RyScreenContext &screen = RyScreenContextGet();
        RyColorSpaceInfo space = {};
        space.kind = kRyColorSpaceICC;
        space.profile = m_profile;
        space.profile_length = m_profile_length;
        if (RyColorTransform *transform = screen.CreateColorTransform(space))
        {
            transformed = screen.TransformImageColors(transform, bitmap->pixels, bitmap->width,
                                                      bitmap->height, bitmap->stride);
            screen.DestroyColorTransform(transform);
        }
    }
    // The transform above receives CMYK words as decoded, so this conversion runs only if it did
    // not happen; doing both would read finished colours as inks.
    if (!transformed && m_info.out_color_space == JCS_CMYK) CMYKToRGB(bitmap);
    if (m_orientation != 0) (void)RyBitmapApplyExifOrientation(m_orientation, bitmap);
    return RyBitmapFramesFinishSingle(frames, true, r_frames, r_count);
}

} // namespace

RyImageLoader *RyJPEGImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<JPEGImageLoader>(stream);
}
