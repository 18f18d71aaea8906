// Showing cards in turn: the cards taken after the current one, wrapping round, the marked
// ones only when asked, the abort key between cards, and the counts that show nothing.
#include <string>
#include <vector>

#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Notes the card current each time the abort key is asked, and presses it at the given ask.
class AbortScreen : public RyScreenContext
{
  public:
    // Filled in by SetUp once the base fixture has built the stack. CheckAbortKey goes through it
    // without a check, so no ask may come before that.
    RyStack *stack = nullptr;
    std::vector<RyCard *> shown;
    // Counted from 1, since the current card is noted before the comparison. The default of 0
    // therefore matches no ask and the key stays unpressed.
    size_t abort_at = 0;
    bool CheckAbortKey() override
    {
        shown.push_back(stack->GetCurrentCard());
        return shown.size() == abort_at;
    }
};

class ShowCardsTest : public StackFixture
{
  protected:
    AbortScreen screen;
    RyExecContext context;
    std::vector<RyCard *> cards;

    void SetUp() override
    {
        // Set before the base fixture builds its stack and cleared after it is torn down, so
        // whatever the base asks of the screen in between reaches this one.
        RyScreenContextSet(&screen);
        StackFixture::SetUp();
        screen.stack = stack;
        // The fixture's own card takes index 0, which Shown() prints as place 1.
        cards = {card};
    }
    void TearDown() override
    {
        StackFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    void AddCards(uint32_t count)
    {
        for (uint32_t i = 0; i < count; i++)
        {
            RyCard *more = new RyCard;
            more->SetId(stack->NextObjectId());
            stack->AddCard(more);
            cards.push_back(more);
        }
        // Each turn has to start from place 1, whichever card was left current by the adding.
        stack->SetCurrentCard(card);
    }
    // The cards current at each ask, by their 1-based place.
    std::string Shown()
    {
        // One digit is written for each ask, so the text is unambiguous for up to nine cards. A
        // card missing from the list would add nothing.
        std::string places;
        for (RyCard *at : screen.shown)
            for (size_t i = 0; i < cards.size(); i++)
                if (cards[i] == at) places += std::to_string(i + 1);
        return places;
    }
};

TEST_F(ShowCardsTest, ThreeCardsOfTwoWrapRound)
{
    AddCards(1);
    stack->ShowCards(context, 3, false);
    // From card 1 the turn goes to 2, wraps to 1 and ends on 2. The key is asked after each card
    // has become current, so the start itself is not noted.
    EXPECT_EQ(Shown(), "212");
    EXPECT_EQ(stack->GetCurrentCard(), cards[1]);
    EXPECT_FALSE(context.HasError());
}

TEST_F(ShowCardsTest, TheAbortKeyStopsAtTheCardReached)
{
    AddCards(3);
    // The first ask already answers true, with card 2 current by then: the turn stops there
    // instead of going back to card 1.
    screen.abort_at = 1;
    RyExecErrors->Clear();
    stack->ShowCards(context, 3, false);
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(stack->GetCurrentCard(), cards[1]);
    EXPECT_TRUE(context.HasError());
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    EXPECT_EQ(Text(errors).substr(0, 4), "488,");
    RyExecErrors->Clear();
}

TEST_F(ShowCardsTest, MarkedCardsOnlyAndTheCountsThatShowNothing)
{
    AddCards(3);
    cards[2]->SetMarked(true);
    cards[0]->SetMarked(true);
    stack->ShowCards(context, 3, true);
    EXPECT_EQ(stack->GetCurrentCard(), cards[2]);
    // Cards 1 and 3 are marked. The key is asked at each card gone past, while an unmarked one
    // leaves the current card as it was: past 2 (still 1), 3, past 4 (still 3), 1, past 2 (still
    // 1), 3. That is six asks for the three cards counted.
    EXPECT_EQ(Shown(), "133113") << "the unmarked cards are passed over";

    const struct
    {
        const char *label;
        uint32_t count;
        bool any_marked;
    } rows[] = {
        {"a count of 0", 0, true},
        {"no card marked", 4, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        for (RyCard *each : cards)
            each->SetMarked(row.any_marked);
        stack->SetCurrentCard(card);
        screen.shown.clear();
        stack->ShowCards(context, row.count, true);
        EXPECT_EQ(stack->GetCurrentCard(), card);
        EXPECT_LE(screen.shown.size(), cards.size()) << "at most one round";
    }
}

} // namespace
