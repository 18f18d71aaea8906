// The statements' part of a test program's environment: the node factories and hooks installed
// before any test parses, as start-up installs them. Programs that also need the foundation and
// the error lists add their own environment beside this one; installing needs neither, so the
// order in which the two are set up does not matter.
#include <gtest/gtest.h>

#include "statements/statements_install.h"

namespace
{

class StatementsEnvironment : public testing::Environment
{
  public:
    void SetUp() override { RyStatementsInstall(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new StatementsEnvironment);

} // namespace
