// The execution context's permission wrappers over the restricted mode: each allows while its
// category is permitted, and a refusal records the category's code at line 0, column 0, whatever
// the statement's position, and leaves the status at error.
#include <gtest/gtest.h>

#include "exec/security/secure_mode.h"
#include "script/tests/exec_test_support.h"

namespace
{

using ContextPermissionsTest = ExecTest;

TEST_F(ContextPermissionsTest, ARefusalIsRecordedAtTheStart)
{
    struct Row
    {
        const char *name;
        RySecureModeCategory category;
        bool (RyExecContext::*ensure)();
        const char *entry;
    };
    const Row rows[] = {
        {"disk", kRySecureModeDisk, &RyExecContext::EnsureDiskAccessIsAllowed, "679,0,0"},
        {"network", kRySecureModeNetwork, &RyExecContext::EnsureNetworkAccessIsAllowed, "680,0,0"},
        {"process", kRySecureModeProcess, &RyExecContext::EnsureProcessIsAllowed, "681,0,0"},
        {"printing", kRySecureModePrinting, &RyExecContext::EnsurePrintingIsAllowed, "684,0,0"},
        {"privacy", kRySecureModePrivacy, &RyExecContext::EnsurePrivacyIsAllowed, "685,0,0"},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        context.SetPosition(20, 9);
        RySecureModeMask = 0;
        EXPECT_TRUE((context.*row.ensure)()) << row.name;
        RySecureModeMask = 1u << row.category;
        EXPECT_FALSE((context.*row.ensure)()) << row.name;
        EXPECT_EQ(context.GetStatus(), kRyExecStatusError) << row.name;
        EXPECT_EQ(ExecErrorText(), row.entry) << row.name;
    }
    RySecureModeMask = 0;
}

} // namespace
