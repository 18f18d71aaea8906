// 100 animated GIF images (ImageMagick's, three frames) played on their "internal" messages:
// each round delivers every pending frame change and counts what was queued again, one timed
// message per image and change; 100 hidden images without referrers queue none once their
// first change has come. Beside them the same number of bare timed messages delivered to
// objects that answer nothing, and queued again, as the cost of the chain itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "stack/drawing/graphics_context.h"

namespace
{

constexpr int kImages = 100;

std::string Animation()
{
    std::ifstream file(std::string(RY_BENCH_ANIMATION), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Delivers the messages pending now, one at a time as the wait does, the clock taken as the
// last one's fire time; how many were delivered.
size_t DeliverRound(RyScreenContext &screen)
{
    const auto &pending = screen.GetTimedMessages();
    double due = 0;
    for (const auto &message : pending)
        due = std::max(due, message.fire_time);
    size_t count = pending.size(), delivered = 0;
    for (size_t i = 0; i < count; i++)
    {
        double now = due, next = due + 10;
        if (screen.HandlePendingMessages(now, next, true)) delivered++;
    }
    return delivered;
}

void BM_AnimatedImages(benchmark::State &state)
{
    bool hidden = state.range(0) != 0;
    RyScreenContext &screen = *RyEngineScreen;
    const std::string gif = Animation();
    std::vector<RyImage *> images;
    RyGraphicsContext context(32, 32, true);
    for (int i = 0; i < kImages; i++)
    {
        auto *image = new RyImage;
        if (gif.empty() || !image->SetRepFromEncodedData(gif.data(), uint32_t(gif.size())))
        {
            state.SkipWithError("no animation");
            delete image;
            break;
        }
        image->SetRect({0, 0, 32, 32});
        image->ContentChanged();
        image->OpenRep();
        image->SetFlag(!hidden, kRyObjectFlagVisible);
        image->DrawRep(context, {0, 0, 32, 32}, {0, 0, 32, 32});
        images.push_back(image);
    }
    size_t delivered = 0, queued = 0;
    for (auto _ : state)
    {
        delivered += DeliverRound(screen);
        queued += screen.GetTimedMessages().size();
        if (hidden && screen.GetTimedMessages().empty())
        {
            // Nothing runs any more: draw them again, untimed, so that each round has one
            // change to take.
            state.PauseTiming();
            for (RyImage *image : images)
                image->DrawRep(context, {0, 0, 32, 32}, {0, 0, 32, 32});
            state.ResumeTiming();
        }
    }
    screen.ClearTimedMessages();
    for (RyImage *image : images)
    {
        image->CloseRep();
        delete image;
    }
    state.counters["changes"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    // Messages queued again per frame change: 1 while shown, 0 hidden.
    state.counters["queued_per_change"] = delivered != 0 ? double(queued) / double(delivered) : 0;
    state.SetLabel(hidden ? "hidden, no referrers" : "shown");
}

// An object that answers every message with nothing.
class Quiet : public RyObject
{
};

void BM_BareTimedMessages(benchmark::State &state)
{
    RyScreenContext &screen = *RyEngineScreen;
    std::vector<Quiet *> objects;
    for (int i = 0; i < kImages; i++)
    {
        objects.push_back(new Quiet);
        (void)screen.DelayMessage(objects.back()->GetHandle(), kRyInternalName, 100);
    }
    size_t delivered = 0;
    for (auto _ : state)
    {
        delivered += DeliverRound(screen);
        for (Quiet *object : objects)
            (void)screen.DelayMessage(object->GetHandle(), kRyInternalName, 100);
    }
    screen.ClearTimedMessages();
    for (Quiet *object : objects)
        delete object;
    state.counters["changes"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_AnimatedImages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTimedMessages)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyImageRepCacheInitialize();
    // The timed messages wait in the base screen's queue, which the benchmark delivers.
    RyScreenContext screen;
    RyEngineScreen = &screen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
