// Argument records as callers build and evaluate them: the setters, boxing in place, the
// evaluation forms with their error, and the count of arguments that designate variables.
#include <gtest/gtest.h>

#include "foundation/values/number.h"
#include "script/tests/exec_script_support.h"

namespace
{

class ParametersTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_EQ(Compile("local sDeclared"), "");
    }

    // A parameter read from the text at script level, or null when it did not parse.
    RyParameter *Parse(const char *text)
    {
        RyTokenScanner scanner;
        EXPECT_TRUE(scanner.InitWithObject(&object, object.GetHandlerList(), TestString(text)));
        auto *parameter = new RyParameter;
        if (parameter->Parse(scanner) != kRyParseStatusNormal)
        {
            delete parameter;
            return nullptr;
        }
        return parameter;
    }

    static std::string Text(RyExecContext &context, RyValueRef value)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(value, text.out()));
        return Utf8(text);
    }

    std::string EvalText(RyParameter &parameter)
    {
        RyExecContext context;
        RyOwned<RyValue> value;
        parameter.Eval(context, value.out());
        EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
        return Text(context, value);
    }
};

TEST_F(ParametersTest, SettersReplaceTheOwnValue)
{
    struct Row
    {
        const char *name;
        void (*set)(RyParameter &);
        RyExecValueType type;
        const char *text;
    } rows[] = {
        {"number", [](RyParameter &p) { p.SetNumber(2.5); }, kRyExecValueTypeDouble, "2.5"},
        {"rectangle",
         [](RyParameter &p) {
             p.SetRectangle({1, 2, 30, 40});
         },
         kRyExecValueTypeRectangle, "1,2,31,42"},
        {"value copy",
         [](RyParameter &p) { ASSERT_TRUE(p.SetValue(RyValueOf(TestString("copied").get()))); },
         kRyExecValueTypeStringRef, "copied"},
        {"value taken over",
         [](RyParameter &p) { p.SetValueRef(RyValueOf(TestString("taken").take())); },
         kRyExecValueTypeStringRef, "taken"},
        {"exec value copy",
         [](RyParameter &p)
         {
             RyExecValue value = RyExecValueEmpty();
             value.int_value = -7;
             value.type = kRyExecValueTypeInt;
             ASSERT_TRUE(p.SetExecValueCopy(value));
         },
         kRyExecValueTypeInt, "-7"},
        {"cleared",
         [](RyParameter &p)
         {
             p.SetNumber(1);
             p.Clear();
         },
         kRyExecValueTypeNone, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParameter parameter;
        parameter.SetNumber(99);
        row.set(parameter);
        EXPECT_EQ(parameter.GetExecValue().type, row.type);
        EXPECT_EQ(EvalText(parameter), row.text);
    }
}

TEST_F(ParametersTest, ATypedValueIsBoxedOnceInPlace)
{
    RyParameter parameter;
    parameter.SetNumber(3);
    RyValueRef boxed = parameter.GetValueRef();
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(RyValueGetTypeCode(boxed), kRyValueTypeCodeNumber);
    EXPECT_EQ(parameter.GetExecValue().type, kRyExecValueTypeNumberRef);
    EXPECT_EQ(parameter.GetValueRef(), boxed);
    RyParameter empty;
    RyExecContext context;
    EXPECT_EQ(Text(context, empty.GetValueRef()), "");
}

TEST_F(ParametersTest, ArgumentsEvaluateWith380)
{
    std::unique_ptr<RyParameter> good(Parse("2 * 3"));
    std::unique_ptr<RyParameter> bad(Parse("1 / 0"));
    ASSERT_NE(good, nullptr);
    ASSERT_NE(bad, nullptr);
    RyExecContext context;
    RyOwned<RyValue> value;
    ASSERT_TRUE(good->EvalArgument(context, value.out()));
    EXPECT_EQ(Text(context, value), "6");
    RyOwned<RyString> text;
    ASSERT_TRUE(good->EvalAsString(context, text.out()));
    EXPECT_EQ(Utf8(text), "6");

    EXPECT_FALSE(bad->EvalArgument(context, value.out()));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_NE(ExecErrorText().find("380,"), std::string::npos) << ExecErrorText();

    RyParameter no_expression;
    RyExecContext fresh;
    ASSERT_TRUE(no_expression.EvalAsString(fresh, text.out()));
    EXPECT_EQ(Utf8(text), "");
}

TEST_F(ParametersTest, CountsTheArgumentsThatDesignateVariables)
{
    RyParameterChain chain;
    RyParameter *last = nullptr;
    for (const char *text : {"sDeclared", "1", "tWord[2]", "3 + tWord"})
    {
        RyParameter *parameter = Parse(text);
        ASSERT_NE(parameter, nullptr) << text;
        if (last == nullptr)
            chain.Slot() = parameter;
        else
            last->SetNext(parameter);
        last = parameter;
    }
    EXPECT_EQ(RyParameterCountVariables(chain.GetFirst()), 2u);
    EXPECT_EQ(RyParameterCountVariables(nullptr), 0u);
    RyParameter held;
    held.SetNumber(1);
    EXPECT_EQ(RyParameterCountVariables(&held), 0u);
}

} // namespace
