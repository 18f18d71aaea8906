/*
 * Checks how a setting fills the process-wide mask of forbidden abilities and how the checks read
 * it. Both tests set the mask themselves and zero it at the end, since it would otherwise carry
 * over into later tests.
 */
#include <gtest/gtest.h>

#include "exec/security/secure_mode.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

TEST(SecureMode, NoFilesSettingForbidsEverythingUnlessItStartsWithZero)
{
    struct Row
    {
        const char *value;
        uint32_t mask;
    };
    const Row rows[] = {
        {nullptr, 0},
        {"0", 0},
        {"0yes", 0},
        {"1", kRySecureModeAll},
        {"yes", kRySecureModeAll},
        {"no", kRySecureModeAll},
        {"", kRySecureModeAll},
    };
    for (const Row &row : rows)
    {
        RySecureModeMask = 0;
        RySecureModeApplyNoFilesSetting(row.value);
        EXPECT_EQ(RySecureModeMask, row.mask) << (row.value ? row.value : "(unset)");
    }
    RySecureModeMask = 0;
}

TEST(SecureMode, ChecksRecordOnlyWhenForbiddenAndNotLocked)
{
    RyExecErrors->Clear();
    RySecureModeMask = 0;
    EXPECT_TRUE(RySecureModeCheckDoAlternate());
    RySecureModeMask = 1u << kRySecureModeDoAlternate;
    EXPECT_TRUE(RySecureModeCheckDisk());
    // While the lock is above zero a refused check still answers false but adds no error.
    RyErrorLock++;
    EXPECT_FALSE(RySecureModeCheckDoAlternate());
    RyErrorLock--;
    EXPECT_FALSE(RySecureModeCheckDoAlternate());
    EXPECT_FALSE(RySecureModeCanDoAlternate());
    RyOwned<RyString> text;
    ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
    // Three refusals leave one record: the locked check and the plain "can" query added nothing.
    EXPECT_EQ(Utf8(text), "697,0,0");
    RySecureModeMask = 0;
    RyExecErrors->Clear();
}

} // namespace
