// Every script test runs between one start-up and one shut-down of the foundation, with the two
// error lists and the engine variables the engine's start-up would make.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "objects/engine/globals.h"
#include "script/diagnostic_list.h"

namespace
{

class ScriptEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        ASSERT_TRUE(RyEngineGlobalsInitialize());
    }
    void TearDown() override
    {
        RyEngineGlobalsFinalize();
        delete RyParseErrors;
        delete RyExecErrors;
        RyParseErrors = RyExecErrors = nullptr;
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ScriptEnvironment);

} // namespace
