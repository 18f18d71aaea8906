// The JPEG writer over libjpeg: baseline at the global quality, with the JFIF density when
// one is known. The bitmap's words go to libjpeg as they are (blue, green, red and an ignored
// byte), which it converts exactly as it would the same pixels as RGB.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "controls/image/image_codecs.h"
#include "controls/image/interface_settings.h"
#include "objects/io/primitives.h"

namespace
{

// Compresses a bitmap to a stream and reports how many bytes went out. RyBitmapWriteJPEG allocates
// the destination, installs the callbacks and cleans up, while Compress makes the libjpeg calls
// that can fail. Output gathers in a fixed buffer: EmptyOutput writes it whenever it fills, and
// TermDestination writes the remainder.
constexpr size_t kDestinationBufferSize = 4096;

// ExitByJump casts libjpeg's error pointer to this struct, so the manager must stay the first
// member.
struct ErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void ExitByJump(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// The manager must come first, as the callbacks cast info->dest back to this struct. The count
// covers only bytes already written to the stream.
struct StreamDestination
{
    jpeg_destination_mgr manager;
    RyIOHandle *stream;
    uint32_t count;
    JOCTET buffer[kDestinationBufferSize];
};

void InitDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<StreamDestination *>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kDestinationBufferSize;
}

// Writes the full buffer whatever free_in_buffer says, as libjpeg requires here, then starts it
// afresh.
boolean EmptyOutput(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<StreamDestination *>(info->dest);
    if (RyIOWriteBytes(destination->buffer, kDestinationBufferSize, 1, destination->stream) !=
        kRyIOStatusNormal)
        ERREXIT(info, JERR_FILE_WRITE);
    destination->count += kDestinationBufferSize;
    InitDestination(info);
    return TRUE;
}

// Runs from jpeg_finish_compress. With 4000 of the 4096 bytes still free, it writes the last 96.
void TermDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<StreamDestination *>(info->dest);
    size_t used = kDestinationBufferSize - destination->manager.free_in_buffer;
    if (used == 0) return;
    if (RyIOWriteBytes(destination->buffer, used, 1, destination->stream) != kRyIOStatusNormal)
        ERREXIT(info, JERR_FILE_WRITE);
    destination->count += uint32_t(used);
}

bool Compress(jpeg_compress_struct &info, ErrorManager &error, const RyBitmap *bitmap,
              const RyImageMetadata *metadata, StreamDestination *destination)
{
    // Must be armed before the first libjpeg call, because ExitByJump needs a live frame to return
    // to.
    if (setjmp(error.jump) != 0) return false;
    jpeg_create_compress(&info);
    info.dest = &destination->manager;
    info.image_width = bitmap->width;
    info.image_height = bitmap->height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // Picks the file's colour space from in_color_space, so the input form has to be set first;
    // quality and density then override its defaults.
    jpeg_set_defaults(&info);
    // TRUE holds the quantization values to 255, the baseline limit.
    jpeg_set_quality(&info, RyInterfaceGetJPEGQuality(), TRUE);
    if (metadata != nullptr && (metadata->flags & kRyImageMetadataHasDensity) != 0)
    {
        // The fraction is dropped: 72.9 is written as 72, while 0.5 becomes 0 and keeps libjpeg's
        // default density.
        auto density = uint16_t(int64_t(metadata->density));
        if (density != 0)
        {
            // Unit 1 means dots per inch.
            info.density_unit = 1;
            info.X_density = info.Y_density = density;
        }
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(RyBitmapRow(bitmap, info.next_scanline));
        (void)jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool RyBitmapWriteJPEG(const RyBitmap *bitmap, const RyImageMetadata *metadata, RyIOHandle *stream,
                       uint32_t &r_byte_count)
{
    // Zeroed memory starts the byte count at 0.
    auto *destination = static_cast<StreamDestination *>(std::calloc(1, sizeof(StreamDestination)));
    if (destination == nullptr) return false;
    destination->stream = stream;
    destination->manager.init_destination = InitDestination;
    destination->manager.empty_output_buffer = EmptyOutput;
    destination->manager.term_destination = TermDestination;
    jpeg_compress_struct info = {};
    ErrorManager error = {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ExitByJump;
    bool written = Compress(info, error, bitmap, metadata, destination);
    // Runs on success and failure alike. The zeroed info lets it cope with a compressor whose
    // creation failed early.
    jpeg_destroy_compress(&info);
    if (written) r_byte_count = destination->count;
    std::free(destination);
    return written;
}
