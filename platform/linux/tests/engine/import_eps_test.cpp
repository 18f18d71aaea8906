// The import of an EPS file from a script: refused disk access, a stack that cannot be changed,
// a missing file and a folder each raise their error and make nothing; a file
// becomes an EPS object named after it on the default stack's current card, sized from its
// bounding box. The busy cursor is down again after every import.
#include <gtest/gtest.h>

#include <fstream>

#include "controls/eps/eps.h"
#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "script/secure_mode_mask.h"
#include "stack/control/kinds.h"
#include "stack/core/lock_state.h"
#include "testing/temporary_folder.h"

namespace
{

class ImportEpsTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        RyControlKindRegister(kRyKindEps, [] { return static_cast<RyControl *>(new RyEPS); });
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindEps, nullptr);
        RySecureModeMask = 0;
        HomeStackTest::TearDown();
    }
    std::string Write(const char *name, const std::string &text)
    {
        std::string path = m_folder.PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The error code of the import, "0" when it succeeded.
    std::string Import(const std::string &path)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(RyStringCreateWithNativeChars(path.data(), uint32_t(path.size()), text.out()));
        RyExecInterface::ExecImportEps(context, text);
        EXPECT_FALSE(RyWatchCursor) << path;
        return context.GetStatus() == kRyExecStatusError ? FirstExecError() : "0";
    }
    // The EPS objects on the card, in layer order.
    std::vector<RyEPS *> Imported()
    {
        std::vector<RyEPS *> found;
        RyCardControlRef *first = m_card->GetControls();
        RyCardControlRef *ref = first;
        while (ref != nullptr)
        {
            RyControl *control = ref->GetControl();
            if (control != nullptr && control->GetType() == kRyTypeEps)
                found.push_back(static_cast<RyEPS *>(control));
            ref = ref->GetNext();
            if (ref == first) break;
        }
        return found;
    }

    RyTemporaryFolder m_folder{"ry_import_eps"};
};

TEST_F(ImportEpsTest, RefusalsMakeNothing)
{
    std::string good = Write("box.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n");
    const struct
    {
        const char *name;
        std::string path;
        uint32_t secure_mask;
        bool cant_modify;
        const char *error;
    } rows[] = {
        {"no disk access", good, 1u << kRySecureModeDisk, false, "679"},
        {"a stack that cannot be changed", good, 0, true, "264"},
        {"a missing file", m_folder.PathOf("missing.eps"), 0, false, "262"},
        {"a folder", m_folder.PathOf(""), 0, false, "262"},
        {"a text file", Write("notes.txt", "no PostScript in here\n"), 0, false, "263"},
    };
    for (const auto &row : rows)
    {
        RySecureModeMask = row.secure_mask;
        m_home->SetFlag(row.cant_modify, kRyStackFlagCantModify);
        EXPECT_EQ(Import(row.path), row.error) << row.name;
        EXPECT_TRUE(Imported().empty()) << row.name;
        RySecureModeMask = 0;
        m_home->SetFlag(false, kRyStackFlagCantModify);
    }
}

TEST_F(ImportEpsTest, AFileBecomesAnEpsObjectOnTheCurrentCard)
{
    std::string path = Write("box.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n"
                                        "%%Pages: 1\n%%Page: 1 1\nshowpage\n");
    ASSERT_EQ(Import(path), "0");
    std::vector<RyEPS *> imported = Imported();
    ASSERT_EQ(imported.size(), 1u);
    RyEPS &eps = *imported[0];
    EXPECT_EQ(Utf8(RyNameGetString(eps.GetName())), "box.eps");
    EXPECT_NE(eps.GetId(), 0u);
    EXPECT_EQ(eps.GetStack(), m_home);
    EXPECT_EQ(eps.GetXExtent(), 200);
    EXPECT_EQ(eps.GetYExtent(), 100);
    EXPECT_EQ(eps.GetPostScript().substr(0, 4), "%!PS");
    // A second import makes a second object with an id of its own.
    ASSERT_EQ(Import(path), "0");
    imported = Imported();
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_NE(imported[0]->GetId(), imported[1]->GetId());
}

} // namespace
