// Where long text is cut before it reaches the graphics library: its width cache is keyed by
// the text, so short pieces that recur (words with their leading space) hit it far more often
// than whole lines. Cuts never split a surrogate pair or a base character from the combining
// characters that follow it, so each piece shapes as it would inside the line.
#pragma once

#include <cstdint>

// Segments are at most this long unless a run of combining characters leaves no cut.
constexpr uint32_t kRyFontSegmentLimit = 64;

// The length of the next segment of the units: the first one, or with from_end the last one.
// 0 only for no units.
uint32_t RyFontNextSegmentLength(const char16_t *units, uint32_t count, bool from_end);
