// The script's image exports and imports beside the codec alone on the same pixels, in the
// same run: a 1024 × 768 card exported as PNG into a variable (the card drawn, then encoded)
// against the PNG writer encoding the card's bitmap into memory; and a 4000 × 3000 PNG file
// imported as an image and its picture decoded against the decoder reading the same bytes from
// memory. The goals: within 1.15 × and 1.1 × the codec's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_codecs.h"
#include "controls/image/image_loader.h"
#include "controls/image/image_rep.h"
#include "exec/interface/interface.h"
#include "foundation/collections/data.h"
#include "foundation/values/owned.h"
#include "graphics/image.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "testing/bench_main.h"

namespace
{

// Times two engine paths, each against the codec it relies on. The set-up builds a stack whose
// card shows one image, keeps a bitmap of that card's pixels for the writer, and encodes a large
// bitmap once, both to a file and to a string in memory. The export draws and encodes the card
// while its baseline encodes the kept bitmap; the import reads the file while its baseline decodes
// the string. Each import is taken off the card and deleted again, so iterations start from the
// same card.
constexpr uint16_t kCardWidth = 1024, kCardHeight = 768;
constexpr uint32_t kFileWidth = 4000, kFileHeight = 3000;
const char *const kPath = "/tmp/ry_image_files_bench.png";

RyStack *s_stack = nullptr;
RyCard *s_card = nullptr;
RyBitmap *s_card_bitmap = nullptr;
std::string s_file_bytes;

// Smooth bands with some grain: what a screen of controls gives a PNG writer to do.
uint32_t Pixel(uint32_t x, uint32_t y)
{
    // The shift keeps the top 3 bits of a 32-bit product that wraps, so the grain is 0 to 7. At x
    // = 8, y = 6 it is 7, which gives red 8/4 + 7 = 9, green 6/3 = 2 and blue 14/8 = 1: the pixel
    // 0xFF090201. The pattern is fixed, so each run compresses the same picture.
    uint32_t grain = (x * 2654435761u ^ y * 40503u) >> 29;
    return 0xFF000000u | ((x / 4 + grain) & 0xFF) << 16 | ((y / 3) & 0xFF) << 8 |
           ((x + y) / 8 & 0xFF);
}

// The caller owns the bitmap and frees it with RyBitmapDestroy. It is filled pixel by pixel, which
// for the large one means 12 million calls, so this stays in the set-up.
RyBitmap *MakeBitmap(uint32_t width, uint32_t height)
{
    RyBitmap *bitmap = nullptr;
    RyBenchRequire(RyBitmapCreate(width, height, bitmap));
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            RyBitmapSetPixel(bitmap, x, y, Pixel(x, y));
    return bitmap;
}

// Closing the stream hands over its buffer, which is then ours to free. The bytes are copied into
// a string first, and that copy is part of the time of the benchmark that calls this.
std::string EncodePNG(const RyBitmap *bitmap)
{
    RyIOHandle *stream = nullptr;
    RyBenchRequire(RyIOHandleCreateMemory(stream));
    uint32_t count = 0;
    RyBenchRequire(RyBitmapWritePNG(bitmap, nullptr, stream, count));
    void *bytes = nullptr;
    uint32_t size = 0;
    RyBenchRequire(RyIOHandleCloseTakingBuffer32(stream, bytes, size) == kRyIOStatusNormal);
    std::string out(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return out;
}

// A default stack whose card shows one image of the card's size.
void Before()
{
    // The names, error lists, globals and deletion pools come up before the dispatcher, and the
    // engine's lists and templates before the first stack is made.
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    RyBenchRequire(RyEngineGlobalsInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyDispatcher = new RyDispatch;
    RyBenchRequire(RyEngineListsCreate());
    RyTemplatesCreate();
    s_stack = new RyStack;
    s_stack->SetId(1001);
    s_stack->SetOwner(RyDispatcher);
    RyDispatcher->AppendStack(s_stack);
    s_card = new RyCard;
    // Ids come from the stack, for the card here and the image below, so they cannot clash within
    // it.
    s_card->SetId(s_stack->NextObjectId());
    s_card->SetRect({0, 0, kCardWidth, kCardHeight});
    s_stack->AddCard(s_card);
    s_stack->SetRect({0, 0, kCardWidth, kCardHeight});
    RyObjectHandle::AssignFromObject(RyDefaultStack, s_stack);
    auto *image = new RyImage;
    image->SetId(s_stack->NextObjectId());
    RyBitmap *picture = MakeBitmap(kCardWidth, kCardHeight);
    RyBenchRequire(image->SetBitmap(picture, true));
    RyBitmapDestroy(picture);
    // The image is entered twice, on the card and in the stack's own list of controls. The import
    // benchmark undoes both for each image it adds.
    RyBenchRequire(s_card->AddControlOnTop(image) != nullptr);
    s_stack->AppendControl(image);
    (void)image->Open();
    // The card's own pixels, as the export takes them, for the writer alone.
    RyGImageRef snapshot = s_card->Snapshot(nullptr, nullptr, 1.0f, false);
    RyBenchRequire(snapshot != nullptr);
    RyGRaster raster;
    RyBenchRequire(RyGImageGetRaster(snapshot, raster));
    RyBenchRequire(RyBitmapCreateWithPixels(raster.pixels, raster.stride, raster.width,
                                            raster.height, s_card_bitmap));
    // The raster describes the snapshot's own pixels, so the snapshot is released only after the
    // bitmap has been made from them.
    RyGImageRelease(snapshot);
    // The card is opaque, as the export makes it.
    for (uint32_t y = 0; y < s_card_bitmap->height; y++)
        for (uint32_t x = 0; x < s_card_bitmap->width; x++)
            RyBitmapSetPixel(s_card_bitmap, x, y,
                             RyBitmapGetPixel(s_card_bitmap, x, y) | 0xFF000000u);
    // Run after the alpha bytes have been forced to 0xFF, so the check sees the final, opaque
    // pixels.
    RyBitmapCheckTransparency(s_card_bitmap);
    // One encoding goes both to the string and to the file, so the import and the bare decoder
    // work on identical bytes.
    RyBitmap *big = MakeBitmap(kFileWidth, kFileHeight);
    s_file_bytes = EncodePNG(big);
    RyBitmapDestroy(big);
    FILE *file = std::fopen(kPath, "wb");
    RyBenchRequire(file != nullptr && std::fwrite(s_file_bytes.data(), 1, s_file_bytes.size(),
                                                  file) == s_file_bytes.size());
    std::fclose(file);
}

void After()
{
    // The file is shared by all iterations of the import, so it is removed only once the
    // benchmarks are done.
    std::remove(kPath);
    RyBitmapDestroy(s_card_bitmap);
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

void BM_ExportCardSnapshotAsPNG(benchmark::State &state)
{
    // The format is the only part of the encoding that is set, and the null area asks for the
    // whole card.
    RyExportEncoding png = {kRyImportExportFormatPNG, nullptr, nullptr};
    RySnapshotArea whole = {nullptr, nullptr};
    for (auto _ : state)
    {
        RyExecContext context;
        RyDataRef data = nullptr;
        RyExecInterface::ExecExportObjectSnapshot(context, s_card, whole, false, png, data);
        // A PNG opens with an 8-byte signature, so more than 8 bytes means that something follows
        // it. The check also catches an export that failed and left the data null.
        RyBenchRequire(data != nullptr && RyDataGetLength(data) > 8);
        RyValueRelease(data);
    }
}
BENCHMARK(BM_ExportCardSnapshotAsPNG)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PNGWriterAlone(benchmark::State &state)
{
    // The size is consumed so that the encoding cannot be optimised away. No drawing happens here,
    // which is the difference from the export.
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePNG(s_card_bitmap).size());
}
BENCHMARK(BM_PNGWriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPNGFileAndDecode(benchmark::State &state)
{
    RyOwned<RyString> path;
    RyBenchRequire(RyStringCreateWithNativeChars(kPath, uint32_t(std::strlen(kPath)), path.out()));
    for (auto _ : state)
    {
        RyExecContext context;
        RyExecInterface::ExecImportImageFile(context, path, nullptr, nullptr);
        RyBenchRequire(context.GetStatus() != kRyExecStatusError);
        // The card's own image is number 1, so the import is number 2. That holds only because the
        // previous iteration's image was removed; otherwise this would find the old one.
        auto *image = dynamic_cast<RyImage *>(s_card->FindControlByNumber(2, kRyTypeImage, 0));
        RyBenchRequire(image != nullptr);
        // Importing alone need not decode the picture, so the frame is locked to have its pixels
        // at hand within the timed loop. Open and lock are undone in reverse, unlock and then
        // close, before the image goes away.
        image->OpenRep();
        RyBitmap *frame = nullptr;
        RyBenchRequire(RyImageRepLockBitmapFrame(image->GetRep(), 0, 1.0f, frame));
        RyBenchRequire(frame->width == kFileWidth);
        RyImageRepUnlockBitmapFrame(image->GetRep(), 0, frame);
        image->CloseRep();
        // Taken off the card and then out of the stack's list before it is deleted, so neither is
        // left with a pointer to it.
        RyBenchRequire(s_card->RemoveControl(image, true));
        s_stack->RemoveControl(image);
        delete image;
    }
}
BENCHMARK(BM_ImportPNGFileAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PNGDecoderAlone(benchmark::State &state)
{
    for (auto _ : state)
    {
        RyIOHandle *stream = nullptr;
        // The stream is made anew each time, so decoding starts at the first byte. It reads from
        // memory, which leaves file access out of the baseline.
        RyBenchRequire(
            RyIOHandleCreateWithData(s_file_bytes.data(), uint32_t(s_file_bytes.size()), stream));
        RyBitmapFrame *frames = nullptr;
        uint32_t count = 0;
        // A plain PNG yields one frame, and the width check confirms that it is the large picture.
        // The frames are freed and the stream closed inside the loop, so 12 million decoded pixels
        // are not kept per iteration.
        RyBenchRequire(RyImageDecodeStream(stream, frames, count) && count == 1);
        RyBenchRequire(frames[0].image->width == kFileWidth);
        RyBitmapFramesFree(frames, count);
        RyIOHandleClose(stream);
    }
}
BENCHMARK(BM_PNGDecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
