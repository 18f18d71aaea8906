// GStreamer movies: a playbin per movie with an app sink for the frames (beside an X sink
// drawing them into a window, when the movie has one) and a sink for the sound; the bus read on the
// caller's thread; a ticker thread that wakes the caller's wait every 100 ms while a movie plays.
#include "platform/host/host_gstreamer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "platform/host/host_gstreamer_binding.h"

struct HostMovie
{
    GstElement *pipeline = nullptr;
    GstElement *video_sink = nullptr;
    // The overlay branch's sink, mirror and size filter, each holding a reference; null without.
    GstElement *overlay = nullptr;
    GstElement *flip = nullptr;
    GstElement *size = nullptr;
    uint32_t overlay_width = 0;
    uint32_t overlay_height = 0;
    bool overlay_mirrored = false;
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
                    HostGstWake();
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

namespace
{

// The frames split two ways as the decoder gives them: one converted to the app sink the engine
// reads, one mirrored and scaled into the window. Each branch converts for itself, so that the
// window sink's liking for frames of its window's size never reaches a scaler before the split
// (the engine's frames keep the movie's size). Each branch has a queue, so that either sink can
// take its first frame while the other waits for its own.
constexpr const char *kOverlayBranches =
    "tee name=split ! queue ! videoconvert ! videoscale ! appsink name=frames "
    "split. ! queue ! videoflip name=flip ! videoconvert ! videoscale ! capsfilter name=size ! "
    "ximagesink name=overlay";
// Playbin's flag that leaves out its own converter and scaler before the video sink.
constexpr guint kPlayFlagNativeVideo = 1u << 6;

// The video sink of a movie shown in the window; null when GStreamer cannot make it, and the
// movie is then read from its app sink alone.
GstElement *MakeOverlaySink(HostMovie &movie, uint64_t window, const char *display)
{
    if (window == 0 || !HostGstVideoStart()) return nullptr;
    GError *error = nullptr;
    GstElement *bin = g_gst.gst_parse_bin_from_description(kOverlayBranches, TRUE, &error);
    if (error != nullptr) g_gst.g_error_free(error);
    if (bin == nullptr) return nullptr;
    auto *named = reinterpret_cast<GstBin *>(bin);
    movie.video_sink = g_gst.gst_bin_get_by_name(named, "frames");
    movie.overlay = g_gst.gst_bin_get_by_name(named, "overlay");
    movie.flip = g_gst.gst_bin_get_by_name(named, "flip");
    movie.size = g_gst.gst_bin_get_by_name(named, "size");
    if (movie.video_sink == nullptr || movie.overlay == nullptr || movie.flip == nullptr ||
        movie.size == nullptr)
    {
        for (GstElement **element : {&movie.video_sink, &movie.overlay, &movie.flip, &movie.size})
            if (*element != nullptr) g_gst.gst_object_unref(*element);
        movie.video_sink = movie.overlay = movie.flip = movie.size = nullptr;
        g_gst.gst_object_unref(bin);
        return nullptr;
    }
    // The window's input is the engine's: the sink reads none of it, and draws again only when
    // told to.
    g_gst.g_object_set(movie.overlay, "handle-events", FALSE, nullptr);
    if (display != nullptr && *display != '\0')
        g_gst.g_object_set(movie.overlay, "display", display, nullptr);
    g_gst_video.gst_video_overlay_set_window_handle(
        reinterpret_cast<GstVideoOverlay *>(movie.overlay), guintptr(window));
    return bin;
}

} // namespace

HostMovie *HostMovieOpen(const char *path_or_uri, bool is_uri, uint64_t overlay,
                         const char *display)
{
    if (!HostMediaStart()) return nullptr;
    std::string uri = path_or_uri;
    if (!is_uri)
    {
        GError *error = nullptr;
        gchar *made = g_gst.gst_filename_to_uri(path_or_uri, &error);
        if (error != nullptr) g_gst.g_error_free(error);
        if (made == nullptr) return nullptr;
        uri = made;
        g_gst.g_free(made);
    }
    auto *movie = new (std::nothrow) HostMovie;
    if (movie == nullptr) return nullptr;
    movie->pipeline = g_gst.gst_element_factory_make("playbin", nullptr);
    GstElement *sink = MakeOverlaySink(*movie, overlay, display);
    GstElement *video =
        sink != nullptr ? movie->video_sink : g_gst.gst_element_factory_make("appsink", nullptr);
    bool device = HostGstHasSoundDevice();
    GstElement *audio =
        g_gst.gst_element_factory_make(device ? "autoaudiosink" : "fakesink", nullptr);
    GstCaps *caps = g_gst.gst_caps_from_string("video/x-raw,format=BGRA,pixel-aspect-ratio=1/1");
    if (movie->pipeline == nullptr || video == nullptr || audio == nullptr || caps == nullptr)
    {
        for (GstElement *element : {sink != nullptr ? sink : video, audio})
            if (element != nullptr) g_gst.gst_object_unref(element);
        if (caps != nullptr) g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
        HostMovieClose(movie);
        return nullptr;
    }
    // One frame kept, the latest: a slow reader never holds the stream back. Frames are read
    // from the last sample, never pulled, so the sink must not wait for its queue to empty
    // before it reports the end.
    g_gst.g_object_set(video, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE,
                       "wait-on-eos", FALSE, nullptr);
    g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    if (!device) g_gst.g_object_set(audio, "sync", TRUE, nullptr);
    movie->video_sink = video;
    g_gst.g_object_set(movie->pipeline, "uri", uri.c_str(), "video-sink",
                       sink != nullptr ? sink : video, "audio-sink", audio, nullptr);
    if (sink != nullptr)
    {
        guint flags = 0;
        g_gst.g_object_get(movie->pipeline, "flags", &flags, nullptr);
        g_gst.g_object_set(movie->pipeline, "flags", flags | kPlayFlagNativeVideo, nullptr);
    }
    movie->bus = g_gst.gst_element_get_bus(movie->pipeline);
    if (movie->bus != nullptr)
        g_gst.gst_bus_set_sync_handler(movie->bus, HostGstOnBusMessage, nullptr, nullptr);
    if (g_gst.gst_element_set_state(movie->pipeline, GST_STATE_PAUSED) ==
            GST_STATE_CHANGE_FAILURE ||
        !HostGstWaitForState(movie->pipeline))
    {
        HostMovieClose(movie);
        return nullptr;
    }
    g_gst.g_object_get(movie->pipeline, "n-video", &movie->video_count, "n-audio",
                       &movie->audio_count, nullptr);
    HostMovieFrame frame;
    if (HostMovieLockFrame(movie, frame))
    {
        movie->width = frame.width;
        movie->height = frame.height;
        GstCaps *frame_caps = g_gst.gst_sample_get_caps(static_cast<GstSample *>(frame.sample));
        gint numerator = 0, denominator = 0;
        if (frame_caps != nullptr &&
            g_gst.gst_structure_get_fraction(g_gst.gst_caps_get_structure(frame_caps, 0),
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
        g_gst.gst_element_set_state(movie->pipeline, GST_STATE_NULL);
        if (movie->bus != nullptr)
        {
            g_gst.gst_bus_set_sync_handler(movie->bus, nullptr, nullptr, nullptr);
            g_gst.gst_object_unref(movie->bus);
        }
        g_gst.gst_object_unref(movie->pipeline);
    }
    // The overlay's elements were looked up in its bin, each with a reference of its own.
    if (movie->overlay != nullptr)
        for (GstElement *element : {movie->video_sink, movie->overlay, movie->flip, movie->size})
            g_gst.gst_object_unref(element);
    delete movie;
}

bool HostMovieHasOverlay(HostMovie *movie)
{
    return movie->overlay != nullptr && movie->video_count > 0;
}

bool HostMovieSetOverlayFrame(HostMovie *movie, uint32_t width, uint32_t height, bool mirrored)
{
    if (movie->overlay == nullptr) return false;
    bool changed = false;
    if (width != movie->overlay_width || height != movie->overlay_height)
    {
        std::string text = "video/x-raw";
        if (width != 0 && height != 0)
            text += ",width=" + std::to_string(width) + ",height=" + std::to_string(height) +
                    ",pixel-aspect-ratio=1/1";
        if (GstCaps *caps = g_gst.gst_caps_from_string(text.c_str()))
        {
            // A new size renegotiates the scaler at the next frame.
            g_gst.g_object_set(movie->size, "caps", caps, nullptr);
            g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
            movie->overlay_width = width;
            movie->overlay_height = height;
            changed = true;
        }
    }
    if (mirrored != movie->overlay_mirrored)
    {
        // The orientation's identity and its horizontal flip.
        g_gst.g_object_set(movie->flip, "video-direction", mirrored ? 4 : 0, nullptr);
        movie->overlay_mirrored = mirrored;
        changed = true;
    }
    return changed;
}

void HostMovieExposeOverlay(HostMovie *movie)
{
    if (movie->overlay != nullptr)
        g_gst_video.gst_video_overlay_expose(reinterpret_cast<GstVideoOverlay *>(movie->overlay));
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
    if (!g_gst.gst_element_query_duration(movie->pipeline, GST_FORMAT_TIME, &time) || time < 0)
        return false;
    r_time = uint64_t(time);
    return true;
}

bool HostMovieGetPosition(HostMovie *movie, uint64_t &r_time)
{
    gint64 time = 0;
    if (!g_gst.gst_element_query_position(movie->pipeline, GST_FORMAT_TIME, &time) || time < 0)
        return false;
    r_time = uint64_t(time);
    return true;
}

bool HostMoviePlay(HostMovie *movie, double)
{
    if (g_gst.gst_element_set_state(movie->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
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
    if (g_gst.gst_element_set_state(movie->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    return HostGstWaitForState(movie->pipeline);
}

bool HostMovieIsPlaying(HostMovie *movie)
{
    return movie->playing;
}

bool HostMovieSeek(HostMovie *movie, uint64_t position, uint64_t stop, double rate)
{
    if (!(rate > 0)) rate = 1.0;
    auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!g_gst.gst_element_seek(movie->pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                                gint64(position),
                                stop != 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                                stop != 0 ? gint64(stop) : gint64(-1)))
        return false;
    return HostGstWaitForState(movie->pipeline);
}

void HostMovieSetVolume(HostMovie *movie, double volume)
{
    g_gst.g_object_set(movie->pipeline, "volume", volume, nullptr);
}

uint32_t HostMoviePoll(HostMovie *movie)
{
    uint32_t events =
        movie->tick_due.exchange(false) && movie->playing ? uint32_t(kHostMovieEventTick) : 0u;
    if (movie->bus == nullptr) return events;
    while (GstMessage *message = g_gst.gst_bus_pop_filtered(
               movie->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
    {
        events |= GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? uint32_t(kHostMovieEventEnd)
                                                               : uint32_t(kHostMovieEventError);
        g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
    }
    return events;
}

bool HostMovieLockFrame(HostMovie *movie, HostMovieFrame &r_frame)
{
    if (movie->video_sink == nullptr || movie->video_count == 0) return false;
    GstSample *sample = nullptr;
    g_gst.g_object_get(movie->video_sink, "last-sample", &sample, nullptr);
    if (sample == nullptr) return false;
    GstBuffer *buffer = g_gst.gst_sample_get_buffer(sample);
    GstCaps *caps = g_gst.gst_sample_get_caps(sample);
    gint width = 0, height = 0;
    auto *map = new (std::nothrow) GstMapInfo;
    if (buffer == nullptr || caps == nullptr || map == nullptr ||
        !g_gst.gst_structure_get_int(g_gst.gst_caps_get_structure(caps, 0), "width", &width) ||
        !g_gst.gst_structure_get_int(g_gst.gst_caps_get_structure(caps, 0), "height", &height) ||
        width <= 0 || height <= 0 || !g_gst.gst_buffer_map(buffer, map, GST_MAP_READ))
    {
        delete map;
        g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
        return false;
    }
    // BGRA rows are 4 bytes a pixel, unpadded; a buffer shorter than that is not believed.
    if (map->size < size_t(width) * size_t(height) * 4)
    {
        g_gst.gst_buffer_unmap(buffer, map);
        delete map;
        g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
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
    g_gst.gst_buffer_unmap(g_gst.gst_sample_get_buffer(sample), map);
    delete map;
    g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
    frame.sample = frame.map = nullptr;
}
