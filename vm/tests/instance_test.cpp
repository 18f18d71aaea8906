// Instances: shared and per-widget instances, properties over variables and handlers, calls by
// name, the handler-value cache and the widget hooks.
#include <string>
#include <vector>

#include "foundation/types/handler.h"
#include "foundation/values/error.h"
#include "vm/module.h"
#include "vm/tests/vm_test_support.h"
#include "vm/vm_state.h"

namespace
{

// Exercises script instances from the outside: a fixture module is loaded, an instance is
// obtained, and properties and handlers are reached by name or through a definition. Results are
// checked by value, failures by the type or message of the error taken afterwards. Taking the
// error also clears it, so later checks in the same test start without one pending. The hook test
// at the end additionally shares a log with two free functions, which it clears before installing
// them.
class InstanceTest : public ModuleTest
{
  protected:
    // Turns a property read into the type of error it raised, or an empty string when the read
    // succeeded. The value of a successful read is released here, as only the outcome matters.
    std::string GetError(RyScriptInstanceRef instance, const char *property)
    {
        RyValueRef value = nullptr;
        if (RyScriptGetPropertyOfInstance(instance, Name(property), value))
        {
            RyValueRelease(value);
            return "";
        }
        return TakeError().type;
    }
};

TEST_F(InstanceTest, ALibraryHasOneInstanceAndAWidgetOnePerWidget)
{
    RyScriptModuleRef library = LoadUsable(FixtureText("properties.vma"));
    EXPECT_EQ(Instance(library), Instance(library));
    RyScriptModuleRef widget = LoadUsable(FixtureText("widget.vma"));
    RyScriptInstanceRef first = Instance(widget);
    RyScriptInstanceRef second = Instance(widget);
    // Asserted rather than expected, because the property checks below mean nothing if both names
    // refer to one instance.
    ASSERT_NE(first, second);
    ASSERT_TRUE(RyScriptSetPropertyOfInstance(first, Name("Thing"), Integer(9)));
    // Only the first widget was assigned, so the second must still report its variable as
    // unassigned; shared storage would give 9 here.
    EXPECT_EQ(GetError(second, "Thing"), "vantrel.lang.PropertyUsedBeforeAssignedError");
    EXPECT_EQ(GetError(first, "Thing"), "");
}

TEST_F(InstanceTest, PropertiesReadAndWriteTheirVariables)
{
    RyScriptInstanceRef instance = Instance(LoadUsable(FixtureText("properties.vma")));
    // This read has to come before the first assignment, since it checks the unassigned state.
    EXPECT_EQ(GetError(instance, "Thing"), "vantrel.lang.PropertyUsedBeforeAssignedError");
    // Written as "thing" and read as "THING", which shows that property names match without regard
    // to case.
    ASSERT_TRUE(RyScriptSetPropertyOfInstance(instance, Name("thing"), String("set")));
    RyValueRef value = nullptr;
    ASSERT_TRUE(RyScriptGetPropertyOfInstance(instance, Name("THING"), value));
    EXPECT_EQ(StringOf(value), "set");
    RyValueRelease(value);

    ASSERT_TRUE(RyScriptSetPropertyOfInstance(instance, Name("Count"), Integer(4)));
    // A value of the wrong type must be refused without touching the variable, which is why the
    // earlier 4 is read again below.
    EXPECT_FALSE(RyScriptSetPropertyOfInstance(instance, Name("Count"), String("four")));
    EXPECT_EQ(TakeError().type, "vantrel.lang.PropertyValueTypeError");
    ASSERT_TRUE(RyScriptGetPropertyOfInstance(instance, Name("Count"), value));
    EXPECT_EQ(IntegerOf(value), 4);
    RyValueRelease(value);
}

TEST_F(InstanceTest, PropertiesGoThroughHandlersAndRefuseWhatTheyCannotDo)
{
    RyScriptInstanceRef instance = Instance(LoadUsable(FixtureText("properties.vma")));
    ASSERT_TRUE(RyScriptSetPropertyOfInstance(instance, Name("Doubled"), Integer(21)))
        << TakeErrorMessage();
    RyValueRef value = nullptr;
    ASSERT_TRUE(RyScriptGetPropertyOfInstance(instance, Name("Doubled"), value))
        << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(value), 21);
    RyValueRelease(value);
    EXPECT_FALSE(RyScriptSetPropertyOfInstance(instance, Name("Fixed"), Integer(1)));
    CaughtError read_only = TakeError();
    EXPECT_EQ(read_only.type, "vantrel.lang.CannotSetReadOnlyPropertyError");
    EXPECT_EQ(read_only.message, "Cannot set read-only property test.props.Fixed");
    // An unknown name has its own error type, distinct from the one for a property that exists but
    // cannot be set.
    EXPECT_EQ(GetError(instance, "Missing"), "vantrel.lang.PropertyNotFoundError");
}

TEST_F(InstanceTest, CallsByNameWithAndWithoutTheHandlerHavingToExist)
{
    RyScriptInstanceRef instance = Instance(LoadUsable(FixtureText("properties.vma")));
    RyValueRef result = nullptr;
    EXPECT_FALSE(RyScriptCallHandlerOfInstance(instance, Name("Absent"), nullptr, 0, &result));
    CaughtError missing = TakeError();
    EXPECT_EQ(missing.type, "vantrel.lang.HandlerNotFoundError");
    EXPECT_EQ(missing.message, "No handler Absent in module test.props");
    // The same absent name through the lenient call: it succeeds, answers null and leaves no
    // error, where the strict call above fails.
    ASSERT_TRUE(
        RyScriptCallHandlerOfInstanceIfFound(instance, Name("Absent"), nullptr, 0, &result));
    EXPECT_EQ(result, kRyNull);
    EXPECT_FALSE(RyErrorIsPending());
    RyValueRelease(result);
}

