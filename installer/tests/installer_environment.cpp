// Every installer test runs between one start-up and one shut-down of the foundation, so that
// the sanitizers see the whole life of every value, with the two error lists and the engine
// variables the engine's start-up would make for the scripts the command tests run.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "objects/engine/globals.h"
#include "script/diagnostic_list.h"

namespace
{

class InstallerEnvironment : public testing::Environment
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
    testing::AddGlobalTestEnvironment(new InstallerEnvironment);

} // namespace
