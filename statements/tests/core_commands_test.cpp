// "get", "set", "wait" and "assert" run in compiled scripts; waits go to a screen that records
// them instead of waiting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/interface/screen_context.h"
#include "script/tests/command_run_support.h"

namespace
{

// Records each wait: how long it would last and whether it would dispatch messages.
class RecordingScreen : public RyScreenContext
{
  public:
    bool Wait(double duration, bool dispatch, bool) override
    {
        waits.push_back({duration, dispatch});
        return false;
    }
    struct Record
    {
        double duration;
        bool dispatch;
    };
    std::vector<Record> waits;
};

class CoreCommandsTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        CommandRunTest::TearDown();
    }
    RecordingScreen screen;
};

TEST_F(CoreCommandsTest, GetAndSet)
{
    const CommandRow rows[] = {
        {"get puts into it", "get 1 + 2\nput it into gOut", "3"},
        {"set a global property", "set the itemdelimiter to \";\"\nput item 2 of \"a;b\" into gOut",
         "b"},
        {"set without the", "set itemdelimiter to \"|\"\nput item 1 of \"x|y\" into gOut", "x"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
    }
}

TEST_F(CoreCommandsTest, FailedSetStoreIs535)
{
    (void)Run("set the twelvehourtime to \"maybe\"\nput \"reached\" into gOut");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("535,"), std::string::npos) << ExecErrorText();
}

TEST_F(CoreCommandsTest, ServerOutputIsRefusedWith467)
{
    const char *const bodies[] = {"put header \"X-A: 1\"", "put new header \"X-A: 1\"",
                                  "put content \"<p>\"", "put markup \"<p>\"", "put binary \"ab\""};
    for (const char *body : bodies)
    {
        (void)Run(body);
        EXPECT_EQ(m_status, kRyExecStatusError) << body;
        EXPECT_NE(ExecErrorText().find("467,"), std::string::npos)
            << body << ": " << ExecErrorText();
    }
}

TEST_F(CoreCommandsTest, Wait)
{
    struct Row
    {
        const char *name;
        const char *body;
        double seconds;
        bool dispatch;
    } rows[] = {
        {"ticks by default", "wait 30", 0.5, false},
        {"milliseconds", "wait 500 milliseconds", 0.5, false},
        {"seconds with messages", "wait for 2 seconds with messages", 2, true},
        {"for messages asks for at most a minute", "wait for messages", 60, true},
    };
    for (const Row &row : rows)
    {
        screen.waits.clear();
        (void)Run(row.body);
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
        ASSERT_EQ(screen.waits.size(), 1u) << row.name;
        EXPECT_DOUBLE_EQ(screen.waits[0].duration, row.seconds) << row.name;
        EXPECT_EQ(screen.waits[0].dispatch, row.dispatch) << row.name;
    }
}

TEST_F(CoreCommandsTest, WaitUntilLooksAgainAfterEachWait)
{
    screen.waits.clear();
    EXPECT_EQ(Run("put 0 into n\nwait until n = 0\nput \"done\" into gOut"), "done");
    EXPECT_TRUE(screen.waits.empty());
    EXPECT_EQ(Run("wait while false\nput \"done\" into gOut"), "done");
}

TEST_F(CoreCommandsTest, Assert)
{
    const std::string handler = "on assertError h, l, c, o\nput h & \",\" & l after gOut\nend "
                                "assertError\n";
    const CommandRow rows[] = {
        {"assert true is the constant", "assert true", ""},
        {"a plain assertion that holds", "assert 1 < 2", ""},
        {"a plain assertion that fails", "assert 2 < 1", "test,4"},
        {"false form", "assert false 1 = 2", ""},
        {"false form that fails", "assert false 1 = 1", "test,4"},
        {"success of an expression that fails", "assert success nosuch()", "test,4"},
        {"failure of one that fails", "assert failure nosuch()", ""},
    };
    for (const CommandRow &row : rows)
        EXPECT_EQ(Run(row.body, handler), row.expected) << row.name << ": " << ExecErrorText();
}

TEST_F(CoreCommandsTest, ParseErrors)
{
    const CommandRow rows[] = {
        {"wait alone", "wait", "450"},
        {"set without to", "set the itemdelimiter \";\"", "375"},
        {"get alone", "get", "147"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
