// A paused movie's frame handed out and painted, per frame, at 640 × 480 and 1920 × 1080: the
// engine's GStreamer player copies the app sink's frame into a bitmap, which Cairo paints onto an
// image surface, beside GStreamer and Cairo alone painting the app sink's mapped frame straight
// onto the same surface. Goal: within 1.2 × the bare loop, linear in pixels (the engine adds one
// copy at most). The movies are made by gst-launch-1.0 at the start of the run.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "controls/image/bitmap.h"
#include "controls/player/platform_player.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "platform/linux/gstreamer_player.h"
#include "testing/bench_main.h"

namespace
{

// Paths by frame width, shared by both benchmarks and by main, which deletes the files at the end.
std::map<int64_t, std::string> &Movies()
{
    static std::map<int64_t, std::string> movies;
    return movies;
}

// Makes the movie on the first request for a width and returns the stored path afterwards. The
// path is stored after the command has succeeded, so an empty entry means "not made yet". The
// reference stays valid when other widths are added, since a std::map does not move its entries.
const std::string &MovieOfWidth(int64_t width)
{
    std::string &path = Movies()[width];
    if (path.empty())
    {
        // 1920 × 9 / 16 is 1080, so that width gets 1080 lines; 640 × 9 / 16 is 360, so it falls
        // to the 4:3 case and gets 480.
        int64_t height = width * 9 / 16 == 1080 ? 1080 : width * 3 / 4;
        std::string made = "/tmp/ry_frame_bench_" + std::to_string(getpid()) + "_" +
                           std::to_string(width) + ".ogv";
        std::string command = "gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=5 ! "
                              "video/x-raw,width=" +
                              std::to_string(width) + ",height=" + std::to_string(height) +
                              ",framerate=30/1 ! videoconvert ! theoraenc ! oggmux ! "
                              "filesink location='" +
                              made + "' > /dev/null 2>&1";
        RyBenchRequire(std::system(command.c_str()) == 0);
        path = made;
    }
    return path;
}

// The surface is a view over the caller's pixels, not a copy, so they must stay mapped or locked
// until the paint is done. Both benchmarks paint through here, which leaves the way a frame is
// obtained as the difference.
void Paint(cairo_t *cairo, unsigned char *pixels, int width, int height, int stride)
{
    cairo_surface_t *frame =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_set_source_surface(cairo, frame, 0, 0);
    cairo_paint(cairo);
    cairo_surface_destroy(frame);
}

void BM_Baseline_AppSinkToCairo(benchmark::State &state)
{
    gchar *uri = gst_filename_to_uri(MovieOfWidth(state.range(0)).c_str(), nullptr);
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    GstElement *video = gst_element_factory_make("appsink", nullptr);
    GstElement *audio = gst_element_factory_make("fakesink", nullptr);
    // BGRA in memory is what Cairo's ARGB32 is on a little-endian machine, so the frame can be
    // painted without conversion.
    GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRA,pixel-aspect-ratio=1/1");
    g_object_set(video, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(playbin, "uri", uri, "video-sink", video, "audio-sink", audio, nullptr);
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    // Going to PAUSED is asynchronous; success here means the first frame has reached the sink,
    // which is what last-sample hands out below.
    RyBenchRequire(gst_element_get_state(playbin, nullptr, nullptr, 5 * GST_SECOND) ==
                   GST_STATE_CHANGE_SUCCESS);
    GstSample *first = nullptr;
    g_object_get(video, "last-sample", &first, nullptr);
    RyBenchRequire(first != nullptr);
    // The structure belongs to the sample's caps, so the size is read before the sample is
    // released.
    GstStructure *shape = gst_caps_get_structure(gst_sample_get_caps(first), 0);
    int width = 0, height = 0;
    gst_structure_get_int(shape, "width", &width);
    gst_structure_get_int(shape, "height", &height);
    gst_sample_unref(first);
    cairo_surface_t *target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cairo = cairo_create(target);
    for (auto _ : state)
    {
        GstSample *sample = nullptr;
        // Each read of the property returns a new reference, released at the end of the pass. The
        // movie stays paused, so every pass paints the same frame.
        g_object_get(video, "last-sample", &sample, nullptr);
        GstMapInfo map;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        RyBenchRequire(gst_buffer_map(buffer, &map, GST_MAP_READ));
        // Four bytes a pixel with no padding between rows: 2,560 bytes a row at width 640.
        Paint(cairo, map.data, width, height, width * 4);
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
    // The size is given in pixels: 307,200 for the small movie and 2,073,600 for the large, 6.75
    // times as many.
    state.SetComplexityN(int64_t(width) * height);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    // An element must be back in the NULL state before its last reference goes. The playbin owns
    // both sinks, so they go with it.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    g_free(uri);
}

void BM_EngineFrameToCairo(benchmark::State &state)
{
    RyOwned<RyString> path;
    RyBenchRequire(RyStringCreateWithCString(MovieOfWidth(state.range(0)).c_str(), path.out()));
    RyPlatformPlayer *player = RyGStreamerPlayerCreate(false);
    RyBenchRequire(player != nullptr);
    RyStringRef name = path.get();
    player->SetProperty(kRyPlatformPlayerFilePath, kRyPlatformPropertyTypePath, &name);
    // Starts as zeros, so bounds that were not filled in are caught by the size check below.
    RyRectangle bounds{};
    player->GetProperty(kRyPlatformPlayerNaturalBounds, kRyPlatformPropertyTypeRectangle, &bounds);
    RyPlatformFrameSize size = {uint32_t(bounds.width), uint32_t(bounds.height)};
    RyBenchRequire(size.width != 0 && size.height != 0);
    cairo_surface_t *target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
    cairo_t *cairo = cairo_create(target);
    for (auto _ : state)
    {
        // Each locked bitmap is unlocked in the same pass, after the paint has finished with its
        // pixels. The row length comes from the bitmap itself rather than from its width.
        RyBitmap *bitmap = nullptr;
        RyBenchRequire(player->LockFrameBitmap(size, bitmap));
        Paint(cairo, bitmap->pixels, int(bitmap->width), int(bitmap->height), int(bitmap->stride));
        player->UnlockFrameBitmap(bitmap);
    }
    state.SetComplexityN(int64_t(size.width) * size.height);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    player->Release();
}

} // namespace

// The same two widths for both, so each movie is made once and used twice.
BENCHMARK(BM_Baseline_AppSinkToCairo)->Arg(640)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameToCairo)->Arg(640)->Arg(1920)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // GStreamer takes its own options out of the arguments before the benchmark library reads the
    // rest.
    gst_init(&argc, &argv);
    int code = RyBenchmarkMain(argc, argv, nullptr, nullptr);
    for (const auto &movie : Movies())
        std::remove(movie.second.c_str());
    return code;
}
