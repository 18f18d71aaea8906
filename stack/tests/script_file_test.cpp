// An engine started on a plain script file: with no main stack loaded, a file that is no stack
// becomes the script of a faceless "vurScript" stack, and a script that does not compile or
// has no handler is refused with its reason on standard error.
#include <gtest/gtest.h>

#include <string>

#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/tests/stream_bytes.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

class ScriptFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        m_no_ui = RyNoUI;
        RyNoUI = false;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyNoUI = m_no_ui;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // The load's status, with what it wrote on standard error.
    RyIOStatus Load(const std::string &text, RyStack *&r_stack, std::string &r_error)
    {
        ReadHandle handle(text);
        testing::internal::CaptureStderr();
        RyIOStatus status =
            RyDispatcher->LoadStackFile(RySTR("/s/run.txt"), nullptr, handle, r_stack);
        r_error = testing::internal::GetCapturedStderr();
        return status;
    }

    bool m_no_ui = false;
};

TEST_F(ScriptFileTest, AScriptRunsFacelessAsTheFirstHomeAndDefaultStack)
{
    RyStack *stack = nullptr;
    std::string error;
    ASSERT_EQ(Load("on startUp\r\n  put 1 into x\r\nend startUp", stack, error), kRyIOStatusNormal);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(RyNoUI);
    EXPECT_EQ(RyDispatcher->GetStacks(), stack);
    EXPECT_EQ(stack->GetOwner(), RyDispatcher);
    EXPECT_EQ(RyObjectHandle::Get(RyHomeStack), stack);
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), stack);
    EXPECT_EQ(Utf8(RyNameGetString(stack->GetName())), "vurScript");
    EXPECT_EQ(Utf8(stack->GetScript()), "on startUp\n  put 1 into x\nend startUp\n");
}

TEST_F(ScriptFileTest, AScriptThatCannotRunIsRefusedWithItsReason)
{
    struct Row
    {
        const char *label;
        const char *text;
        const char *error;
    };
    const Row rows[] = {
        {"no handlers", "-- nothing here\n", ": Script has no handlers\n"},
        {"parse error", "on a\n  put 1 into\nend a\n", ": Script parsing error at line "},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        RyStack *stack = nullptr;
        std::string error;
        EXPECT_EQ(Load(row.text, stack, error), kRyIOStatusError);
        EXPECT_EQ(stack, nullptr);
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        // The stack made for it stays the first main stack, so a second file is no script.
        ASSERT_NE(RyDispatcher->GetStacks(), nullptr);
        RyDispatcher->DestroyStack(RyDispatcher->GetStacks());
    }
}

} // namespace
