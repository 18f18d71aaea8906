// The navigation, window, show and hide, lock, visual effect and input commands run as
// scripts over the three-card stack: what each leaves in the stack, the effect queue, the
// result and the locks, and the operand errors each records.
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/tests/command_run_support.h"
#include "script/variable.h"
#include "stack/core/engine_lists.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

class InterfaceStatementsTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        object.SetOwner(&owner);
        stack->SetRect({0, 0, 400, 300});
        stack->OpenWindow(kRyStackModeTopLevel);
        button = new TestControl;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("B1"));
        button->SetRect({10, 10, 50, 30});
        a->AttachControl(button, nullptr);
        Log();
    }
    void TearDown() override
    {
        RyLockMessages = false;
        RyLockErrorDialogs = false;
        stack->CloseWindow();
        CardStackTest::TearDown();
    }
    // The body run in the fixture's object: gOut, then "|" and the execution errors' codes.
    std::string Run(const std::string &body)
    {
        (void)RunTestHandler(body);
        return Global("gOut") + "|" + Codes();
    }
    static std::string Codes()
    {
        std::string errors = ExecErrorText(), codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            codes +=
                (codes.empty() ? "" : " ") + errors.substr(start, errors.find(',', start) - start);
            start = end + 1;
        }
        return codes;
    }

    TestControl *button = nullptr;
};

TEST_F(InterfaceStatementsTest, VisualEffectQueuesOneRecordPerRun)
{
    const struct
    {
        const char *body;
        uint32_t type, direction, speed;
        bool sound;
        const char *options;
    } rows[] = {
        {"visual effect dissolve very fast", 17, 0, 34, false, ""},
        {"visual effect iris close very slowly to black", 18, 3, 30, false, ""},
        {"put \"wipe left\" into tName\nvisual effect tName", 27, 8, 32, false, ""},
        {"put \"wipe left fast\" into tName\nvisual effect tName up", 27, 8, 33, false, ""},
        {"visual barn door open", 14, 4, 32, false, ""},
        {"visual effect dissolve with sound empty", 17, 0, 32, false, ""},
        {"visual effect dissolve with sound \"chime\"", 17, 0, 32, true, ""},
        {"visual effect zoom with angle 45 and image id 3", 28, 0, 32, false,
         "image=id 3;angle=45;"},
        // What a name's text holds is read, but only literal values are taken from it.
        {"put \"scroll with angle 10 and hue tX\" into tName\nvisual tName", 22, 0, 32, false,
         "angle=10;"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body), "|") << row.body;
        RyVisualEffect *effect = RyVisualEffectsFirst();
        ASSERT_NE(effect, nullptr) << row.body;
        EXPECT_EQ(effect->next, nullptr) << row.body;
        EXPECT_EQ(effect->type, row.type) << row.body;
        EXPECT_EQ(effect->direction, row.direction) << row.body;
        EXPECT_EQ(effect->speed, row.speed) << row.body;
        EXPECT_EQ(effect->sound != nullptr, row.sound) << row.body;
        std::string options;
        for (RyVisualEffectOption *option = effect->options; option != nullptr;
             option = option->next)
            options += Utf8(TextOf(option->name)) + "=" + Utf8(TextOf(option->value)) + ";";
        EXPECT_EQ(options, row.options) << row.body;
        RyVisualEffectsDiscard();
    }
    // The same statement run again queues again, its name read once.
    EXPECT_EQ(Run("repeat 3\nvisual effect \"wipe left\"\nend repeat"), "|");
    int queued = 0;
    for (RyVisualEffect *effect = RyVisualEffectsFirst(); effect != nullptr; effect = effect->next)
        queued += effect->direction == 8 ? 1 : 0;
    EXPECT_EQ(queued, 3);
    RyVisualEffectsDiscard();
    // A name whose text changes between runs brings its own words each time.
    EXPECT_EQ(Run("repeat for each item tName in \"wipe left,iris open,wipe left,dissolve\"\n"
                  "visual effect tName\nend repeat"),
              "|");
    std::string kinds;
    for (RyVisualEffect *effect = RyVisualEffectsFirst(); effect != nullptr; effect = effect->next)
        kinds += std::to_string(effect->type) + "/" + std::to_string(effect->direction) + " ";
    EXPECT_EQ(kinds, "27/8 18/4 27/8 17/0 ");
    RyVisualEffectsDiscard();
}

