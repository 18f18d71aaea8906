// Running handlers: repeat loops through the builtin helpers, recursion through the arithmetic
// module, polymorphic groups, errors from deep frames with their backtraces, in-out parameters
// across frames and the bounds on nesting.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/types/foreign.h"
#include "foundation/values/error.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// Runs handlers of fixture modules and checks their answers, their errors and the side effects
// they have on the host. The exported functions below are called from the bytecode and add to a
// tick count and a list of recorded numbers, which the tests read once a call returns. Both are
// shared by the whole file, so the fixture clears them before each test, and tests that loop over
// rows clear them again for each row. Later tests repeat calls on purpose, because a first call
// and the ones after it may take different paths through the interpreter.
int s_ticks = 0;
std::vector<double> s_records;

} // namespace

// Called by the fixtures through bindings that name no library.
RY_API void VmTestTick(void)
{
    s_ticks++;
}

RY_API void VmTestRecord(double value)
{
    s_records.push_back(value);
}

// Widening an unsigned 32-bit count to double is exact, so counts and reals can share one list and
// be compared with ==.
RY_API void VmTestRecordCount(uint32_t value)
{
    s_records.push_back(value);
}

namespace
{

class InterpreterTest : public ModuleTest
{
  protected:
    void SetUp() override
    {
        s_ticks = 0;
        s_records.clear();
    }
};

TEST_F(InterpreterTest, RepeatCountedCallsTheBodyTenTimes)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("loops.vma"));
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "CountTen", {}, result)) << TakeErrorMessage();
    EXPECT_EQ(s_ticks, 10);
}

// The argument alone decides the outcome: true gives four ticks, false gives none. A jump that
// tested the loop counter instead of its own register would give the same number of ticks for
// both.
TEST_F(InterpreterTest, AJumpAfterACountedRepeatTestsItsOwnRegister)
{
    struct Row
    {
        const char *handler;
        bool other;
        int ticks;
    };
    const Row rows[] = {
        {"CountsPastAnotherTest", true, 4},
        {"CountsPastAnotherTest", false, 0},
        {"CountsPastAnotherTrueTest", true, 4},
        {"CountsPastAnotherTrueTest", false, 0},
    };
    RyScriptModuleRef module = LoadUsable(FixtureText("loops.vma"));
    for (const Row &row : rows)
    {
        // SetUp runs once per test, not once per row, so the count is cleared here.
        s_ticks = 0;
        // The boolean constants are shared values, so one is retained before the owner, which will
        // release it, takes it.
        RyOwned<RyValue> result, argument(RyValueRetain(row.other ? kRyTrue : kRyFalse));
        ASSERT_TRUE(Call(module, row.handler, {argument}, result)) << TakeErrorMessage();
        EXPECT_EQ(s_ticks, row.ticks) << row.handler << " " << row.other;
    }
}

TEST_F(InterpreterTest, AForeignResultNeverChangesAValueSomethingElseHolds)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("loops.vma"));
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "KeepsCopy", {}, result)) << TakeErrorMessage();
    // A foreign result written in place over a value that is also held elsewhere would show up
    // here as something other than 3.
    EXPECT_EQ(IntegerOf(result), 3);
}

TEST_F(InterpreterTest, ACountedLoopNeverChangesACopyOfItsCounter)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("loops.vma"));
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "CountsWithCopies", {}, result)) << TakeErrorMessage();
    // The counter is recorded on its way down to zero. Counting down in place is only allowed
    // while nothing else holds the value, otherwise the copies would change with it.
    EXPECT_EQ(s_records, (std::vector<double>{4, 3, 2, 1, 0}));
}

struct RangeRow
{
    const char *name;
    const char *handler;
    double from, limit, step;
    std::vector<double> expected;
};

