// A recording pipeline: source, conversion and resampling to the asked format, the WAV encoder
// and a file sink on a new file beside the target, renamed over the target at a good end.
#include "platform/host/host_gstreamer_recorder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform/host/host_gstreamer.h"
#include "platform/host/host_gstreamer_binding.h"

namespace
{

std::string s_source;

constexpr GstClockTime kEndTimeout = 5 * GST_SECOND;

// GStreamer's reason in an error message, after a colon; empty for none.
std::string ReasonOf(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    g_gst.gst_message_parse_error(message, &error, &debug);
    std::string reason;
    if (error != nullptr && error->message != nullptr) reason = std::string(": ") + error->message;
    if (error != nullptr) g_gst.g_error_free(error);
    if (debug != nullptr) g_gst.g_free(debug);
    return reason;
}

// The folder part of a path, with its separator ("" for a bare name).
std::string FolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// GStreamer's parser takes a quoted string with backslash escapes.
std::string Quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

struct HostRecording
{
    GstElement *pipeline = nullptr;
    GstBus *bus = nullptr;
    std::string target;
    // The file being written, made exclusively beside the target.
    std::string partial;
    bool failed = false;
    std::string reason;

    // Reads the bus's errors without waiting.
    void Poll()
    {
        if (bus == nullptr) return;
        while (GstMessage *message = g_gst.gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR))
        {
            if (!failed) reason = ReasonOf(message);
            failed = true;
            g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
        }
    }

    void Release()
    {
        if (pipeline != nullptr) g_gst.gst_element_set_state(pipeline, GST_STATE_NULL);
        if (bus != nullptr) g_gst.gst_object_unref(bus);
        if (pipeline != nullptr) g_gst.gst_object_unref(pipeline);
        pipeline = nullptr;
        bus = nullptr;
    }
};

void HostRecordingSetSource(const std::string &description)
{
    s_source = description;
}

bool HostRecordingHasInput()
{
    return !s_source.empty() || HostGstHasSoundDevice();
}

HostRecording *HostRecordingStart(const char *path, const HostRecordingFormat &format,
                                  std::string &r_error)
{
    r_error = "cannot record sound";
    if (format.channels == 0 || format.rate == 0 || (format.width != 1 && format.width != 2))
        return nullptr;
    std::string source = s_source;
    if (source.empty())
    {
        if (!HostGstHasSoundDevice())
        {
            r_error = "no sound input device";
            return nullptr;
        }
        source = "autoaudiosrc";
    }
    if (!HostMediaStart())
    {
        r_error += ": GStreamer cannot be started";
        return nullptr;
    }
    auto *recording = new (std::nothrow) HostRecording;
    if (recording == nullptr) return nullptr;
    recording->target = path;
    std::string name = recording->target.substr(FolderOf(recording->target).size());
    std::string partial = FolderOf(recording->target) + "." + name + ".recording-XXXXXX";
    int descriptor = mkostemp(partial.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        r_error += ": the file cannot be made";
        delete recording;
        return nullptr;
    }
    // The file is made private; once recorded it is an ordinary file of the process.
    mode_t mask = umask(0);
    umask(mask);
    (void)fchmod(descriptor, 0666 & ~mask);
    close(descriptor);
    recording->partial = partial;
    std::string description = source + " ! audioconvert ! audioresample ! audio/x-raw,format=" +
                              (format.width == 1 ? "U8" : "S16LE") +
                              ",layout=interleaved,rate=" + std::to_string(format.rate) +
                              ",channels=" + std::to_string(format.channels) +
                              " ! wavenc ! filesink location=" + Quoted(partial);
    GError *error = nullptr;
    recording->pipeline = g_gst.gst_parse_launch(description.c_str(), &error);
    if (error != nullptr)
    {
        if (error->message != nullptr) r_error += std::string(": ") + error->message;
        g_gst.g_error_free(error);
        // A pipeline made in spite of an error lacks an element; it is not used.
        if (recording->pipeline != nullptr) g_gst.gst_object_unref(recording->pipeline);
        recording->pipeline = nullptr;
    }
    if (recording->pipeline != nullptr)
        recording->bus = g_gst.gst_element_get_bus(recording->pipeline);
    bool started = recording->bus != nullptr &&
                   g_gst.gst_element_set_state(recording->pipeline, GST_STATE_PLAYING) !=
                       GST_STATE_CHANGE_FAILURE &&
                   HostGstWaitForState(recording->pipeline);
    recording->Poll();
    if (!started || recording->failed)
    {
        if (recording->failed) r_error += recording->reason;
        recording->Release();
        unlink(partial.c_str());
        delete recording;
        return nullptr;
    }
    return recording;
}

bool HostRecordingPause(HostRecording *recording, bool paused)
{
    return g_gst.gst_element_set_state(recording->pipeline,
                                       paused ? GST_STATE_PAUSED : GST_STATE_PLAYING) !=
           GST_STATE_CHANGE_FAILURE;
}

bool HostRecordingIsHealthy(HostRecording *recording)
{
    recording->Poll();
    return !recording->failed;
}

bool HostRecordingStop(HostRecording *recording)
{
    recording->Poll();
    bool finished = false;
    if (!recording->failed)
    {
        // A paused source sends nothing more, its end included: it runs to take the end.
        g_gst.gst_element_set_state(recording->pipeline, GST_STATE_PLAYING);
        if (g_gst.gst_element_send_event(recording->pipeline, g_gst.gst_event_new_eos()))
            if (GstMessage *message = g_gst.gst_bus_timed_pop_filtered(
                    recording->bus, kEndTimeout,
                    GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
            {
                finished = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
                g_gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
            }
    }
    // The sink closes its file as the pipeline goes down; only then is the file whole.
    recording->Release();
    finished = finished && rename(recording->partial.c_str(), recording->target.c_str()) == 0;
    if (!finished) unlink(recording->partial.c_str());
    delete recording;
    return finished;
}
