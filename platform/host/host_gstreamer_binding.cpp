// The GStreamer binding: the core library opened by name on the first use and its functions
// looked up, GStreamer started once, and the helpers the movie and sound code share.
#include "platform/host/host_gstreamer_binding.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/host/host_gstreamer.h"
#include "platform/host/host_library.h"

HostGstLibrary g_gst;

namespace
{

bool s_tried = false;
bool s_started = false;
std::atomic<void (*)(void)> s_wake{nullptr};

constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;

bool Bind(void *library)
{
#define RY_HOST_GST_LOOKUP(result, name, parameters)                                               \
    g_gst.name = reinterpret_cast<result(*) parameters>(HostLibraryLookup(library, #name));        \
    if (g_gst.name == nullptr) return false;
    RY_HOST_GST_FUNCTIONS(RY_HOST_GST_LOOKUP)
#undef RY_HOST_GST_LOOKUP
    return true;
}

} // namespace

void HostGstWake()
{
    if (void (*wake)(void) = s_wake.load()) wake();
}

GstBusSyncReply HostGstOnBusMessage(GstBus *, GstMessage *message, gpointer)
{
    if ((GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) != 0) HostGstWake();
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