// The limit is included: 1 to 3 records 1, 2, 3. A start already past the limit records nothing,
// and going down takes a negative step, so 5 to 1 by -2 records 5, 3, 1.
TEST_F(InterpreterTest, RangedLoopsStepUpAndDown)
{
    const RangeRow rows[] = {
        {"up to", "UpTo", 1, 3, 1, {1, 2, 3}},
        {"up to, not reached", "UpTo", 4, 3, 1, {}},
        {"down to by two", "DownTo", 5, 1, -2, {5, 3, 1}},
    };
    RyScriptModuleRef module = LoadUsable(FixtureText("loops.vma"));
    for (const RangeRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        s_records.clear();
        RyOwned<RyValue> from = Real(row.from), limit = Real(row.limit), step = Real(row.step);
        RyOwned<RyValue> result;
        ASSERT_TRUE(Call(module, row.handler, {from, limit, step}, result)) << TakeErrorMessage();
        EXPECT_EQ(s_records, row.expected);
    }
}

TEST_F(InterpreterTest, RecursesThroughTheArithmeticModule)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("fib.vma"));
    RyOwned<RyValue> n = Integer(20);
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "Fib", {n}, result)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(result), 6765);
}

// One handler is called with a string and then a number, so the member must be chosen from the
// type at run time and not remembered from the first call.
TEST_F(InterpreterTest, GroupsChooseTheMemberThatFitsTheArguments)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> text = String("x"), number = Integer(3);
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "PickFor", {text}, result)) << TakeErrorMessage();
    EXPECT_EQ(StringOf(result), "string");
    ASSERT_TRUE(Call(module, "PickFor", {number}, result)) << TakeErrorMessage();
    EXPECT_EQ(StringOf(result), "number");

    // Two members accept a string here, and a tie is an error instead of a silent choice of the
    // first one.
    EXPECT_FALSE(Call(module, "ClashFor", {text}, result));
    CaughtError error = TakeError();
    EXPECT_EQ(error.type, "vantrel.lang.NoMatchingHandlerError");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The type names that follow in the message are left open.
    EXPECT_EQ(error.message.rfind("No matching handler for arguments with types (", 0), 0u)
        << error.message;
    EXPECT_NE(error.message.find("- possible handlers (OfString,AlsoOfString)"), std::string::npos)
        << error.message;
}

TEST_F(InterpreterTest, AnErrorThreeFramesDeepCarriesThreeBacktraceEntries)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> result;
    EXPECT_FALSE(Call(module, "Outer", {}, result));
    CaughtError error = TakeError();
    EXPECT_EQ(error.message, "deep trouble");
    // The lines of the invokes in Inner, Middle and Outer in calls.vma, innermost first.
    EXPECT_EQ(error.rows, (std::vector<uint32_t>{40, 44, 48}));
}

TEST_F(InterpreterTest, InOutParametersReachBackThroughEveryFrame)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyScriptInstanceRef instance = Instance(module);
    // The raw array takes over the reference, because the call may replace the slot with the
    // parameter's final value. Whatever the slot holds afterwards is the test's to release.
    RyValueRef arguments[1] = {Integer(5).take()};
    RyValueRef result = nullptr;
    ASSERT_TRUE(RyScriptCallHandlerOfInstance(instance, Name("BumpTwice"), arguments, 1, &result))
        << TakeErrorMessage();
    // Two bumps of one each, 5 to 6 to 7, must both arrive in the caller's slot.
    EXPECT_EQ(IntegerOf(arguments[0]), 7);
    RyValueRelease(arguments[0]);
    RyValueRelease(result);
}

TEST_F(InterpreterTest, ABareReturnAnswersNull)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "Nothing", {}, result)) << TakeErrorMessage();
    EXPECT_EQ(result.get(), kRyNull);
    // The null of a bare return is still checked against the declared return type, so a handler
    // that promises a number fails.
    EXPECT_FALSE(Call(module, "NothingForANumber", {}, result));
    EXPECT_EQ(TakeError().type, "vantrel.lang.ReturnValueTypeError");
}