TEST_F(InterfaceStatementsTest, GoThroughTheStatement)
{
    const struct
    {
        const char *body;
        char card;
        const char *out;
    } rows[] = {
        {"go next", 'B', "|"},
        {"go to the last card", 'C', "|"},
        {"go card \"B\"", 'B', "|"},
        {"go to card 3 of stack \"Main\"", 'C', "|"},
        {"go stack \"Main\"", 'A', "|"},
        {"go card \"nowhere\"\nput the result into gOut", 'A', "No such a card|"},
        {"go stack \"nowhere\"\nput the result into gOut", 'A', "no such card|"},
        {"go card 2 of stack \"Nowhere\"\nput the result into gOut", 'A', "no such card|"},
    };
    for (const auto &row : rows)
    {
        stack->SetCurrentCard(a, false, false);
        EXPECT_EQ(Run(row.body), row.out) << row.body;
        EXPECT_EQ(stack->GetCurrentCard(), Card(row.card)) << row.body;
    }
}

TEST_F(InterfaceStatementsTest, GoByIdAndToAStackBuiltFromText)
{
    EXPECT_EQ(Run("go card id " + Id(c)), "|");
    EXPECT_EQ(stack->GetCurrentCard(), c);
    // Text that opens like a stack file but holds none builds nothing.
    EXPECT_EQ(Run("go stack \"VURA0000 no stack follows\"\nput the result into gOut"),
              "can't build stack from string|");
    EXPECT_EQ(stack->GetCurrentCard(), c);
    // A script-only stack's text builds that stack, whose card the go opens.
    EXPECT_EQ(Run("go stack (\"script\" && quote & \"Built\" & quote & return & \"on x\" & "
                  "return & \"end x\")\nput the short name of this stack into gOut"),
              "Built|");
}

TEST_F(InterfaceStatementsTest, BackAndForthThroughTheRecentCards)
{
    stack->SetCurrentCard(c, false, false);
    RyRecentCards->RemoveForStack(stack);
    EXPECT_EQ(Run("go card 1\ngo card 2\ngo card 3\ngo back 2"), "|");
    EXPECT_EQ(stack->GetCurrentCard(), a);
    EXPECT_EQ(Run("go forth"), "|");
    EXPECT_EQ(stack->GetCurrentCard(), b);
    EXPECT_EQ(Run("go recent card"), "|");
    EXPECT_EQ(stack->GetCurrentCard(), a);
    EXPECT_EQ(Run("go finish"), "|");
    EXPECT_EQ(stack->GetCurrentCard(), c);
    EXPECT_EQ(Run("go start card"), "|");
    EXPECT_EQ(stack->GetCurrentCard(), a);
}

TEST_F(InterfaceStatementsTest, PopIntoAVariablePutsTheIdAndStays)
{
    EXPECT_EQ(Run("push card 2\npop card into tCard\nput tCard into gOut"),
              "card id " + Id(b) + " of stack \"Main\"|");
    EXPECT_EQ(stack->GetCurrentCard(), a);
    EXPECT_EQ(Run("push card 3\npop card\nput the short name of this card into gOut"), "C|");
    EXPECT_EQ(stack->GetCurrentCard(), c);
}

TEST_F(InterfaceStatementsTest, HideAndShowAnObject)
{
    EXPECT_EQ(Run("hide button \"B1\"\nput the visible of button \"B1\" into gOut"), "false|");
    EXPECT_EQ(Run("show button \"B1\" at 100,100\nput the visible of button \"B1\" & \";\" & the "
                  "loc of button \"B1\" into gOut"),
              "true;100,100|");
    EXPECT_EQ(Run("hide button \"B1\" with visual effect dissolve\nput the visible of button "
                  "\"B1\" into gOut"),
              "false|");
    // Words that name nothing to hide here do nothing.
    EXPECT_EQ(Run("hide titlebar\nshow card window\nlock colormap\nunlock colormap"), "|");
}

