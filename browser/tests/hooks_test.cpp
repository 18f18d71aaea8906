// The allocator hooks and the run-loop actions: a failed allocation leaves a container as it
// was, and actions removed during a run are freed when a later run reaches them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "browser/browser.h"
#include "browser/hooks.h"

namespace
{

// Counts the blocks the hooks hand out, and fails the reallocation once armed.
int s_live = 0;
bool s_fail_reallocation = false;

bool CountingAllocate(size_t size, void *&r_block)
{
    r_block = std::malloc(size);
    if (r_block != nullptr) s_live++;
    return r_block != nullptr;
}

bool CountingReallocate(void *block, size_t size, void *&r_block)
{
    if (s_fail_reallocation) return false;
    void *resized = std::realloc(block, size);
    if (resized == nullptr) return false;
    if (block == nullptr) s_live++;
    r_block = resized;
    return true;
}

void CountingDeallocate(void *block)
{
    s_live--;
    std::free(block);
}

class BrowserHooks : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        s_live = 0;
        s_fail_reallocation = false;
        RyBrowserLibrarySetAllocator(CountingAllocate);
        RyBrowserLibrarySetReallocator(CountingReallocate);
        RyBrowserLibrarySetDeallocator(CountingDeallocate);
    }
    void TearDown() override
    {
        RyBrowserLibrarySetAllocator(nullptr);
        RyBrowserLibrarySetReallocator(nullptr);
        RyBrowserLibrarySetDeallocator(nullptr);
        EXPECT_EQ(s_live, 0) << "a block of the hooks was not given back";
    }
};

TEST_F(BrowserHooks, AFailedAppendLeavesTheListAsItWas)
{
    RyBrowserListRef list = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(list, 2));
    ASSERT_TRUE(RyBrowserListSetInteger(list, 1, 5));
    s_fail_reallocation = true;
    EXPECT_FALSE(RyBrowserListAppendUTF8String(list, "lost"));
    s_fail_reallocation = false;
    uint32_t size = 0;
    ASSERT_TRUE(RyBrowserListGetSize(list, size));
    EXPECT_EQ(size, 2u);
    int32_t value = 0;
    ASSERT_TRUE(RyBrowserListGetInteger(list, 1, value));
    EXPECT_EQ(value, 5);
    RyBrowserListRelease(list);
}

TEST_F(BrowserHooks, AFailedNewKeyAddsNothing)
{
    RyBrowserDictionaryRef dictionary = nullptr;
    ASSERT_TRUE(RyBrowserDictionaryCreate(dictionary, 0));
    s_fail_reallocation = true;
    EXPECT_FALSE(RyBrowserDictionarySetInteger(dictionary, "a", 1));
    s_fail_reallocation = false;
    uint32_t count = 1;
    ASSERT_TRUE(RyBrowserDictionaryGetKeyCount(dictionary, count));
    EXPECT_EQ(count, 0u);
    RyBrowserDictionaryRelease(dictionary);
}

std::vector<int> s_calls;

void First(void *)
{
    s_calls.push_back(1);
}

void RemovesFirst(void *)
{
    s_calls.push_back(2);
    RyBrowserRunloopActionRemove(First, nullptr);
}

TEST_F(BrowserHooks, AnActionRemovedDuringARunIsFreedByALaterRun)
{
    s_calls.clear();
    // Newest first: First runs, then RemovesFirst, which removes the record already passed.
    ASSERT_TRUE(RyBrowserRunloopActionAdd(RemovesFirst, nullptr));
    ASSERT_TRUE(RyBrowserRunloopActionAdd(First, nullptr));
    RyBrowserRunloopCallback run = nullptr;
    void *context = &s_calls;
    ASSERT_TRUE(RyBrowserLibraryGetRunloopCallback(run, context));
    EXPECT_EQ(context, nullptr);
    run(context);
    EXPECT_EQ(s_calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(s_live, 2) << "the removed record waits for the next run";
    run(context);
    EXPECT_EQ(s_calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(s_live, 1);
    RyBrowserRunloopActionRemove(RemovesFirst, nullptr);
    EXPECT_EQ(s_live, 0);
}

TEST_F(BrowserHooks, APairAddedTwiceAndRemovedOnceStays)
{
    s_calls.clear();
    ASSERT_TRUE(RyBrowserRunloopActionAdd(First, &s_calls));
    ASSERT_TRUE(RyBrowserRunloopActionAdd(First, &s_calls));
    EXPECT_EQ(s_live, 1);
    RyBrowserRunloopActionRemove(First, &s_calls);
    RyBrowserRunloopRun(nullptr);
    EXPECT_EQ(s_calls, (std::vector<int>{1}));
    RyBrowserRunloopActionRemove(First, &s_calls);
    RyBrowserRunloopRun(nullptr);
    EXPECT_EQ(s_calls, (std::vector<int>{1}));
    // A pair that is not there changes nothing.
    RyBrowserRunloopActionRemove(First, &s_calls);
}

bool s_never = false;
int s_waits = 0;

bool CountingWait(void)
{
    return ++s_waits < 3;
}

bool NeverDone(void *)
{
    return s_never;
}

// A wait ends when the host's wait answers false, and otherwise at the limit, never later.
TEST_F(BrowserHooks, WaitsEndWhenTheHostSaysSoOrAtTheLimit)
{
    s_waits = 0;
    RyBrowserLibrarySetWaitFunction(CountingWait);
    EXPECT_FALSE(RyBrowserWaitFor(NeverDone, nullptr));
    EXPECT_EQ(s_waits, 3);
    RyBrowserLibrarySetWaitFunction(nullptr);
    RyBrowserTestSetWaitLimit(0.05);
    EXPECT_FALSE(RyBrowserWaitFor(NeverDone, nullptr));
    RyBrowserTestSetWaitLimit(0);
}

// A host's wait that sleeps until its break-wait is called, as the engine's does, and ends its
// pass by itself after a short time.
std::mutex s_mutex;
std::condition_variable s_broken;
bool s_woken = false;
int s_passes = 0;
int s_breaks = 0;

bool SleepingWait(void)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    static_cast<void>(
        s_broken.wait_for(lock, std::chrono::milliseconds(30), [] { return s_woken; }));
    s_woken = false;
    s_passes++;
    return true;
}

void BreakSleepingWait(void)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_woken = true;
        s_breaks++;
    }
    s_broken.notify_one();
}

bool AfterThreePasses(void *)
{
    return s_passes >= 3;
}

// The host's wait wakes on what brings the answer itself (the engine's on GLib's descriptors and
// timeouts), so a blocking call leaves its passes alone: no thread of the library breaks them.
TEST_F(BrowserHooks, ABlockingCallLeavesTheHostsPassesToTheHost)
{
    s_passes = 0;
    s_breaks = 0;
    RyBrowserLibrarySetWaitFunction(SleepingWait);
    RyBrowserLibrarySetBreakWaitFunction(BreakSleepingWait);
    EXPECT_TRUE(RyBrowserWaitFor(AfterThreePasses, nullptr));
    EXPECT_EQ(s_breaks, 0);
    RyBrowserLibrarySetWaitFunction(nullptr);
    RyBrowserLibrarySetBreakWaitFunction(nullptr);
}

} // namespace