TEST_F(InterpreterTest, AnArrayKeepsTheLaterOfTwoCaselesslyEqualKeys)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "SameKeyTwice", {}, result)) << TakeErrorMessage();
    ASSERT_EQ(RyValueGetTypeCode(result), kRyValueTypeCodeArray);
    auto *array = RyValueAs<RyArray>(result.get());
    // One entry shows that the second key replaced the first instead of being added beside it; the
    // 2 below shows that the later value won.
    EXPECT_EQ(RyArrayGetCount(array), 1u);
    RyValueRef value = nullptr;
    ASSERT_TRUE(RyArrayFetchValue(array, false, Name("key"), value));
    EXPECT_EQ(IntegerOf(value), 2);
}

TEST_F(InterpreterTest, EndlessRecursionStopsWithAnError)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> result;
    // Recursion without end has to finish as an ordinary error that the caller can take, not by
    // exhausting the native stack.
    EXPECT_FALSE(Call(module, "Forever", {}, result));
    EXPECT_EQ(TakeErrorMessage(), "handler calls nested too deeply");
}

TEST_F(InterpreterTest, WrongArgumentCountsAndTypesAreRefused)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("fib.vma"));
    RyOwned<RyValue> result;
    EXPECT_FALSE(Call(module, "Fib", {}, result));
    CaughtError count = TakeError();
    EXPECT_EQ(count.type, "vantrel.lang.WrongNumberOfArgumentsError");
    EXPECT_EQ(count.message, "Wrong number of arguments passed to handler test.fib.Fib");
    // The count is right this time, so the failure comes from the argument's type and has a
    // different error type.
    RyOwned<RyValue> text = String("twenty");
    EXPECT_FALSE(Call(module, "Fib", {text}, result));
    EXPECT_EQ(TakeError().type, "vantrel.lang.ArgumentValueTypeError");
}

} // namespace

namespace
{

// One call and its outcome. Arguments are kept as doubles, which represent every 32-bit integer
// exactly, and are turned into integer or real values when the row runs.
struct ScalarRow
{
    const char *name;
    const char *handler;
    std::vector<double> arguments;
    // Without an error: the integer answered.
    int64_t expected;
    // Null when the call should succeed. Otherwise it is compared with both the message and the
    // type of the error, so a row can give whichever identifies it.
    const char *error;
};

// Once a shim's first call has shown that it takes and answers only scalars, later calls take
// their arguments straight from the registers; every case must still answer as before. The
// rows run in order after a first call of the same shim.
TEST_F(InterpreterTest, ScalarShimsAnswerAsTheGeneralCallDoes)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("scalars.vma"));
    // The sums sit on the edges of the 32-bit range: 2147483646 + 1 still fits, while 2147483647 +
    // 1 must fail. The expected number of a failing row is not read. Repeated rows are deliberate,
    // since the second run of an instruction can take the shorter path; keep their order.
    const ScalarRow rows[] = {
        {"a sum", "Sum", {40, 2}, 42, nullptr},
        {"the largest sum", "Sum", {2147483646, 1}, 2147483647, nullptr},
        {"overflow upwards", "Sum", {2147483647, 1}, 0, "integer overflow"},
        {"overflow downwards", "Sum", {-2147483647 - 1, -1}, 0, "integer overflow"},
        {"a result register sharing its value", "Triple", {7}, 21, nullptr},
        {"reals converted to integers", "SumOfReals", {1, 2}, 3, nullptr},
        // The same instructions again, now known to call a shim over scalars.
        {"reals converted to integers again", "SumOfReals", {3, 4}, 7, nullptr},
        {"a register never assigned",
         "SumWithUnset",
         {1},
         0,
         "vantrel.lang.VariableUsedBeforeAssignedError"},
        {"a register never assigned again",
         "SumWithUnset",
         {2},
         0,
         "vantrel.lang.VariableUsedBeforeAssignedError"},
        {"overflow once more", "Sum", {2147483647, 2147483647}, 0, "integer overflow"},
        {"a call with an unboxed and a boxed argument", "FirstOfSumAndText", {2, 3}, 5, nullptr},
        {"the same call again", "FirstOfSumAndText", {4, 5}, 9, nullptr},
    };
    RyOwned<RyValue> warm;
    // This first call of the shim happens before the table, so that even the first row already
    // counts as a later call. The temporary integers live until the end of the full expression and
    // so outlast the call.
    ASSERT_TRUE(Call(module, "Sum", {Integer(1), Integer(2)}, warm)) << TakeErrorMessage();
    for (const ScalarRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The owners keep the argument values alive, while the second vector holds plain pointers
        // to them for the call. Growing the first vector moves owners, not the values they point
        // to.
        std::vector<RyOwned<RyValue>> held;
        std::vector<RyValueRef> arguments;
        for (double argument : row.arguments)
        {
            // Only SumOfReals gets real values, which forces a conversion on the way into the
            // integer shim.
            held.push_back(std::string(row.handler) == "SumOfReals" ? Real(argument)
                                                                    : Integer(int32_t(argument)));
            arguments.push_back(held.back());
        }
        RyOwned<RyValue> result;
        bool ok = Call(module, row.handler, arguments, result);
        if (row.error == nullptr)
        {
            ASSERT_TRUE(ok) << TakeErrorMessage();
            EXPECT_EQ(IntegerOf(result), row.expected);
            continue;
        }
        EXPECT_FALSE(ok);
        CaughtError caught = TakeError();
        EXPECT_TRUE(caught.message == row.error || caught.type == row.error)
            << caught.type << ": " << caught.message;
    }
}

