// The long id a new control reports through "it", and the long id of a control made before,
// after each change that alters how the card and its stack read in it. A card keeps the ending
// its controls' long ids share, so every one of these changes must be seen by that ending.
#include <gtest/gtest.h>

#include <string>

#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

class LongIdAfterChangesTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        // A second main stack, the default one, which can become a substack of "Main".
        tools = new RyStack;
        tools->SetName(MakeName("Tools"));
        RyDispatcher->AppendStack(tools);
        card = new RyCard;
        card->SetId(tools->NextObjectId());
        tools->AddCard(card);
        tools->SetCurrentCard(card);
        RyObjectHandle::AssignFromObject(RyDefaultStack, tools);
    }
    // Runs the change, then a "create button" and a read of the long id of the first button
    // on the card: "it" and that long id, a line each.
    std::string AfterChange(const std::string &change)
    {
        EXPECT_EQ(RunTestHandlerIn(card, change + "\ncreate button\nput it & return after gOut\n" +
                                             "put the long id of button 1 after gOut"),
                  kRyExecStatusNormal)
            << change;
        return Global("gOut");
    }
    // The long id of the control made last on the card, whose id is known only afterwards.
    std::string Newest() const
    {
        return std::to_string(card->GetControls()->GetPrev()->GetControl()->GetId());
    }

    RyStack *tools = nullptr;
    RyCard *card = nullptr;
};

TEST_F(LongIdAfterChangesTest, EveryChangeOfTheCardOrItsStacksShowsInTheNextLongId)
{
    // Each change is made on top of the ones before it; the text after "of " is what the
    // card and its stacks read as then.
    struct Row
    {
        const char *change;
        const char *card_and_stacks;
    };
    const std::string id = std::to_string(card->GetId());
    const Row rows[] = {
        {"", "card id # of stack \"Tools\""},
        {"set the name of this stack to \"Kit\"", "card id # of stack \"Kit\""},
        {"set the filename of this stack to \"/tmp/kit.rev\"",
         "card id # of stack \"/tmp/kit.rev\""},
        {"set the filename of this stack to \"/tmp/other.rev\"",
         "card id # of stack \"/tmp/other.rev\""},
        {"set the filename of this stack to empty", "card id # of stack \"Kit\""},
        {"set the mainstack of this stack to \"Main\"",
         "card id # of stack \"Kit\" of stack \"Main\""},
        {"set the name of stack \"Main\" to \"Home\"",
         "card id # of stack \"Kit\" of stack \"Home\""},
        {"set the filename of stack \"Home\" to \"/tmp/home.rev\"",
         "card id # of stack \"Kit\" of stack \"/tmp/home.rev\""},
        {"set the name of this stack to \"Box\"",
         "card id # of stack \"Box\" of stack \"/tmp/home.rev\""},
        {"set the mainstack of this stack to \"Box\"", "card id # of stack \"Box\""},
        {"set the id of this card to 5000", "card id 5000 of stack \"Box\""},
        {"set the name of this card to \"Named\"", "card id 5000 of stack \"Box\""},
    };
    std::string first;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.change);
        std::string ending = row.card_and_stacks;
        if (size_t at = ending.find('#'); at != std::string::npos) ending.replace(at, 1, id);
        std::string answer = AfterChange(row.change);
        if (first.empty()) first = Newest();
        EXPECT_EQ(answer, "button id " + Newest() + " of " + ending + "\nbutton id " + first +
                              " of " + ending);
    }
}

TEST_F(LongIdAfterChangesTest, TheClassicAddressingNamesTheCardBeforeTheControl)
{
    const std::string ending =
        " of card id " + std::to_string(card->GetId()) + " of stack \"Tools\"";
    std::string plain = AfterChange("");
    std::string first = Newest();
    EXPECT_EQ(plain, "button id " + first + ending + "\nbutton id " + first + ending);
    std::string classic = AfterChange("set the hcAddressing of this stack to true");
    EXPECT_EQ(classic,
              "card button id " + Newest() + ending + "\ncard button id " + first + ending);
}

TEST_F(LongIdAfterChangesTest, EachKindMadeInTurnReadsWithItsOwnWords)
{
    // Kinds alternate on one card and the classic addressing goes on and off between them:
    // no new control reads with the words of the one made before it.
    struct Row
    {
        const char *change;
        const char *kind;
        const char *words;
    };
    const Row rows[] = {
        {"", "button", "button"},
        {"", "field", "field"},
        {"", "button", "button"},
        {"set the hcAddressing of this stack to true", "button", "card button"},
        {"", "field", "card field"},
        {"", "group", "group"},
        {"", "field", "card field"},
        {"set the hcAddressing of this stack to false", "field", "field"},
        {"", "scrollbar", "scrollbar"},
        {"", "graphic", "graphic"},
        {"", "group", "group"},
        {"", "button", "button"},
    };
    const std::string ending =
        " of card id " + std::to_string(card->GetId()) + " of stack \"Tools\"";
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.change) + " / " + row.kind);
        ASSERT_EQ(RunTestHandlerIn(card, row.change + std::string("\ncreate ") + row.kind +
                                             "\nput it into gOut"),
                  kRyExecStatusNormal);
        EXPECT_EQ(Global("gOut"), std::string(row.words) + " id " + Newest() + ending);
    }
}

TEST_F(LongIdAfterChangesTest, AnEndingOfAnyLengthOrTextReadsWhole)
{
    // Stack names outside the native characters, and longer than any buffer a long id is
    // written in, between short plain ones.
    struct Row
    {
        std::string name;   // as the script writes it
        std::string answer; // as it reads in UTF-8
    };
    const std::string long_name(300, 'k');
    const Row rows[] = {
        {"\"Tools\"", "Tools"},
        {"numToCodepoint(24037) & numToCodepoint(20855)", "\xE5\xB7\xA5\xE5\x85\xB7"},
        {"\"Tools\"", "Tools"},
        {"\"" + long_name + "\"", long_name},
        {"\"Kit\"", "Kit"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string answer = AfterChange("set the name of this stack to " + row.name);
        std::string ending =
            " of card id " + std::to_string(card->GetId()) + " of stack \"" + row.answer + "\"";
        std::string first = std::to_string(card->GetControls()->GetControl()->GetId());
        EXPECT_EQ(answer, "button id " + Newest() + ending + "\nbutton id " + first + ending);
    }
}

} // namespace
