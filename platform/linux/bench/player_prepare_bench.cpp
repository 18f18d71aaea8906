// From a file name to a prepared movie: the engine's GStreamer player given the path of a
// 2-second 320 × 240 Theora movie and asked what a prepare asks (load failure, duration, time
// scale, natural size, media), beside GStreamer alone building the same playbin (BGRA app sink,
// fake audio sink) and waiting for PAUSED. Goal: within 1.2 × the bare playbin. The movie is
// made by gst-launch-1.0 at the start of the run.
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "controls/player/platform_player.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "platform/linux/gstreamer_player.h"
#include "testing/bench_main.h"

namespace
{

const std::string &Movie()
{
    static std::string path;
    if (path.empty())
    {
        std::string made = "/tmp/ry_prepare_bench_" + std::to_string(getpid()) + ".ogv";
        std::string command = "gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=60 ! "
                              "video/x-raw,width=320,height=240,framerate=30/1 ! videoconvert ! "
                              "theoraenc ! oggmux ! filesink location='" +
                              made + "' > /dev/null 2>&1";
        RyBenchRequire(std::system(command.c_str()) == 0);
        path = made;
    }
    return path;
}

void BM_Baseline_PlaybinToPaused(benchmark::State &state)
{
    gchar *uri = gst_filename_to_uri(Movie().c_str(), nullptr);
    RyBenchRequire(uri != nullptr);
    for (auto _ : state)
    {
        GstElement *playbin = gst_element_factory_make("playbin", nullptr);
        GstElement *video = gst_element_factory_make("appsink", nullptr);
        GstElement *audio = gst_element_factory_make("fakesink", nullptr);
        GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRA,pixel-aspect-ratio=1/1");
        g_object_set(video, "caps", caps, "max-buffers", 1u, "drop", TRUE, nullptr);
        gst_caps_unref(caps);
        g_object_set(audio, "sync", TRUE, nullptr);
        g_object_set(playbin, "uri", uri, "video-sink", video, "audio-sink", audio, nullptr);
        gst_element_set_state(playbin, GST_STATE_PAUSED);
        GstState reached = GST_STATE_NULL;
        RyBenchRequire(gst_element_get_state(playbin, &reached, nullptr, 5 * GST_SECOND) ==
                       GST_STATE_CHANGE_SUCCESS);
        gint64 duration = 0;
        benchmark::DoNotOptimize(gst_element_query_duration(playbin, GST_FORMAT_TIME, &duration));
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
    }
    g_free(uri);
}

void BM_EnginePlayerPrepare(benchmark::State &state)
{
    RyOwned<RyString> path;
    RyBenchRequire(RyStringCreateWithCString(Movie().c_str(), path.out()));
    for (auto _ : state)
    {
        RyPlatformPlayer *player = RyGStreamerPlayerCreate(false);
        RyBenchRequire(player != nullptr);
        RyStringRef name = path.get();
        player->SetProperty(kRyPlatformPlayerFilePath, kRyPlatformPropertyTypePath, &name);
        bool failed = true;
        player->GetProperty(kRyPlatformPlayerLoadFailed, kRyPlatformPropertyTypeBool, &failed);
        RyBenchRequire(!failed);
        uint64_t duration = 0, scale = 0;
        player->GetProperty(kRyPlatformPlayerDuration, kRyPlatformPropertyTypeTime, &duration);
        player->GetProperty(kRyPlatformPlayerTimeScale, kRyPlatformPropertyTypeTime, &scale);
        benchmark::DoNotOptimize(duration + scale);
        player->Release();
    }
}

} // namespace

BENCHMARK(BM_Baseline_PlaybinToPaused)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnginePlayerPrepare)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    int code = RyBenchmarkMain(argc, argv, nullptr, nullptr);
    std::remove(Movie().c_str());
    return code;
}
