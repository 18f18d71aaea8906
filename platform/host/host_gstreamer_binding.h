// The GStreamer functions the movie and sound code call, looked up in the core library (and the
// libraries it brings) when media first starts, and the pieces both share: the wake callback, the
// bus hook that calls it and the bounded wait for a state change.
#pragma once

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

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
    X(void, g_error_free, (GError *))                                                              \
    X(GstElement *, gst_parse_launch, (const gchar *, GError **))                                  \
    X(GstElement *, gst_bin_get_by_name, (GstBin *, const gchar *))                                \
    X(GstBuffer *, gst_buffer_new_memdup, (gconstpointer, gsize))                                  \
    X(void, g_signal_emit_by_name, (gpointer, const gchar *, ...))                                 \
    X(gchar *, gst_version_string, (void))                                                         \
    X(GstElement *, gst_parse_bin_from_description, (const gchar *, gboolean, GError **))

// What the video library gives: drawing into a window another connection made.
#define RY_HOST_GST_VIDEO_FUNCTIONS(X)                                                             \
    X(void, gst_video_overlay_set_window_handle, (GstVideoOverlay *, guintptr))                    \
    X(void, gst_video_overlay_expose, (GstVideoOverlay *))

#define RY_HOST_GST_ENTRY(result, name, parameters) result(*name) parameters;
struct HostGstLibrary
{
    RY_HOST_GST_FUNCTIONS(RY_HOST_GST_ENTRY)
};

struct HostGstVideoLibrary
{
    RY_HOST_GST_VIDEO_FUNCTIONS(RY_HOST_GST_ENTRY)
};
#undef RY_HOST_GST_ENTRY

// The table, filled once HostMediaStart has succeeded.
extern HostGstLibrary g_gst;
// The video library's, filled by the first HostGstVideoStart that succeeds.
extern HostGstVideoLibrary g_gst_video;
// Whether the video library is bound; the first call after GStreamer has started tries once.
bool HostGstVideoStart();

// Calls the engine's wake callback, from any thread.
void HostGstWake();
// A bus's sync handler: the end of the stream and errors wake the engine.
GstBusSyncReply HostGstOnBusMessage(GstBus *bus, GstMessage *message, gpointer data);
// Waits at most 5 seconds for the pipeline's state change; false when it failed or timed out.
bool HostGstWaitForState(GstElement *pipeline);
// Whether a sound device answers: ALSA's devices or a PulseAudio server.
bool HostGstHasSoundDevice();
