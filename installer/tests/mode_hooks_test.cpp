// The installer's answers where the floors beneath it ask through hooks: once installed, the
// stack the installer carries, the dispatch root's first main stack, is never saved over, and
// every other stack may be.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/values/owned.h"
#include "installer/mode_hooks.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/mode_hooks.h"
#include "objects/modes/variant_factories.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
    return Utf8(RyValueAs<RyString>(value));
}

class InstallerModeHooks : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        RyInstallerInstallModeHooks();
    }
    void TearDown() override
    {
        RyModeStackSaveCheck = nullptr;
        delete RyDispatcher;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
    }

    // A new main stack of the dispatch root.
    static RyStack *MainStack(const char *name)
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        RyOwned<RyName> text(RyNAME(name));
        stack->SetName(text);
        RyDispatcher->AppendStack(stack);
        return stack;
    }

    RyTemporaryFolder m_folder{"ry_mode_hooks"};
};

TEST_F(InstallerModeHooks, TheInstallersOwnStackCannotBeSaved)
{
    RyStack *first = MainStack("Installer");
    RyStack *other = MainStack("Other");
    EXPECT_EQ(RyModeCheckStackSave(other, nullptr), kRyIOStatusNormal);
    EXPECT_EQ(RyModeCheckStackSave(nullptr, nullptr), kRyIOStatusNormal);
    EXPECT_EQ(RyModeCheckStackSave(first, nullptr), kRyIOStatusError);
    EXPECT_EQ(ResultText(), "can't save into installer");
}

TEST_F(InstallerModeHooks, SavingTheInstallersOwnStackWritesNothing)
{
    RyStack *first = MainStack("Installer");
    std::string path = m_folder.PathOf("installer.ry");
    RyOwned<RyString> file_name;
    ASSERT_TRUE(RyStringCreateWithNativeChars(path.data(), uint32_t(path.size()), file_name.out()));
    EXPECT_EQ(RyDispatcher->SaveStack(first, file_name, -1), kRyIOStatusError);
    EXPECT_EQ(ResultText(), "can't save into installer");
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