TEST_F(InterfaceStatementsTest, LocksThroughTheStatements)
{
    EXPECT_EQ(Run("lock messages\nput the lockMessages into gOut\nunlock messages\nput comma & "
                  "the lockMessages after gOut"),
              "true,false|");
    EXPECT_EQ(Run("lock error dialogs\nput the lockErrorDialogs into gOut\nunlock error "
                  "dialogs\nput comma & the lockErrorDialogs after gOut"),
              "true,false|");
    EXPECT_EQ(Run("lock screen\nput the lockScreen into gOut\nunlock screen\nput comma & the "
                  "lockScreen after gOut"),
              "true,false|");
    EXPECT_EQ(Run("lock screen for visual effect in rect 0,0,10,10\nput the lockScreen into "
                  "gOut\nunlock screen with visual effect wipe left\nput comma & the lockScreen "
                  "after gOut"),
              "true,false|");
}

// A message sent to a card that no handler takes runs as a statement there, unless data among
// its evaluated parameters holds a line break: that would add statements of its own.
TEST_F(InterfaceStatementsTest, AnUnhandledSendOfDataWithLinesRunsNothing)
{
    std::string out = Run("put 1 & return & \"global gOut\" & return & \"put 9 into gOut\" "
                          "into tData\nsend \"wait tData\" to this card");
    EXPECT_EQ(out.substr(0, out.find(' ')), "|529");
    EXPECT_EQ(Run("put 0 into tData\nsend \"wait tData\" to this card\nput 1 into gOut"), "1|");
}

TEST_F(InterfaceStatementsTest, ObjectsAgainstObjectsAndPoints)
{
    auto *other = new TestControl;
    other->SetId(stack->NextObjectId());
    other->SetRect({40, 20, 30, 30});
    a->AttachControl(other, nullptr);
    const CommandRow rows[] = {
        {"a point inside", "put within(button 1, \"20,20\") into gOut", "true|"},
        {"a point outside", "put within(button 1, \"200,200\") into gOut", "false|"},
        {"a point of the card", "put within(this card, \"200,200\") into gOut", "true|"},
        {"overlapping buttons", "put intersect(button 1, button 2) into gOut", "true|"},
        // The test controls fill with no colour set, so they draw no pixels: only their
        // bounds meet.
        {"with a threshold", "put intersect(button 1, button 2, 255) into gOut", "false|"},
        {"by bounds", "put intersect(button 1, button 2, \"Bounds\") into gOut", "true|"},
        {"by pixels", "put intersect(button 1, button 2, \"pixels\") into gOut", "false|"},
        {"by opaque pixels", "put intersect(button 1, button 2, \"opaque pixels\") into gOut",
         "false|"},
        {"never past 255", "put intersect(button 1, button 1, 300) into gOut", "false|"},
        {"a threshold word", "put intersect(button 1, button 2, \"most\") into gOut", "|748"},
        {"the control there", "put controlAtLoc(\"20,20\") into gOut", "control 1|"},
        {"the card alone", "put controlAtLoc(\"300,200\") & \"x\" into gOut", "x|"},
        {"an empty size", "put fontStyles(\"x\", \"\") into gOut", "|217"},
        {"no such object", "put within(button 9, \"1,1\") into gOut", "|627"},
        {"no second object", "put intersect(button 1, button 9) into gOut", "|267"},
        {"a bad point", "put controlAtLoc(\"x\") into gOut", "|777"},
    };
    // The function's own error comes first, the put's and the handler's after it.
    for (const CommandRow &row : rows)
    {
        std::string out = Run(row.body);
        EXPECT_EQ(out.substr(0, out.find(' ', out.find('|'))), row.expected) << row.name;
    }
    other->SetRect({300, 200, 10, 10});
    EXPECT_EQ(Run("put intersect(button 1, button 2) into gOut"), "false|");
}

