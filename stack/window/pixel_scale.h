// The engine-wide pixel scale: how many device pixels a logical pixel covers when the engine
// scales for high-resolution displays. The platform decides at start-up whether scaling is in
// use; this platform can neither switch it nor set the scale while the engine runs, so scripts
// that try get an error and the settings stay as start-up left them.
#pragma once

#include <cstdint>

// Whether scaling is in use (the process is DPI aware and the mode allows it) and the scale:
// the system's when in use, else 1.
void RyPixelScaleInitialize();
bool RyPixelScaleIsEnabled();
double RyPixelScaleGet();
// Changes the scale only while scaling is in use; a scale of 0 or less changes nothing.
void RyPixelScaleSet(float scale);
// Scaling cannot be switched at run time here: nothing changes.
void RyPixelScaleSetEnabled(bool enabled);
// Whether a script may switch scaling or set the scale at run time; never on this platform.
bool RyPixelScaleCanChange();
bool RyPixelScaleCanBeSet();
// The scale over the platform's logical scale.
double RyPixelScaleGetRelative();
// The scale of every display, or of the first only, as the screen lists them; one scale of 1
// when it lists none. r_scales (freed with RyMemoryDeleteArray) only on success.
[[nodiscard]] bool RyPixelScaleGetScreenScales(bool all, uint32_t &r_count, double *&r_scales);
