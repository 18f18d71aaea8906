// The hooks of the libraries above the object model: unset, the engine's reset and the end of
// the message path go on as if those libraries were not there; installed, each hook is what
// runs, at its place.
#include <gtest/gtest.h>

#include <string>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "testing/test_text.h"

namespace
{

std::string s_asked;

RyExecStatus AnswerFromExtension(RyExecContext &, RyNameRef name, RyParameter *)
{
    s_asked = Utf8(RyNameGetString(name));
    return kRyExecStatusNormal;
}

TEST(EngineLibraryHooks, TheExtensionsAreTheLastStepOfTheMessagePath)
{
    ASSERT_TRUE(RyPredefinedNamesInitialize());
    {
        RyDispatch root;
        RyOwned<RyName> name(RyNAME("fromExtension"));
        ASSERT_EQ(RyEngineExtensions.handle_message, nullptr);
        EXPECT_EQ(root.HandleMessage(kRyHandlerKindCommand, name, nullptr, nullptr),
                  kRyExecStatusNotHandled);
        RyEngineExtensions.handle_message = AnswerFromExtension;
        const struct
        {
            const char *label;
            RyHandlerKind kind;
            RyExecStatus status;
            const char *asked;
        } rows[] = {
            {"command", kRyHandlerKindCommand, kRyExecStatusNormal, "fromExtension"},
            {"function", kRyHandlerKindFunction, kRyExecStatusNormal, "fromExtension"},
            {"getProp", kRyHandlerKindGetProp, kRyExecStatusNotHandled, ""},
            {"setProp", kRyHandlerKindSetProp, kRyExecStatusNotHandled, ""},
        };
        for (const auto &row : rows)
        {
            SCOPED_TRACE(row.label);
            s_asked.clear();
            EXPECT_EQ(root.HandleMessage(row.kind, name, nullptr, nullptr), row.status);
            EXPECT_EQ(s_asked, row.asked);
        }
        RyEngineExtensions.handle_message = nullptr;
    }
    RyPredefinedNamesFinalize();
}

TEST(EngineLibraryHooks, TheRuntimesResetIsTheLastStepOfTheEnginesReset)
{
    static bool s_reset;
    static uint32_t s_limit_seen;
    s_reset = false;
    RyRecursionLimit = 7;
    RyEngineResetDefaults();
    EXPECT_EQ(RyRecursionLimit, 400000u);
    RyEngineRuntime.reset_defaults = []
    {
        s_reset = true;
        s_limit_seen = RyRecursionLimit;
    };
    RyRecursionLimit = 7;
    RyEngineResetDefaults();
    RyEngineRuntime.reset_defaults = nullptr;
    EXPECT_TRUE(s_reset);
    // The engine's own values were back to theirs when the runtime's turn came.
    EXPECT_EQ(s_limit_seen, 400000u);
}

} // namespace
