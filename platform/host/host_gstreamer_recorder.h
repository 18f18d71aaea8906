// Sound recording through GStreamer: the desktop's sound input (or a source the tests name)
// converted to the recorder's format and written as a WAV file. The file is written beside its
// target under a name of its own and put in the target's place only once the recording has
// ended well, so a recording that fails leaves an older file of that name whole.
#pragma once

#include <cstdint>
#include <string>

struct HostRecording;

struct HostRecordingFormat
{
    uint32_t channels;
    // Bytes a sample: 1 (unsigned) or 2 (signed, little-endian).
    uint32_t width;
    uint32_t rate;
};

// The GStreamer source description recordings start from, such as "audiotestsrc is-live=true";
// empty goes back to the desktop's input, which needs a sound device.
void HostRecordingSetSource(const std::string &description);
// Whether a recording has an input to start from: the source named, else a sound device.
bool HostRecordingHasInput();

// Starts recording into the file path (absolute, UTF-8). Null with r_error saying why when no
// input can be had ("no sound input device") or GStreamer refuses ("cannot record sound", with
// GStreamer's reason after a colon when it gives one).
HostRecording *HostRecordingStart(const char *path, const HostRecordingFormat &format,
                                  std::string &r_error);
// Holds or goes on; false when the pipeline refuses.
bool HostRecordingPause(HostRecording *recording, bool paused);
// False once the input has failed since the start; the file is then not kept.
bool HostRecordingIsHealthy(HostRecording *recording);
// Ends the stream, waits at most 5 seconds for the file to be finished and puts it in its
// target's place; false, with no file left but an older one, when that could not be done.
bool HostRecordingStop(HostRecording *recording);
