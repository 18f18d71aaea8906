// Single-instance relaunch: the argument payload, and a running instance that takes or refuses
// what a second start offers it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "platform/linux/system_services_relaunch.h"
#include "testing/temporary_folder.h"

namespace
{

RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// What the handler saw and what it is to answer. They are globals because the handler is a plain
// function with no context argument, and SetUp puts them back for each test.
std::vector<std::u16string> s_received;
uint64_t s_answer = kRyRelaunchTaken;

uint64_t Record(const std::vector<std::u16string> &arguments)
{
    s_received = arguments;
    return s_answer;
}

// Makes the test process the running instance of "app". XDG_RUNTIME_DIR points at a private
// folder, so the tests cannot meet a real instance in the user's session.
class Relaunch : public testing::Test
{
  protected:
    void SetUp() override
    {
        const char *old = getenv("XDG_RUNTIME_DIR");
        m_had = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (m_had) m_old = old;
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
        s_received.clear();
        s_answer = kRyRelaunchTaken;
        RyRelaunchHandler = Record;
        // This process becomes the running instance of "app".
        ASSERT_FALSE(RyRelaunchToRunningInstance(Text("app")));
    }
    // Ends the instance while the variable still names the test's folder, then restores the
    // variable, keeping unset apart from empty.
    void TearDown() override
    {
        RyRelaunchFinalize();
        RyRelaunchHandler = nullptr;
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    // Offers the arguments from another thread while this one serves.
    bool OfferWhileServing(const char *application, const std::vector<std::u16string> &arguments,
                           bool expect_served)
    {
        RyOwned<RyString> name = Text(application);
        RyStringRef borrowed = name;
        // The async policy forces a second thread. A deferred call would run only at get(), after
        // serving had already given up. The name and the arguments are borrowed, which holds
        // because get() waits for the thread before this frame ends.
        auto offer =
            std::async(std::launch::async, [&] { return RyRelaunchOffer(borrowed, arguments); });
        EXPECT_EQ(RyRelaunchServe(5000), expect_served);
        return offer.get();
    }

    RyTemporaryFolder m_folder{"ry_relaunch"};
    bool m_had = false;
    std::string m_old;
};

TEST(RelaunchPayload, ArgumentsComeBackExactly)
{
    // Covers what a careless encoding would lose: spaces, quotes, a backslash, an empty argument
    // and a character that takes two UTF-16 units.
    const std::vector<std::u16string> arguments = {u"a b", u"\"quoted\" \\ back", u"",
                                                   u"\U0001F600 caf\u00e9"};
    std::string payload;
    ASSERT_TRUE(RyRelaunchEncodeArguments(arguments, payload));
    std::vector<std::u16string> back;
    ASSERT_TRUE(RyRelaunchDecodeArguments(reinterpret_cast<const uint8_t *>(payload.data()),
                                          payload.size(), back));
    EXPECT_EQ(back, arguments);
    // Three bytes without a final NUL are refused, and the next line shows that a final NUL alone
    // is not enough to make a payload valid.
    EXPECT_FALSE(RyRelaunchDecodeArguments(reinterpret_cast<const uint8_t *>("a\0b"), 3, back));
    EXPECT_FALSE(RyRelaunchDecodeArguments(reinterpret_cast<const uint8_t *>("a\0b\0"), 4, back));
    // An empty payload is valid and means no arguments. The vector was filled by the first decode,
    // so decoding also has to empty it.
    ASSERT_TRUE(RyRelaunchDecodeArguments(nullptr, 0, back));
    EXPECT_TRUE(back.empty());
}

TEST_F(Relaunch, ARunningInstanceTakesTheArguments)
{
    const std::vector<std::u16string> arguments = {u"open", u"my stack.rev", u"--x=\"1\""};
    EXPECT_TRUE(OfferWhileServing("app", arguments, true));
    EXPECT_EQ(s_received, arguments);
}

TEST_F(Relaunch, AnInstanceThatDoesNotHandleItIsPassedOver)
{
    // Serving still succeeds, since a request was received and the handler ran. Only the offering
    // side learns from its false result that nobody took the arguments.
    s_answer = kRyRelaunchNotTaken;
    EXPECT_FALSE(OfferWhileServing("app", {u"x"}, true));
    EXPECT_EQ(s_received, std::vector<std::u16string>{u"x"});
}

TEST_F(Relaunch, AnotherApplicationFindsNoInstance)
{
    // Offered on this thread, because with no instance to answer there is nothing to wait for.
    EXPECT_FALSE(RyRelaunchOffer(Text("other app"), {u"x"}));
    EXPECT_FALSE(RyRelaunchServe(50));
    EXPECT_TRUE(s_received.empty());
    std::string app, other;
    ASSERT_TRUE(RyRelaunchMakePrefix(Text("app"), app));
    ASSERT_TRUE(RyRelaunchMakePrefix(Text("other app"), other));
    EXPECT_NE(app, other);
    // The names share their first 34 characters, so what tells the applications apart comes after
    // them.
    EXPECT_EQ(app.substr(0, 34), other.substr(0, 34));
}

TEST_F(Relaunch, AFinishedInstanceIsNoLongerOffered)
{
    // TearDown finalizes once more after this, so a second call has to be harmless.
    RyRelaunchFinalize();
    EXPECT_FALSE(RyRelaunchOffer(Text("app"), {u"x"}));
}

} // namespace
