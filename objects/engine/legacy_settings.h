// Global properties kept from earlier engines: each only remembers what a script set (the
// field's arrow keys read "textArrows"), and the engine's start-up puts every one back to its
// default.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

struct RyLegacySettings
{
    uint16_t vur_runtime_behaviour = 0;
    // Null for empty.
    RyStringRef script_text_font = nullptr;
    uint16_t script_text_size = 0;
    uint16_t user_level = 8;
    bool long_window_titles = false;
    bool blind_typing = true;
    bool power_keys = true;
    bool text_arrows = true;
    bool low_resolution_timers = false;
    bool screen_vc_shared_memory = false;
    // Null for empty.
    RyStringRef video_clip_player = nullptr;
    uint16_t sound_channel = 0;
    // "userModify" reads this; setting it to anything stores true.
    bool user_modify = true;
    // "lock colormap"; nothing reads it.
    bool colormap_locked = false;
};
extern RyLegacySettings RyLegacy;

// Every setting back to its default, the texts let go.
void RyLegacySettingsReset();
