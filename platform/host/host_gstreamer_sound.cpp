// GStreamer sounds: an app source holding the whole clip as one timed buffer, converted and
// resampled for the sink, through a volume stage; the bus read on the caller's thread.
#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "platform/host/host_gstreamer.h"
#include "platform/host/host_gstreamer_binding.h"

namespace
{

std::atomic<bool> s_capture{false};

// Every pull of a capturing sink takes what is queued, never waiting.
constexpr GstClockTime kNoWait = 0;

} // namespace

struct HostSound
{
    GstElement *pipeline = nullptr;
    GstElement *source = nullptr;
    GstElement *volume = nullptr;
    GstElement *capture = nullptr;
    GstBus *bus = nullptr;
    GstBuffer *samples = nullptr;
    bool ended = false;
    // What a capturing sink got, kept across the resets of looping.
    std::vector<uint8_t> captured;

    void Drain()
    {
        if (capture == nullptr) return;
        for (;;)
        {
            GstSample *sample = nullptr;
            g_gst.g_signal_emit_by_name(capture, "try-pull-sample", kNoWait, &sample);
            if (sample == nullptr) return;
            GstBuffer *buffer = g_gst.gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer != nullptr && g_gst.gst_buffer_map(buffer, &map, GST_MAP_READ))
            {
                captured.insert(captured.end(), map.data, map.data + map.size);
                g_gst.gst_buffer_unmap(buffer, &map);
            }
            g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sample));
        }
    }

    // Play, then the samples and the end of the stream into the source, which takes data only
    // once it has started.
    bool Start()
    {
        ended = false;
        if (g_gst.gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            return false;
        GstFlowReturn flow = GST_FLOW_OK;
        if (samples != nullptr)
        {
            g_gst.g_signal_emit_by_name(source, "push-buffer", samples, &flow);
            if (flow != GST_FLOW_OK) return false;
        }
        g_gst.g_signal_emit_by_name(source, "end-of-stream", &flow);
        return flow == GST_FLOW_OK;
    }
};

const char *HostMediaVersion(void)
{
    static std::string version;
    if (!version.empty() || !HostMediaStart()) return version.c_str();
    if (gchar *made = g_gst.gst_version_string())
    {
        version = made;
        g_gst.g_free(made);
    }
    return version.c_str();
}

void HostSoundSetCapture(bool capture)
{
    s_capture = capture;
}

HostSound *HostSoundOpen(const HostSoundFormat &format, const uint8_t *samples, size_t count,
                         double volume)
{
    if (!HostMediaStart() || format.channels == 0 || format.rate == 0 ||
        (format.width != 1 && format.width != 2))
        return nullptr;
    auto *sound = new (std::nothrow) HostSound;
    if (sound == nullptr) return nullptr;
    std::string caps_text = std::string("audio/x-raw,format=") +
                            (format.width == 1 ? "U8" : "S16LE") +
                            ",layout=interleaved,rate=" + std::to_string(format.rate) +
                            ",channels=" + std::to_string(format.channels);
    // More than two channels have no positions the clip could name.
    if (format.channels > 2) caps_text += ",channel-mask=(bitmask)0";
    // The volume stage takes no unsigned bytes: a capture is brought back to the clip's own
    // format, undithered, so that it shows the bytes the sink was given.
    std::string sink = s_capture ? "audioconvert dithering=none ! appsink name=capture "
                                   "sync=false caps=\"" +
                                       caps_text + "\""
                       : HostGstHasSoundDevice() ? "autoaudiosink"
                                                 : "fakesink sync=true";
    std::string description = "appsrc name=source format=time ! audioconvert dithering=none ! "
                              "audioresample ! volume name=volume ! " +
                              sink;
    GError *error = nullptr;
    sound->pipeline = g_gst.gst_parse_launch(description.c_str(), &error);
    if (error != nullptr) g_gst.g_error_free(error);
    if (sound->pipeline == nullptr)
    {
        HostSoundClose(sound);
        return nullptr;
    }
    auto *bin = reinterpret_cast<GstBin *>(sound->pipeline);
    sound->source = g_gst.gst_bin_get_by_name(bin, "source");
    sound->volume = g_gst.gst_bin_get_by_name(bin, "volume");
    if (s_capture) sound->capture = g_gst.gst_bin_get_by_name(bin, "capture");
    GstCaps *caps = g_gst.gst_caps_from_string(caps_text.c_str());
    uint64_t frames = count / (uint64_t(format.width) * format.channels);
    if (count != 0) sound->samples = g_gst.gst_buffer_new_memdup(samples, count);
    if (sound->source == nullptr || sound->volume == nullptr || caps == nullptr ||
        (s_capture && sound->capture == nullptr) || (count != 0 && sound->samples == nullptr))
    {
        if (caps != nullptr) g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
        HostSoundClose(sound);
        return nullptr;
    }
    g_gst.g_object_set(sound->source, "caps", caps, nullptr);
    g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
    if (sound->samples != nullptr)
    {
        GST_BUFFER_PTS(sound->samples) = 0;
        GST_BUFFER_DURATION(sound->samples) = frames * GST_SECOND / format.rate;
    }
    HostSoundSetVolume(sound, volume);
    sound->bus = g_gst.gst_element_get_bus(sound->pipeline);
    if (sound->bus != nullptr)
        g_gst.gst_bus_set_sync_handler(sound->bus, HostGstOnBusMessage, nullptr, nullptr);
    if (!sound->Start())
    {
        HostSoundClose(sound);
        return nullptr;
    }
    return sound;
}

void HostSoundClose(HostSound *sound)
{
    if (sound == nullptr) return;
    if (sound->pipeline != nullptr) g_gst.gst_element_set_state(sound->pipeline, GST_STATE_NULL);
    if (sound->bus != nullptr)
    {
        g_gst.gst_bus_set_sync_handler(sound->bus, nullptr, nullptr, nullptr);
        g_gst.gst_object_unref(sound->bus);
    }
    for (GstElement *element : {sound->source, sound->volume, sound->capture})
        if (element != nullptr) g_gst.gst_object_unref(element);
    if (sound->samples != nullptr)
        g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(sound->samples));
    if (sound->pipeline != nullptr) g_gst.gst_object_unref(sound->pipeline);
    delete sound;
}

void HostSoundSetVolume(HostSound *sound, double volume)
{
    g_gst.g_object_set(sound->volume, "volume", volume, nullptr);
}

bool HostSoundPoll(HostSound *sound, bool looping)
{
    // A capturing sink holds its end back until what it got has been taken.
    sound->Drain();
    if (sound->bus != nullptr)
        while (GstMessage *message = g_gst.gst_bus_pop_filtered(
                   sound->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
        {
            sound->ended = true;
            g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
        }
    if (!sound->ended || !looping) return sound->ended;
    // The source takes data again once it has been reset.
    g_gst.gst_element_set_state(sound->pipeline, GST_STATE_READY);
    return !sound->Start();
}

void HostSoundTakeCaptured(HostSound *sound, std::vector<uint8_t> &x_bytes)
{
    sound->Drain();
    x_bytes.insert(x_bytes.end(), sound->captured.begin(), sound->captured.end());
    sound->captured.clear();
}