// Two handlers sharing one constant's instruction, into a register of each one's own type, each
// get the constant as their type makes it, however often either runs.
TEST_F(InterpreterTest, ASharedConstantInstructionServesEachHandlersType)
{
    // Both handlers name the same bytecode range, so a single assignconst writes %0, which is a
    // sint local in one and a double local in the other. A converted constant remembered for the
    // instruction alone would give one handler the other's type.
    RyScriptModuleRef module =
        LoadUsable("module test.shared\nuse __builtin__\nimport sint = __builtin__ type sint\n"
                   "import double = __builtin__ type double\n"
                   "handler AsInteger() returns sint at 0 5 localtypes (sint) localnames (x)\n"
                   "handler AsReal() returns double at 0 5 localtypes (double) localnames (x)\n"
                   "bytecode\n  assignconst %0, 1\n  return %0\nend bytecode\n"
                   "export AsInteger\nexport AsReal\n");
    RyTypeInfoRef integer = nullptr, real = nullptr;
    // The order makes each handler run both right after itself and right after the other, and the
    // passes repeat that once anything cached has been filled in.
    for (int pass = 0; pass < 3; pass++)
        for (const char *handler : {"AsInteger", "AsReal", "AsReal", "AsInteger"})
        {
            SCOPED_TRACE(std::string(handler) + " pass " + std::to_string(pass));
            RyOwned<RyValue> result;
            ASSERT_TRUE(Call(module, handler, {}, result)) << TakeErrorMessage();
            ASSERT_EQ(RyValueGetTypeCode(result), kRyValueTypeCodeForeignValue);
            const void *contents =
                RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(result.get()));
            // The reference selects which of the two remembered types this run belongs to; its
            // address is compared below to choose the matching check.
            RyTypeInfoRef &type = std::string(handler) == "AsInteger" ? integer : real;
            // The first run of a handler records its result type, and each later run must produce
            // the very same type.
            if (type == nullptr) type = RyValueGetTypeInfo(result);
            EXPECT_EQ(RyValueGetTypeInfo(result), type);
            if (&type == &integer)
                EXPECT_EQ(IntegerOf(result), 1);
            else
            {
                double value;
                // The contents are raw bytes, so they are copied into a double instead of being
                // read through a cast pointer.
                std::memcpy(&value, contents, sizeof value);
                EXPECT_EQ(value, 1.0);
            }
        }
    EXPECT_NE(integer, real);
}

