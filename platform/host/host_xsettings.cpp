// The settings property's reader. The layout: a byte-order byte and three unused ones, the
// serial and the count of settings, then each setting: its type, an unused byte, the name's
// length, the name padded to four bytes, the serial of its last change and its value (a signed
// 32-bit number; a length and the text padded to four bytes; or four 16-bit components).
// Every read goes through one cursor that knows how many bytes are left, so a count or a length
// from the property can never reach past its end; the count is checked against the smallest
// setting before anything is kept.
#include "platform/host/host_xsettings.h"

#include <cstring>
#include <new>

namespace
{

// A type byte, an unused byte, an empty name's length, a serial and the smallest value.
constexpr size_t kSmallestSetting = 12;
constexpr size_t kHeader = 12;

class Cursor
{
  public:
    Cursor(const uint8_t *bytes, size_t size, bool big_endian)
        : m_bytes(bytes), m_left(size), m_big_endian(big_endian)
    {
    }
    size_t Left() const { return m_left; }
    bool Skip(size_t count)
    {
        if (count > m_left) return false;
        m_bytes += count;
        m_left -= count;
        return true;
    }
    bool Byte(uint8_t &r_value)
    {
        if (m_left < 1) return false;
        r_value = *m_bytes;
        return Skip(1);
    }
    bool Card16(uint16_t &r_value)
    {
        if (m_left < 2) return false;
        r_value = m_big_endian ? uint16_t(m_bytes[0] << 8 | m_bytes[1])
                               : uint16_t(m_bytes[1] << 8 | m_bytes[0]);
        return Skip(2);
    }
    bool Card32(uint32_t &r_value)
    {
        if (m_left < 4) return false;
        uint32_t value = 0;
        for (int i = 0; i < 4; i++)
            value |= uint32_t(m_bytes[i]) << (m_big_endian ? 24 - 8 * i : 8 * i);
        r_value = value;
        return Skip(4);
    }
    // length bytes, then the padding that brings them to a multiple of four.
    bool Padded(size_t length, std::string &r_text)
    {
        size_t padded = length + (4 - length % 4) % 4;
        if (length > m_left || padded > m_left) return false;
        r_text.assign(reinterpret_cast<const char *>(m_bytes), length);
        return Skip(padded);
    }

  private:
    const uint8_t *m_bytes;
    size_t m_left;
    bool m_big_endian;
};

bool ReadValue(Cursor &cursor, HostXSetting &x_setting)
{
    switch (x_setting.type)
    {
    case kHostXSettingInteger:
    {
        uint32_t value = 0;
        if (!cursor.Card32(value)) return false;
        x_setting.integer = int32_t(value);
        return true;
    }
    case kHostXSettingString:
    {
        uint32_t length = 0;
        return cursor.Card32(length) && cursor.Padded(length, x_setting.text);
    }
    case kHostXSettingColor:
        // Managers write the components red, green, blue, alpha.
        for (uint16_t &component : x_setting.color)
            if (!cursor.Card16(component)) return false;
        return true;
    }
    return false;
}

bool ReadSetting(Cursor &cursor, HostXSetting &r_setting)
{
    uint8_t type = 0, unused = 0;
    uint16_t name_length = 0;
    if (!cursor.Byte(type) || !cursor.Byte(unused) || !cursor.Card16(name_length)) return false;
    if (type > kHostXSettingColor || name_length == 0) return false;
    r_setting.type = HostXSettingType(type);
    if (!cursor.Padded(name_length, r_setting.name)) return false;
    if (r_setting.name.find('\0') != std::string::npos) return false;
    return cursor.Card32(r_setting.last_change) && ReadValue(cursor, r_setting);
}

bool ReadAll(const uint8_t *bytes, size_t size, HostXSettings &r_settings)
{
    if (bytes == nullptr || size < kHeader) return false;
    if (bytes[0] > 1) return false;
    HostXSettings settings;
    settings.big_endian = bytes[0] == 1;
    Cursor cursor(bytes, size, settings.big_endian);
    uint32_t count = 0;
    if (!cursor.Skip(4) || !cursor.Card32(settings.serial) || !cursor.Card32(count)) return false;
    if (count > cursor.Left() / kSmallestSetting) return false;
    settings.settings.resize(count);
    for (HostXSetting &setting : settings.settings)
        if (!ReadSetting(cursor, setting)) return false;
    if (cursor.Left() != 0) return false;
    r_settings = std::move(settings);
    return true;
}

} // namespace

bool HostXSettingsRead(const uint8_t *bytes, size_t size, HostXSettings &r_settings)
{
    try
    {
        return ReadAll(bytes, size, r_settings);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

const HostXSetting *HostXSettingsFind(const HostXSettings &settings, const char *name)
{
    for (const HostXSetting &setting : settings.settings)
        if (setting.name == name) return &setting;
    return nullptr;
}

bool HostXSettingsSameValues(const HostXSettings &a, const HostXSettings &b)
{
    if (a.settings.size() != b.settings.size()) return false;
    for (size_t i = 0; i < a.settings.size(); i++)
    {
        const HostXSetting &x = a.settings[i], &y = b.settings[i];
        if (x.name != y.name || x.type != y.type) return false;
        bool same = x.type == kHostXSettingInteger  ? x.integer == y.integer
                    : x.type == kHostXSettingString ? x.text == y.text
                                                    : memcmp(x.color, y.color, sizeof x.color) == 0;
        if (!same) return false;
    }
    return true;
}
