// The desktop's settings as an X settings manager publishes them: the theme's name, the font,
// colours and numbers that toolkits follow, in the byte layout of the manager's settings
// property. The bytes come from another client, so the reader trusts none of them: it takes the
// whole property or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum HostXSettingType : uint8_t
{
    kHostXSettingInteger = 0,
    kHostXSettingString = 1,
    kHostXSettingColor = 2,
};

struct HostXSetting
{
    std::string name;
    HostXSettingType type = kHostXSettingInteger;
    int32_t integer = 0;
    std::string text;
    // Red, green, blue and alpha, each 0 to 65535.
    uint16_t color[4] = {};
    // The manager's serial when the setting last changed.
    uint32_t last_change = 0;
};

struct HostXSettings
{
    // The byte order the manager wrote in: true for most significant byte first.
    bool big_endian = false;
    uint32_t serial = 0;
    std::vector<HostXSetting> settings;
};

// Reads a settings property. False, with r_settings untouched, unless the bytes are exactly one
// well-formed property: a known byte order, every setting whole and of a known type, each name
// non-empty and without a zero byte, and nothing left over.
bool HostXSettingsRead(const uint8_t *bytes, size_t size, HostXSettings &r_settings);

// The setting of that name, or null.
const HostXSetting *HostXSettingsFind(const HostXSettings &settings, const char *name);

// Whether the two hold the same settings in the same order with the same values, whatever
// their serials say.
bool HostXSettingsSameValues(const HostXSettings &a, const HostXSettings &b);
