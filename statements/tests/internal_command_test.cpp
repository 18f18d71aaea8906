// "_internal": verbs compared exactly, the second word given back when it matches no row,
// words after the sub-statement, the engine's vectorpath getbbox verb, and the verbs the build's
// mode adds, found before the engine's.
#include <gtest/gtest.h>

#include <iterator>

#include "script/result_variable.h"
#include "script/tests/command_run_support.h"
#include "statements/language/internal_command.h"

namespace
{

using InternalCommandTest = CommandRunTest;

TEST_F(InternalCommandTest, ParseErrors)
{
    const CommandRow rows[] = {
        {"a verb in another case", "_internal Payload open", "494"},
        {"a second word no row has", "_internal payload foo", "494"},
        {"no verb", "_internal", "494"},
        {"an unknown verb", "_internal nosuchverb", "494"},
        {"words after the sub-statement", "_internal vectorpath getbbox \"M0 0\" \"more\"", "496"},
        {"getbbox without its path", "_internal vectorpath getbbox", "301"},
        {"the engine verb in another case", "_internal VectorPath getbbox \"M0 0\"", "494"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

TEST_F(InternalCommandTest, GetBBoxPutsTheBoundsIntoTheResult)
{
    (void)Run("_internal vectorpath getbbox \"M0 0 L1 0 L1 1 L0 1 Z\"");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    ASSERT_NE(RyTheResult, nullptr);
    RyExecContext context;
    RyOwned<RyString> result;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "0.0000000000,0.0000000000,1.0000000000,1.0000000000");
}

TEST_F(InternalCommandTest, GetBBoxOfTextThatIsNoPathFails)
{
    (void)Run("_internal vectorpath getbbox \"not a path\"");
    EXPECT_EQ(m_status, kRyExecStatusError);
}

// A verb of the mode's that puts "mode verb" into "the result".
class ModeVerb : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override { context.SetTheResultToStaticCString("mode verb"); }
    static RyStatement *Create() { return new ModeVerb; }
};

const RyInternalVerb kModeVerbs[] = {
    {"vectorpath", "getbbox", &ModeVerb::Create},
    {"modeverb", "two", &ModeVerb::Create},
};

// The mode's verbs for as long as the test lives, none again afterwards.
class InternalModeVerbTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        m_saved = RyInternalModeVerbs;
        RyInternalModeVerbs = {kModeVerbs, uint32_t(std::size(kModeVerbs))};
    }
    void TearDown() override
    {
        RyInternalModeVerbs = m_saved;
        CommandRunTest::TearDown();
    }

    std::string Result()
    {
        if (RyTheResult == nullptr) return "<none>";
        RyExecContext context;
        RyOwned<RyString> result;
        EXPECT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
        return Utf8(result);
    }

    RyInternalVerbTable m_saved = {};
};

TEST_F(InternalModeVerbTest, ModeVerbsComeBeforeTheEngines)
{
    (void)Run("_internal vectorpath getbbox");
    EXPECT_EQ(FirstExecError(), "") << ExecErrorText();
    EXPECT_EQ(Result(), "mode verb");
    (void)Run("_internal modeverb two");
    EXPECT_EQ(Result(), "mode verb");
    EXPECT_TRUE(HasParseError("_internal modeverb one", "494"));
}

} // namespace
