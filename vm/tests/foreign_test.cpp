// Foreign handlers: the binding grammar and its errors, calls into a shared library and into
// the C library's variadic snprintf, out parameters, a callback from C into a VM handler, and
// the limits of one call's argument storage.
#include <cstdarg>
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "vm/tests/vm_test_support.h"

// Checks binding strings from a table of inputs and expected fields or errors, then runs handlers
// from a single module whose text is read from a fixture and pointed at the test library. Each
// call test loads that module afresh and judges the call by its result, its out arguments, a
// shared buffer or the error it leaves. The exported C functions give foreign code something to
// reach in this program. Two pieces of state outlive a call, the text buffer and this finalisation
// counter, so a test that reads either one resets it just before the call it measures.
extern int g_vm_test_copy_finalisations;

namespace
{

char s_buffer[64];

} // namespace

// Exported so that code outside can reach the buffer, which has internal linkage. The pointer is
// to static storage, so the caller must not free it and later writes overwrite earlier text.
RY_API void *VmTestBuffer(void)
{
    return s_buffer;
}

// The extra arguments are never read, so the result reflects the fixed argument alone.
RY_API int32_t VmTestVariadic(int32_t first, ...)
{
    return first;
}

// The callback runs before this returns and its pointer is not kept, so it need only stay valid
// for the length of the call.
RY_API int32_t VmTestApplyOnce(int32_t (*callback)(int32_t), int32_t value)
{
    return callback(value);
}

namespace
{

std::string Utf8(RyStringRef string)
{
    char *text = nullptr;
    if (string == nullptr || !RyStringConvertToUTF8String(string, text)) return "<none>";
    std::string copy = text;
    std::free(text);
    return copy;
}

// A null error marks a string that must parse. A null library or function leaves that field
// unchecked, and rows with an error ignore everything except the message.
struct BindingRow
{
    const char *name;
    const char *binding;
    uint32_t kind;
    const char *library;
    const char *function;
    bool ui;
    const char *error;
};

TEST(ForeignBindingTest, ParsesBindingStrings)
{
    // In "libm.so.6>cos!stdcall" the library stands before ">", the function after it, and "!"
    // starts a suffix; "?" starts the thread. The function is the bare name: "NSThing.+make"
    // yields "make" and "run(I)V" yields "run". An unknown language such as "python:" still
    // parses, with kind 0, and is refused only when the handler is called.
    const BindingRow rows[] = {
        {"library, function and convention", "libm.so.6>cos!stdcall", 1, "libm.so.6", "cos", false,
         nullptr},
        {"function on the ui thread", "cos?UI", 1, "", "cos", true, nullptr},
        {"the c language", "c:libm.so.6>cos", 1, "libm.so.6", "cos", false, nullptr},
        {"objc class method", "objc:Lib>NSThing.+make", 3, "Lib", "make", false, nullptr},
        {"java static method", "java:com.x.Y>run(I)V!static", 4, nullptr, "run", false, nullptr},
        {"another language", "python:spam", 0, nullptr, nullptr, false, nullptr},
        {"a convention that is none", "cos!sideways", 0, nullptr, nullptr, false,
         "unknown calling convention"},
        {"no function", "c:>", 0, nullptr, nullptr, false,
         "no function specified in binding string"},
        {"a thread that is none", "cos?worker", 0, nullptr, nullptr, false,
         "unknown thread affinity specified in binding string"},
    };
    for (const BindingRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyScriptForeignBinding binding;
        bool parsed = RyScriptParseBindingString(RySTR(row.binding), binding);
        if (row.error != nullptr)
        {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(TakeErrorMessage(), row.error);
            continue;
        }
        ASSERT_TRUE(parsed) << TakeErrorMessage();
        EXPECT_EQ(binding.kind, row.kind);
        EXPECT_EQ(binding.ui_thread, row.ui);
        if (row.library != nullptr)
        {
            EXPECT_EQ(Utf8(binding.library), row.library);
        }
        if (row.function != nullptr)
        {
            EXPECT_EQ(Utf8(binding.function), row.function);
        }
        RyScriptForeignBindingRelease(binding);
    }
}

class ForeignCallTest : public ModuleTest
{
  protected:
    RyScriptModuleRef LoadForeign()
    {
        std::string library = RY_VM_TEST_LIBRARY;
        std::string text = FixtureText("foreign.vma");
        // Each search starts again from the beginning, so the library path must not itself contain
        // the placeholder or the loop would never end. The 11 is the placeholder's length.
        for (size_t at; (at = text.find("TESTLIBRARY")) != std::string::npos;)
            text.replace(at, 11, library);
        return LoadUsable(text);
    }
};

TEST_F(ForeignCallTest, CallsIntoASharedLibrary)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "CallAdd", {Integer(40), Integer(2)}, result)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(result), 42);
    ASSERT_TRUE(Call(module, "CallScale", {Real(1.5), Real(-4)}, result)) << TakeErrorMessage();
    // Exact comparison is sound because 1.5, -4 and -6 are all represented exactly in binary
    // floating point.
    EXPECT_EQ(RealOf(result), -6.0);
}