// A handler looked up once by any spelling of its name is then called without a lookup; a name
// that is not an exported handler, or a module not yet usable, finds nothing.
TEST_F(InstanceTest, AHandlerFoundOnceIsCalledDirectly)
{
    RyScriptModuleRef module = Load(FixtureText("properties.vma"));
    ASSERT_NE(module, nullptr);
    // Looked up before the module is made usable, so the exported name must still find nothing.
    // The same lookup succeeds further down.
    EXPECT_EQ(RyScriptFindHandlerOfModule(module, Name("Twice")), nullptr);
    ASSERT_TRUE(RyScriptEnsureModuleIsUsable(module)) << TakeErrorMessage();
    RyScriptInstanceRef instance = Instance(module);
    ASSERT_TRUE(RyScriptSetPropertyOfInstance(instance, Name("Count"), Integer(6)));
    RyScriptDefinition *twice = RyScriptFindHandlerOfModule(module, Name("TWICE"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice, RyScriptFindExport(module, Name("Twice"), kRyScriptDefinitionKindHandler));
    RyValueRef result = nullptr;
    ASSERT_TRUE(RyScriptCallHandlerOfInstanceDirect(instance, twice, nullptr, 0, &result));
    EXPECT_EQ(IntegerOf(result), 6);
    RyValueRelease(result);
    // Count was set as a property above, so it is a known name that still must not be found as a
    // handler, in either spelling.
    for (const char *absent : {"Absent", "Count", "count"})
        EXPECT_EQ(RyScriptFindHandlerOfModule(module, Name(absent)), nullptr) << absent;
    EXPECT_FALSE(RyErrorIsPending());
}

// Not being usable yet is an answer, not a failure: the caller makes the module usable first.
TEST_F(InstanceTest, AModuleNotYetUsableHasNoInstanceAndNoError)
{
    RyScriptModuleRef module = Load(FixtureText("properties.vma"));
    // Load alone leaves the module unusable, and the rest of the test depends on that; LoadUsable
    // would defeat it.
    ASSERT_FALSE(module->usable);
    RyScriptInstanceRef instance = nullptr;
    EXPECT_FALSE(RyScriptCreateInstanceOfModule(module, instance));
    EXPECT_EQ(instance, nullptr);
    EXPECT_FALSE(RyErrorIsPending());
}

TEST_F(InstanceTest, HandlerValuesAreCachedAndDieWithTheirInstance)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("properties.vma"));
    RyScriptInstanceRef instance = nullptr;
    // The test creates this instance itself because it also releases it halfway through.
    ASSERT_TRUE(RyScriptCreateInstanceOfModule(module, instance));
    RyScriptDefinition *twice =
        RyScriptFindExport(module, Name("Twice"), kRyScriptDefinitionKindHandler);
    RyHandlerRef first = nullptr, second = nullptr;
    ASSERT_TRUE(RyScriptGetHandlerValueOfInstance(instance, twice, first));
    ASSERT_TRUE(RyScriptGetHandlerValueOfInstance(instance, twice, second));
    // Pointer equality shows that the second request gave the cached handler value, not a new one.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(RyScriptHandlerIsInternal(first));

    // An extra hold keeps the handler value alive after its instance is released, so that the
    // calls below can still examine it.
    RyOwned<RyHandler> kept(RyValueRetain(first));
    RyScriptReleaseInstance(instance);
    RyScriptInstanceRef found;
    RyScriptDefinition *definition;
    // Asking for information about the orphaned handler just answers false, while invoking it
    // raises an error with a message.
    EXPECT_FALSE(RyScriptHandlerGetInfo(kept, found, definition));
    RyValueRef result = nullptr;
    EXPECT_FALSE(RyHandlerInvoke(kept, nullptr, 0, result));
    EXPECT_EQ(TakeErrorMessage(), "handler's module instance no longer exists");
}

std::vector<std::string> s_hooks;

void *Before(RyScriptInstanceRef, void *host, RyValueRef *, uint32_t)
{
    s_hooks.push_back("before " + std::string(static_cast<const char *>(host)));
    // The address of the log serves as a cookie that After can recognise, proving that the pointer
    // is handed through unchanged.
    return &s_hooks;
}

void After(RyScriptInstanceRef, void *, void *cookie)
{
    s_hooks.push_back(cookie == &s_hooks ? "after with cookie" : "after without cookie");
}

TEST_F(InstanceTest, WidgetHooksRunAroundEveryCallEvenAFailingOne)
{
    RyScriptInstanceRef widget = Instance(LoadUsable(FixtureText("widget.vma")));
    // Before reads the host pointer as a C string, so it has to point to terminated text.
    static char host[] = "host";
    RyScriptSetInstanceHostPtr(widget, host);
    EXPECT_EQ(RyScriptGetInstanceHostPtr(widget), host);
    s_hooks.clear();
    RyScriptSetWidgetHooks(Before, After);
    RyValueRef result = nullptr;
    EXPECT_FALSE(RyScriptCallHandlerOfInstance(widget, Name("Fail"), nullptr, 0, &result));
    // The hooks are set without naming an instance, so they are removed before the checks to keep
    // them from running in later tests.
    RyScriptSetWidgetHooks(nullptr, nullptr);
    EXPECT_EQ(TakeErrorMessage(), "widget trouble");
    // Exactly one pair is expected, in this order, although the handler failed.
    EXPECT_EQ(s_hooks, (std::vector<std::string>{"before host", "after with cookie"}));
}

} // namespace
