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

struct RenderCase
{
    const char *name;
    const char *xrender;
    bool has_render;
};

class X11RenderLibraryTest : public X11LibraryTest, public testing::WithParamInterface<RenderCase>
{
};

// In a fresh process: 0 when the libraries bind with the render library given and its calls are
// set exactly when it is expected to be whole.
int BindWithRender(const RenderCase &c)
{
    std::string failure;
    HostX11Sonames sonames = {"libX11.so.6", "libXext.so.6", "libXrandr.so.2", c.xrender};
    bool bound = HostX11Bind(sonames, failure);
    bool entries = g_x11.XRenderCreateCursor != nullptr && g_x11.XRenderQueryExtension != nullptr;
    return bound && failure.empty() && g_x11.has_render == c.has_render && entries == c.has_render
               ? 0
               : 1;
}

// The render library only adds soft-edged cursors: without it, or when it lacks a call, the
// others bind and its calls stay unset.
TEST_P(X11RenderLibraryTest, IsBoundWhenWholeAndOtherwiseLeftOut)
{
    EXPECT_EXIT(_exit(BindWithRender(GetParam())), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, X11RenderLibraryTest,
                         testing::Values(RenderCase{"Present", "libXrender.so.1", true},
                                         RenderCase{"Missing", "libry-missing-xrender.so.1", false},
                                         RenderCase{"LacksAFunction", "libXext.so.6", false}),
                         [](const testing::TestParamInfo<RenderCase> &info)
                         { return std::string(info.param.name); });

} // namespace
