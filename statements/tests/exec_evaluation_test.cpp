/*
 * Checks evaluation at three depths: expression texts through a bare context, operator and
 * function nodes built by hand, and whole scripts compiled onto the fixture's object. Variables
 * are also driven directly, for appends, ranges, key lookup and the link between dollar globals
 * and the process environment. The tests share global state, above all the list of execution
 * errors, which gathers entries until it is cleared; a test that compares error text after earlier
 * failures has to clear it first. Error text has one entry per line, innermost failure first, with
 * the code leading each entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/explicit_variables.h"
#include "script/tests/exec_script_support.h"
#include "statements/functions/math_functions.h"
#include "statements/language/arithmetic_operators.h"

namespace
{

// Adds the evaluation of a lone expression to the script fixture. Value asserts whether the
// evaluation succeeds as well as returning its text, so a caller that expects a failure must pass
// false, or the test fails even when the returned "(failed)" matches.
class EvaluationTest : public ScriptRunTest
{
  protected:
    // The value of an expression text in a context without an object.
    std::string Value(const char *text, bool expect_success = true)
    {
        // A new context for each text keeps a failure from carrying over into the next call. The
        // error list is not part of the context and does carry over.
        RyExecContext context;
        RyOwned<RyValue> value;
        bool evaluated = context.EvalExpressionText(TestString(text), value.out());
        EXPECT_EQ(evaluated, expect_success) << text;
        // After a failure there is no value to convert, so the fixed word is returned before value
        // is read.
        if (!evaluated) return "(failed)";
        RyOwned<RyString> string;
        EXPECT_TRUE(context.ConvertToString(value, string.out()));
        return Utf8(string);
    }
};

TEST_F(EvaluationTest, ExpressionText)
{
    EXPECT_EQ(Value("1 + 2 * 3"), "7");
    EXPECT_EQ(Value("(1 + 2) * 3"), "9");
    EXPECT_EQ(Value("2 ^ 10"), "1024");
    EXPECT_EQ(Value("7 div 2"), "3");
    EXPECT_EQ(Value("7 mod 3"), "1");
    // The wrap operator counts from 1 up to its divisor, where mod counts from 0: 11 wrap 5 is 1,
    // and 10 wrap 5, tested further down, is 5 and not 0.
    EXPECT_EQ(Value("11 wrap 5"), "1");
    EXPECT_EQ(Value("5 bitxor 3"), "6");
    EXPECT_EQ(Value("1 2", false), "(failed)");
    // A text with something left over after its expression fails without an entry in the error
    // list. The empty list here also lets the next comparison match in full.
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(Value("1 / 0", false), "(failed)");
    // The division records 153 first and the evaluation around it adds 831. Both places are 0,0,
    // as no script line stands behind the text.
    EXPECT_EQ(ExecErrorText(), "153,0,0\n831,0,0");
}

TEST_F(EvaluationTest, GuardRuleAndArithmeticEdges)
{
    struct Row
    {
        const char *text;
        const char *errors;
    };
    // The largest double is about 1.8e308, so the first three rows overflow from finite operands
    // and give 152. A zero divisor gives 153, even for 0 / 0. In the last row the inner division
    // fails first, and the addition then reports its left operand with 394, the code that the
    // operator tests below get for a bad left side.
    const Row rows[] = {
        {"1e308 * 10", "152,0,0"},
        {"1e308 + 1e308", "152,0,0"},
        {"-1e308 - 1e308", "152,0,0"},
        {"0 / 0", "153,0,0"},
        {"3 wrap 0", "153,0,0"},
        {"7 div 0", "153,0,0"},
        {"(1 / 0) + 1", "153,0,0\n239,0,0\n394,0,0"},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        EXPECT_EQ(Value(row.text, false), "(failed)");
        // The comparison covers the length of the expected text alone, because the evaluation
        // around the operator adds entries after it.
        EXPECT_EQ(ExecErrorText().substr(0, strlen(row.errors)), row.errors) << row.text;
    }
    EXPECT_EQ(Value("0 ^ 0"), "1");
    EXPECT_EQ(Value("5.5 mod 2"), "1.5");
    EXPECT_EQ(Value("10 wrap 5"), "5");
    // An infinite operand may give an infinite answer. The overflow error is for infinity that
    // comes out of finite operands, as in 1e308 * 10.
    EXPECT_EQ(Value("infinity + 1"), "inf");
    // Quoted numbers are converted before the arithmetic: 2 * 3.5 is 7, less 1 is 6.
    EXPECT_EQ(Value("\"2\" * \"3.5\" - 1"), "6");
}

// Infinity goes through the operators while the answer is a number; an answer that is none is
// the not-a-number error, whichever operand was infinite.
TEST_F(EvaluationTest, OperatorsOnInfinity)
{
    struct Row
    {
        const char *text;
        const char *answer;
    };
    // A null answer marks a row that has to fail. The rows cover infinity on the left, on the
    // right and on both sides, since 1 / infinity is 0 and 5 mod infinity is 5 while infinity mod
    // 2 has no numeric answer.
    const Row rows[] = {
        {"infinity * 0", nullptr},
        {"0 * -infinity", nullptr},
        {"infinity - infinity", nullptr},
        {"-infinity + infinity", nullptr},
        {"infinity / infinity", nullptr},
        {"infinity mod 2", nullptr},
        {"infinity div infinity", nullptr},
        {"infinity wrap 3", nullptr},
        {"infinity * 2", "inf"},
        {"infinity + infinity", "inf"},
        {"-infinity - 1", "-inf"},
        {"1 / infinity", "0"},
        {"infinity ^ 2", "inf"},
        {"5 mod infinity", "5"},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        if (row.answer != nullptr)
        {
            EXPECT_EQ(Value(row.text), row.answer) << row.text;
            continue;
        }
        EXPECT_EQ(Value(row.text, false), "(failed)") << row.text;
        // The six characters take in the line end, so the entry must be complete and another must
        // follow it. This tells code 7 from a longer code that merely starts with that digit.
        EXPECT_EQ(ExecErrorText().substr(0, 6), "7,0,0\n") << row.text;
    }
    RyExecErrors->Clear();
}

// An operand that counts its evaluations.
class CountingOperand : public RyLiteral
{
  public:
    // The literal takes a reference of its own, as the take() in Text shows. The shared constant
    // one is therefore retained before it is handed over, or the literal would give up a reference
    // it does not own. The counter is held by reference and must outlive the node.
    explicit CountingOperand(int &count)
        : RyLiteral(RyValueRetain(RyValueOf(kRyOne))), m_count(count)
    {
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override
    {
        m_count++;
        RyLiteral::Eval(context, r_value);
    }

  private:
    int &m_count;
};

// Numbers are passed as text too, so the operators have to convert their operands first. The
// reference passes to the literal, and the node passes to the caller.
RyExpression *Text(const char *text)
{
    return new RyLiteral(RyValueOf(TestString(text).take()));
}

RyExpression *Array(std::initializer_list<double> numbers)
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    // Script arrays count from 1, so {2, 4} becomes element 1 and element 2. Starting at 0 would
    // leave the read-back loop, which runs from 1 to the count, short of its last element.
    int32_t index = 1;
    for (double number : numbers)
    {
        RyOwned<RyNumber> value;
        EXPECT_TRUE(RyNumberCreateWithReal(number, value.out()));
        EXPECT_TRUE(RyArrayStoreValueAtIndex(array, index++, RyValueOf(value.get())));
    }
    RyArrayRef copy;
    // The mutable array is released at the end of this function. The literal needs a reference
    // that outlasts it, and the copy provides that.
    EXPECT_TRUE(RyArrayCopy(array, copy));
    return new RyLiteral(RyValueOf(copy));
}

TEST_F(EvaluationTest, ArithmeticTemplate)
{
    // The counter is declared before the table because a lambda in it captures it by reference,
    // and it is read after the last row has run.
    int right_count = 0;
    struct Row
    {
        const char *name;
        // A function rather than a finished node: the tree is made when its row runs and belongs
        // to that pass of the loop.
        std::function<RyExpression *()> make;
        const char *errors;
        const char *result;
    };
    const Row rows[] = {
        {"text on the right",
         []
         {
             auto *node = new RyPlusOperator;
             node->SetLeft(Text("3"));
             node->SetRight(Text("a"));
             return node;
         },
         "395,0,0", nullptr},
        {"text on the left skips the right",
         [&]
         {
             // The left operand fails first, so the counting operand on the right must not be
             // evaluated. The total is checked after the loop.
             auto *node = new RyPlusOperator;
             node->SetLeft(Text("a"));
             node->SetRight(new CountingOperand(right_count));
             return node;
         },
         "394,0,0", nullptr},
        {"number over array",
         []
         {
             // A number divided by an array is refused, while the next row divides an array by a
             // number element by element: 2 / 2 and 4 / 2 give 1,2.
             auto *node = new RyOverOperator;
             node->SetLeft(Text("2"));
             node->SetRight(Array({1, 2}));
             return node;
         },
         "377,0,0", nullptr},
        {"array over number",
         []
         {
             auto *node = new RyOverOperator;
             node->SetLeft(Array({2, 4}));
             node->SetRight(Text("2"));
             return node;
         },
         "", "1,2"},
        {"number plus array",
         []
         {
             // Unlike division, addition accepts the number on the left and adds it to each
             // element: 1 + 2 and 1 + 4 give 3,5.
             auto *node = new RyPlusOperator;
             node->SetLeft(Text("1"));
             node->SetRight(Array({2, 4}));
             return node;
         },
         "", "3,5"},
        {"array plus array",
         []
         {
             auto *node = new RyPlusOperator;
             node->SetLeft(Array({2, 4}));
             node->SetRight(Array({10, 20}));
             return node;
         },
         "", "12,24"},
        {"array plus shorter array",
         []
         {
             // The left array has no element 2 to pair with 20, and the operator reports that
             // instead of treating the gap as zero.
             auto *node = new RyPlusOperator;
             node->SetLeft(Array({2}));
             node->SetRight(Array({10, 20}));
             return node;
         },
         "8,0,0", nullptr},
        {"a prefix minus negates its number",
         []
         {
             // No left operand is set, which is how the tree holds a prefix minus.
             auto *node = new RyMinusOperator;
             node->SetRight(Text("5"));
             return node;
         },
         "", "-5"},
        {"a prefix minus of an array is no number minus an array",
         []
         {
             auto *node = new RyMinusOperator;
             node->SetRight(Array({1, 2}));
             return node;
         },
         "314,0,0", nullptr},
        {"bitand of a negative",
         []
         {
             // The expected 0 shows that a negative operand counts as 0 here. Two's complement
             // would make -5 end in the byte 251, and 251 bitand 255 would be 251.
             auto *node = new RyBitAndOperator;
             node->SetLeft(Text("-5"));
             node->SetRight(Text("255"));
             return node;
         },
         "", "0"},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        std::unique_ptr<RyExpression> node(row.make());
        RyExecContext context;
        RyExecValue value = RyExecValueEmpty();
        // The marker and the empty type let the loop see whether a failing operator wrote to its
        // output. After an error both must be unchanged, so a caller can rely on the value it
        // passed in.
        value.uint_value = 0xDEAD;
        node->Eval(context, value);
        // The whole error text is compared, unlike the prefix checks above. The node is evaluated
        // directly, so no outer evaluation adds entries, and a row that succeeds must leave the
        // list empty.
        EXPECT_EQ(ExecErrorText(), row.errors) << row.name;
        if (row.result == nullptr)
        {
            EXPECT_EQ(value.type, kRyExecValueTypeNone) << row.name;
            EXPECT_EQ(value.uint_value, 0xDEADu) << row.name;
            continue;
        }
        RyOwned<RyValue> boxed;
        context.ConvertExecValueToValue(value.type, value, boxed.out());
        std::string text;
        // An array has no text form to compare, so its elements are read in order from 1 and
        // joined with commas. The cast to int drops fractions, so results in the table have to be
        // whole numbers.
        if (RyValueGetTypeCode(boxed) == kRyValueTypeCodeArray)
        {
            for (int32_t i = 1; i <= int32_t(RyArrayGetCount(RyValueAs<RyArray>(boxed.get()))); i++)
            {
                RyValueRef element;
                ASSERT_TRUE(RyArrayFetchValueAtIndex(RyValueAs<RyArray>(boxed.get()), i, element));
                double number;
                ASSERT_TRUE(context.ConvertToReal(element, number));
                text += (i > 1 ? "," : "") + std::to_string(int(number));
            }
        }
        else
        {
            RyOwned<RyString> string;
            ASSERT_TRUE(context.ConvertToString(boxed, string.out()));
            text = Utf8(string);
        }
        EXPECT_EQ(text, row.result) << row.name;
    }
    // The row with text on its left is the one that uses this counter, and 0 shows that its right
    // operand was not touched.
    EXPECT_EQ(right_count, 0);
}

TEST_F(EvaluationTest, UnaryAndStatisticsTemplates)
{
    RyExecContext context;
    RyAbsFunction abs;
    abs.argument.reset(Text("x"));
    RyExecValue value = RyExecValueEmpty();
    abs.Eval(context, value);
    EXPECT_EQ(ExecErrorText(), "3,0,0");

    struct Row
    {
        const char *name;
        std::vector<const char *> arguments;
        const char *errors;
        double sum;
    };
    // A single argument is read as a comma list, and its empty items do not count against it:
    // "1,,2," sums to 3. With several arguments each is one number, as 1 + 2.5 + 3 gives 6.5. In
    // both forms a word records 220 and then 584. The sum of 0 in those rows is filler that the
    // loop does not compare.
    const Row rows[] = {
        {"one list with a word", {"1,2,x"}, "220,0,0\n584,0,0", 0},
        {"one list with empty items", {"1,,2,"}, "", 3},
        {"several parameters", {"1", "2.5", "3"}, "", 6.5},
        {"several with a word", {"1", "x"}, "220,0,0\n584,0,0", 0},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext sum_context;
        RySumFunction sum;
        RyParameter *last = nullptr;
        for (const char *argument : row.arguments)
        {
            RyParameter *parameter = new RyParameter;
            RyExecValue text;
            RyExecValueSetWithValueRef(text, RyValueOf(TestString(argument).take()));
            parameter->SetExecValue(text);
            // The parameters form a linked list. The first goes into the function's own slot and
            // later ones are hung on the one before, which keeps the order of the row.
            if (last == nullptr)
                sum.parameters.Slot() = parameter;
            else
                last->SetNext(parameter);
            last = parameter;
        }
        RyExecValue result = RyExecValueEmpty();
        sum.Eval(sum_context, result);
        EXPECT_EQ(ExecErrorText(), row.errors) << row.name;
        if (*row.errors == 0)
        {
            // The sum comes back as a double even when the items are whole numbers, so the number
            // member is the one to read.
            EXPECT_EQ(result.type, kRyExecValueTypeDouble) << row.name;
            EXPECT_EQ(result.number, row.sum) << row.name;
        }
    }
}

TEST_F(EvaluationTest, PutJoinsCommasAndSubscripts)
{
    // Each global catches one rule. A comma in put joins values, and in a subscript it makes one
    // key, so a[1,2] and a["1,2"] are the same element. An array used as a subscript is a path: i
    // holds "b" and "c", so t[i] reads t["b"]["c"]. A word without a value stands for its own text
    // until something is put into it, which gives "undeclared" first and 5 afterwards.
    ASSERT_EQ(
        Compile("global gJoined, gKey, gPath, gWord, gWordAfter, gCased\n"
                "on main\nput 1,2 into gJoined\n"
                "put \"k\" into a[1,2]\nput a[\"1,2\"] into gKey\n"
                "put \"b\" into i[1]\nput \"c\" into i[2]\nput \"deep\" into t[\"b\"][\"c\"]\n"
                "put t[i] into gPath\n"
                "put undeclared into gWord\nput 5 into undeclared\n"
                "put undeclared into gWordAfter\n"
                "put 1 into m[\"Key\"]\nput m[\"KEY\"] into gCased\nend main"),
        "");
    EXPECT_EQ(Send("main"), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("gJoined"), "1,2");
    EXPECT_EQ(Global("gKey"), "k");
    EXPECT_EQ(Global("gPath"), "deep");
    EXPECT_EQ(Global("gWord"), "undeclared");
    EXPECT_EQ(Global("gWordAfter"), "5");
    EXPECT_EQ(Global("gCased"), "1");
}

TEST_F(EvaluationTest, KeysFollowTheCompareOptions)
{
    RyVariable *variable;
    ASSERT_TRUE(RyVariable::Create(variable));
    // Create hands back a plain pointer, so the test takes ownership at once and the variable is
    // freed even when a later assertion leaves the test.
    std::unique_ptr<RyVariable> owner(variable);
    RyOwned<RyName> upper, lower;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Key", 3, upper.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("key", 3, lower.out()));
    RyNameRef upper_key = upper.get(), lower_key = lower.get();
    RyExecContext caseless, exact;
    exact.SetCompareOptions(kRyStringOptionExact);
    variable->Store(caseless, kRyTrue, {&upper_key, 1}, kRyStoreReplace);
    // The braces make a path of one key. The same lookup of "key" finds what was stored under
    // "Key" when case is ignored, and gives the empty string, not a failure, when the exact option
    // is set.
    EXPECT_EQ(variable->FetchOnPath({&lower_key, 1}, caseless.IsCaseSensitive()), kRyTrue);
    EXPECT_EQ(variable->FetchOnPath({&lower_key, 1}, exact.IsCaseSensitive()),
              RyValueOf(kRyEmptyString));
}

TEST_F(EvaluationTest, A256thSubscriptIsRefused)
{
    std::string text = "x";
    // The loop writes x followed by 256 subscripts. The check looks for code 442 in the compile
    // errors, so the refusal comes before anything runs.
    for (int i = 0; i < 256; i++)
        text += "[1]";
    ASSERT_NE(Compile(("on main\nput 1 into " + text + "\nend main").c_str()).find("442,"),
              std::string::npos);
}

TEST_F(EvaluationTest, AppendsWorkOnBytesOrText)
{
    RyExecContext context;
    RyVariable *variable;
    ASSERT_TRUE(RyVariable::Create(variable));
    std::unique_ptr<RyVariable> owner(variable);
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDataCreateWithBytes("\x01\x02", 2, bytes.out()));
    // Native text takes bytes as bytes.
    variable->Set(context, RyValueOf(TestString("ab").get()), kRyStoreReplace);
    // Two native characters and two bytes make data of length 4. The variable changes from text to
    // data because the appended value is data.
    variable->Set(context, RyValueOf(bytes.get()), kRyStoreAppend);
    EXPECT_EQ(RyValueGetTypeCode(variable->GetValueRef()), kRyValueTypeCodeData);
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(variable->GetValueRef())), 4u);
    // Text the native bytes cannot carry takes them as text.
    RyOwned<RyString> wide;
    ASSERT_TRUE(RyStringCreateWithChars(u"\u263A", 1, wide.out()));
    variable->Set(context, RyValueOf(wide.get()), kRyStoreReplace);
    // U+263A has no native byte, so turning the text into data would lose it. The bytes join as
    // two characters instead, making a length of 3.
    variable->Set(context, RyValueOf(bytes.get()), kRyStoreAppend);
    EXPECT_EQ(RyValueGetTypeCode(variable->GetValueRef()), kRyValueTypeCodeString);
    EXPECT_EQ(RyStringGetLength(RyValueAs<RyString>(variable->GetValueRef())), 3u);
    // Text after an array replaces the array.
    variable->Store(context, kRyTrue, {nullptr, 0}, kRyStoreReplace);
    // The empty path in the step before this one replaces the variable itself with a plain value.
    // Storing under a key then turns it into an array, which the append below replaces outright.
    RyNameRef key = kRyTrueName;
    variable->Store(context, kRyTrue, {&key, 1}, kRyStoreReplace);
    variable->Set(context, RyValueOf(TestString("x").get()), kRyStoreAppend);
    EXPECT_EQ(Utf8(RyValueAs<RyString>(variable->GetValueRef())), "x");
    EXPECT_TRUE(context.Succeeded());
}

TEST_F(EvaluationTest, DollarGlobalsMirrorTheEnvironment)
{
    ASSERT_EQ(setenv("RY_EXEC_TEST_HOME", "/home/test", 1), 0);
    // The name must be absent to begin with, or a value inherited from the shell running the test
    // would spoil the checks on a new variable.
    unsetenv("RY_EXEC_TEST_NEW");
    RyExecContext context;
    RyOwned<RyName> home, fresh, first, count, lone, equals;
    ASSERT_TRUE(RyNameCreateWithNativeChars("$RY_EXEC_TEST_HOME", 18, home.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("$RY_EXEC_TEST_NEW", 17, fresh.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("$1", 2, first.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("$#", 2, count.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("$", 1, lone.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("$A=B", 4, equals.out()));
    RyVariable *variable;
    ASSERT_TRUE(RyVariableEnsureGlobal(home, variable));
    // The environment's value is already there when the global is first made, without a store from
    // the script side.
    EXPECT_EQ(Utf8(RyValueAs<RyString>(variable->GetValueRef())), "/home/test");
    // From here the link runs the other way: a store on the variable writes the environment, and
    // removing it with an empty path unsets the name there.
    variable->Set(context, RyValueOf(TestString("/elsewhere").get()), kRyStoreReplace);
    EXPECT_STREQ(getenv("RY_EXEC_TEST_HOME"), "/elsewhere");
    variable->Remove(context, {nullptr, 0});
    EXPECT_EQ(getenv("RY_EXEC_TEST_HOME"), nullptr);

    ASSERT_TRUE(RyVariableEnsureGlobal(fresh, variable));
    // A dollar name counts as environment even when no such variable exists yet, and the first
    // store then creates it.
    EXPECT_TRUE(variable->IsEnvironment());
    variable->Set(context, RyValueOf(TestString("made").get()), kRyStoreReplace);
    EXPECT_STREQ(getenv("RY_EXEC_TEST_NEW"), "made");
    // The environment is cleared behind the variable's back, so that the check at the end of the
    // test starts without a value.
    unsetenv("RY_EXEC_TEST_NEW");

    // $1 and $# carry the command line, so a store on them must stay out of the environment.
    // substr(1) drops the dollar sign to look up "1" and "#".
    for (RyNameRef name : {first.get(), count.get()})
    {
        ASSERT_TRUE(RyVariableEnsureGlobal(name, variable));
        variable->Set(context, RyValueOf(TestString("never").get()), kRyStoreReplace);
        EXPECT_EQ(getenv(Utf8(RyNameGetString(name)).substr(1).c_str()), nullptr);
    }
    // Neither can name an environment variable: "$" leaves an empty name, and "$A=B" holds the
    // equals sign that separates name from value.
    for (RyNameRef name : {lone.get(), equals.get()})
    {
        ASSERT_TRUE(RyVariableEnsureGlobal(name, variable));
        EXPECT_FALSE(variable->IsEnvironment());
    }
    // A value holding NUL is never written.
    ASSERT_TRUE(RyVariableEnsureGlobal(fresh, variable));
    // The length is given as 3 because a C string would end at the NUL. setenv would stop there
    // too and store "a", so the store has to be skipped, and the name stays unset.
    RyOwned<RyString> with_nul;
    ASSERT_TRUE(RyStringCreateWithNativeChars("a\0b", 3, with_nul.out()));
    variable->Set(context, RyValueOf(with_nul.get()), kRyStoreReplace);
    EXPECT_EQ(getenv("RY_EXEC_TEST_NEW"), nullptr);
}

TEST_F(EvaluationTest, DoScript)
{
    ASSERT_EQ(Compile("global gDoA, gDoB\non main\nend main"), "");
    RyExecContext context(&object, object.GetHandlerList());
    // The two numbers are the line and position of the calling statement, which turn up again in
    // the error entry below. An empty text is no error.
    context.DoScript(TestString(""), 4, 2);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);

    context.DoScript(TestString("put 1 into gDoA\nput 2 into gDoB"), 4, 2);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    EXPECT_EQ(Global("gDoA"), "1");
    EXPECT_EQ(Global("gDoB"), "2");

    context.DoScript(TestString("put 3 into gDoA\nput 1 / 0 into gDoB"), 4, 2);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    // Statements take effect as they run, so the first one's 3 stays although the second fails.
    EXPECT_EQ(Global("gDoA"), "3");
    std::string errors = ExecErrorText();
    // The entry names the caller's place, 4,2, and quotes the first line of the text, even though
    // the division on its second line is what failed.
    EXPECT_NE(errors.find("162,4,2,put 3 into gDoA"), std::string::npos) << errors;

    RyExecErrors->Clear();
    RyExecContext at_start(&object, object.GetHandlerList());
    at_start.DoScript(TestString("put 1 / 0 into gDoB"), 0, 0);
    EXPECT_EQ(ExecErrorText().substr(0, 8), "153,0,1\n") << ExecErrorText();

    // The switch for explicit variables is global. DoScript must run its text without that demand,
    // as tUndeclared shows, and must leave the switch on for the caller. The test then turns it
    // off so that later tests do not inherit it.
    RyExplicitVariables = true;
    RyExecContext explicit_context(&object, object.GetHandlerList());
    explicit_context.DoScript(TestString("put 7 into tUndeclared\nput tUndeclared into gDoA"), 1,
                              1);
    EXPECT_TRUE(RyExplicitVariables);
    RyExplicitVariables = false;
    EXPECT_EQ(Global("gDoA"), "7");

    RyExecContext unknown(&object, object.GetHandlerList());
    // The text main is a call to the empty handler compiled above, so it succeeds. A lone else is
    // no statement and puts the same context into error.
    unknown.DoScript(TestString("main"), 1, 1);
    EXPECT_EQ(unknown.GetStatus(), kRyExecStatusNormal);
    unknown.DoScript(TestString("else"), 1, 1);
    EXPECT_EQ(unknown.GetStatus(), kRyExecStatusError);
}

// Settings the text changes stay in the copy it runs in.
TEST_F(EvaluationTest, DoScriptKeepsTheCallersItemDelimiter)
{
    ASSERT_EQ(Compile("global gDoA\non main\nend main"), "");
    RyExecContext context(&object, object.GetHandlerList());
    // With the semicolon as delimiter, item 2 of "a;b,c" is "b,c"; with the comma it would be "c".
    // The first check therefore proves that the setting worked inside the text, and the last that
    // the caller still has its comma.
    context.DoScript(
        TestString("set the itemDelimiter to \";\"\nput item 2 of \"a;b,c\" into gDoA"), 1, 1);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("gDoA"), "b,c");
    EXPECT_TRUE(RyStringIsEqualToCString(context.GetItemDelimiter(), ",", kRyStringOptionExact));
}

} // namespace

namespace
{

TEST_F(EvaluationTest, RangesOfTextAndBytes)
{
    RyExecContext context;
    RyVariable *variable;
    ASSERT_TRUE(RyVariable::Create(variable));
    std::unique_ptr<RyVariable> owner(variable);
    variable->Set(context, RyValueOf(TestString("abcdef").get()), kRyStoreReplace);
    // A range is a start counted from 0 and a length, so {1, 2} covers "bc" in "abcdef" and the
    // result is "aXYdef". Deleting {0, 3} then removes "aXY".
    variable->ReplaceRange(context, RyValueOf(TestString("XY").get()), RyRange{1, 2}, {nullptr, 0});
    EXPECT_EQ(Utf8(RyValueAs<RyString>(variable->GetValueRef())), "aXYdef");
    variable->DeleteRange(context, RyRange{0, 3}, {nullptr, 0});
    EXPECT_EQ(Utf8(RyValueAs<RyString>(variable->GetValueRef())), "def");

    // An element is changed as a copy and stored back; data stays data.
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDataCreateWithBytes("\x01\x02\x03", 3, bytes.out()));
    RyNameRef key = kRyTrueName;
    variable->Store(context, RyValueOf(bytes.get()), {&key, 1}, kRyStoreReplace);
    // The same call works on one element when given a path. Range {1, 1} takes out the middle of
    // three bytes, leaving 2.
    variable->DeleteRange(context, RyRange{1, 1}, {&key, 1});
    RyValueRef element = variable->FetchOnPath({&key, 1}, false);
    ASSERT_EQ(RyValueGetTypeCode(element), kRyValueTypeCodeData);
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(element)), 2u);
    // The element was stored from this very value, so its length of 3 shows that the deletion did
    // not reach through to the caller's data.
    EXPECT_EQ(RyDataGetLength(bytes), 3u);
    EXPECT_TRUE(context.Succeeded());
}

} // namespace
