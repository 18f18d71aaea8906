// The settings manager's property written from settings, for the tests and the fuzz target: the
// layout the reader takes, in the byte order the settings name, with every padding byte zero.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_xsettings.h"

// Each part is appended in a multiple of four bytes in total, which keeps every 32-bit field
// aligned without tracking an offset.
class XSettingsWriter
{
  public:
    explicit XSettingsWriter(bool big_endian) : m_big_endian(big_endian) {}

    static std::string Write(const HostXSettings &settings)
    {
        XSettingsWriter out(settings.big_endian);
        // The order byte comes first, since a reader needs it before it can take any wider number.
        // With three zeros, the serial and the count it makes a 12-byte header.
        out.m_bytes += char(settings.big_endian ? 1 : 0);
        out.m_bytes.append(3, '\0');
        out.Card32(settings.serial);
        out.Card32(uint32_t(settings.settings.size()));
        for (const HostXSetting &setting : settings.settings)
        {
            out.m_bytes += char(setting.type);
            out.m_bytes += '\0';
            // The length is the unpadded one and has to fit 16 bits. "Net/ThemeName" is written as
            // 13 but takes 16 bytes.
            out.Card16(uint16_t(setting.name.size()));
            out.Padded(setting.name);
            out.Card32(setting.last_change);
            // Only a text carries a length. An integer is one 32-bit word, and any other type is
            // written as the colour's 16-bit components.
            if (setting.type == kHostXSettingInteger)
                out.Card32(uint32_t(setting.integer));
            else if (setting.type == kHostXSettingString)
            {
                out.Card32(uint32_t(setting.text.size()));
                out.Padded(setting.text);
            }
            else
                for (uint16_t component : setting.color)
                    out.Card16(component);
        }
        return out.m_bytes;
    }

  private:
    void Card16(uint16_t value)
    {
        for (int i = 0; i < 2; i++)
            m_bytes += char(value >> (m_big_endian ? 8 - 8 * i : 8 * i));
    }
    void Card32(uint32_t value)
    {
        // Serial 7 becomes 00 00 00 07 in big-endian order and 07 00 00 00 in little-endian.
        for (int i = 0; i < 4; i++)
            m_bytes += char(value >> (m_big_endian ? 24 - 8 * i : 8 * i));
    }
    void Padded(const std::string &text)
    {
        m_bytes += text;
        // 13 bytes get (4 - 1) % 4 = 3 zeros. The outer remainder turns the 4 that a length of 12
        // would give into 0.
        m_bytes.append((4 - text.size() % 4) % 4, '\0');
    }

    bool m_big_endian;
    std::string m_bytes;
};
