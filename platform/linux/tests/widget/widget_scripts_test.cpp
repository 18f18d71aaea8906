// Widgets from scripts: "create widget" binds the kind, "the kind" answers it, the widget's own
// properties are set and read by name, and "do … in widget" reaches "OnDo" with the text.
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"

namespace
{

class WidgetScriptsTest : public WidgetTest
{
  protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        owner.SetOwner(card);
    }
    void TearDown() override
    {
        owner.SetOwner(nullptr);
        WidgetTest::TearDown();
    }
};

TEST_F(WidgetScriptsTest, CreateSetReadAndDoInAWidget)
{
    ASSERT_EQ(Compile("global gOut\n"
                      "on run\n"
                      "  create widget \"w\" as \"test.recorder\"\n"
                      "  put the kind of widget \"w\" into gOut\n"
                      "  set the label of widget \"w\" to \"hello\"\n"
                      "  put \",\" & the label of widget \"w\" after gOut\n"
                      "  do \"the text\" in widget \"w\"\n"
                      "end run\n"),
              "");
    EXPECT_EQ(Send("run"), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "test.recorder,hello");
    std::vector<std::string> done;
    for (const WidgetCall &call : recorder.calls)
        if (call.event == "OnDo") done.push_back(call.argument);
    EXPECT_EQ(done, (std::vector<std::string>{"\"the text\""}));
}

} // namespace
