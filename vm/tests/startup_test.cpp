// Start-up state: the builtin descriptors and their modules, the executable as the default
// library, script objects, the VM's error types and texts, the shim indices that builtin
// bindings may use, and the bound on dependency chains.
#include <iterator>

#include "foundation/values/error.h"
#include "vm/builtins/builtin_shims.h"
#include "vm/module.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class StartupTest : public ModuleTest
{
};

// Every module compiled into the program.
const char *const kBuiltinNames[] = {
    "__builtin__",          "com.vantrel.arithmetic",     "com.vantrel.logic",
    "com.vantrel.math",     "com.vantrel.mathfoundation", "com.vantrel.bitwise",
    "com.vantrel.string",   "com.vantrel.assert",         "com.vantrel.char",
    "com.vantrel.codeunit", "com.vantrel.date",           "com.vantrel.byte",
    "com.vantrel.binary",   "com.vantrel.list",           "com.vantrel.array",
    "com.vantrel.sort",     "com.vantrel.type",           "com.vantrel.typeconvert",
    "com.vantrel.file",     "com.vantrel.foreign",        "com.vantrel.java",
    "com.vantrel.stream",   "com.vantrel.system",         "com.vantrel.unittest.__impl",
    "com.vantrel.unittest", "com.vantrel.canvas",         "com.vantrel.engine",
    "com.vantrel.widget",   "com.vantrel.emscripten",     "com.vantrel.extensions.libbrowser"};
// Taken from the table, so a module that is compiled in but not listed above, or listed but not
// compiled in, makes the counts differ.
constexpr int kBuiltinCount = int(std::size(kBuiltinNames));

bool CountModule(void *context, RyScriptModuleRef module)
{
    // A descriptor need not have a module behind it, as the empty one registered further down
    // shows; skipping null keeps the count to real modules.
    if (module != nullptr) ++*static_cast<int *>(context);
    return true;
}

bool StopAtFirst(void *context, RyScriptModuleRef)
{
    ++*static_cast<int *>(context);
    return false;
}

TEST_F(StartupTest, BuiltinModulesAreLoadedUsableAndListedOnce)
{
    int count = 0;
    EXPECT_TRUE(RyScriptForEachBuiltinModule(CountModule, &count));
    EXPECT_EQ(count, kBuiltinCount);
    int calls = 0;
    // The callback's refusal becomes the walk's own result, and the single call shows that no
    // further module is visited.
    EXPECT_FALSE(RyScriptForEachBuiltinModule(StopAtFirst, &calls));
    EXPECT_EQ(calls, 1);
    for (const char *name : kBuiltinNames)
    {
        RyScriptModuleRef module;
        ASSERT_TRUE(RyScriptLookupModule(Name(name), module)) << name;
        EXPECT_TRUE(module->usable) << name;
    }
    // Ending a walk early is an answer, not a failure, so it must leave no error behind.
    EXPECT_FALSE(RyErrorIsPending());
}

TEST_F(StartupTest, RegisteringADescriptorTwiceLeavesTheListAlone)
{
    // Static because registration links the descriptor itself into a list that lives on after the
    // test; a local one would leave a dangling pointer there.
    static RyBuiltinModule descriptor = {};
    RyScriptRegisterBuiltinModule(&descriptor);
    // Linking the descriptor a second time would change its next pointer. If it were put in front
    // of itself, next would point back to it and a walk would never end.
    RyBuiltinModule *next = descriptor.next;
    RyScriptRegisterBuiltinModule(&descriptor);
    EXPECT_EQ(descriptor.next, next);
    int count = 0;
    EXPECT_TRUE(RyScriptForEachBuiltinModule(CountModule, &count));
    // The descriptor is now on the list but has no module, so the count stays the same.
    EXPECT_EQ(count, kBuiltinCount);
}

bool RefuseEveryLibrary(RyScriptModuleRef, RyStringRef, RySLibraryRef &)
{
    return RyErrorThrowGeneric(RySTR("no libraries here"));
}

TEST_F(StartupTest, AnEmptyLibraryNameIsTheExecutableWhateverTheCallback)
{
    // Installed before the empty name is tried, so success there can only mean that the callback
    // was not asked or was overruled.
    RyScriptSetLoadLibraryCallback(RefuseEveryLibrary);
    RySLibraryRef library = nullptr;
    EXPECT_TRUE(RyScriptLoadForeignLibrary(nullptr, kRyEmptyString, library));
    EXPECT_EQ(library, RyScriptGetExecutableLibrary());
    // The load gives its caller a reference to release, while the executable's getter above is
    // used without one.
    RyValueRelease(library);
    // A name that is not empty does reach the callback, and the callback's own error comes back
    // unchanged.
    EXPECT_FALSE(RyScriptLoadForeignLibrary(nullptr, RySTR("libm.so.6"), library));
    EXPECT_EQ(TakeErrorMessage(), "no libraries here");
    // The callback is not tied to a module and would go on refusing libraries in later tests. The
    // checks above are EXPECTs, which do not return, so this line is reached even when one fails.
    RyScriptSetLoadLibraryCallback(nullptr);
}

