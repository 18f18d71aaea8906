// The GStreamer binding: the core library opened by name on the first use and its functions
// looked up, GStreamer started once, and the helpers the movie and sound code share.
#include "platform/host/host_gstreamer_binding.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/host/host_gstreamer.h"
#include "platform/host/host_library.h"

// Both tables start out null and are filled name by name, so callers may use one only after its
// start function has returned true. HostGstVideoStart goes through HostMediaStart first, since the
// video library is of use only with a running core. Each outcome is kept in a pair of flags, so a
// failed attempt is final for the process. The wake pointer is atomic because GStreamer's threads
// read it while the caller's thread may set it.
HostGstLibrary g_gst;
HostGstVideoLibrary g_gst_video;

namespace
{

bool s_tried = false;
bool s_started = false;
bool s_video_tried = false;
bool s_video_bound = false;
std::atomic<void (*)(void)> s_wake{nullptr};

constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;

// Stops at the first missing name, leaving the table half filled; the caller of Bind or BindVideo
// clears it.
#define RY_HOST_GST_LOOKUP(result, name, parameters)                                               \
    table.name = reinterpret_cast<result(*) parameters>(HostLibraryLookup(library, #name));        \
    if (table.name == nullptr) return false;

bool Bind(void *library)
{
    HostGstLibrary &table = g_gst;
    RY_HOST_GST_FUNCTIONS(RY_HOST_GST_LOOKUP)
    return true;
}

bool BindVideo(void *library)
{
    HostGstVideoLibrary &table = g_gst_video;
    RY_HOST_GST_VIDEO_FUNCTIONS(RY_HOST_GST_LOOKUP)
    return true;
}

#undef RY_HOST_GST_LOOKUP

} // namespace

void HostGstWake()
{
    // Loaded once, so the pointer tested is the one called even if another thread replaces it in
    // between.
    if (void (*wake)(void) = s_wake.load()) wake();
}

GstBusSyncReply HostGstOnBusMessage(GstBus *, GstMessage *message, gpointer)
{
    if ((GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) != 0) HostGstWake();
    // Passing keeps the message queued, for the polls to pop later on their own thread.
    return GST_BUS_PASS;
}

bool HostGstHasSoundDevice()
{
    if (access("/dev/snd", F_OK) == 0) return true;
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr &&
           access((std::string(runtime) + "/pulse/native").c_str(), F_OK) == 0;
}

bool HostGstWaitForState(GstElement *pipeline)
{
    GstState state = GST_STATE_NULL;
    GstStateChangeReturn answer =
        g_gst.gst_element_get_state(pipeline, &state, nullptr, kStateTimeout);
    // A live source answers NO_PREROLL when paused; ASYNC here means the wait ran out.
    return answer == GST_STATE_CHANGE_SUCCESS || answer == GST_STATE_CHANGE_NO_PREROLL;
}

bool HostMediaStart(void)
{
    if (s_tried) return s_started;
    s_tried = true;
    void *library = HostLibraryOpen("libgstreamer-1.0.so.0");
    if (library == nullptr) return false;
    if (!Bind(library))
    {
        // Pointers found before the missing name would dangle once the library is closed.
        g_gst = HostGstLibrary{};
        HostLibraryClose(library);
        return false;
    }
    // The library stays loaded: GStreamer cannot be unloaded once it has started.
    GError *error = nullptr;
    s_started = g_gst.gst_init_check(nullptr, nullptr, &error) != 0;
    if (error != nullptr) g_gst.g_error_free(error);
    return s_started;
}

void HostMediaSetWakeCallback(void (*wake)(void))
{
    s_wake = wake;
}

bool HostGstVideoStart()
{
    if (s_video_tried || !HostMediaStart()) return s_video_bound;
    s_video_tried = true;
    void *library = HostLibraryOpen("libgstvideo-1.0.so.0");
    if (library == nullptr) return false;
    s_video_bound = BindVideo(library);
    if (!s_video_bound)
    {
        g_gst_video = HostGstVideoLibrary{};
        HostLibraryClose(library);
    }
    return s_video_bound;
}
