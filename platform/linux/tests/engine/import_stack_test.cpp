// The import of a classic stack from a script: a missing file, a file that is no classic
// stack and refused disk access each raise their error; a classic stack becomes a new main
// stack that opens, and the hcImportStat holds the import's log.
#include <gtest/gtest.h>

#include <fstream>

#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/tests/classic_stack_writer.h"
#include "script/secure_mode_mask.h"
#include "testing/temporary_folder.h"

namespace
{

class ImportStackTest : public HomeStackTest
{
  protected:
    std::string Write(const char *name, const classic::Bytes &bytes)
    {
        std::string path = m_folder.PathOf(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // The error code of the import, 0 when it succeeded.
    std::string Import(const std::string &path)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(RyStringCreateWithNativeChars(path.data(), uint32_t(path.size()), text.out()));
        RyExecInterface::ExecImportHyperCardStack(context, text);
        return context.GetStatus() == kRyExecStatusError ? FirstExecError() : "0";
    }

    RyTemporaryFolder m_folder{"ry_import"};
};

TEST_F(ImportStackTest, ErrorsAndTheNewStack)
{
    classic::Bytes stack = classic::Stak(2, 512, 342, "");
    classic::Append(stack, classic::LayerBlock({true, 100, 0, 0, 0, {}, {}, "", ""}, 2));
    classic::Append(stack, classic::Tail());
    std::string good = Write("Old Stack", stack);
    std::string text = Write("notes.txt", classic::Bytes(3000, 'x'));
    EXPECT_EQ(Import(m_folder.PathOf("missing")), "262");
    EXPECT_EQ(Import(text), "263");
    RySecureModeMask = 1u << kRySecureModeDisk;
    EXPECT_EQ(Import(good), "679");
    RySecureModeMask = 0;
    EXPECT_EQ(Import(good), "0");
    RyStack *imported = RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Old Stack")));
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported, m_home);
    EXPECT_EQ(imported->GetCards()->GetId(), 100u);
    RyExecContext context;
    RyOwned<RyString> status;
    RyExecInterface::GetHcImportStat(context, status.out());
    EXPECT_EQ(Utf8(status), "Loading stack " + good + "...");
}

} // namespace
