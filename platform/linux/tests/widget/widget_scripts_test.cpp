// Widgets from scripts: "create widget" binds the kind, "the kind" answers it, the widget's own
// properties are set and read by name, and "do … in widget" reaches "OnDo" with the text; an
// imported array makes a widget of its kind that hears its state, and a widget exports its kind
// and the state it saves.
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

TEST_F(WidgetScriptsTest, AnImportedWidgetHearsItsStateAndExportsWhatItSaves)
{
    recorder.saved_state = RyValueOf(TestString("saved").take());
    ASSERT_EQ(Compile("global gOut, gLong\n"
                      "on run\n"
                      "  put \"test.recorder\" into tA[\"$kind\"]\n"
                      "  put \"red\" into tA[\"$state\"][\"colour\"]\n"
                      "  import widget from array tA\n"
                      "  put it into gLong\n"
                      "  put the kind of it into gOut\n"
                      "  export widget 1 to array tB\n"
                      "  put \",\" & tB[\"$kind\"] & \",\" & tB[\"$state\"] after gOut\n"
                      "  put 1 into tC[\"x\"]\n"
                      "  export this card to array tC\n"
                      "  put \",\" & the number of elements of tC after gOut\n"
                      "end run\n"),
              "");
    EXPECT_EQ(Send("run"), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "test.recorder,test.recorder,saved,0");
    EXPECT_EQ(Global("gLong").rfind("widget id ", 0), 0u) << Global("gLong");
    std::vector<std::string> loads;
    for (const WidgetCall &call : recorder.calls)
        if (call.event == "OnLoad") loads.push_back(call.argument);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find("colour"), std::string::npos) << loads[0];
    EXPECT_NE(loads[0].find("red"), std::string::npos) << loads[0];
}

} // namespace
