// What the language core asks of the object model goes through RyScriptObjectLayer: each hook a
// test installs is what runs where the core needs it, and every hook left null answers as the
// engine does with nothing attached.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "script/handler_list.h"
#include "script/object_model_hooks.h"
#include "script/run_state.h"
#include "script/tests/exec_test_support.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace
{

// What the hooks were asked, one entry a call.
std::vector<std::string> s_calls;
RyExecContext *s_inspected = nullptr;

bool TraceError(RyExecContext &, uint16_t line, uint16_t column, uint16_t code)
{
    s_calls.push_back("trace " + std::to_string(line) + "," + std::to_string(column) + "," +
                      std::to_string(code));
    return true;
}

void MessageBoxChanged(RyExecContext &, RyStringRef text)
{
    s_calls.push_back("msg " + Utf8(text));
}

void VariableWatched(RyExecContext &, RyVariable &variable)
{
    s_calls.push_back("watched " + Utf8(RyNameGetString(variable.GetName())));
}

bool GetEnv(RyStringRef name, RyStringRef &r_value)
{
    s_calls.push_back("get " + Utf8(name));
    return RyStringCreateWithCString("/home/test", r_value);
}

bool SetEnv(RyStringRef name, RyStringRef text)
{
    s_calls.push_back("set " + Utf8(name) + "=" + Utf8(text));
    return true;
}

bool UnsetEnv(RyStringRef name)
{
    s_calls.push_back("unset " + Utf8(name));
    return true;
}

bool ResolvePath(RyStringRef path, RyStringRef &r_resolved)
{
    s_calls.push_back("resolve " + Utf8(path));
    return RyStringCreateWithCString("/resolved", r_resolved);
}

class ObjectModelHooksTest : public ExecTest
{
  protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        m_saved = RyScriptObjectLayer;
        RyScriptObjectLayer = {};
        s_calls.clear();
    }
    void TearDown() override
    {
        RyScriptObjectLayer = m_saved;
        RyWatchedVariableCount = 0;
        RyDebugTraceErrorHook = nullptr;
        s_inspected = nullptr;
        ExecTest::TearDown();
    }

    static RyOwned<RyName> Name(const char *text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
        return name;
    }
    static std::string Text(RyVariable *variable)
    {
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(variable->GetValueRef(), text.out()));
        return Utf8(text);
    }
    // A fresh variable outside the global list, freed with the fixture.
    RyVariable *Variable(const char *name)
    {
        RyVariable *variable = nullptr;
        EXPECT_TRUE(RyVariable::CreateWithName(Name(name), variable));
        m_variables.emplace_back(variable);
        return variable;
    }

    RyScriptObjectHooks m_saved = {};
    std::vector<std::unique_ptr<RyVariable>> m_variables;
};

using Calls = std::vector<std::string>;

TEST_F(ObjectModelHooksTest, ATestsStandInAnswersATraceErrorBeforeTheObjectModel)
{
    RyExecContext context;
    EXPECT_FALSE(RyDebugTraceError(context, 3, 4, 241));
    RyScriptObjectLayer.trace_error = TraceError;
    EXPECT_TRUE(RyDebugTraceError(context, 3, 4, 241));
    RyDebugTraceErrorHook = [](RyExecContext &, uint16_t, uint16_t, uint16_t)
    {
        s_calls.push_back("stand-in");
        return false;
    };
    EXPECT_FALSE(RyDebugTraceError(context, 5, 6, 241));
    EXPECT_EQ(s_calls, (Calls{"trace 3,4,241", "stand-in"}));
}

