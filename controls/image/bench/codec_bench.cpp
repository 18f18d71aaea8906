// Decoding and encoding a 4000 × 3000 plasma picture as RGB and RGBA PNG and as JPEG at
// quality 90, each beside libpng or libjpeg-turbo called directly with the same transforms and
// settings, and beside Pillow decoding the same files in a python3 process of its own (its
// own clock, so that the process start is not counted).
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "controls/image/image_codecs.h"
#include "controls/image/interface_settings.h"
#include "foundation/values/value.h"

namespace
{

// The benchmark argument is an index into this table, so the order matters: the encoders take 2 to
// mean JPEG, and BM_LibpngDecode is registered for 0 and 1 only.
const char *const kFiles[] = {"plasma_rgb.png", "plasma_rgba.png", "plasma.jpg"};

// Runs ahead of the timed loops, so disk reading is not measured. A file that cannot be opened
// gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadPicture(const char *name)
{
    std::string path = std::string(RY_BENCH_PICTURES_DIR) + "/" + name;
    std::vector<uint8_t> bytes;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t buffer[1 << 16];
    size_t count;
    // A count of 0 ends the loop both at the end of the file and on a read error. Appending by
    // count handles the short last piece: 70,000 bytes arrive as 65,536 and then 4,464.
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    return bytes;
}

// The caller owns the returned bitmap and releases it with RyBitmapDestroy. A picture with more
// than one frame counts as a failure, as does one that does not decode, and both give nullptr.
RyBitmap *Decode(const std::vector<uint8_t> &bytes)
{
    RyIOHandle *stream;
    if (!RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream)) return nullptr;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    RyBitmap *bitmap = nullptr;
    if (RyImageDecodeStream(stream, frames, count) && count == 1)
    {
        bitmap = frames[0].image;
        // Taking the bitmap out of its frame leaves it to the caller when the frames are freed
        // below.
        frames[0].image = nullptr;
    }
    RyBitmapFramesFree(frames, count);
    RyIOHandleClose(stream);
    return bitmap;
}

// Making the stream and destroying the bitmap are timed along with the decoding, as the library
// benchmarks time their own setup and freeing.
void BM_Decode(benchmark::State &state)
{
    std::vector<uint8_t> bytes = ReadPicture(kFiles[state.range(0)]);
    for (auto _ : state)
    {
        RyBitmap *bitmap = Decode(bytes);
        if (bitmap == nullptr) state.SkipWithError("decode failed");
        RyBitmapDestroy(bitmap);
    }
    state.SetLabel(kFiles[state.range(0)]);
    // Items are pixels, so the reported rate is pixels per second. The factor is a constant
    // 12,000,000 per iteration and is right only for pictures of 4000 × 3000.
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
}

// A read position in borrowed bytes, which must outlive the decode. ReadMemory keeps at from
// passing size.
struct MemoryReader
{
    const uint8_t *bytes;
    size_t at, size;
};

void ReadMemory(png_structp png, png_bytep out, size_t length)
{
    auto *reader = static_cast<MemoryReader *>(png_get_io_ptr(png));
    // libpng expects exactly length bytes, so a short rest is an error, and png_error jumps to the
    // setjmp in LibpngDecode instead of returning. Comparing with the rest avoids an overflowing
    // sum: at 90 of 100 bytes, a request for 10 passes and one for 12 fails.
    if (length > reader->size - reader->at) png_error(png, "short");
    std::memcpy(out, reader->bytes + reader->at, length);
    reader->at += length;
}

