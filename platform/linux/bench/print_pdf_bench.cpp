// Printing cards to PDF through the "pdf" printer (each card recorded as display items, then
// turned into the PDF printer's paths and glyph runs) beside the same cards drawn straight onto
// the pages of a PDF document through a drawing context over them, in the same run. Each card
// has 100 shapes in ten colours and 20 lines of text. The counters give the fill states each
// card made (one per colour change) and, for the printer, how far resident memory grew over the
// run: each card's display list is freed after its card.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "graphics/document.h"
#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "platform/linux/custom_printer.h"
#include "platform/linux/recording_context.h"
#include "stack/drawing/graphics_context.h"
#include "testing/bench_main.h"

namespace
{

RyFontRef s_font = nullptr;
RyStringRef s_line = nullptr;
const char *const kPath = "/tmp/ry_print_pdf_bench.pdf";

constexpr RyRectangle kCard = {0, 0, 400, 500};

// Ten colours, ten shapes in each: rectangles, lines and triangles; then the text.
void DrawCard(RyContext &context)
{
    for (int colour = 0; colour < 10; colour++)
    {
        context.SetForeground({uint16_t(colour * 6000), uint16_t(0xFFFF - colour * 6000), 0x8000});
        for (int k = 0; k < 10; k++)
        {
            int16_t x = int16_t(10 + k * 38), y = int16_t(10 + colour * 24);
            switch (k % 3)
            {
            case 0:
                context.FillRect({x, y, 30, 18}, false);
                break;
            case 1:
                context.DrawLine(x, y, int16_t(x + 30), int16_t(y + 18));
                break;
            default:
            {
                const RyPoint triangle[] = {
                    {x, int16_t(y + 18)}, {int16_t(x + 15), y}, {int16_t(x + 30), int16_t(y + 18)}};
                context.FillPolygon(triangle, 3);
                break;
            }
            }
        }
    }
    context.SetForeground({0, 0, 0});
    for (int line = 0; line < 20; line++)
        context.DrawText(10, int16_t(270 + line * 11), s_line, s_font, false, false, false, false);
}

// Resident memory in bytes, from the kernel's account of the process.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void BM_PrintCardsToPdf(benchmark::State &state)
{
    const int cards = int(state.range(0));
    RyPrinter base;
    base.Reset();
    RyCustomPrinter *printer = RyCustomPrinter::CreateForDestination("pdf", kPath, {}, base);
    RyBenchRequire(printer != nullptr);
    double fill_states = 0, growth = 0;
    for (auto _ : state)
    {
        double before = ResidentBytes();
        RyBenchRequire(printer->Open("bench") == kRyPrinterJobRunning);
        for (int card = 0; card < cards; card++)
        {
            RyPrinterRect destination = printer->PlaceCard(kCard.width, kCard.height);
            RyContext *context = nullptr;
            RyBenchRequire(printer->BeginCard({0, 0, 400, 500}, destination, context));
            DrawCard(*context);
            fill_states = static_cast<RyRecordingContext *>(context)->GetFillStateCount();
            printer->EndCard(context);
        }
        RyBenchRequire(printer->Close() == kRyPrinterJobRunning);
        growth = ResidentBytes() - before;
    }
    state.counters["fill_states_per_card"] = fill_states;
    state.counters["rss_growth_MiB"] = growth / (1024.0 * 1024.0);
    printer->Finalize();
    delete printer;
    base.Finalize();
    std::remove(kPath);
}
BENCHMARK(BM_PrintCardsToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DrawCardsStraightToPdf(benchmark::State &state)
{
    const int cards = int(state.range(0));
    for (auto _ : state)
    {
        RyGDocumentRef document = nullptr;
        RyBenchRequire(RyGDocumentCreate(kRyGDocumentPdf, kPath, document));
        for (int card = 0; card < cards; card++)
        {
            RyGContextRef page = nullptr;
            RyBenchRequire(RyGDocumentBeginPage(document, 612, 792, page));
            RyGContextTranslateCTM(page, 72, 72);
            RyGraphicsContext context(page);
            DrawCard(context);
            RyGDocumentEndPage(document);
        }
        RyBenchRequire(RyGDocumentFinish(document));
        RyGDocumentRelease(document);
    }
    std::remove(kPath);
}
BENCHMARK(BM_DrawCardsStraightToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void Before()
{
    RyBenchRequire(RyGInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyDispatcher = new RyDispatch;
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars("DejaVu Sans", 11, name.out()));
    RyBenchRequire(RyFontCreate(name, 0, 10, s_font));
    RyBenchRequire(RyStringCreateWithCString(
        "The quick brown fox jumps over the lazy dog, twice over.", s_line));
}

void After()
{
    RyValueRelease(s_line);
    RyFontRelease(s_font);
    delete RyDispatcher;
    RyPredefinedNamesFinalize();
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
