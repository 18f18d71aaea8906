// The object model's answers to the language core: the engine's variables, made at start-up,
// come with every hook of RyScriptObjectLayer set to the object model's own function, and a "$"
// global then reads the process environment through them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/state.h"
#include "objects/engine/watched_variables.h"
#include "objects/system/environment.h"
#include "objects/system/facade.h"
#include "script/exec_context.h"
#include "script/object_model_hooks.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

TEST(ObjectScriptHooks, StartUpGivesTheCoreTheObjectModelsAnswers)
{
    EXPECT_EQ(RyScriptObjectLayer.trace_error, &RyDebugSendTraceError);
    EXPECT_EQ(RyScriptObjectLayer.inspected_context, &RyDebugGetInspectedContext);
    EXPECT_EQ(RyScriptObjectLayer.message_box_changed, &RyDebugMessageBoxChanged);
    EXPECT_EQ(RyScriptObjectLayer.variable_watched, &RyWatchedVariablesCheck);
    EXPECT_EQ(RyScriptObjectLayer.get_env, &RySystemGetEnv);
    EXPECT_EQ(RyScriptObjectLayer.set_env, &RySystemSetEnv);
    EXPECT_EQ(RyScriptObjectLayer.unset_env, &RySystemUnsetEnv);
    EXPECT_EQ(RyScriptObjectLayer.resolve_path, &RySystemResolvePath);
}

TEST(ObjectScriptHooks, ADollarGlobalReadsTheProcessEnvironment)
{
    ASSERT_EQ(setenv("RY_SCRIPT_HOOKS_HOME", "/home/hooks", 1), 0);
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("$RY_SCRIPT_HOOKS_HOME", 21, name.out()));
    RyVariable *home = nullptr;
    ASSERT_TRUE(RyVariableEnsureGlobal(name, home));
    RyExecContext context;
    RyOwned<RyString> text;
    ASSERT_TRUE(context.ConvertToString(home->GetValueRef(), text.out()));
    EXPECT_EQ(Utf8(text), "/home/hooks");
    unsetenv("RY_SCRIPT_HOOKS_HOME");
}

} // namespace
