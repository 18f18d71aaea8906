// Every screen test runs between one start-up and one shut-down of the foundation, with the
// predefined names, the error lists and the engine variables the engine's start-up would make.
#include <gtest/gtest.h>

#include "foundation/values/value.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"

namespace
{

class ScreenEnvironment : public testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        ASSERT_TRUE(RyEngineGlobalsInitialize());
        ASSERT_TRUE(RyDeletionPoolsInitialize());
    }
    void TearDown() override
    {
        RyDeletionPoolsFinalize();
        RyEngineGlobalsFinalize();
        delete RyParseErrors;
        delete RyExecErrors;
        RyParseErrors = RyExecErrors = nullptr;
        RyPredefinedNamesFinalize();
        RyFoundationShutdown();
    }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ScreenEnvironment);

} // namespace