TEST_F(StartupTest, ScriptObjectsCountTheirReferences)
{
    // Null is accepted and counts as no references.
    EXPECT_EQ(RyScriptGetRetainCountOfObject(nullptr), 0u);
    RyScriptModuleRef module = Load("module test.counted\n");
    EXPECT_EQ(RyScriptGetRetainCountOfObject(module), 1u);
    RyScriptRetainModule(module);
    EXPECT_EQ(RyScriptGetRetainCountOfObject(module), 2u);
    RyScriptReleaseModule(module);
    EXPECT_EQ(RyScriptGetCurrentModule(), nullptr);
    // Setting answers the module that was current before: null first, then this module when null
    // is put back. The last call also keeps the module from staying current after the test.
    EXPECT_EQ(RyScriptSetCurrentModule(module), nullptr);
    EXPECT_EQ(RyScriptSetCurrentModule(nullptr), module);
}

struct ErrorRow
{
    // Selects the error type; the name beside it is given without the "vantrel.lang." prefix,
    // which the comparison adds.
    RyScriptErrorKind kind;
    const char *name;
    const char *message;
};

TEST_F(StartupTest, TheErrorTypesExpandTheirTemplates)
{
    const ErrorRow rows[] = {
        {kRyScriptErrorVariableUsedBeforeAssigned, "VariableUsedBeforeAssignedError",
         "Variables must be assigned before being used - variable V in M.H"},
        {kRyScriptErrorReturnValueType, "ReturnValueTypeError",
         "Value is not of correct type for return - expected type T when returning from M.H"},
        {kRyScriptErrorVariableValueType, "VariableValueTypeError",
         "Value is not of correct type for assignment to variable - expected type T for "
         "assigning to variable V in M.H"},
        {kRyScriptErrorArgumentValueType, "ArgumentValueTypeError",
         "Value is not of correct type for passing as argument - expected type T for passing to "
         "parameter P of M.H"},
        {kRyScriptErrorNotABooleanValue, "NotABooleanValueError", "Value is not a boolean"},
        {kRyScriptErrorNotAStringValue, "NotAStringValueError", "Value is not a string"},
        {kRyScriptErrorWrongNumberOfArguments, "WrongNumberOfArgumentsError",
         "Wrong number of arguments passed to handler M.H"},
        {kRyScriptErrorForeignHandlerBinding, "ForeignHandlerBindingError",
         "Unable to bind foreign handler M.H"},
        {kRyScriptErrorPolymorphicHandlerBinding, "PolymorphicHandlerBindingError",
         "Unable to bind appropriate handler"},
        {kRyScriptErrorNoMatchingHandler, "NoMatchingHandlerError",
         "No matching handler for arguments with types (TS) - possible handlers (HS)"},
        {kRyScriptErrorCannotSetReadOnlyProperty, "CannotSetReadOnlyPropertyError",
         "Cannot set read-only property M.Q"},
        {kRyScriptErrorPropertyUsedBeforeAssigned, "PropertyUsedBeforeAssignedError",
         "Properties must be set before begin used - property M.Q"},
        {kRyScriptErrorPropertyValueType, "PropertyValueTypeError",
         "Value is not of correct type for setting property - expected type T for setting "
         "property M.Q"},
        {kRyScriptErrorNotAHandlerValue, "NotAHandlerValueError", "Value is not a handler"},
        {kRyScriptErrorHandlerNotFound, "HandlerNotFoundError", "No handler H in module M"},
        {kRyScriptErrorPropertyNotFound, "PropertyNotFoundError", "No property Q in module M"},
    };
    for (const ErrorRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Every kind gets all eight keys, and its template takes the ones it uses and ignores the
        // rest. The values all differ, so "type" mistaken for "types" would show as T in place of
        // TS. The null ends the argument list and cannot be dropped. The String temporaries live
        // until the call returns, so the raw pointers stay valid.
        RyErrorCreateAndThrow(RyScriptErrorType(row.kind), "module", String("M").get(), "handler",
                              String("H").get(), "variable", String("V").get(), "parameter",
                              String("P").get(), "property", String("Q").get(), "type",
                              String("T").get(), "types", String("TS").get(), "handlers",
                              String("HS").get(), nullptr);
        CaughtError error = TakeError();
        EXPECT_EQ(error.type, std::string("vantrel.lang.") + row.name);
        EXPECT_EQ(error.message, row.message);
    }
}

