// Copying and cutting cards and controls to a destination, as scripts: a cut moves what it
// names (a copy where it goes, the original deleted), and a destination of the wrong kind, or
// an object that may not be deleted, changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "controls/button/button.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/owned_handle.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

class CopyToDestinationTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        other = new RyStack;
        other->SetName(MakeName("Other"));
        RyDispatcher->AppendStack(other);
        auto *card = new RyCard;
        card->SetId(other->NextObjectId());
        other->AddCard(card);
        other->SetCurrentCard(card);
        button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("X"));
        b->AttachControl(button, nullptr);
    }
    static uint32_t Cards(RyStack *in)
    {
        uint32_t count = 0;
        if (RyCard *card = in->GetCards()) do
            {
                count++;
                card = static_cast<RyCard *>(card->Next());
            } while (card != in->GetCards());
        return count;
    }
    static RyControl *Named(RyCard *card, const char *name)
    {
        return card->FindControlByName(MakeName(name), kRyTypeButton, 0);
    }
    static std::string LongId(RyObject *object)
    {
        RyOwned<RyString> id;
        if (object == nullptr || !object->FormatNameProperty(kRyPropertyLongId, 0, id.out()))
            return "(none)";
        return Utf8(id);
    }
    static std::string FirstError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }

    RyStack *other = nullptr;
    RyButton *button = nullptr;
};

TEST_F(CopyToDestinationTest, ACutControlMovesToItsDestination)
{
    RyOwnedHandle original = RyOwnedHandle::Retaining(button->GetHandle());
    RunTestHandlerIn(a, "cut button \"X\" of card \"B\" to card \"C\"\nput it into gOut");
    EXPECT_EQ(FirstError(), "");
    RyControl *moved = Named(c, "X");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Global("gOut"), LongId(moved));
    EXPECT_EQ(Named(b, "X"), nullptr);
    EXPECT_NE(moved->GetId(), button->GetId());
    RyDeletionPoolDrainCurrent();
    EXPECT_FALSE(original.IsValid());

    // Onto a stack: its current card.
    RunTestHandlerIn(a, "copy button \"X\" of card \"C\" to stack \"Other\"");
    EXPECT_EQ(FirstError(), "");
    EXPECT_NE(Named(other->GetCurrentCard(), "X"), nullptr);
    EXPECT_NE(Named(c, "X"), nullptr) << "a copy leaves its source";
}

TEST_F(CopyToDestinationTest, ACutCardMovesToTheOtherStack)
{
    RunTestHandlerIn(a, "cut card \"B\" to stack \"Other\"\nput it into gOut");
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Cards(stack), 2u);
    ASSERT_EQ(Cards(other), 2u);
    RyCard *copy = other->GetCurrentCard();
    EXPECT_TRUE(copy->HasName(MakeName("B")));
    EXPECT_EQ(Global("gOut"), LongId(copy));
    EXPECT_NE(Named(copy, "X"), nullptr) << "with its controls";
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), stack);
}

TEST_F(CopyToDestinationTest, ACardAfterAControlStillGoesIntoTheStack)
{
    // The button goes to Other's current card; the card after it to Other itself.
    RunTestHandlerIn(a, "copy button \"X\" of card \"B\" and card \"C\" to stack \"Other\"");
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Cards(other), 2u);
    EXPECT_NE(Named(other->GetCards(), "X"), nullptr);
}

TEST_F(CopyToDestinationTest, NothingChangesWhenAnyObjectCannotGo)
{
    const struct
    {
        const char *statement;
        const char *error;
    } rows[] = {
        {"copy card 3 to card 1", "124"},
        {"cut card 3 to card 1", "124"},
        {"copy button \"X\" of card \"B\" and card 3 to card 1", "124"},
        // The card whose script runs cannot be deleted, so it is not copied either; the
        // card's own reason comes before the command's 76.
        {"cut card \"A\" to stack \"Other\"", "347"},
        {"copy stack \"Other\" to stack \"Main\"", "126"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.statement);
        RunTestHandlerIn(a, row.statement);
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(Cards(stack), 3u);
        EXPECT_EQ(Cards(other), 1u);
        EXPECT_NE(Named(b, "X"), nullptr);
    }
}

} // namespace
