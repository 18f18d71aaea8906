// Other clients' properties as the screen reads them: the resource text of RESOURCE_MANAGER and
// the work areas of _NET_WORKAREA. The first byte picks the reader (even: resources; odd: work
// area, with the desktop number in the second byte); each answer is held to a plain model of
// the same rule, written another way.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/linux/x11_resources.h"

namespace
{

// The value of the last "Xft.dpi" line, split on newlines and the first colon, blanks trimmed,
// read by the C library as a plain decimal; accepted from 48 to 480.
bool ModelDpi(const std::string &text, uint32_t &r_dpi)
{
    bool found = false;
    double value = 0;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto trim = [](std::string s)
        {
            size_t a = s.find_first_not_of(" \t");
            size_t b = s.find_last_not_of(" \t\r");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        if (trim(line.substr(0, colon)) != "Xft.dpi") continue;
        std::string number = trim(line.substr(colon + 1));
        // Digits, then at most one point and digits: what the reader takes as a number.
        size_t digits = number.find_first_not_of("0123456789");
        bool plain = !number.empty() && digits != 0 &&
                     (digits == std::string::npos ||
                      (number[digits] == '.' &&
                       number.find_first_not_of("0123456789", digits + 1) == std::string::npos));
        if (!plain || (digits == std::string::npos ? number.size() : digits) > 7)
        {
            found = false;
            continue;
        }
        std::string whole = number.substr(0, digits);
        bool up =
            digits != std::string::npos && digits + 1 < number.size() && number[digits + 1] >= '5';
        value = std::strtod(whole.c_str(), nullptr) + (up ? 1 : 0);
        found = true;
    }
    if (!found || value < 48 || value > 480) return false;
    r_dpi = uint32_t(value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 65536) return 0;
    if ((data[0] & 1) == 0)
    {
        std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
        uint32_t dpi = 0, model = 0;
        bool read = RyX11ResourceDpi(text, dpi);
        bool expected = ModelDpi(text, model);
        RY_FUZZ_CHECK(read == expected);
        if (read) RY_FUZZ_CHECK(dpi == model && dpi >= 48 && dpi <= 480);
        return 0;
    }
    // Work areas as Xlib hands them over: native longs, four for each desktop.
    uint32_t desktop = data[1];
    const uint8_t *items = data + 2;
    size_t bytes = size - 2;
    RyRectangle area = {0, 0, 0, 0};
    bool read = RyX11WorkArea(items, bytes, 32, sizeof(long), desktop, area);
    size_t count = bytes / sizeof(long);
    bool whole = (size_t(desktop) + 1) * 4 <= count;
    if (!whole)
    {
        RY_FUZZ_CHECK(!read);
        return 0;
    }
    long values[4];
    std::memcpy(values, items + size_t(desktop) * 4 * sizeof(long), sizeof values);
    auto wire = [](long v) { return int64_t(uint32_t(v)); };
    bool sound = wire(values[2]) > 0 && wire(values[3]) > 0 && wire(values[0]) <= 32767 &&
                 wire(values[1]) <= 32767;
    RY_FUZZ_CHECK(read == sound);
    if (read)
    {
        RY_FUZZ_CHECK(area.x == wire(values[0]) && area.y == wire(values[1]));
        RY_FUZZ_CHECK(area.width == std::min<int64_t>(wire(values[2]), 65535));
        RY_FUZZ_CHECK(area.height == std::min<int64_t>(wire(values[3]), 65535));
    }
    return 0;
}
