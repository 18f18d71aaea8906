// The script host over Duktape: scripts answer through the global "result", host functions get
// their arguments in the script's order as text, functions of the script are called by name,
// text comes back whole, scripts that never end or exhaust the heap are stopped, and the `do …
// as` form and "the alternateLanguages" answer through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/script_environment_duktape.h"
#include "platform/linux/windows_screen.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

// Runs small JavaScript programs through a script environment and compares the text that comes
// back. The fixture makes a fresh environment for each of its tests, and the scripts within a test
// share it, so globals and functions left by one Run are there for the next Run or Call. A script
// that fails still counts as run and shows itself by an empty answer, while a failed Call gives
// null. The last tests go without the fixture: they try language names, convert raw bytes and read
// the engine's result after a "do as".
RyOwned<RyString> Str(const std::string &utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

// One environment per test, released at the end.
class ScriptHost : public testing::Test
{
  protected:
    RyScriptEnvironment *environment = nullptr;
    void SetUp() override
    {
        environment = RyDuktapeScriptEnvironmentCreate(Str("JavaScript").get());
        ASSERT_NE(environment, nullptr);
    }
    void TearDown() override
    {
        // Tear-down runs even when the assertion in SetUp has failed, and then there is nothing to
        // release.
        if (environment != nullptr) environment->Release();
    }
    std::string Run(const std::string &script)
    {
        RyOwned<RyString> answer;
        // Run answers true for syntax errors and thrown errors too; only the text tells how the
        // script fared.
        EXPECT_TRUE(environment->Run(Str(script).get(), answer.out())) << script;
        // A null string is told apart from an empty one, so a row expecting "" does not pass on
        // null.
        return answer.get() == nullptr ? "<none>" : Utf8(TextOf(answer.get()));
    }
};

struct RunRow
{
    const char *name;
    const char *script;
    const char *answer;
};

// An error discards what was already assigned: the "thrown" row sets 1 and still answers empty.
// The halves D83D and DE00 join into U+1F600, while a half alone becomes U+FFFD, the bytes EF BF
// BD. That literal is split before the "b" because b is a hex digit and would be read into the
// \xBD escape.
const RunRow kRunRows[] = {
    {"sum", "result = 1 + 2", "3"},
    {"no result", "var x = 1", ""},
    {"syntax error", "result = (", ""},
    {"thrown", "result = 1; throw new Error('no')", ""},
    {"boolean", "result = 2 > 1", "true"},
    {"accented", "result = 'é'", "é"},
    {"outside the basic plane", "result = '😀'", "😀"},
    {"joined surrogates", "result = '\\uD83D' + '\\uDE00'", "😀"},
    {"lone surrogate", "result = 'a\\uD800b'",
     "a\xEF\xBF\xBD"
     "b"},
    {"result read after the script", "result = 1; result = result * 10", "10"},
};

void PrintTo(const RunRow &row, std::ostream *out)
{
    *out << row.name;
}

class ScriptRun : public ScriptHost, public testing::WithParamInterface<RunRow>
{
};

TEST_P(ScriptRun, AnswersTheGlobalResult)
{
    EXPECT_EQ(Run(GetParam().script), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRun, testing::ValuesIn(kRunRows),
                         [](const auto &row)
                         {
                             // GoogleTest takes only letters, digits and underscores here, so "no
                             // result" becomes "no_result".
                             std::string name = row.param.name;
                             for (char &c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// What the host functions of a test were called with.
std::vector<std::vector<std::string>> g_calls;

// Logs the call and answers each argument followed by a bar: f(1, true) gives "<1|true|>", no
// arguments give "<>". The answer is a malloc'd copy because the local string is gone once this
// returns.
char *Recorder(const char *const *arguments, uint32_t count)
{
    std::vector<std::string> call(arguments, arguments + count);
    g_calls.push_back(call);
    std::string answer = "<";
    for (const std::string &argument : call)
        answer += argument + "|";
    answer += ">";
    return strdup(answer.c_str());
}

char *Silent(const char *const *, uint32_t)
{
    return nullptr;
}

TEST_F(ScriptHost, HostFunctionsGetTheirArgumentsInOrderAsText)
{
    // The log is a global that outlives a test, so it is emptied before its size is checked.
    g_calls.clear();
    ASSERT_TRUE(environment->DefineFunction("f", Recorder));
    ASSERT_TRUE(environment->DefineFunction("g", Silent));
    EXPECT_EQ(Run("result = f(1, true, 'é', 2.5)"), "<1|true|é|2.5|>");
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], (std::vector<std::string>{"1", "true", "é", "2.5"}));
    EXPECT_EQ(Run("result = typeof g()"), "undefined") << "no answer is undefined";
    EXPECT_EQ(Run("result = __VURALITH_HOST__.f('x')"), "<x|>") << "the named item";
    EXPECT_EQ(Run("result = __VURALITH_HOST__.f === f"), "true");
    g_calls.clear();
    // An unknown name throws inside the script, hence the empty answer; the empty log shows that
    // Recorder was not reached.
    EXPECT_EQ(Run("result = F(1)"), "") << "names keep their letter case";
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Run("result = f()"), "<>");
    EXPECT_FALSE(environment->DefineFunction("h", nullptr));
}

TEST_F(ScriptHost, CallsTheScriptsFunctionsByName)
{
    EXPECT_EQ(Run("function f(x, y) { return y + x; } function n() {} var v = 3"), "");
    const char *arguments[] = {"a", "b"};
    char *answer = environment->Call("f", arguments, 2);
    ASSERT_NE(answer, nullptr);
    // The function joins its parameters backwards, so "ba" shows that x got "a" and y got "b".
    EXPECT_STREQ(answer, "ba");
    // Call hands over malloc'd text, which the caller frees.
    free(answer);
    // Null stands for a call that could not be completed: an unknown name, a global that is no
    // function, or a throw. A function that merely returns nothing gives an empty string instead,
    // which still has to be freed.
    EXPECT_EQ(environment->Call("missing", arguments, 2), nullptr);
    EXPECT_EQ(environment->Call("v", nullptr, 0), nullptr) << "not a function";
    answer = environment->Call("n", nullptr, 0);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, "") << "undefined answers empty";
    free(answer);
    EXPECT_EQ(Run("function t() { throw 1; }"), "");
    EXPECT_EQ(environment->Call("t", nullptr, 0), nullptr);
}

TEST_F(ScriptHost, TimeLimitStopsAScriptThatNeverEnds)
{
    environment->SetTimeLimit(0.2);
    EXPECT_EQ(Run("result = 1; while (true) {}"), "");
    // Assigning undefined clears the global, so the empty answer does not depend on what the
    // stopped script left in it.
    EXPECT_EQ(Run("result = undefined; function spin() { for (;;) {} }"), "");
    EXPECT_EQ(environment->Call("spin", nullptr, 0), nullptr);
    // Two runaway scripts have used up their limits by now, so this answers only if time is
    // counted afresh for each run.
    EXPECT_EQ(Run("result = 'still here'"), "still here");
}

TEST_F(ScriptHost, ExhaustingTheHeapAnswersEmptyAndGoesOn)
{
    // The string doubles on each pass, so the heap runs out after a few dozen passes at most.
    EXPECT_EQ(Run("var s = 'x'; while (true) s = s + s; result = 'never'"), "");
    // The global s still holds the last string that fitted; dropping it lets that memory be
    // reclaimed.
    EXPECT_EQ(Run("s = null; result = 'still here'"), "still here");
}

// A screen whose abort key is pressed once a few checks have passed, as Control-period is.
class AbortingScreen : public RyScreenContext
{
  public:
    // The first three checks answer false, and the fourth and later ones true.
    bool CheckAbortKey() override { return ++checks > 3; }
    int checks = 0;
};

TEST_F(ScriptHost, AbortKeyStopsAScript)
{
    RyScreenContext &before = RyScreenContextGet();
    AbortingScreen screen;
    RyScreenContextSet(&screen);
    std::string answer = Run("result = 1; while (true) {}");
    // The old screen goes back before this one leaves scope, as the context would otherwise point
    // at a dead object.
    RyScreenContextSet(&before);
    EXPECT_EQ(answer, "");
    EXPECT_GT(screen.checks, 3);
}

TEST(ScriptHostLanguages, OnlyJavaScriptIsInstalled)
{
    for (const char *name : {"JavaScript", "javascript", "JScript", "JSCRIPT"})
    {
        RyScriptEnvironment *environment = RyDuktapeScriptEnvironmentCreate(Str(name).get());
        EXPECT_NE(environment, nullptr) << name;
        if (environment != nullptr) environment->Release();
    }
    // Names match whole, whatever their letter case: "JScript.Encode" is not taken for JScript,
    // and an empty name does not fall back to JavaScript.
    for (const char *name : {"VBScript", "", "JScript.Encode", "PerlScript", "Java Script"})
        EXPECT_EQ(RyDuktapeScriptEnvironmentCreate(Str(name).get()), nullptr) << name;
}

TEST(ScriptHostText, DuktapesTextBecomesWellFormedUTF8)
{
    // A surrogate half encoded in three bytes gives one U+FFFD, but other malformed input gives
    // one for each byte: the cut-off E2 82 gives two, and F4 90 80 80, beyond U+10FFFF, gives
    // four. The last row passes its length because a C string would end at the zero byte.
    const struct
    {
        std::string in, out;
    } rows[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // U+D83D U+DE00 encoded one by one.
        {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
        {"\xED\xA0\xBDx", "\xEF\xBF\xBDx"},
        {"\xED\xB8\x80", "\xEF\xBF\xBD"},
        {"\xFF\xC3", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RyDuktapeTextToUTF8(row.in.data(), row.in.size()), row.out) << row.in;
}

std::string Result()
{
    if (RyTheResult->IsUnset()) return "<unset>";
    return Utf8(TextOf(RyValueAs<RyString>(RyTheResult->GetValueRef())));
}

TEST(ScriptHostServices, DoAsAnswersInTheResult)
{
    RyScreenContext &before = RyScreenContextGet();
    RyWindowsScreen screen;
    RyScreenContextSet(&screen);
    RySystemDoAlternateLanguage(Str("result = 1 + 2").get(), Str("javascript").get());
    EXPECT_EQ(Result(), "3");
    RySystemDoAlternateLanguage(Str("result = 1 + 2").get(), Str("VBScript").get());
    EXPECT_EQ(Result(), "alternate language not found");
    // The broken script has to replace the message left by the call before with an empty result.
    RySystemDoAlternateLanguage(Str("x = (").get(), Str("JScript").get());
    EXPECT_EQ(Result(), "");
    RyOwned<RyValue> list;
    ASSERT_TRUE(RySystemGetAlternateLanguages(list.out()));
    EXPECT_EQ(Utf8(TextOf(RyValueAs<RyString>(list.get()))), "JavaScript\nJScript");
    RyScreenContextSet(&before);
}

} // namespace
