// Objects drawn off screen, each beside its baseline in the same run: whether two 1,024 × 1,024
// image shapes that never share a pixel intersect (so the whole overlap is scanned) beside
// pixman compositing the same two alpha masks with IN into a scratch mask and scanning that for
// a set byte; and the snapshot of a 1,024 × 768 card with 200 controls beside drawing the card
// into a bitmap directly.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "graphics/image.h"
#include "objects/object/shape.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "testing/bench_main.h"

namespace
{

// Builds two fixtures, one for each pair of benchmarks, before the timed loops start, so that only
// the intersecting, compositing or drawing is measured. The image pair takes its masks from the
// same checkerboard generator, as ARGB rasters for the controls and as bare alpha bytes for
// pixman, and both loops require that no pixel is shared. The card pair draws the same grid of
// filled controls, once through a snapshot and once into a buffer the benchmark owns.
constexpr uint32_t kSide = 1024;

// Fills its rectangle, or answers the image shape it is given.
class ShapeControl : public RyControl
{
  public:
    RyObjectShape shape;
    bool has_shape = false;
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void GetContentDescription(RyObjectShape &r_shape) override
    {
        // The flag picks the path: the image fixture sets it, while the card fixture leaves it
        // false and gets the base class's description.
        if (has_shape)
            r_shape = shape;
        else
            RyObject::GetContentDescription(r_shape);
    }
    // The area and both flags are ignored, so each call fills the control's whole rectangle.
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0xFFFF, 0x8000, 0});
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
        context.FillRect(GetRect(), false);
    }
};

// Alternate pixels, the two masks' never on the same one.
std::vector<uint32_t> Checkered(bool odd)
{
    // With odd false, (0, 0) is opaque and (1, 0) clear; with odd true it is the reverse, so at
    // any pixel exactly one of the two masks is set.
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    for (uint32_t y = 0; y < kSide; y++)
        for (uint32_t x = 0; x < kSide; x++)
            pixels[size_t(y) * kSide + x] = ((x + y) % 2 == (odd ? 1u : 0u)) ? 0xFF000000u : 0;
    return pixels;
}

// Keeps the top byte of each pixel, so 0xFF000000 becomes 0xFF and 0 stays 0, one byte per pixel
// in the same order.
std::vector<uint8_t> AlphaOf(const std::vector<uint32_t> &pixels)
{
    std::vector<uint8_t> alpha(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++)
        alpha[i] = uint8_t(pixels[i] >> 24);
    return alpha;
}

// The vectors are declared before the stack, so they are destroyed after it and the pixels outlive
// the controls' rasters that point into them.
struct Shapes
{
    std::vector<uint32_t> first = Checkered(false), second = Checkered(true);
    RyStack stack;
    RyCard *card = new RyCard;
    ShapeControl *a = new ShapeControl, *b = new ShapeControl;

    Shapes()
    {
        stack.AddCard(card);
        for (auto [control, pixels] : {std::pair{a, &first}, std::pair{b, &second}})
        {
            control->SetRect({0, 0, uint16_t(kSide), uint16_t(kSide)});
            control->has_shape = true;
            control->shape.kind = kRyObjectShapeImage;
            // The raster holds a bare pointer into the fixture's vector, which must not be resized
            // while the shape is in use. The stride is in bytes: 1,024 pixels of 4 bytes make
            // 4,096.
            control->shape.raster = {kRyGRasterFormatARGB, kSide, kSide, kSide * 4, pixels->data()};
            card->AttachControl(control, nullptr);
        }
    }
};

void BM_IntersectImageShapes(benchmark::State &state)
{
    Shapes shapes;
    for (auto _ : state)
    {
        bool meet = shapes.a->Intersects(*shapes.b, 1);
        RyBenchRequire(!meet);
        benchmark::DoNotOptimize(meet);
    }
}
BENCHMARK(BM_IntersectImageShapes)->Unit(benchmark::kMillisecond);

void BM_PixmanInAndScan(benchmark::State &state)
{
    std::vector<uint8_t> first = AlphaOf(Checkered(false)), second = AlphaOf(Checkered(true));
    std::vector<uint8_t> scratch(first.size());
    // At one byte per pixel the stride is 1,024 bytes, a multiple of four as pixman requires.
    // Pixman uses the caller's memory without owning it, so the vectors must outlive both images.
    pixman_image_t *source = pixman_image_create_bits(
        PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t *>(second.data()), kSide);
    pixman_image_t *destination = pixman_image_create_bits(
        PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t *>(scratch.data()), kSide);
    for (auto _ : state)
    {
        // IN overwrites its destination, so the first mask is copied in anew each time; otherwise
        // later iterations would composite onto the zeros left by the first.
        std::memcpy(scratch.data(), first.data(), first.size());
        pixman_image_composite32(PIXMAN_OP_IN, source, nullptr, destination, 0, 0, 0, 0, 0, 0,
                                 kSide, kSide);
        bool meet = false;
        // The early exit is never taken with these masks, so all 1,048,576 bytes are read.
        for (uint8_t value : scratch)
            if (value != 0)
            {
                meet = true;
                break;
            }
        RyBenchRequire(!meet);
        benchmark::DoNotOptimize(meet);
    }
    pixman_image_unref(source);
    pixman_image_unref(destination);
}
BENCHMARK(BM_PixmanInAndScan)->Unit(benchmark::kMillisecond);

// A card of 1,024 × 768 with 200 controls in a grid, open.
struct Card
{
    RyStack stack;
    RyCard *card = new RyCard;

    Card()
    {
        stack.AddCard(card);
        card->SetRect({0, 0, 1024, 768});
        for (int i = 0; i < 200; i++)
        {
            auto *control = new ShapeControl;
            // Twenty columns by ten rows: the last control, i = 199, lands at (960, 685) and ends
            // at (1000, 745), inside the card.
            control->SetRect({int16_t(10 + (i % 20) * 50), int16_t(10 + (i / 20) * 75), 40, 60});
            card->AttachControl(control, nullptr);
        }
        card->Open();
    }
    // The destructor's body runs before the members are destroyed, so the card is closed while its
    // stack still exists.
    ~Card() { card->Close(); }
};

void BM_CardSnapshot(benchmark::State &state)
{
    Card card;
    for (auto _ : state)
    {
        RyGImageRef image = card.card->Snapshot(nullptr, nullptr, 1, false);
        RyBenchRequire(image != nullptr);
        // Each snapshot is released within its iteration, so images do not pile up and the release
        // is part of the measured time.
        RyGImageRelease(image);
    }
}
BENCHMARK(BM_CardSnapshot)->Unit(benchmark::kMillisecond);

void BM_CardDrawnDirectly(benchmark::State &state)
{
    Card card;
    std::vector<uint32_t> pixels(size_t(1024) * 768);
    for (auto _ : state)
    {
        // Each drawing starts from zeroed pixels, and the clearing is timed along with it.
        std::memset(pixels.data(), 0, pixels.size() * 4);
        RyGraphicsContext context(1024, 768, true, pixels.data(), 1024 * 4);
        card.card->Draw(context, card.card->GetRect());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_CardDrawnDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
