// "send", "call" and "dispatch" run in compiled scripts: who takes the message, what dispatch
// leaves in "it", and timed sends queued on a screen that records them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/tests/command_run_support.h"
#include "testing/test_text.h"

namespace
{

// Records the delay of each timed message against the screen's clock, then queues it.
class RecordingScreen : public RyScreenContext
{
  public:
    bool AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                         RyValueRef parameters, uint32_t &r_id) override
    {
        delays.push_back(fire_time - RyScreenGetCurrentTime());
        std::string texts;
        RyProperListRef list =
            parameters != nullptr ? RyValueAs<RyProperList>(parameters) : kRyEmptyProperList;
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        {
            RyExecContext context;
            RyOwned<RyString> text;
            if (context.ConvertToString(RyProperListFetchElementAtIndex(list, i), text.out()))
                texts += Utf8(text) + "|";
        }
        parameter_texts.push_back(texts);
        return RyScreenContext::AddTimedMessage(target, message, fire_time, parameters, r_id);
    }
    std::vector<double> delays;
    // Each queued message's parameters as texts, each ended by "|".
    std::vector<std::string> parameter_texts;
};

using MessageCommandsTest = CommandRunTest;

const char *const kHandlers = "on greet a, b\nput \"greet:\" & a & b after gOut\nend greet\n"
                              "on passer\npass passer\nend passer\n"
                              "on leaver\nexit leaver\nend leaver\n"
                              "on script\nput \"script handler\" after gOut\nend script\n";

TEST_F(MessageCommandsTest, SendAndCall)
{
    const CommandRow rows[] = {
        {"send with parameters", "send \"greet 1+1, x\"", "greet:2x"},
        {"call", "call \"greet 3\"", "greet:3"},
        {"send script runs the text", "send script \"put 5 into gOut\"", "5"},
        {"call never looks for script", "call \"script\"", "script handler"},
        {"text no handler takes runs as script", "send \"put 7 after gOut\"", "7"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, kHandlers), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
    }
}

TEST_F(MessageCommandsTest, DispatchLeavesWhoTookIt)
{
    const CommandRow rows[] = {
        {"handled", "dispatch \"greet\" with 1, 2\nput \"/\" & it after gOut", "greet:12/handled"},
        {"handled after exit", "dispatch \"leaver\"\nput it into gOut", "handled"},
        {"passed", "dispatch \"passer\"\nput it into gOut", "passed"},
        {"unhandled", "dispatch command \"nobody\"\nput it into gOut", "unhandled"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, kHandlers), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name << ": " << ExecErrorText();
    }
}

TEST_F(MessageCommandsTest, TimedSendsQueueAlike)
{
    RecordingScreen screen;
    RyScreenContextSet(&screen);
    (void)Run("send \"greet\" to me in 30\nsend \"greet\" to me in 500 milliseconds\n"
              "send \"greet\" to me in 2 seconds",
              kHandlers);
    RyScreenContextSet(nullptr);
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    ASSERT_EQ(screen.delays.size(), 3u);
    EXPECT_NEAR(screen.delays[0], 0.5, 0.05);
    EXPECT_NEAR(screen.delays[1], 0.5, 0.05);
    EXPECT_NEAR(screen.delays[2], 2, 0.05);
}

// A queued message carries its parameters as the values their texts evaluated to when it was
// sent: a computed number, a variable's value, and text that is no expression as itself.
TEST_F(MessageCommandsTest, TimedSendsQueueTheirParametersEvaluated)
{
    RecordingScreen screen;
    RyScreenContextSet(&screen);
    (void)Run("put 7 into tSeven\nsend \"greet 1+1, tSeven, not an expression\" to me in 1\n"
              "send \"greet\" to me in 1",
              kHandlers);
    RyScreenContextSet(nullptr);
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    ASSERT_EQ(screen.parameter_texts.size(), 2u);
    EXPECT_EQ(screen.parameter_texts[0], "2|7|not an expression|");
    EXPECT_EQ(screen.parameter_texts[1], "");
}

// A timed message no handler takes runs as a command line when it falls due, its lines as the
// script wrote them; data among its evaluated parameters that holds a line break runs nothing,
// as it would otherwise add statements after the first.
TEST_F(MessageCommandsTest, UnhandledTimedMessagesRunAsCommandsUnlessDataHoldsLines)
{
    const char *const kRead = "\nwait 0 with messages\nput the cOut of me into gOut";
    const CommandRow rows[] = {
        {"the script's own lines",
         "send \"set the cOut of me to 5\" & return & \"set the cOut of me to 6\" to me in 0 "
         "seconds",
         "6"},
        {"data with a line break",
         "put 1 & return & \"set the cOut of me to 9\" into tData\n"
         "send \"wait tData\" to me in 0 seconds",
         ""},
        {"data on one line",
         "put \"the cOut of me to 7\" into tData\nsend \"set tData\" to me in 0 seconds", "7"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(std::string(row.body) + kRead, kHandlers), row.expected) << row.name;
        EXPECT_EQ(Run("set the cOut of me to empty\nput empty into gOut"), "");
    }
    EXPECT_EQ(Run("send \"greet 4\" to me in 0 seconds\nwait 0 with messages", kHandlers),
              "greet:4");
}

// With nothing after it that parses, "script" is read as the start of the message.
TEST_F(MessageCommandsTest, SendScriptAloneIsAMessage)
{
    EXPECT_EQ(Compile("on test\nsend script\nend test\n"), "");
}

TEST_F(MessageCommandsTest, SendToProgramIsNotSupported)
{
    (void)Run("send \"x\" to program \"other\" with \"miscdosc\" without reply");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    ASSERT_NE(RyTheResult, nullptr);
    RyExecContext context;
    RyOwned<RyString> result;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "not supported");
}

TEST_F(MessageCommandsTest, ReplyErrorIgnoresTheKeyword)
{
    (void)Run("reply error \"failed\" with keyword nosuch()");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    (void)Run("reply \"fine\" with keyword nosuch()");
    EXPECT_NE(ExecErrorText().find("503,"), std::string::npos) << ExecErrorText();
}

TEST_F(MessageCommandsTest, ParseErrors)
{
    const CommandRow rows[] = {
        {"dispatch with at the line end", "dispatch \"greet\" with", "479"},
        {"send with nothing", "send", "369"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