// A shim's call leaves null in its result register, which reads as the null value wherever it
// goes, from the first call on, and no call keeps a hold of it.
TEST_F(InterpreterTest, AShimsResultRegisterReadsAsNull)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("scalars.vma"));
    // Taken before any call, as the baseline for the check at the end. Each result is released
    // when its pass ends, so a reference kept by even one of the six calls would make the counts
    // differ.
    uint32_t references = RyValueGetRetainCount(kRyNull);
    for (const char *handler : {"ResultOfSum", "ResultOfSumPassedOn"})
        for (int pass = 0; pass < 3; pass++)
        {
            SCOPED_TRACE(std::string(handler) + " pass " + std::to_string(pass));
            RyOwned<RyValue> result;
            ASSERT_TRUE(Call(module, handler, {Integer(1), Integer(2)}, result))
                << TakeErrorMessage();
            EXPECT_EQ(result.get(), kRyNull);
        }
    EXPECT_EQ(RyValueGetRetainCount(kRyNull), references);
}

// Frames are kept for reuse, also after an error unwound a thousand of them: a reused frame's
// locals start unassigned, and recursion still counts right.
TEST_F(InterpreterTest, ReusedFramesStartEmpty)
{
    RyScriptModuleRef calls = LoadUsable(FixtureText("calls.vma"));
    RyScriptModuleRef fib = LoadUsable(FixtureText("fib.vma"));
    RyScriptModuleRef scalars = LoadUsable(FixtureText("scalars.vma"));
    RyOwned<RyValue> result;
    // Run first, so that the frames kept for reuse include those left behind by an unwound error.
    EXPECT_FALSE(Call(calls, "Forever", {}, result));
    TakeError();
    ASSERT_TRUE(Call(fib, "Fib", {Integer(15)}, result)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(result), 610);
    // Reads a local that was never assigned. A value left over from an earlier call in a reused
    // frame would make this succeed.
    EXPECT_FALSE(Call(scalars, "Unset", {}, result));
    EXPECT_EQ(TakeError().type, "vantrel.lang.VariableUsedBeforeAssignedError");
    // A deeper recursion after another failed call, to show that the second unwinding did not
    // upset the frames either.
    ASSERT_TRUE(Call(fib, "Fib", {Integer(20)}, result)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(result), 6765);
}

// A finished call lets go of what its registers hold, past the 63rd register too: the caller's
// value is held only by the caller and the result afterwards.
TEST_F(InterpreterTest, FinishedCallsLetGoOfEveryRegistersValue)
{
    RyScriptModuleRef calls = LoadUsable(FixtureText("calls.vma"));
    RyOwned<RyValue> text = String("kept");
    RyOwned<RyValue> result;
    for (int pass = 0; pass < 3; pass++)
    {
        // Drops the previous pass's hold on the text, so that only references kept by the calls
        // themselves could add up.
        result.reset();
        ASSERT_TRUE(Call(calls, "CallWide", {text.get()}, result)) << TakeErrorMessage();
    }
    // The handler passes back the caller's own value, not an equal copy; the count below relies on
    // that.
    EXPECT_EQ(result.get(), text.get());
    // One hold is the test's variable and the other is the result. A register that kept its value
    // after a call would push this to 3 or more.
    EXPECT_EQ(RyValueGetRetainCount(text), 2u);
}

// Results of scalar shims reuse values the registers let go of; a result the caller still holds
// is never among them.
TEST_F(InterpreterTest, HeldResultsKeepTheirValuesWhileLaterCallsReuseValues)
{
    RyScriptModuleRef fib = LoadUsable(FixtureText("fib.vma"));
    RyOwned<RyValue> first, second, third;
    // All three results stay held until the last call is done and are checked only then. If a
    // later call had reused a held value, an earlier answer such as 610 would have been
    // overwritten.
    ASSERT_TRUE(Call(fib, "Fib", {Integer(15)}, first)) << TakeErrorMessage();
    ASSERT_TRUE(Call(fib, "Fib", {Integer(20)}, second)) << TakeErrorMessage();
    ASSERT_TRUE(Call(fib, "Fib", {Integer(10)}, third)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(first), 610);
    EXPECT_EQ(IntegerOf(second), 6765);
    EXPECT_EQ(IntegerOf(third), 55);
}

} // namespace
