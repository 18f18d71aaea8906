/*
 * Feeds small literal and failing nodes to an execution context's typed evaluation calls and
 * checks the converted value, the bool answer, the context's status and the text of the error
 * list. An error reads as its code and the two position numbers, so "7,3,4" is code 7 at position
 * 3,4, and the numbers are 0,0 when no position was set. The fixture clears the shared error lists
 * around each test, so an expected text holds that test's records alone. A context keeps its error
 * status after a failure, so a test that goes on with it resets the status where that matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "exec_test_support.h"
#include "foundation/collections/array.h"
#include "foundation/collections/set.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/run_state.h"
#include "script/syntax_node.h"

namespace
{

using TypedEvalTest = ExecTest;

// The caller owns the node. take() hands the string's reference to the literal, where the
// temporary owner would otherwise release it at the end of the statement.
RyLiteral *Literal(const char *text)
{
    return new RyLiteral(RyValueOf(TestString(text).take()));
}

// A node that records its own error, as a failing routine would.
class ThrowingNode : public RyExpression
{
  public:
    void Eval(RyExecContext &context, RyExecValue &) override { context.Throw(7); }
};

TEST_F(TypedEvalTest, LooseBoolIsTrueOnlyForTheWordTrue)
{
    struct Row
    {
        const char *text;
        bool flag;
    };
    // Text other than the word, even "" or "1", is a plain false and not a failed conversion.
    const Row rows[] = {{"TRUE", true}, {"true", true}, {"yes", false}, {"", false}, {"1", false}};
    for (const Row &row : rows)
    {
        RyExecContext context;
        std::unique_ptr<RyLiteral> node(Literal(row.text));
        // Starts as the opposite of the expected answer, so a call that succeeds without writing
        // its result is caught.
        bool flag = !row.flag;
        ASSERT_TRUE(context.EvalExprAsLooseBool(node.get(), 5, flag)) << row.text;
        EXPECT_EQ(flag, row.flag) << row.text;
    }
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(TypedEvalTest, StrictIntegersRefuseEmptyOperands)
{
    RyExecContext context;
    std::unique_ptr<RyLiteral> empty(Literal(""));
    int32_t integer = 9;
    // The lenient form reads the empty text as 0 and records nothing, which is why code 5 is
    // absent from the list below.
    ASSERT_TRUE(context.EvalExprAsInt(empty.get(), 5, integer));
    EXPECT_EQ(integer, 0);
    EXPECT_FALSE(context.EvalExprAsStrictInt(empty.get(), 6, integer));
    uint32_t unsigned_integer;
    // The context is still in error from the call before, yet this one records its own code 7 as
    // well.
    EXPECT_FALSE(context.EvalExprAsStrictUInt(empty.get(), 7, unsigned_integer));
    EXPECT_EQ(ExecErrorText(), "6,0,0\n7,0,0");
}

TEST_F(TypedEvalTest, InnerFailureThenTheCallersCode)
{
    RyExecContext context;
    context.SetPosition(3, 4);
    ThrowingNode node;
    double real;
    EXPECT_FALSE(context.EvalExprAsDouble(&node, 400, real));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    // The node's own 7 comes first and the caller's 400 after it, both with the position set
    // above.
    EXPECT_EQ(ExecErrorText(), "7,3,4\n400,3,4");
    // A node that answers not handled fails its operand the same way.
    RyExecErrors->Clear();
    RyExecContext not_handled;
    std::unique_ptr<RyLiteral> literal(Literal("1"));
    not_handled.SetStatus(kRyExecStatusNotHandled);
    RyValueRef value;
    EXPECT_FALSE(not_handled.EvalExprAsValue(literal.get(), 8, value));
    EXPECT_EQ(not_handled.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "8,0,0");
}

TEST_F(TypedEvalTest, OptionalAndLenientForms)
{
    RyExecContext context;
    RyStringRef text;
    ASSERT_TRUE(context.EvalOptionalExprAsString(nullptr, kRyCommaString, 5, text));
    EXPECT_EQ(text, kRyCommaString);
    // The default comes back as a reference that the test must release, as it would an evaluated
    // string.
    RyValueRelease(text);
    ASSERT_TRUE(context.EvalOptionalExprAsNullableString(nullptr, 5, text));
    EXPECT_EQ(text, nullptr);

    // The empty set is a shared constant, so the literal is given a reference of its own.
    RyLiteral set(RyValueRetain(RyValueOf(kRyEmptySet)));
    RyArrayRef array;
    // This form takes no error code: a value that is no array becomes an empty one and the status
    // stays normal.
    context.EvalExprAsArrayOrEmpty(&set, array);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    EXPECT_TRUE(RyArrayIsEmpty(array));
    RyValueRelease(array);

    std::unique_ptr<RyLiteral> word(Literal("no colour"));
    RyColor fallback = {1, 2, 3}, storage;
    const RyColor *color = &fallback;
    // Text that is no colour gives null, while an absent node gives the fallback's own address,
    // not a copy in storage.
    context.EvalOptionalExprAsNullableColor(word.get(), &fallback, 9, storage, color);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    context.EvalOptionalExprAsNullableColor(nullptr, &fallback, 9, storage, color);
    EXPECT_EQ(color, &fallback);
}

// Every optional form gives its default without evaluating, evaluates an operand that is
// there, and records its code when that fails; the nullable ones give null.
TEST_F(TypedEvalTest, OptionalFormsOfEveryKind)
{
    RyExecContext context;
    std::unique_ptr<RyLiteral> rectangle_text(Literal("10,20,15,25")), word(Literal("abc"));
    RyRectangle fallback = {1, 2, 3, 4}, rectangle;
    ASSERT_TRUE(context.EvalOptionalExprAsRectangle(nullptr, fallback, 5, rectangle));
    EXPECT_EQ(rectangle.x, 1);
    EXPECT_EQ(rectangle.height, 4u);
    // The text gives left, top, right and bottom, so the width is 15 - 10 = 5.
    ASSERT_TRUE(context.EvalOptionalExprAsRectangle(rectangle_text.get(), fallback, 5, rectangle));
    EXPECT_EQ(rectangle.x, 10);
    EXPECT_EQ(rectangle.width, 5u);

    RyArrayRef array = nullptr;
    ASSERT_TRUE(context.EvalOptionalExprAsArray(nullptr, kRyEmptyArray, 5, array));
    EXPECT_EQ(array, kRyEmptyArray);
    RyValueRelease(array);
    ASSERT_TRUE(context.EvalOptionalExprAsNullableArray(nullptr, 5, array));
    EXPECT_EQ(array, nullptr);
    RyNameRef name = kRyEmptyName;
    ASSERT_TRUE(context.EvalOptionalExprAsNullableName(nullptr, 5, name));
    EXPECT_EQ(name, nullptr);
    ASSERT_TRUE(context.EvalOptionalExprAsNullableName(word.get(), 5, name));
    EXPECT_EQ(Utf8(RyNameGetString(name)), "abc");
    RyValueRelease(name);

    char character = 'x';
    ASSERT_TRUE(context.EvalOptionalExprAsChar(nullptr, 'q', 5, character));
    EXPECT_EQ(character, 'q');
    RyNumberRef number;
    EXPECT_FALSE(context.EvalOptionalExprAsNumber(word.get(), kRyZero, 12, number));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    // Searches for the record instead of comparing the whole text, so further records beside it do
    // not matter.
    EXPECT_NE(ExecErrorText().find("12,0,0"), std::string::npos) << ExecErrorText();
}

TEST_F(TypedEvalTest, DebuggerRetryOnlyOutsideTry)
{
    // Static because the hook is a lambda without captures, which cannot reach an ordinary local.
    static int asked;
    asked = 0;
    RyDebugTracing = true;
    // True asks for another try: the counter gives true at 1 and 2 and false at 3.
    RyDebugTraceErrorHook = [](RyExecContext &, uint16_t, uint16_t, uint16_t)
    { return ++asked < 3; };
    std::unique_ptr<RyLiteral> word(Literal("x"));
    RyExecContext context;
    double real;
    // Taken twice, then refused: the code is recorded once.
    EXPECT_FALSE(context.TryToEvaluateExpressionAsDouble(word.get(), 1, 1, 12, real));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ExecErrorText(), "12,0,0");

    RyExecErrors->Clear();
    asked = 0;
    // Inside a try the hook is not asked at all, but the failure still records its code.
    RyTryDepth = 1;
    context.SetStatus(kRyExecStatusNormal);
    EXPECT_FALSE(context.TryToEvaluateExpressionAsDouble(word.get(), 1, 1, 12, real));
    EXPECT_EQ(asked, 0);
    // These are globals, so they are put back for the tests that follow.
    RyTryDepth = 0;
    RyDebugTracing = false;
    RyDebugTraceErrorHook = nullptr;
    EXPECT_EQ(ExecErrorText(), "12,0,0");
}

} // namespace
