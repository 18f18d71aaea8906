// The GStreamer binding: the few functions the movie needs, looked up in the core library on the
// first open; a playbin per movie with an app sink for the frames, a flip stage for mirroring and
// a sink for the sound; the bus read on the caller's thread; a ticker thread that wakes the
// caller's wait every 100 ms while a movie plays.
#include "platform/host/host_gstreamer.h"

#include <gst/gst.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "platform/host/host_library.h"

namespace
{

#define RY_HOST_GST_FUNCTIONS(X)                                                                   \
    X(gboolean, gst_init_check, (int *, char ***, GError **))                                      \
    X(GstElement *, gst_element_factory_make, (const gchar *, const gchar *))                      \
    X(GstStateChangeReturn, gst_element_set_state, (GstElement *, GstState))                       \
    X(GstStateChangeReturn, gst_element_get_state,                                                 \
      (GstElement *, GstState *, GstState *, GstClockTime))                                        \
    X(GstBus *, gst_element_get_bus, (GstElement *))                                               \
    X(GstMessage *, gst_bus_pop_filtered, (GstBus *, GstMessageType))                              \
    X(void, gst_bus_set_sync_handler, (GstBus *, GstBusSyncHandler, gpointer, GDestroyNotify))     \
    X(void, gst_mini_object_unref, (GstMiniObject *))                                              \
    X(void, gst_object_unref, (gpointer))                                                          \
    X(gboolean, gst_element_query_position, (GstElement *, GstFormat, gint64 *))                   \
    X(gboolean, gst_element_query_duration, (GstElement *, GstFormat, gint64 *))                   \
    X(gboolean, gst_element_seek,                                                                  \
      (GstElement *, gdouble, GstFormat, GstSeekFlags, GstSeekType, gint64, GstSeekType, gint64))  \
    X(gchar *, gst_filename_to_uri, (const gchar *, GError **))                                    \
    X(GstBuffer *, gst_sample_get_buffer, (GstSample *))                                           \
    X(GstCaps *, gst_sample_get_caps, (GstSample *))                                               \
    X(GstCaps *, gst_caps_from_string, (const gchar *))                                            \
    X(GstStructure *, gst_caps_get_structure, (const GstCaps *, guint))                            \
    X(gboolean, gst_structure_get_int, (const GstStructure *, const gchar *, gint *))              \
    X(gboolean, gst_structure_get_fraction, (const GstStructure *, const gchar *, gint *, gint *)) \
    X(gboolean, gst_buffer_map, (GstBuffer *, GstMapInfo *, GstMapFlags))                          \
    X(void, gst_buffer_unmap, (GstBuffer *, GstMapInfo *))                                         \
    X(void, g_object_set, (gpointer, const gchar *, ...))                                          \
    X(void, g_object_get, (gpointer, const gchar *, ...))                                          \
    X(void, g_free, (gpointer))                                                                    \
    X(void, g_error_free, (GError *))

struct Gst
{
#define RY_HOST_GST_ENTRY(result, name, parameters) result(*name) parameters;
    RY_HOST_GST_FUNCTIONS(RY_HOST_GST_ENTRY)
#undef RY_HOST_GST_ENTRY
};

Gst s_gst;
bool s_tried = false;
bool s_started = false;
std::atomic<void (*)(void)> s_wake{nullptr};

constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;

bool Bind(void *library)
{
#define RY_HOST_GST_LOOKUP(result, name, parameters)                                               \
    s_gst.name = reinterpret_cast<result(*) parameters>(HostLibraryLookup(library, #name));        \
    if (s_gst.name == nullptr) return false;
    RY_HOST_GST_FUNCTIONS(RY_HOST_GST_LOOKUP)
#undef RY_HOST_GST_LOOKUP
    return true;
}

void Wake()
{
    if (void (*wake)(void) = s_wake.load()) wake();
}

GstBusSyncReply OnBusMessage(GstBus *, GstMessage *message, gpointer)
{
    if ((GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) != 0) Wake();
    return GST_BUS_PASS;
}

// A sound device to play to: ALSA's devices or a PulseAudio server.
bool HasSoundDevice()
{
    if (access("/dev/snd", F_OK) == 0) return true;
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr &&
           access((std::string(runtime) + "/pulse/native").c_str(), F_OK) == 0;
}

bool WaitForState(GstElement *pipeline)
{
    GstState state = GST_STATE_NULL;
    GstStateChangeReturn answer =
        s_gst.gst_element_get_state(pipeline, &state, nullptr, kStateTimeout);
    return answer == GST_STATE_CHANGE_SUCCESS || answer == GST_STATE_CHANGE_NO_PREROLL;
}

} // namespace

struct HostMovie
{
    GstElement *pipeline = nullptr;
    GstElement *video_sink = nullptr;
    GstElement *flip = nullptr;
    GstBus *bus = nullptr;
    bool playing = false;
    int video_count = 0;
    int audio_count = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t frame_duration = 0;

    std::thread ticker;
    std::mutex lock;
    std::condition_variable stop;
    bool ticking = false;
    std::atomic<bool> tick_due{false};

    void StartTicks()
    {
        if (ticker.joinable()) return;
        ticking = true;
        ticker = std::thread(
            [this]
            {
                std::unique_lock<std::mutex> guard(lock);
                while (!stop.wait_for(guard, std::chrono::milliseconds(100),
                                      [this] { return !ticking; }))
                {
                    tick_due = true;
                    Wake();
                }
            });
    }
    void StopTicks()
    {
        if (!ticker.joinable()) return;
        {
            std::lock_guard<std::mutex> guard(lock);
            ticking = false;
        }
        stop.notify_all();
        ticker.join();
    }
};

bool HostMediaStart(void)
{
    if (s_tried) return s_started;
    s_tried = true;
    void *library = HostLibraryOpen("libgstreamer-1.0.so.0");
    if (library == nullptr) return false;
    if (!Bind(library))
    {
        s_gst = Gst{};
        HostLibraryClose(library);
        return false;
    }
    // The library stays loaded: GStreamer cannot be unloaded once it has started.
    GError *error = nullptr;
    s_started = s_gst.gst_init_check(nullptr, nullptr, &error) != 0;
    if (error != nullptr) s_gst.g_error_free(error);
    return s_started;
}

void HostMediaSetWakeCallback(void (*wake)(void))
{
    s_wake = wake;
}

HostMovie *HostMovieOpen(const char *path_or_uri, bool is_uri)
{
    if (!HostMediaStart()) return nullptr;
    std::string uri = path_or_uri;
    if (!is_uri)
    {
        GError *error = nullptr;
        gchar *made = s_gst.gst_filename_to_uri(path_or_uri, &error);
        if (error != nullptr) s_gst.g_error_free(error);
        if (made == nullptr) return nullptr;
        uri = made;
        s_gst.g_free(made);
    }
    auto *movie = new (std::nothrow) HostMovie;
    if (movie == nullptr) return nullptr;
    movie->pipeline = s_gst.gst_element_factory_make("playbin", nullptr);
    GstElement *video = s_gst.gst_element_factory_make("appsink", nullptr);
    GstElement *flip = s_gst.gst_element_factory_make("videoflip", nullptr);
    bool device = HasSoundDevice();
    GstElement *audio =
        s_gst.gst_element_factory_make(device ? "autoaudiosink" : "fakesink", nullptr);
    GstCaps *caps = s_gst.gst_caps_from_string("video/x-raw,format=BGRA,pixel-aspect-ratio=1/1");
    if (movie->pipeline == nullptr || video == nullptr || flip == nullptr || audio == nullptr ||
        caps == nullptr)
    {
        for (GstElement *element : {video, flip, audio})
            if (element != nullptr) s_gst.gst_object_unref(element);
        if (caps != nullptr) s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
        HostMovieClose(movie);
        return nullptr;
    }
    // One frame kept, the latest: a slow reader never holds the stream back.
    s_gst.g_object_set(video, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);
    s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    if (!device) s_gst.g_object_set(audio, "sync", TRUE, nullptr);
    movie->video_sink = video;
    movie->flip = flip;
    s_gst.g_object_set(movie->pipeline, "uri", uri.c_str(), "video-sink", video, "audio-sink",
                       audio, "video-filter", flip, nullptr);
    movie->bus = s_gst.gst_element_get_bus(movie->pipeline);
    if (movie->bus != nullptr)
        s_gst.gst_bus_set_sync_handler(movie->bus, OnBusMessage, nullptr, nullptr);
    if (s_gst.gst_element_set_state(movie->pipeline, GST_STATE_PAUSED) ==
            GST_STATE_CHANGE_FAILURE ||
        !WaitForState(movie->pipeline))
    {
        HostMovieClose(movie);
        return nullptr;
    }
    s_gst.g_object_get(movie->pipeline, "n-video", &movie->video_count, "n-audio",
                       &movie->audio_count, nullptr);
    HostMovieFrame frame;
    if (HostMovieLockFrame(movie, frame))
    {
        movie->width = frame.width;
        movie->height = frame.height;
        GstCaps *frame_caps = s_gst.gst_sample_get_caps(static_cast<GstSample *>(frame.sample));
        gint numerator = 0, denominator = 0;
        if (frame_caps != nullptr &&
            s_gst.gst_structure_get_fraction(s_gst.gst_caps_get_structure(frame_caps, 0),
                                             "framerate", &numerator, &denominator) &&
            numerator > 0 && denominator > 0)
            movie->frame_duration =
                uint64_t(GST_SECOND) * uint64_t(denominator) / uint64_t(numerator);
        HostMovieUnlockFrame(frame);
    }
    return movie;
}

void HostMovieClose(HostMovie *movie)
{
    if (movie == nullptr) return;
    movie->StopTicks();
    if (movie->pipeline != nullptr)
    {
        s_gst.gst_element_set_state(movie->pipeline, GST_STATE_NULL);
        if (movie->bus != nullptr)
        {
            s_gst.gst_bus_set_sync_handler(movie->bus, nullptr, nullptr, nullptr);
            s_gst.gst_object_unref(movie->bus);
        }
        s_gst.gst_object_unref(movie->pipeline);
    }
    delete movie;
}

bool HostMovieHasVideo(HostMovie *movie)
{
    return movie->video_count > 0;
}

bool HostMovieHasAudio(HostMovie *movie)
{
    return movie->audio_count > 0;
}

void HostMovieGetSize(HostMovie *movie, uint32_t &r_width, uint32_t &r_height)
{
    r_width = movie->width;
    r_height = movie->height;
}

uint64_t HostMovieGetFrameDuration(HostMovie *movie)
{
    return movie->frame_duration;
}

bool HostMovieGetDuration(HostMovie *movie, uint64_t &r_time)
{
    gint64 time = 0;
    if (!s_gst.gst_element_query_duration(movie->pipeline, GST_FORMAT_TIME, &time) || time < 0)
        return false;
    r_time = uint64_t(time);
    return true;
}

bool HostMovieGetPosition(HostMovie *movie, uint64_t &r_time)
{
    gint64 time = 0;
    if (!s_gst.gst_element_query_position(movie->pipeline, GST_FORMAT_TIME, &time) || time < 0)
        return false;
    r_time = uint64_t(time);
    return true;
}

bool HostMoviePlay(HostMovie *movie, double)
{
    if (s_gst.gst_element_set_state(movie->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    movie->playing = true;
    movie->StartTicks();
    return true;
}

bool HostMoviePause(HostMovie *movie)
{
    movie->StopTicks();
    movie->tick_due = false;
    movie->playing = false;
    if (s_gst.gst_element_set_state(movie->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    return WaitForState(movie->pipeline);
}

bool HostMovieIsPlaying(HostMovie *movie)
{
    return movie->playing;
}

bool HostMovieSeek(HostMovie *movie, uint64_t position, uint64_t stop, double rate)
{
    if (!(rate > 0)) rate = 1.0;
    auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!s_gst.gst_element_seek(movie->pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                                gint64(position),
                                stop != 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                                stop != 0 ? gint64(stop) : gint64(-1)))
        return false;
    return WaitForState(movie->pipeline);
}

void HostMovieSetVolume(HostMovie *movie, double volume)
{
    s_gst.g_object_set(movie->pipeline, "volume", volume, nullptr);
}

void HostMovieSetMirrored(HostMovie *movie, bool mirrored)
{
    // The flip's methods: 0 none, 4 left to right.
    s_gst.g_object_set(movie->flip, "method", mirrored ? 4 : 0, nullptr);
}

uint32_t HostMoviePoll(HostMovie *movie)
{
    uint32_t events =
        movie->tick_due.exchange(false) && movie->playing ? uint32_t(kHostMovieEventTick) : 0u;
    if (movie->bus == nullptr) return events;
    while (GstMessage *message = s_gst.gst_bus_pop_filtered(
               movie->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
    {
        events |= GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? uint32_t(kHostMovieEventEnd)
                                                               : uint32_t(kHostMovieEventError);
        s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
    }
    return events;
}

bool HostMovieLockFrame(HostMovie *movie, HostMovieFrame &r_frame)
{
    if (movie->video_sink == nullptr || movie->video_count == 0) return false;
    GstSample *sample = nullptr;
    s_gst.g_object_get(movie->video_sink, "last-sample", &sample, nullptr);
    if (sample == nullptr) return false;
    GstBuffer *buffer = s_gst.gst_sample_get_buffer(sample);
    GstCaps *caps = s_gst.gst_sample_get_caps(sample);
    gint width = 0, height = 0;
    auto *map = new (std::nothrow) GstMapInfo;
    if (buffer == nullptr || caps == nullptr || map == nullptr ||
        !s_gst.gst_structure_get_int(s_gst.gst_caps_get_structure(caps, 0), "width", &width) ||
        !s_gst.gst_structure_get_int(s_gst.gst_caps_get_structure(caps, 0), "height", &height) ||
        width <= 0 || height <= 0 || !s_gst.gst_buffer_map(buffer, map, GST_MAP_READ))
    {
        delete map;
        s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
        return false;
    }
    // BGRA rows are 4 bytes a pixel, unpadded; a buffer shorter than that is not believed.
    if (map->size < size_t(width) * size_t(height) * 4)
    {
        s_gst.gst_buffer_unmap(buffer, map);
        delete map;
        s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
        return false;
    }
    r_frame.pixels = map->data;
    r_frame.width = uint32_t(width);
    r_frame.height = uint32_t(height);
    r_frame.stride = uint32_t(width) * 4;
    r_frame.sample = sample;
    r_frame.map = map;
    return true;
}

void HostMovieUnlockFrame(HostMovieFrame &frame)
{
    auto *sample = static_cast<GstSample *>(frame.sample);
    auto *map = static_cast<GstMapInfo *>(frame.map);
    if (sample == nullptr) return;
    s_gst.gst_buffer_unmap(s_gst.gst_sample_get_buffer(sample), map);
    delete map;
    s_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
    frame.sample = frame.map = nullptr;
}
