// The desktop's sound device over GStreamer (platform/host/host_gstreamer.h): each sound a
// pipeline of its own, its samples pushed in at once, its volume the engine's own; without a
// device answering, a clock-synchronised fake sink keeps the time it would take.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/sound_device.h"

// The factory the desktop installs; null when GStreamer cannot play the format.
RySoundDevice *RyGStreamerSoundPlay(const RySoundFormat &format, const uint8_t *samples,
                                    uint32_t count, double volume);

// Tests: the sounds opened from now on hand what reaches their sink to the capture, as fast as
// it comes, instead of a device.
void RyGStreamerSoundSetCapture(bool capture);
// Appends the bytes the capturing sounds have played since the last call, those that closed
// first.
void RyGStreamerSoundTakeCaptured(std::vector<uint8_t> &x_bytes);
