// Who frees what in the language core's node base: deleting a statement leaves the rest of its
// chain, and a chain is freed link by link, whatever its length, without a deep stack. Under the
// leak checker every test here also shows that nothing is left behind. The statements' nodes
// have theirs in statements/tests/node_ownership_test.cpp.
#include <gtest/gtest.h>

#include "script/syntax_node.h"

namespace
{

// Statements that count their own destruction.
int g_destroyed = 0;

class CountedStatement : public RyStatement
{
  public:
    ~CountedStatement() override { g_destroyed++; }
};

class NodeOwnershipTest : public testing::Test
{
  protected:
    void SetUp() override { g_destroyed = 0; }
};

// Statements linked into a chain, first to last.
RyStatement *Chain(int count)
{
    RyStatement *first = nullptr;
    for (int i = 0; i < count; i++)
    {
        RyStatement *statement = new CountedStatement;
        statement->SetNext(first);
        first = statement;
    }
    return first;
}

TEST_F(NodeOwnershipTest, DeletingAStatementLeavesTheRestOfItsChain)
{
    RyStatement *first = Chain(3);
    RyStatement *second = first->GetNext();
    delete first;
    EXPECT_EQ(g_destroyed, 1);
    ASSERT_NE(second->GetNext(), nullptr);
    RyStatement::DeleteList(second);
    EXPECT_EQ(g_destroyed, 3);
}

TEST_F(NodeOwnershipTest, DeleteListFreesAChainOfAnyLength)
{
    RyStatement::DeleteList(nullptr);
    RyStatement::DeleteList(Chain(100000));
    EXPECT_EQ(g_destroyed, 100000);
}

} // namespace