TEST_F(StartupTest, TypeShimsAnswerTheFoundationsBuiltinTypes)
{
    // The position in this array is the shim's index. Bindings name shims by number, so a shim
    // inserted among these would silently shift the meaning of the numbers after it.
    RyTypeInfoRef *const expected[] = {
        &kRyAnyTypeInfo,    &kRyNullTypeInfo,   &kRyBooleanTypeInfo, &kRyNumberTypeInfo,
        &kRyStringTypeInfo, &kRyDataTypeInfo,   &kRyArrayTypeInfo,   &kRyProperListTypeInfo,
        &kRyBoolTypeInfo,   &kRySIntTypeInfo,   &kRyUIntTypeInfo,    &kRyFloatTypeInfo,
        &kRyDoubleTypeInfo, &kRyPointerTypeInfo};
    for (uint32_t i = 0; i < 14; i++)
    {
        RyTypeInfoRef type = nullptr;
        // The result goes through the first pointer; the second, for arguments, is null because
        // these shims take none.
        kRyBuiltinShims[i](&type, nullptr);
        EXPECT_EQ(type, *expected[i]) << "shim " << i;
    }
    EXPECT_EQ(RyNameTypeInfo(), kRyNameTypeInfo);
    EXPECT_EQ(RyListTypeInfo(), kRyListTypeInfo);
    EXPECT_EQ(RySetTypeInfo(), kRySetTypeInfo);
}

struct ShimRow
{
    const char *name;
    const char *binding;
    bool binds;
};

TEST_F(StartupTest, OnlyPlainDigitsBelowTheTableSizeNameAShim)
{
    // "014" must mean fourteen, where octal would give twelve. 814 is below the table's size of
    // 823 but has no row, so a bound check alone does not settle whether an index binds. 823 is
    // the first index past the end.
    const ShimRow rows[] = {
        {"a shim with a row", "14", true},
        {"leading zeros", "014", true},
        {"an index without a row", "814", false},
        {"the table's size", "823", false},
        {"a sign", "+14", false},
        {"a space", " 14", false},
    };
    for (const ShimRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Run sets count to 1, passes it to Step to be changed in place, and returns register 1,
        // which receives Step's result.
        RyScriptModuleRef module =
            Load(std::string("module test.shims\nuse __builtin__\n"
                             "import uint = __builtin__ type uint\n"
                             "import bool = __builtin__ type bool\n"
                             "foreign handler Step(inout count as uint) returns bool binds \"") +
                 row.binding + "\"\n" +
                 "handler Run() returns bool\n  local count as uint\n  assignconst count, 1\n"
                 "  invoke Step, %1, count\n  return %1\nend handler\nexport Run\n");
        RyScriptSetModuleShimTable(module, kRyBuiltinShims);
        // This must succeed even for the rows that do not bind: a bad index is found when Step is
        // called, not when the module is made usable.
        ASSERT_TRUE(RyScriptEnsureModuleIsUsable(module)) << TakeErrorMessage();
        RyOwned<RyValue> result;
        EXPECT_EQ(Call(module, "Run", {}, result), row.binds) << TakeErrorMessage();
        // The rows that do not bind leave an error pending, since a check that passes never
        // evaluates its message and so never takes it.
        RyErrorReset();
        // Every row loads a module named test.shims, and a second one is refused while the first
        // is loaded.
        ReleaseAll();
    }
}

TEST_F(StartupTest, BoundsChainsOfDependencies)
{
    // Long enough that the walk from the head passes the limit with a few modules to spare.
    constexpr int kLength = kRyScriptDependencyDepthLimit + 4;
    for (int i = 0; i < kLength; i++)
    {
        std::string text = "module test.chain" + std::to_string(i) + "\n";
        // Module i uses module i + 1, and the last uses none, which ends the chain.
        if (i + 1 < kLength) text += "use test.chain" + std::to_string(i + 1) + "\n";
        // Each module is loaded before the one it uses, so a dependency is looked up when the
        // module is made usable and not while it is read.
        Load(text);
    }
    RyScriptModuleRef head;
    ASSERT_TRUE(RyScriptLookupModule(Name("test.chain0"), head));
    EXPECT_FALSE(RyScriptEnsureModuleIsUsable(head));
    EXPECT_EQ(TakeErrorMessage(), "module dependencies nested too deeply");
    // From module 100 on, the chain has limit + 4 - 100 modules, which is 96 below the limit. Its
    // success also shows that the failed attempt from the head did not spoil the modules further
    // down.
    RyScriptModuleRef middle;
    ASSERT_TRUE(RyScriptLookupModule(Name("test.chain100"), middle));
    EXPECT_TRUE(RyScriptEnsureModuleIsUsable(middle)) << TakeErrorMessage();
}

} // namespace
