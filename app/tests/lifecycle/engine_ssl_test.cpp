// The security library the runtime loads on first use is let go at shut-down, and the next run
// of the engine loads it afresh on its own first use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_entry.h"
#include "app/tests/lifecycle/engine_test_support.h"
#include "exec/security/ssl_glue.h"
#include "objects/engine/startup.h"

namespace
{

// Runs the engine through start-up and shut-down and checks two signs of the security library:
// whether it is loaded, and whether the engine's finalize hook points at RySslFinalize or is null.
// Start builds the arguments and marks the engine as started, and TearDown undoes both. A test
// that shuts down by itself must clear that mark, or TearDown would shut down a second time.
class EngineSslTest : public EngineStartupTest
{
  protected:
    std::vector<RyStringRef> argv;
    RyStringRef envp[1] = {nullptr};

    void TearDown() override
    {
        // The engine goes down first, while the argument strings it was given are still held; only
        // then are they released.
        EngineStartupTest::TearDown();
        for (RyStringRef each : argv)
            RyValueRelease(each);
    }
    bool Start()
    {
        for (const char *each : {"/opt/app/vantrel", "-u"})
        {
            RyStringRef string = nullptr;
            EXPECT_TRUE(
                RyEntryDecodeBytes(each, uint32_t(std::char_traits<char>::length(each)), string));
            argv.push_back(string);
        }
        RyEngineStartupArgs args = {int32_t(argv.size()), argv.data(), envp, nullptr, nullptr};
        // Set before the call, so TearDown shuts down even after a failed start-up.
        started = true;
        return RyEngineStartup(args);
    }
};

TEST_F(EngineSslTest, ShutDownUnloadsTheLibraryAndTheNextRunLoadsItAgain)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(RySslIsLoaded());
    EXPECT_EQ(RyEngineSslFinalize, nullptr);
    if (!RySslInitialize()) GTEST_SKIP() << "the system's OpenSSL 3 is not installed";
    EXPECT_EQ(RyEngineSslFinalize, &RySslFinalize);
    RyEngineShutdown();
    started = false;
    EXPECT_FALSE(RySslIsLoaded());
    EXPECT_EQ(RyEngineSslFinalize, nullptr);

    ASSERT_TRUE(Start());
    // Start-up alone loads nothing; only RySslInitialize below does.
    EXPECT_FALSE(RySslIsLoaded());
    ASSERT_TRUE(RySslInitialize());
    EXPECT_TRUE(RySslIsLoaded());
    EXPECT_EQ(RyEngineSslFinalize, &RySslFinalize);
}

TEST_F(EngineSslTest, AShutDownWithNothingLoadedHasNothingToLetGo)
{
    ASSERT_TRUE(Start());
    RySslFinalize();
    EXPECT_EQ(RyEngineSslFinalize, nullptr);
    RyEngineShutdown();
    started = false;
    EXPECT_FALSE(RySslIsLoaded());
}

} // namespace