// Writes rows of width × 4 bytes without gaps. The size comes from the file, so the caller's
// buffer must already hold width × height × 4 bytes.
bool LibpngDecode(const std::vector<uint8_t> &bytes, uint8_t *pixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader = {bytes.data(), 0, bytes.size()};
    bool ok = false;
    // A libpng error inside the block comes back here with a nonzero value and skips to the
    // cleanup. As ok is set after the last libpng call of the block, it is still false then.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_read_fn(png, &reader, ReadMemory);
        png_read_info(png, info);
        png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
        // RGB files get an opaque fourth byte, so that both PNG files fill the four bytes per
        // pixel that the row step below counts on.
        if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        // The screen and file exponents multiply to 0.99, so the samples need next to no
        // correction.
        png_set_gamma(png, 2.2, 0.45);
        for (png_uint_32 y = 0; y < height; y++)
            png_read_row(png, pixels + size_t{y} * width * 4, nullptr);
        png_read_end(png, nullptr);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

void BM_LibpngDecode(benchmark::State &state)
{
    std::vector<uint8_t> bytes = ReadPicture(kFiles[state.range(0)]);
    for (auto _ : state)
    {
        // Allocated and freed within the iteration, because Decode also pays for a new bitmap each
        // time.
        auto *pixels = static_cast<uint8_t *>(std::malloc(size_t{4000} * 3000 * 4));
        if (!LibpngDecode(bytes, pixels)) state.SkipWithError("decode failed");
        std::free(pixels);
    }
    state.SetLabel(kFiles[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
}

void BM_LibjpegDecode(benchmark::State &state)
{
    std::vector<uint8_t> bytes = ReadPicture("plasma.jpg");
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        // The error handler must be in place before the decompressor is created, since creation
        // can already report an error through it.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
        (void)jpeg_read_header(&info, TRUE);
        // Reading the header sets a default output format and starting the decompressor fixes it,
        // so the choice has to be made between the two calls.
        info.out_color_space = JCS_EXT_BGRA;
        (void)jpeg_start_decompress(&info);
        auto *pixels =
            static_cast<uint8_t *>(std::malloc(size_t{info.output_width} * info.output_height * 4));
        // jpeg_read_scanlines advances output_scanline itself, and the row address is worked out
        // from it on each pass.
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels + size_t{info.output_scanline} * info.output_width * 4;
            (void)jpeg_read_scanlines(&info, &row, 1);
        }
        (void)jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::free(pixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
}

void BM_Encode(benchmark::State &state)
{
    bool jpeg = state.range(0) == 2;
    RyBitmap *bitmap = Decode(ReadPicture(kFiles[state.range(0)]));
    if (bitmap == nullptr)
    {
        state.SkipWithError("no picture");
        return;
    }
    // The quality is a shared setting, not an argument of the writer. It matches the 90 that
    // BM_LibEncode passes to libjpeg and is reset after the loop, so that it does not carry over
    // to later benchmarks.
    RyInterfaceSetJPEGQuality(90);
    for (auto _ : state)
    {
        RyIOHandle *stream;
        if (!RyIOHandleCreateMemory(stream)) state.SkipWithError("no stream");
        uint32_t count;
        bool written = jpeg ? RyBitmapWriteJPEG(bitmap, nullptr, stream, count)
                            : RyBitmapWritePNG(bitmap, nullptr, stream, count);
        if (!written) state.SkipWithError("encode failed");
        RyIOHandleClose(stream);
    }
    RyInterfaceSettingsReset();
    state.SetLabel(kFiles[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
    RyBitmapDestroy(bitmap);
}

struct MemoryWriter
{
    std::vector<uint8_t> bytes;
};

void WriteMemory(png_structp png, png_bytep data, size_t length)
{
    auto *writer = static_cast<MemoryWriter *>(png_get_io_ptr(png));
    writer->bytes.insert(writer->bytes.end(), data, data + length);
}

// libpng replaces a null flush function with one that treats the io pointer as a stdio file. Here
// that pointer is a MemoryWriter, so an empty function has to be given.
void FlushNothing(png_structp) {}

// The bitmap's rows have four bytes per pixel in either case; alpha decides whether the fourth is
// written to the file or dropped.
bool LibpngEncode(const RyBitmap *bitmap, bool alpha, MemoryWriter &writer)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, &writer, WriteMemory, FlushNothing);
        png_set_IHDR(png, info, bitmap->width, bitmap->height, 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_gAMA(png, info, 1 / 2.2);
        png_write_info(png, info);
        // Set after png_write_info, because only then does libpng know the colour type that the
        // filler depends on. On writing, the filler makes it skip the fourth byte of each pixel,
        // and the value 0 is not used.
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_set_bgr(png);
        // Rows are found by stride, the bitmap's own step in bytes, not by width × 4.
        for (uint32_t y = 0; y < bitmap->height; y++)
            png_write_row(png, bitmap->pixels + size_t{y} * bitmap->stride);
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

// The source comes from the same Decode as in BM_Encode, so both encoders are given the same
// pixels.
void BM_LibEncode(benchmark::State &state)
{
    bool jpeg = state.range(0) == 2;
    RyBitmap *bitmap = Decode(ReadPicture(kFiles[state.range(0)]));
    if (bitmap == nullptr)
    {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state)
    {
        if (!jpeg)
        {
            MemoryWriter writer;
            // The decoded bitmap's own flag, not the file's index, chooses between RGB and RGBA
            // output.
            if (!LibpngEncode(bitmap, bitmap->has_transparency, writer))
                state.SkipWithError("encode failed");
            continue;
        }
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        // A null buffer of size 0 makes jpeg_mem_dest allocate and grow one of its own. Destroying
        // the compressor does not release it, hence the free at the end of the iteration.
        unsigned char *out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = bitmap->width;
        info.image_height = bitmap->height;
        info.input_components = 4;
        // The X tells libjpeg-turbo to ignore the fourth byte. This must be set before
        // jpeg_set_defaults, which derives the file's colour space from it.
        info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        // Follows jpeg_set_defaults, which would otherwise put its own default quality back.
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = bitmap->pixels + size_t{info.next_scanline} * bitmap->stride;
            (void)jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::free(out);
    }
    state.SetLabel(kFiles[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
    RyBitmapDestroy(bitmap);
}

// Pillow's own clock over a few decodes in one process.
void BM_PillowDecode(benchmark::State &state)
{
    std::string path = std::string(RY_BENCH_PICTURES_DIR) + "/" + kFiles[state.range(0)];
    // Image.open reads only the header, so convert and tobytes are there to force the full decode.
    // The script prints the mean of three decodes in seconds, taken after the import.
    std::string command = "/usr/bin/python3 -c \"import time,sys\nfrom PIL import Image\n"
                          "t=time.perf_counter()\nfor i in range(3):\n"
                          " im=Image.open(sys.argv[1]); im.convert('RGBA').tobytes()\n"
                          "print((time.perf_counter()-t)/3)\" " +
                          path;
    for (auto _ : state)
    {
        std::FILE *pipe = popen(command.c_str(), "r");
        double seconds = 0;
        // If python3 or Pillow is missing, the shell still starts and popen succeeds, so the
        // failure shows only as no number to read.
        if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1)
            state.SkipWithError("Pillow did not run");
        if (pipe != nullptr) pclose(pipe);
        state.SetIterationTime(seconds);
    }
    state.SetLabel(kFiles[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
}

BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);
// UseManualTime makes the seconds given to SetIterationTime count. Two iterations of three decodes
// each come to six decodes per file.
BENCHMARK(BM_PillowDecode)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

// The loaders answer names as string values, so the foundation runs for the whole program.
int main(int argc, char **argv)
{
    if (!RyFoundationStartup()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RyFoundationShutdown();
    return 0;
}