TEST_F(ForeignCallTest, OutParametersComeBackAsForeignValues)
{
    RyScriptModuleRef module = LoadForeign();
    RyScriptInstanceRef instance = Instance(module);
    // take() moves the references out of their owners, so the array has to release them below. The
    // last two slots start null and are filled by the call: 17 divided by 5 gives 3, remainder 2.
    RyValueRef arguments[4] = {Integer(17).take(), Integer(5).take(), nullptr, nullptr};
    RyValueRef result = nullptr;
    ASSERT_TRUE(RyScriptCallHandlerOfInstance(instance, Name("CallDivide"), arguments, 4, &result))
        << TakeErrorMessage();
    EXPECT_EQ(RyValueGetTypeCode(arguments[2]), kRyValueTypeCodeForeignValue);
    EXPECT_EQ(IntegerOf(arguments[2]), 3);
    EXPECT_EQ(IntegerOf(arguments[3]), 2);
    for (RyValueRef argument : arguments)
        RyValueRelease(argument);
    RyValueRelease(result);
}

TEST_F(ForeignCallTest, CCallsBackIntoAVmHandler)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "CallApply", {Integer(10)}, result)) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(result), 12);
}

TEST_F(ForeignCallTest, CallsSnprintfThroughTheVariadicPath)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    // Clearing first means that text left by an earlier call cannot satisfy the comparison.
    std::memset(s_buffer, 0, sizeof s_buffer);
    ASSERT_TRUE(Call(module, "CallFormat", {Integer(42), Real(2.5), String("abc")}, result))
        << TakeErrorMessage();
    EXPECT_STREQ(s_buffer, "42 2.50 abc");
    // snprintf returns the length without the terminator: 2 + 1 + 4 + 1 + 3 = 11.
    EXPECT_EQ(IntegerOf(result), 11);
}

TEST_F(ForeignCallTest, RefusesAThirtyThirdArgumentAndFinalisesThePreparedOnes)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(module, "CallCount32", {}, result)) << TakeErrorMessage();
    // The callee sees the copy of the value made from 3, which the test type marks as odd.
    EXPECT_EQ(IntegerOf(result), 7);
    // The successful call above may have counted finalisations too, so the count restarts here.
    g_vm_test_copy_finalisations = 0;
    EXPECT_FALSE(Call(module, "CallCount33", {}, result));
    EXPECT_EQ(TakeError().type, "vantrel.lang.OutOfMemoryError");
    // The refusal comes after 32 arguments have been prepared, and each of those copies must be
    // finalised even though the function is never entered.
    EXPECT_EQ(g_vm_test_copy_finalisations, 32);
}

TEST_F(ForeignCallTest, RefusesTheWrongNumberOfArguments)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    EXPECT_FALSE(Call(module, "CallAddThree", {Integer(1), Integer(2)}, result));
    EXPECT_EQ(TakeError().type, "vantrel.lang.WrongNumberOfArgumentsError");
}

struct BindFailureRow
{
    const char *name;
    const char *handler;
    const char *message;
};

TEST_F(ForeignCallTest, ExplainsBindingsThatCannotBeMade)
{
    // Loading succeeds with these bindings in the module, so each failure appears only when its
    // handler is called.
    RyScriptModuleRef module = LoadForeign();
    const BindFailureRow rows[] = {
        {"a missing symbol", "CallMissing", "Unable to bind foreign handler test.foreign.Missing"},
        {"an objc binding", "CallObjC", "objc binding not supported on this platform"},
        {"another language", "CallPython", "unknown language"},
        {"a java method, which no runtime here has", "CallJava",
         "Unable to bind foreign handler test.foreign.Java"},
        {"a library that is not there", "CallNoLibrary", "unable to load foreign library"},
    };
    for (const BindFailureRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyValue> result;
        EXPECT_FALSE(Call(module, row.handler, {}, result));
        EXPECT_EQ(TakeErrorMessage(), row.message);
    }
}

TEST_F(ForeignCallTest, CallsBackIntoTheVmNestOnlySoDeep)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    // The recursion must end in an ordinary script error; without a limit it would exhaust the
    // native stack and take the test process down.
    EXPECT_FALSE(Call(module, "Deep", {Integer(1)}, result));
    EXPECT_EQ(TakeErrorMessage(), "handler calls nested too deeply");
}

TEST_F(ForeignCallTest, AFetchOfAnUnbindableHandlerGivesNull)
{
    RyScriptModuleRef module = LoadForeign();
    RyOwned<RyValue> result;
    // Unlike calling the handler, fetching it is no error when it cannot be bound: the call
    // succeeds and yields the null value, kRyNull.
    ASSERT_TRUE(Call(module, "FetchMissing", {}, result)) << TakeErrorMessage();
    EXPECT_EQ(result.get(), kRyNull);
}

} // namespace
