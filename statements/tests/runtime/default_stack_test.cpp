// "defaultstack" from a button's handler: a substack of the default stack or another main stack
// becomes the default stack by its name; a name no stack has is error 454 and changes nothing;
// with no default stack the main stacks are still searched.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"

namespace
{

class DefaultStackTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_inner = NewStack("Inner", 2001);
        m_home->AppendSubstack(m_inner);
        m_other = NewStack("Other", 3001);
        m_other->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_other);
    }
    static RyStack *NewStack(const char *name, uint32_t id)
    {
        auto *stack = new RyStack;
        stack->SetName(RyOwned<RyName>(RyNAME(name)));
        stack->SetId(id);
        stack->AddCard(new RyCard);
        return stack;
    }

    RyStack *m_inner = nullptr;
    RyStack *m_other = nullptr;
};

TEST_F(DefaultStackTest, ANameFoundBecomesTheDefaultStack)
{
    const struct
    {
        const char *name;
        bool from_none;
        const char *error;
        int expected; // 0 home, 1 inner, 2 other
    } rows[] = {
        {"Home", false, "", 0},       {"inner", false, "", 1}, {"Other", false, "", 2},
        {"Nowhere", false, "454", 0}, {"", false, "454", 0},   {"Other", true, "", 2},
        {"Inner", true, "", 1},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + (row.from_none ? " (from none)" : ""));
        RyObjectHandle::AssignFromObject(RyDefaultStack, row.from_none ? nullptr : m_home);
        // The handler runs in the button whatever the default stack is.
        RunInButton(std::string("set the defaultStack to \"") + row.name + "\"");
        EXPECT_EQ(FirstExecError(), row.error);
        RyStack *expected[] = {m_home, m_inner, m_other};
        EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), expected[row.expected]);
    }
}

TEST_F(DefaultStackTest, TheDefaultStackReadsAsItsName)
{
    EXPECT_EQ(RunInButton("set the defaultStack to \"Other\"\nput the defaultStack into gOut"),
              "Other");
}

} // namespace
