// The JavaScript-object module as compiled code reaches it once the engine has filled its
// table: evaluating a script and wrapping a handler answer failure and leave no error, so that
// code written for a web platform can test for them; its object type is the engine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "objects/engine/js_object.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// The tests run the stubs from a small module assembled from the text below, so calls pass through
// the VM's table as they would from a widget. Each of its handlers invokes one stub and packs the
// returned flag and the out value into a two-element list, which lets a test see both at once. The
// fixture starts the foundation, the script engine and the VM, loads the module and makes an
// instance, and takes them down in the opposite order.
const char kModule[] = R"(module test.javascript
use __builtin__
use com.vantrel.emscripten
import any = __builtin__ type any
import bool = __builtin__ type bool
import string = __builtin__ type string
import list = __builtin__ type list
import JSObject = com.vantrel.emscripten type JSObject
import Evaluate = com.vantrel.emscripten handler EvaluateJavaScriptWithArguments
import Wrap = com.vantrel.emscripten handler WrapJSEventHandler

handler EvaluateScript(in script as string, in arguments as list) returns list
  local ok as bool
  local result as optional any
  local answer as list
  invoke Evaluate, ok, script, arguments, result
  list answer, ok, result
  return answer
end handler

handler WrapHandler(in handler as any) returns list
  local ok as bool
  local wrapped as optional JSObject
  local answer as list
  invoke Wrap, ok, handler, wrapped
  list answer, ok, wrapped
  return answer
end handler

export EvaluateScript
export WrapHandler
)";

class JavaScriptModule : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RySInitialize());
        // The table has to be filled before the VM starts, as the engine module's install does it.
        RyEngineWebModulesInstall();
        ASSERT_TRUE(RyScriptInitialize());
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(RyAssembleModule(kModule, "javascript.vma", image, error)) << error;
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()));
        ASSERT_TRUE(RyScriptCreateModuleFromData(data, m_module));
        ASSERT_TRUE(RyScriptEnsureModuleIsUsable(m_module));
        ASSERT_TRUE(RyScriptCreateInstanceOfModule(m_module, m_instance));
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp has stopped it halfway, so the instance
        // and the module may still be null. The instance goes first because it was made from the
        // module.
        if (m_instance != nullptr) RyScriptReleaseInstance(m_instance);
        if (m_module != nullptr) RyScriptReleaseModule(m_module);
        RyScriptFinalize();
        RySFinalize();
        RyFoundationShutdown();
    }

    // The handler's answer [ok, value]; false when the call itself failed.
    bool Call(const char *handler, std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_answer)
    {
        RyOwned<RyName> name;
        if (!RyNameCreate(RySTR(handler), name.out())) return false;
        // Each argument carries an extra reference for the length of the call, dropped afterwards.
        // The vector is a copy, so the caller's row keeps its own entries.
        for (RyValueRef argument : arguments)
            RyValueRetain(argument);
        RyValueRef answer = nullptr;
        bool ok = RyScriptCallHandlerOfInstance(m_instance, name, arguments.data(),
                                                uint32_t(arguments.size()), &answer);
        for (RyValueRef argument : arguments)
            RyValueRelease(argument);
        // The owner takes over the returned reference, so the answer must not be released again.
        r_answer.reset(answer);
        return ok;
    }

    RyScriptModuleRef m_module = nullptr;
    RyScriptInstanceRef m_instance = nullptr;
};

// The value must be one of the handlers' answers: index 0 is the stub's flag and index 1 its out
// value.
RyValueRef Element(RyValueRef list, uint32_t index)
{
    return RyProperListFetchElementAtIndex(RyValueAs<RyProperList>(list), index);
}

TEST_F(JavaScriptModule, EvaluatingAndWrappingFailWithoutAnError)
{
    RyOwned<RyString> script;
    ASSERT_TRUE(RyStringCreateWithCString("6*7", script.out()));
    RyOwned<RyProperList> arguments;
    RyValueRef one = kRyTrue;
    ASSERT_TRUE(RyProperListCreate(&one, 1, arguments.out()));
    struct Row
    {
        const char *handler;
        // These are borrowed; script and arguments own the values and outlive the rows. The wrap
        // row passes a plain string, which the handler accepts because its parameter takes any
        // value.
        std::vector<RyValueRef> arguments;
    } rows[] = {{"EvaluateScript", {RyValueOf(script.get()), RyValueOf(arguments.get())}},
                {"WrapHandler", {RyValueOf(script.get())}}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.handler);
        RyOwned<RyValue> answer;
        // The call itself has to succeed: a stub's false is an ordinary result for the module to
        // read, not an error that ends the handler.
        ASSERT_TRUE(Call(row.handler, row.arguments, answer));
        EXPECT_FALSE(RyErrorIsPending());
        EXPECT_EQ(Element(answer, 0), kRyFalse);
        // The stubs leave their out value unwritten, so the optional local is still empty and
        // shows up in the list as null.
        EXPECT_EQ(Element(answer, 1), kRyNull);
    }
}

TEST_F(JavaScriptModule, ItsObjectTypeIsTheEngines)
{
    // Stops the test before the name is read from a type that was not made.
    ASSERT_NE(kRyJSObjectTypeInfo, nullptr);
    RyNameRef name = RyNamedTypeInfoGetName(kRyJSObjectTypeInfo);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(RyStringIsEqualTo(RyNameGetString(name), RySTR("com.vantrel.emscripten.JSObject"),
                                  kRyStringOptionExact));
}

} // namespace