TEST_F(InterfaceStatementsTest, MovesWithoutWaitingAreTheMovingControls)
{
    const CommandRow rows[] = {
        {"a point list one a line",
         "move button 1 to \"20,20\" & return & \"40,40\" without waiting\n"
         "put the movingControls is the long id of button 1 into gOut",
         "true|"},
        {"relative to its centre",
         "move button 1 rel 5,5 in 1 second without waiting\n"
         "put the movingControls is the long id of button 1 into gOut",
         "true|"},
        {"cancel 0 does nothing", "cancel 0\nput 1 into gOut", "1|"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        RyOwnedHandle held = RyOwnedHandle::Retaining(button->GetHandle());
        RyScreenContextGet().StopMove(held, false);
    }
    EXPECT_EQ(Run("put the movingControls & 2 into gOut"), "2|");
}

TEST_F(InterfaceStatementsTest, OperandErrors)
{
    const struct
    {
        const char *body;
        const char *code;
    } rows[] = {
        {"go in a new window", "231"},
        {"go stack id (1 + \"x\")", "228"},
        {"go background (1 + \"x\")", "226"},
        {"go card (1 + \"x\")", "227"},
        {"go back (1 + \"x\")", "227"},
        {"go card 1 in window (1 + \"x\")", "229"},
        {"go card 1 of stack \"Nope\" of stack \"Main\"", "72"},
        {"go back in card 1", "879"},
        {"hide button 99", "246"},
        {"show button 99", "547"},
        {"show button 1 at \"x\"", "546"},
        {"show (1 + \"x\") cards", "545"},
        {"lock screen for visual effect in rect \"x\"", "754"},
        {"push card 99", "464"},
        {"push stack \"Main\"", "463"},
        {"click button \"x\" at 1,1", "99"},
        {"click at \"x\"", "100"},
        {"drag button \"x\" from 1,1 to 2,2", "172"},
        {"drag from \"x\" to 2,2", "175"},
        {"drag from 1,1 to \"x\"", "173"},
        {"type (1 + \"x\")", "605"},
        {"move button 99 to 1,1", "325"},
        {"move button 1 to 1,1 in \"x\" seconds", "327"},
        {"move button 1 to (1 + \"x\")", "326"},
        {"move button 1 to \"nowhere\"", "329"},
        {"move button 1 from \"x\" to 1,1", "330"},
        {"visual effect abs(\"x\")", "623"},
        {"visual effect dissolve with sound (1 + \"x\")", "623"},
        {"modal button 1", "583"},
        {"cancel (1 + \"x\")", "58"},
        {"sheet stack \"Main\" in stack (1 + \"x\")", "582"},
        {"popup widget (1 + \"x\")", "582"},
    };
    for (const auto &row : rows)
    {
        std::string out = Run(row.body);
        EXPECT_NE(
            (" " + out.substr(out.find('|') + 1) + " ").find(std::string(" ") + row.code + " "),
            std::string::npos)
            << row.body << ": " << out;
        RyVisualEffectsDiscard();
    }
}

TEST_F(InterfaceStatementsTest, MediaImageImportAndExportCommands)
{
    auto *image = new TestControl(kRyTypeImage);
    image->SetId(stack->NextObjectId());
    a->AttachControl(image, nullptr);
    const CommandRow rows[] = {
        {"nothing plays", "play videoclip stop\nput the result into gOut",
         "videoClip is not playing|"},
        {"a clip's action", "play pause videoclip \"v\"\nput the result into gOut",
         "videoClip is not playing|"},
        {"the result emptied first", "put 1 into gOut\nplay stop\nput the result after gOut", "1|"},
        {"a tempo never evaluated", "play audioclip \"a\" tempo (1 + \"x\")\nput 2 into gOut",
         "2|"},
        {"a video at its point", "play videoclip \"v\" at 5,5 options \"o\"\nput 3 into gOut",
         "3|"},
        {"an image prepared", "prepare image 1\nprepare image file \"x.png\"\nput 4 into gOut",
         "4|"},
        {"no recorder", "record sound file \"x.wav\"\nput the result into gOut", "not supported|"},
        {"pause and resume", "record pause\nrecord resume\nput 5 into gOut", "5|"},
        {"crop without an image", "crop to (1 + \"x\")\nput 6 into gOut", "6|"},
        {"the image edited",
         "crop image 1 to 1,1,5,5\nflip image 1 up\nrotate image 1 by -90\n"
         "flip left\nrotate by 400\nput 7 into gOut",
         "7|"},
        {"a stack wanted", "play \"a\" of button 1", "|391"},
        {"a bad name", "play audioclip (1 + \"x\")", "|391"},
        {"an image wanted", "prepare image button 1", "|391"},
        {"a bad image file", "prepare image file (1 + \"x\")", "|391"},
        {"a bad point", "play videoclip \"v\" at \"x\"", "|392"},
        {"bad options", "play videoclip \"v\" options (1 + \"x\")", "|393"},
        {"a bad recording file", "record sound file (1 + \"x\")", "|480"},
        {"a bad beep count", "beep \"x\"", "|44"},
        {"no image to crop", "crop image 9 to 1,1,5,5", "|136"},
        {"a bad rectangle", "crop image 1 to \"x\"", "|137"},
        {"no image to flip", "flip image 9 up", "|210"},
        {"a button is no image", "flip button 1 up", "|211"},
        {"no image to rotate", "rotate image 9 by 90", "|514"},
        {"a bad angle", "rotate image 1 by \"x\"", "|515"},
        {"no screen to import", "put 8 into gOut\nimport snapshot", "8|903"},
        {"no file to import", "put 8 into gOut\nimport png from file \"x.png\" into this card",
         "8|262"},
        {"no stack to import", "put 8 into gOut\nimport stack from file \"\"", "8|262"},
        {"a widget exported", "export button 1 to array tA\nput the keys of tA & 9 into gOut",
         "9|"},
        {"no screen to export", "put 10 into gOut\nexport snapshot to gOut", "10|191"},
        {"the legacy media queries",
         "put the sound & the movies & \",\" & the qtEffects & the qtVersion & \",\" & "
         "the recordLoudness & the recordFormats & the recordCompressionTypes & the result "
         "into gOut",
         "donedone,,0not supported|"},
        {"a bad file name", "import png from file (1 + \"x\")", "|261"},
        {"a bad rectangle", "import snapshot from rect \"x\"", "|261"},
        {"no object", "import snapshot from button 9", "|261"},
        {"a bad size", "import snapshot at size \"x\"", "|812"},
        {"no array", "import widget from array (1 + \"x\")", "|872"},
        {"a widget into a button",
         "put \"w\" into tA[\"$kind\"]\nimport widget from array tA into button 1", "|131"},
        {"an image into a button", "import png from file \"x\" into button 1", "|131"},
        {"a bad export file", "export png to file (1 + \"x\")", "|188"},
        {"a bad mask file", "export png to file \"x\" with mask (1 + \"x\")", "|188"},
        {"bad metadata", "export png with metadata (1 + \"x\") to file \"y\"", "|191"},
        {"no image to export", "export image 9 to file \"x\"", "|191"},
        {"no widget", "export png to array tA", "|192"},
        {"no colours", "export image 1 to file \"x\" as png with palette \"\"", "|705"},
        {"not a colour", "export image 1 to file \"x\" as png with palette \"nocolour\"", "|705"},
        {"too many colours", "export image 1 to file \"x\" as gif with 300 color palette", "|706"},
        {"a bad count", "export image 1 to file \"x\" as gif with \"x\" color palette", "|706"},
    };
    // An operand's own errors come before the command's code.
    for (const CommandRow &row : rows)
    {
        (void)RunTestHandler("put empty into gOut");
        std::string out = Run(row.body), expected = row.expected;
        size_t bar = out.find('|'), expected_bar = expected.find('|');
        EXPECT_EQ(out.substr(0, bar), expected.substr(0, expected_bar)) << row.name;
        std::string code = expected.substr(expected_bar + 1);
        if (code.empty())
            EXPECT_EQ(out.substr(bar), "|") << row.name;
        else
            EXPECT_NE((" " + out.substr(bar + 1) + " ").find(" " + code + " "), std::string::npos)
                << row.name << ": " << out;
    }
}

} // namespace
