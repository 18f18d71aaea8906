// The resource text is a sequence of lines; a line is a resource name, a colon, blanks and a
// value. Only a line whose name is exactly "Xft.dpi" counts; the last one wins, as in the
// database it came from.
#include "platform/linux/x11_resources.h"

#include <cstring>

namespace
{

constexpr uint32_t kSmallestDpi = 48, kLargestDpi = 480;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A decimal number, with an optional fraction, rounded to the nearest whole; false for
// anything else or a value past the bounds' reach.
bool ParseNumber(std::string_view text, uint32_t &r_value)
{
    uint64_t whole = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
    {
        whole = whole * 10 + uint64_t(text[i] - '0');
        if (whole > 1000000) return false;
    }
    if (i == 0) return false;
    bool round_up = false;
    if (i < text.size() && text[i] == '.')
    {
        size_t fraction = ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
            ;
        round_up = i > fraction && text[fraction] >= '5';
    }
    if (i != text.size()) return false;
    r_value = uint32_t(whole + (round_up ? 1 : 0));
    return true;
}

int64_t ItemAt(const uint8_t *data, size_t item_size, size_t index)
{
    // The items are native longs (or ints), unsigned 32-bit values on the wire.
    uint64_t value = 0;
    std::memcpy(&value, data + index * item_size, item_size < 8 ? item_size : 8);
    return int64_t(uint32_t(value));
}

} // namespace

bool RyX11ResourceDpi(std::string_view resources, uint32_t &r_dpi)
{
    bool found = false;
    uint32_t dpi = 0;
    while (!resources.empty())
    {
        size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
        uint32_t value = 0;
        if (ParseNumber(Trim(line.substr(colon + 1)), value))
        {
            dpi = value;
            found = true;
        }
        else
            found = false;
    }
    if (!found || dpi < kSmallestDpi || dpi > kLargestDpi) return false;
    r_dpi = dpi;
    return true;
}

bool RyX11WorkArea(const uint8_t *data, size_t bytes, uint32_t format, size_t item_size,
                   uint32_t desktop, RyRectangle &r_area)
{
    if (format != 32 || item_size == 0 || item_size > 8 || data == nullptr) return false;
    size_t count = bytes / item_size;
    size_t first = size_t(desktop) * 4;
    if (desktop > 1024 || first + 4 > count) return false;
    int64_t x = ItemAt(data, item_size, first), y = ItemAt(data, item_size, first + 1);
    int64_t width = ItemAt(data, item_size, first + 2), height = ItemAt(data, item_size, first + 3);
    if (width <= 0 || height <= 0 || x > 32767 || y > 32767) return false;
    r_area = {int16_t(x), int16_t(y), uint16_t(width > 65535 ? 65535 : width),
              uint16_t(height > 65535 ? 65535 : height)};
    return true;
}
