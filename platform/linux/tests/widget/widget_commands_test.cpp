// The commands that hand a widget a request: "go back" and "go forward" in a widget call its
// "OnGoBack" and "OnGoForward" with no arguments, "do … in widget" its "OnDo" with the script
// text and "launch url … in widget" its "OnLaunchUrl" with the url; a widget of a kind without
// the handler hears nothing and the script goes on; an object that is no widget is refused.
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"

namespace
{

// A widget that keeps a log of the requests: the navigation handlers take nothing (a call with
// an argument would not reach them), the others one value, which the log describes.
std::string NavigatorModule()
{
    return R"(module test.navigator widget
use __builtin__
use com.vantrel.widget
import string = __builtin__ type string
import bool = __builtin__ type bool
import any = __builtin__ type any
foreign handler Record(in event as string) returns bool binds "RyWidgetTestRecord"
foreign handler RecordValue(in event as string, in value as optional any) returns bool binds "RyWidgetTestRecordValue"
handler OnGoBack() returns optional any
  assignconst %0, "OnGoBack"
  invoke Record, %1, %0
  return %1
end handler
handler OnGoForward() returns optional any
  assignconst %0, "OnGoForward"
  invoke Record, %1, %0
  return %1
end handler
handler OnDo(in script as optional any) returns optional any
  assignconst %1, "OnDo"
  invoke RecordValue, %2, %1, script
  return %2
end handler
handler OnLaunchUrl(in url as optional any) returns optional any
  assignconst %1, "OnLaunchUrl"
  invoke RecordValue, %2, %1, url
  return %2
end handler
export OnGoBack
export OnGoForward
export OnDo
export OnLaunchUrl
)";
}

class WidgetCommandsTest : public WidgetTest
{
  protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        LoadModule(NavigatorModule());
        owner.SetOwner(card);
    }
    void TearDown() override
    {
        owner.SetOwner(nullptr);
        WidgetTest::TearDown();
    }
    // The requests the widgets heard, as "event argument" lines.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (const WidgetCall &call : recorder.calls)
            if (call.event.rfind("OnGo", 0) == 0 || call.event == "OnDo" ||
                call.event == "OnLaunchUrl")
                out.push_back(call.event + (call.argument.empty() ? "" : " " + call.argument));
        return out;
    }
};

TEST_F(WidgetCommandsTest, EachCommandReachesItsHandlerWithWhatItCarries)
{
    const struct
    {
        const char *statement;
        const char *request;
    } rows[] = {
        {"go back in widget \"nav\"", "OnGoBack"},
        {"go forward in widget \"nav\"", "OnGoForward"},
        {"do \"put 1 into x\" in widget \"nav\"", "OnDo \"put 1 into x\""},
        {"launch url \"https://example.org/a\" in widget \"nav\"",
         "OnLaunchUrl \"https://example.org/a\""},
    };
    ASSERT_EQ(Compile("on run\n  create widget \"nav\" as \"test.navigator\"\nend run\n"), "");
    ASSERT_EQ(Send("run"), kRyExecStatusNormal) << ExecErrorText();
    for (const auto &row : rows)
    {
        recorder.calls.clear();
        const std::string script = std::string("global gOut\non run\n  ") + row.statement +
                                   "\n  put \"went on\" into gOut\nend run\n";
        ASSERT_EQ(Compile(script.c_str()), "") << row.statement;
        EXPECT_EQ(Send("run"), kRyExecStatusNormal) << row.statement << ": " << ExecErrorText();
        EXPECT_EQ(Global("gOut"), "went on") << row.statement;
        EXPECT_EQ(Requests(), (std::vector<std::string>{row.request})) << row.statement;
    }
}

TEST_F(WidgetCommandsTest, AKindWithoutTheHandlerHearsNothingAndTheScriptGoesOn)
{
    // The recorder has an "OnDo" but no navigation or url handlers.
    ASSERT_EQ(Compile("global gOut\n"
                      "on run\n"
                      "  create widget \"rec\" as \"test.recorder\"\n"
                      "  go back in widget \"rec\"\n"
                      "  go forward in widget \"rec\"\n"
                      "  launch url \"https://example.org\" in widget \"rec\"\n"
                      "  do \"beep\" in widget \"rec\"\n"
                      "  put \"went on\" into gOut\n"
                      "end run\n"),
              "");
    EXPECT_EQ(Send("run"), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "went on");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"OnDo \"beep\""}));
}

TEST_F(WidgetCommandsTest, AnObjectThatIsNoWidgetIsRefused)
{
    const struct
    {
        const char *statement;
        const char *code;
    } rows[] = {
        {"go back in card 1", "879"},
        {"go forward in card 1", "879"},
    };
    for (const auto &row : rows)
    {
        const std::string script = std::string("on run\n  ") + row.statement + "\nend run\n";
        ASSERT_EQ(Compile(script.c_str()), "") << row.statement;
        EXPECT_EQ(Send("run"), kRyExecStatusError) << row.statement;
        EXPECT_EQ(ExecErrorText().substr(0, 3), row.code) << row.statement;
    }
    EXPECT_EQ(Requests(), std::vector<std::string>{});
}

} // namespace