TEST_F(ObjectModelHooksTest, DollarGlobalsReadAndWriteTheEnvironmentThroughTheHooks)
{
    RyExecContext context;
    RyVariable *unattached = nullptr;
    ASSERT_TRUE(RyVariableEnsureGlobal(Name("$RY_HOOKS_NONE"), unattached));
    EXPECT_EQ(Text(unattached), "");
    unattached->Set(context, RyValueOf(TestString("kept").get()), kRyStoreReplace);
    EXPECT_EQ(Text(unattached), "kept");

    RyScriptObjectLayer.get_env = GetEnv;
    RyScriptObjectLayer.set_env = SetEnv;
    RyScriptObjectLayer.unset_env = UnsetEnv;
    RyVariable *home = nullptr;
    ASSERT_TRUE(RyVariableEnsureGlobal(Name("$RY_HOOKS_HOME"), home));
    EXPECT_EQ(Text(home), "/home/test");
    home->Set(context, RyValueOf(TestString("/elsewhere").get()), kRyStoreReplace);
    home->Remove(context, RyKeyPath{nullptr, 0});
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    EXPECT_EQ(s_calls,
              (Calls{"get RY_HOOKS_HOME", "set RY_HOOKS_HOME=/elsewhere", "unset RY_HOOKS_HOME"}));
}

TEST_F(ObjectModelHooksTest, TheMessageBoxTellsTheHookWhatItShows)
{
    RyExecContext context;
    RyVariable *message_box = Variable("msg");
    message_box->SetMessageBox();
    message_box->Set(context, RyValueOf(TestString("unseen").get()), kRyStoreReplace);
    RyScriptObjectLayer.message_box_changed = MessageBoxChanged;
    message_box->Set(context, RyValueOf(TestString("hello").get()), kRyStoreReplace);
    context.ShowInMessageBox(TestString("direct"));
    EXPECT_EQ(s_calls, (Calls{"msg hello", "msg direct"}));
}

TEST_F(ObjectModelHooksTest, ChangedVariablesGoToTheHookOnlyWhileWatchesAreSet)
{
    RyExecContext context;
    RyVariable *watched = Variable("tWatched");
    RyScriptObjectLayer.variable_watched = VariableWatched;
    watched->Set(context, RyValueOf(TestString("1").get()), kRyStoreReplace);
    RyWatchedVariableCount = 1;
    watched->Set(context, RyValueOf(TestString("2").get()), kRyStoreReplace);
    RyScriptObjectLayer.variable_watched = nullptr;
    watched->Set(context, RyValueOf(TestString("3").get()), kRyStoreReplace);
    EXPECT_EQ(Text(watched), "3");
    EXPECT_EQ(s_calls, (Calls{"watched tWatched"}));
}

TEST_F(ObjectModelHooksTest, NamesAScriptDoesNotKnowAreFoundInTheInspectedContext)
{
    RyObjectHandlerList inspected_script, script;
    RyVariableRef *declared = nullptr;
    ASSERT_EQ(inspected_script.NewScriptLocal(Name("sSeen"), nullptr, declared, true),
              kRyParseStatusNormal);
    delete declared;
    RyExecContext inspected(nullptr, &inspected_script);
    RyVariableRef *found = nullptr;
    EXPECT_NE(script.FindVariable(Name("sSeen"), false, found), kRyParseStatusNormal);

    s_inspected = &inspected;
    RyScriptObjectLayer.inspected_context = [] { return s_inspected; };
    ASSERT_EQ(script.FindVariable(Name("sSeen"), false, found), kRyParseStatusNormal);
    std::unique_ptr<RyVariableRef> reference(found);
    EXPECT_EQ(reference->GetFixedVariable(), inspected_script.GetScriptLocal(0));
    // The inspected script does not look in itself again.
    EXPECT_NE(inspected_script.FindVariable(Name("sOther"), false, found), kRyParseStatusNormal);
}

TEST_F(ObjectModelHooksTest, FilePathElementsAreResolvedByTheHook)
{
    RyOwned<RyArray> options;
    ASSERT_TRUE(RyArrayCreateMutable(options.out()));
    RyOwned<RyName> key = Name("path");
    ASSERT_TRUE(RyArrayStoreValue(options, false, key, RyValueOf(TestString("a/../b").get())));
    RyExecContext context;
    RyOwned<RyString> path;
    EXPECT_FALSE(context.CopyElementAsFilePath(options, key, false, path.out()));
    RyScriptObjectLayer.resolve_path = ResolvePath;
    ASSERT_TRUE(context.CopyElementAsFilePath(options, key, false, path.out()));
    EXPECT_EQ(Utf8(path), "/resolved");
    EXPECT_EQ(s_calls, (Calls{"resolve a/../b"}));
}

} // namespace
