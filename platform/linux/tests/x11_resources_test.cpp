// The DPI and work area read from other clients' properties: what counts, and what is absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/x11_resources.h"

namespace
{

// When found is false the dpi of the row is not compared, so the refused rows just carry 0 there.
struct DpiRow
{
    const char *text;
    bool found;
    uint32_t dpi;
};

class ResourceDpi : public testing::TestWithParam<DpiRow>
{
};

TEST_P(ResourceDpi, ReadsTheLastXftDpiLineWithinItsRange)
{
    // The 7 lies below the lowest accepted value, so seeing it afterwards proves that a refused
    // text leaves the output untouched.
    uint32_t dpi = 7;
    EXPECT_EQ(RyX11ResourceDpi(GetParam().text, dpi), GetParam().found);
    EXPECT_EQ(dpi, GetParam().found ? GetParam().dpi : 7u);
}

// Both ends of the range count: 48 and 480 pass, 47 and 481 do not. A fraction is rounded, 96.6 to
// 97. The last line decides even when it is unreadable: 144 followed by "large" finds nothing
// instead of falling back to 144.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResourceDpi,
    testing::Values(DpiRow{"Xft.antialias:\t1\nXft.dpi:\t144\n", true, 144},
                    DpiRow{"Xft.dpi: 96.6", true, 97}, DpiRow{"  Xft.dpi :\t120\r\n", true, 120},
                    DpiRow{"Xft.dpi:\t48\n", true, 48}, DpiRow{"Xft.dpi:\t480\n", true, 480},
                    DpiRow{"Xft.dpi:\t47\n", false, 0}, DpiRow{"Xft.dpi:\t481\n", false, 0},
                    DpiRow{"Xft.dpi:\t144\nXft.dpi:\t120\n", true, 120},
                    DpiRow{"Xft.dpi:\t144\nXft.dpi:\tlarge\n", false, 0},
                    DpiRow{"*dpi:\t144\n", false, 0}, DpiRow{"Xft.dpix:\t144\n", false, 0},
                    DpiRow{"Xft.dpi:\n", false, 0}, DpiRow{"Xft.dpi:\t99999999999999\n", false, 0},
                    DpiRow{"", false, 0}));

// Lays the values out as native longs, the form in which Xlib hands over properties of format 32,
// whatever the size of a long.
std::vector<uint8_t> Longs(std::vector<long> values)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(values.data());
    return {bytes, bytes + values.size() * sizeof(long)};
}

TEST(WorkArea, TakesTheDesktopsRectangleAndRefusesWhatIsNotWhole)
{
    // Two desktops of four values each, so desktop 1 starts at the fifth value, 10.
    std::vector<uint8_t> two = Longs({0, 30, 1920, 1050, 10, 0, 800, 600});
    RyRectangle area = {1, 1, 1, 1};
    ASSERT_TRUE(RyX11WorkArea(two.data(), two.size(), 32, sizeof(long), 1, area));
    EXPECT_EQ(area.x, 10);
    EXPECT_EQ(area.width, 800);
    EXPECT_FALSE(RyX11WorkArea(two.data(), two.size(), 32, sizeof(long), 2, area));
    EXPECT_FALSE(RyX11WorkArea(two.data(), two.size() - 1, 32, sizeof(long), 1, area));
    EXPECT_FALSE(RyX11WorkArea(two.data(), two.size(), 8, sizeof(long), 0, area));
    std::vector<uint8_t> empty = Longs({0, 0, 0, 1080});
    EXPECT_FALSE(RyX11WorkArea(empty.data(), empty.size(), 32, sizeof(long), 0, area));
    // Values past a 16-bit coordinate are refused, sizes past 65535 saturate.
    std::vector<uint8_t> wide = Longs({0, 0, 100000, 50});
    ASSERT_TRUE(RyX11WorkArea(wide.data(), wide.size(), 32, sizeof(long), 0, area));
    EXPECT_EQ(area.width, 65535);
    // 40000 is past 32767, the largest signed 16-bit coordinate.
    std::vector<uint8_t> far = Longs({40000, 0, 10, 10});
    EXPECT_FALSE(RyX11WorkArea(far.data(), far.size(), 32, sizeof(long), 0, area));
}

} // namespace
