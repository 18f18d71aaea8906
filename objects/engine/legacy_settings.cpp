// The legacy settings and their defaults.
#include "objects/engine/legacy_settings.h"

#include "foundation/values/value.h"

RyLegacySettings RyLegacy;

void RyLegacySettingsReset()
{
    RyValueRelease(RyLegacy.script_text_font);
    RyValueRelease(RyLegacy.video_clip_player);
    RyLegacy = RyLegacySettings();
}
