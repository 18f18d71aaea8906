// A stack's place among the main stacks and substacks as scripts change it: the main stack
// named, the errors of a move that cannot be made, and the substacks set by name.
#include <string>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "objects/object/deletion_pool.h"
#include "script/property_ids.h"
#include "stack/tests/property_test_support.h"

namespace
{

class MainStackPropertiesTest : public PropertyFixture
{
  protected:
    // None of these is deleted through its pointer here: TearDown deletes whatever main stacks the
    // dispatcher then holds, and sub belongs to first.
    RyStack *first = nullptr, *second = nullptr, *sub = nullptr;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        RyDispatcher = new RyDispatch;
        first = Named("First");
        // The root records what reaches the end of the message path.
        first->SetOwner(&root);
        RyDispatcher->AppendStack(first);
        second = Named("Second");
        second->SetOwner(first);
        RyDispatcher->AppendStack(second);
        sub = Named("Sub");
        first->AppendSubstack(sub);
        // Messages sent while the stacks were put together are dropped, so a test sees only those
        // of its own writes.
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The head of the list is taken anew on each turn, because a test may have moved, copied
        // or deleted stacks. It leaves the dispatcher before it is deleted, which also lets the
        // loop move on.
        while (RyStack *main = RyDispatcher->GetStacks())
        {
            RyDispatcher->RemoveStack(main);
            delete main;
        }
        // The pool is emptied while the dispatcher still exists.
        RyDeletionPoolDrainCurrent();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        PropertyFixture::TearDown();
    }
    // Makes a stack with a single card and no owner. The caller has to hand it to the dispatcher
    // or to a main stack, or nothing deletes it.
    static RyStack *Named(const char *name)
    {
        auto *made = new RyStack;
        made->SetName(MakeName(name));
        auto *only = new RyCard;
        only->SetId(made->NextObjectId());
        made->AddCard(only);
        return made;
    }
};

TEST_F(MainStackPropertiesTest, AStackMovesUnderAnotherMainStackAndBack)
{
    EXPECT_EQ(Read(*sub, kRyPropertyMainStack), "First");
    EXPECT_EQ(Read(*second, kRyPropertyMainStack), "Second");
    const struct
    {
        const char *label;
        int which;
        const char *name;
        const char *errors;
    } refused[] = {
        {"no such stack", 2, "Nowhere", "565,0,0"},
        {"a substack cannot be a main stack", 2, "Sub", "566,0,0"},
        {"the first main stack stays", 1, "Second", "560,0,0"},
    };
    for (const auto &row : refused)
    {
        SCOPED_TRACE(row.label);
        RyStack *target = row.which == 1 ? first : second;
        EXPECT_FALSE(Write(*target, kRyPropertyMainStack, row.name));
        EXPECT_EQ(Errors(), row.errors);
    }
    EXPECT_TRUE(MessageLog().empty());

    // Second goes behind Sub in the list of substacks, so its number becomes 2.
    ASSERT_TRUE(Write(*second, kRyPropertyMainStack, "First"));
    EXPECT_FALSE(RyDispatcher->IsMainStack(second));
    EXPECT_EQ(Read(*first, kRyPropertySubstacks), "Sub\nSecond");
    EXPECT_EQ(Read(*second, kRyPropertyNumber), "2");
    // A substack that is given its own name as main stack becomes a main stack again.
    ASSERT_TRUE(Write(*second, kRyPropertyMainStack, "Second"));
    EXPECT_TRUE(RyDispatcher->IsMainStack(second));
    EXPECT_EQ(Read(*first, kRyPropertySubstacks), "Sub");
    // Each message names the old main stack and then the new one.
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root mainStackChanged Second First",
                                                      "root mainStackChanged First Second"}));
}

TEST_F(MainStackPropertiesTest, AMainStackWithSubstacksCannotMoveUnderAnother)
{
    // Second is not the first main stack, so here the error comes from its substack alone.
    second->AppendSubstack(Named("Own"));
    EXPECT_FALSE(Write(*second, kRyPropertyMainStack, "First"));
    EXPECT_EQ(Errors(), "560,0,0");
    EXPECT_TRUE(RyDispatcher->IsMainStack(second));
}

TEST_F(MainStackPropertiesTest, SubstacksAreKeptCopiedOrMissingLineByLine)
{
    // The write reports failure for the two names it cannot find, yet the other lines take effect:
    // Second is copied, Sub is kept, and the list takes the order of the lines.
    ASSERT_FALSE(Write(*first, kRyPropertySubstacks, "Ghost\nSecond\nSub\nPhantom"));
    EXPECT_EQ(Errors(), "559,0,0,Ghost\n559,0,0,Phantom");
    EXPECT_EQ(Read(*first, kRyPropertySubstacks), "Second\nSub");
    EXPECT_TRUE(RyDispatcher->IsMainStack(second)) << "the stack named is copied, not moved";
    RyStack *copy = first->GetFirstSubstack();
    EXPECT_NE(copy, second);
    EXPECT_EQ(first->GetNextSubstack(copy), sub) << "a substack of the name is kept";
    // One message for each line that named a stack, in line order. Sub was under First already, so
    // its message names First twice.
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root mainStackChanged Second First",
                                                      "root mainStackChanged First First"}));
}

TEST_F(MainStackPropertiesTest, EmptySubstacksDeleteThemAllAndOnlyAMainStackHasThem)
{
    EXPECT_FALSE(Write(*sub, kRyPropertySubstacks, "First"));
    EXPECT_EQ(Errors(), "566,0,0");
    // After this write sub is no longer a substack of first, and its pointer must not be used
    // again.
    ASSERT_TRUE(Write(*first, kRyPropertySubstacks, ""));
    EXPECT_EQ(Read(*first, kRyPropertySubstacks), "");
    EXPECT_EQ(first->GetFirstSubstack(), nullptr);
}

} // namespace
