// The X libraries are bound when the first display opens: until then a process maps none of
// them, and a system without one of them runs headless, saying why. Each case runs in a fresh
// process, since the binding is made once per process.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_library.h"

namespace
{

bool MapsLibrary(const char *name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

class X11LibraryTest : public testing::Test
{
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(X11LibraryTest, NoXLibraryIsMappedUntilADisplayIsOpened)
{
    EXPECT_EXIT(
        {
            bool before = MapsLibrary("libX11.so") || MapsLibrary("libXext.so") ||
                          MapsLibrary("libXrandr.so");
            // No server answers this name, but opening it binds the libraries first.
            bool opened = HostX11Open(":ry-no-such-display");
            bool after = MapsLibrary("libX11.so") && MapsLibrary("libXext.so") &&
                         MapsLibrary("libXrandr.so");
            _exit(!before && !opened && !HostX11IsOpen() && after ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

struct MissingCase
{
    const char *name;
    HostX11Sonames sonames;
    const char *missing;
};

class X11MissingLibraryTest : public X11LibraryTest, public testing::WithParamInterface<MissingCase>
{
};

TEST_P(X11MissingLibraryTest, LeavesNoDisplayWithAMessageAndNothingLoaded)
{
    const MissingCase &c = GetParam();
    EXPECT_EXIT(
        {
            std::string failure;
            bool bound = HostX11Bind(c.sonames, failure);
            bool named = failure == c.missing;
            // The first attempt holds: the real names are not tried again.
            std::string again;
            bool rebound = HostX11Bind(kHostX11Sonames, again);
            bool opened = HostX11Open(":0");
            bool loaded = MapsLibrary("libX11.so") || MapsLibrary("libXext.so");
            _exit(!bound && named && !rebound && again == failure && !opened && !loaded ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        std::string("the X libraries could not be loaded \\(") + c.missing +
            " missing\\); running without a display");
}

INSTANTIATE_TEST_SUITE_P(
    EachLibrary, X11MissingLibraryTest,
    testing::Values(MissingCase{"X11",
                                {"libry-missing-x11.so.6", "libXext.so.6", "libXrandr.so.2"},
                                "libry-missing-x11.so.6"},
                    MissingCase{"Xext",
                                {"libX11.so.6", "libry-missing-xext.so.6", "libXrandr.so.2"},
                                "libry-missing-xext.so.6"},
                    MissingCase{"Xrandr",
                                {"libX11.so.6", "libXext.so.6", "libry-missing-xrandr.so.2"},
                                "libry-missing-xrandr.so.2"},
                    // A library that lacks a function the host calls: the function is named.
                    MissingCase{"Function",
                                {"libX11.so.6", "libX11.so.6", "libXrandr.so.2"},
                                "XShapeCombineMask"}),
    [](const testing::TestParamInfo<MissingCase> &info) { return std::string(info.param.name); });

} // namespace
