// Importing classic stacks of 100 and 1,000 cards (20 parts each, with and without a 512 × 342
// picture on every tenth card) beside loading the converted stack back from its stack file;
// and decoding 1,000 card pictures beside zlib inflating the same decoded rows, deflated at
// level 6. The import should grow linearly with the cards and cost at most a few stack-file
// loads; the picture decoder should be no slower than inflate.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include "controls/classic/bitmap_decoder.h"
#include "controls/field/paragraph.h"
#include "controls/register_kinds.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/hypercard_import.h"
#include "objects/object/deletion_pool.h"
#include "objects/tests/classic_stack_writer.h"
#include "script/diagnostic_list.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "testing/bench_main.h"

namespace
{

using classic::Bytes;

constexpr int32_t kWidth = 512, kHeight = 342;
constexpr size_t kStride = kWidth / 8;
constexpr uint32_t kStackFileVersion = 8100;

// A card picture as drawn with the paint tools: framed boxes, diagonal strokes and a dithered
// patch over white, different for each seed.
Bytes Picture(uint32_t seed)
{
    Bytes rows(kStride * kHeight, 0);
    auto set = [&](int32_t x, int32_t y)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            rows[size_t(y) * kStride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    };
    uint32_t random = seed * 2654435761u + 1;
    auto next = [&]()
    {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (int box = 0; box < 6; box++)
    {
        int32_t x = int32_t(next() % 400), y = int32_t(next() % 280),
                w = 20 + int32_t(next() % 100), h = 10 + int32_t(next() % 60);
        for (int32_t i = 0; i < w; i++)
            set(x + i, y), set(x + i, y + h);
        for (int32_t i = 0; i < h; i++)
            set(x, y + i), set(x + w, y + i);
    }
    for (int line = 0; line < 4; line++)
    {
        int32_t x = int32_t(next() % 512), y = int32_t(next() % 342);
        for (int32_t i = 0; i < 150; i++)
            set(x + i, y + i / 2);
    }
    int32_t px = int32_t(next() % 380), py = int32_t(next() % 260);
    for (int32_t y = py; y < py + 60; y++)
        for (int32_t x = px; x < px + 120; x++)
            if ((x + y) % 2 == 0) set(x, y);
    return rows;
}

// The rows as the format compresses them: a white row in one opcode, a row repeating the one
// above in one, and every other row as 16-byte pieces of zeros or of data.
Bytes Encode(const Bytes &rows)
{
    Bytes out;
    for (size_t y = 0; y < size_t(kHeight); y++)
    {
        const uint8_t *row = rows.data() + y * kStride;
        bool white = true, repeat = y > 0;
        for (size_t i = 0; i < kStride; i++)
        {
            white = white && row[i] == 0;
            repeat = repeat && row[i] == row[i - kStride];
        }
        if (white)
        {
            out.push_back(0x81);
            continue;
        }
        if (repeat)
        {
            out.push_back(0x85);
            continue;
        }
        for (size_t at = 0; at < kStride; at += 16)
        {
            bool zeros = true;
            for (size_t i = 0; i < 16; i++)
                zeros = zeros && row[at + i] == 0;
            if (zeros)
                out.push_back(0xE1);
            else
            {
                out.push_back(0xC2);
                out.insert(out.end(), row + at, row + at + 16);
            }
        }
    }
    return out;
}

// A stack of the cards on one background: ten buttons and ten fields on each card, each field
// with a line of its own, and with pictures a card picture on every tenth card.
Bytes Stack(uint32_t cards, bool pictures)
{
    Bytes file = classic::Stak(2, kWidth, kHeight, "on openStack\r  beep\rend openStack");
    classic::Append(file, classic::LayerBlock({false, 5, 0, 0, 0, {}, {}, "Back", ""}, 2));
    const uint32_t first_card = 1000, first_picture = 100000;
    for (uint32_t c = 0; c < cards; c++)
    {
        classic::Layer card{true, first_card + c, 0, 5, 0, {}, {}, "", ""};
        for (uint16_t p = 1; p <= 20; p++)
        {
            classic::Part part;
            part.id = p;
            part.type = p <= 10 ? 1 : 2;
            part.top = int16_t(p * 16);
            part.bottom = int16_t(p * 16 + 14);
            part.name = (part.type == 1 ? "Button " : "Field ") + std::to_string(p);
            if (part.type == 1) part.script = "on mouseUp\r  go next card\rend mouseUp";
            card.parts.push_back(part);
            if (part.type == 2)
                card.contents.push_back({-int(p), "Line " + std::to_string(c) + "\rof card", {}});
        }
        if (pictures && c % 10 == 0)
        {
            card.bitmap = first_picture + c;
            classic::Append(file, classic::Bmap(2, card.bitmap, {0, 0, 0, 0},
                                                {0, 0, uint16_t(kHeight), uint16_t(kWidth)}, {},
                                                Encode(Picture(c))));
        }
        classic::Append(file, classic::LayerBlock(card, 2));
    }
    classic::Append(file, classic::Tail());
    return file;
}

RyStack *Import(const Bytes &file)
{
    RyIOHandle *handle = nullptr;
    RyBenchRequire(RyIOHandleCreateWithData(file.data(), file.size(), handle));
    RyStack *stack = nullptr;
    RyBenchRequire(RyHyperCardImport(RySTR("/bench/Generated"), handle, stack) ==
                   kRyIOStatusNormal);
    RyIOHandleClose(handle);
    return stack;
}

std::string Save(RyStack *stack)
{
    RyIOHandle *handle = nullptr;
    RyBenchRequire(RyIOHandleCreateMemory(handle));
    RyBenchRequire(RyDispatcher->WriteStackStream(stack, handle, kStackFileVersion) ==
                   kRyIOStatusNormal);
    void *bytes = nullptr;
    size_t size = 0;
    RyBenchRequire(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    std::string saved(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return saved;
}

// Deleting the stack is left out of the time, in both: it is the same work after either.
void Delete(benchmark::State &state, RyStack *stack)
{
    state.PauseTiming();
    delete stack;
    RyDeletionPoolDrainCurrent();
    state.ResumeTiming();
}

void BM_ImportClassicStack(benchmark::State &state)
{
    bool pictures = state.range(1) != 0;
    Bytes file = Stack(uint32_t(state.range(0)), pictures);
    for (auto _ : state)
        Delete(state, Import(file));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel(pictures ? "cards, with pictures" : "cards");
}

// The baseline: the same converted stack, pictures and all, read back from the stack file it
// saves as.
void BM_LoadConvertedStack(benchmark::State &state)
{
    bool pictures = state.range(1) != 0;
    RyStack *converted = Import(Stack(uint32_t(state.range(0)), pictures));
    std::string saved = Save(converted);
    delete converted;
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateWithData(saved.data(), saved.size(), handle));
        RyStack *stack = nullptr;
        const char *message = nullptr;
        RyBenchRequire(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message) ==
                       kRyIOStatusNormal);
        RyIOHandleClose(handle);
        Delete(state, stack);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel(pictures ? "cards, with pictures" : "cards");
}

constexpr uint32_t kPictures = 1000, kDistinct = 16;

void BM_DecodeCardPictures(benchmark::State &state)
{
    std::vector<Bytes> encoded;
    for (uint32_t i = 0; i < kDistinct; i++)
        encoded.push_back(Encode(Picture(i)));
    std::vector<uint8_t> rows;
    for (auto _ : state)
        for (uint32_t i = 0; i < kPictures; i++)
        {
            const Bytes &data = encoded[i % kDistinct];
            RyBenchRequire(
                RyHyperCardDecodeBitmap(data.data(), data.size(), kWidth, kHeight, rows));
            benchmark::DoNotOptimize(rows.data());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPictures);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictures * int64_t(kStride) * kHeight);
}

// The baseline: inflating the same decoded rows, deflated at level 6.
void BM_InflateCardPictures(benchmark::State &state)
{
    std::vector<Bytes> deflated;
    for (uint32_t i = 0; i < kDistinct; i++)
    {
        Bytes plain = Picture(i);
        uLongf size = compressBound(uLong(plain.size()));
        Bytes packed(size);
        RyBenchRequire(compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 6) ==
                       Z_OK);
        packed.resize(size);
        deflated.push_back(packed);
    }
    std::vector<uint8_t> rows;
    for (auto _ : state)
        for (uint32_t i = 0; i < kPictures; i++)
        {
            // A fresh output per picture, as the decoder makes its own.
            rows.assign(kStride * kHeight, 0);
            const Bytes &data = deflated[i % kDistinct];
            uLongf size = uLongf(rows.size());
            RyBenchRequire(uncompress(rows.data(), &size, data.data(), uLong(data.size())) == Z_OK);
            benchmark::DoNotOptimize(rows.data());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPictures);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictures * int64_t(kStride) * kHeight);
}

BENCHMARK(BM_ImportClassicStack)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadConvertedStack)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCardPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateCardPictures)->Unit(benchmark::kMillisecond);

void Before()
{
    RyControlsRegisterKinds();
    RyParagraphRegisterOperations();
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    RyBenchRequire(RyEngineGlobalsInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyEngineSetStackFileByteOrder();
    RyDispatcher = new RyDispatch;
    RyTemplatesCreate();
}

void After()
{
    RyTemplatesFree();
    delete RyDispatcher;
    RyDispatcher = nullptr;
    RyDeletionPoolsFinalize();
    RyPredefinedNamesFinalize();
    RyEngineGlobalsFinalize();
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
