// Reading module images: the header's three refusals, images back to back, caseless names,
// and records whose indices point nowhere.
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class ModuleReaderTest : public ModuleTest
{
};

// The module has a name and nothing else, so two of these images differ only in what their names
// contribute.
std::vector<uint8_t> Image(const char *name)
{
    return Assemble(std::string("module ") + name + "\n");
}

struct HeaderRow
{
    const char *name;
    std::vector<uint8_t> bytes;
    // Null where the row asks only that some error be pending; its text is then taken but not
    // compared.
    const char *message;
};

TEST_F(ModuleReaderTest, RefusesBadHeaders)
{
    // The last row passes the header check and fails on the body that should follow it, which is
    // why its message differs. The bytes 'V', 'N', 2, 0 are thus an accepted header, while 'V',
    // 'N', 1, 0 and 'V', 'N', 2, 1 are refused as formats and other leading letters as no module
    // at all.
    const HeaderRow rows[] = {
        {"empty data", {}, nullptr},
        {"older format", {'V', 'N', 0x01, 0x00, 0x00}, "module format not supported"},
        {"newer minor", {'V', 'N', 0x02, 0x01, 0x00}, "module format not supported"},
        {"other bytes", {'P', 'K', 0x03, 0x04, 0x00}, "not a module"},
        {"header only", {'V', 'N', 0x02, 0x00}, "error reading module"},
    };
    for (const HeaderRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Read(row.bytes), nullptr);
        ASSERT_TRUE(RyErrorIsPending());
        std::string message = TakeErrorMessage();
        if (row.message != nullptr)
        {
            EXPECT_EQ(message, row.message);
        }
    }
}

TEST_F(ModuleReaderTest, ReadsImagesBackToBackAndKeepsThoseBeforeAPartialOne)
{
    std::vector<uint8_t> first = Image("test.first");
    std::vector<uint8_t> second = Image("test.second");
    // The images are joined with nothing between them and no count in front, yet the read must
    // find two modules.
    std::vector<uint8_t> bytes = first;
    bytes.insert(bytes.end(), second.begin(), second.end());
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    RyScriptModuleArray array;
    ASSERT_TRUE(RyScriptCreateModulesFromData(data, array)) << TakeErrorMessage();
    ASSERT_EQ(array.count, 2u);
    // Both modules have to go before the next read, which brings the same two names again; while
    // they stay loaded, it would be refused with "module already loaded".
    RyScriptReleaseModuleArray(array);

    std::vector<uint8_t> third = Image("test.third");
    // Half of the image is never a whole one, so the reader meets the failure after it has already
    // made two modules.
    bytes.insert(bytes.end(), third.begin(), third.begin() + long(third.size() / 2));
    ASSERT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    EXPECT_FALSE(RyScriptCreateModulesFromData(data, array));
    EXPECT_EQ(TakeErrorMessage(), "error reading module");
    // A failed read still hands over the modules made before the bad image. The caller has to
    // release the array after false just as after true.
    ASSERT_EQ(array.count, 2u);
    RyScriptModuleRef found;
    EXPECT_TRUE(RyScriptLookupModule(Name("TEST.SECOND"), found));
    EXPECT_FALSE(RyScriptLookupModule(Name("test.third"), found));
    RyScriptReleaseModuleArray(array);
    // The array held the last references, so releasing it also takes the modules out of the name
    // lookup.
    EXPECT_FALSE(RyScriptLookupModule(Name("test.first"), found));
}

TEST_F(ModuleReaderTest, RefusesANameThatDiffersOnlyInCase)
{
    ASSERT_NE(Read(Image("test.Twice")), nullptr);
    // The first module is still loaded here. The names differ in the case of five letters, which
    // is not enough to make them two names.
    EXPECT_EQ(Read(Image("TEST.twice")), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "module already loaded");
}

struct MalformedRow
{
    const char *name;
    const char *text;
};

// Each of these records reads as a pickle but names something that is not there.
TEST_F(ModuleReaderTest, RefusesIndicesThatPointNowhere)
{
    // The indices count from zero and fail in three ways. Some lie past the end of their table,
    // such as #2 with no values. Some are in range but of the wrong kind, such as a handler whose
    // type #0 is foreign. Some point forward: type 0 is optional #1, and type 1 exists but comes
    // later, so a range check against the whole table would let it through.
    const MalformedRow rows[] = {
        {"import of a missing dependency", "module m\nimportentry #3 handler h\n"},
        {"export of a missing definition", "module m\nexport e = @4\n"},
        {"external of a missing import", "module m\nexternal e = #0\n"},
        {"constant beyond the values", "module m\nconstant c = #2\n"},
        {"variable of a missing type", "module m\nvariable v as #5\n"},
        {"optional of a later type", "module m\ntype = optional #1\ntype = foreign \"x\"\n"},
        {"handler naming a foreign type",
         "module m\ntype = foreign \"x\"\nhandler h as #0 at 0 1 localtypes () localnames ()\n"
         "bytecode\n  return\nend bytecode\n"},
        {"event naming a record type", "module m\ntype = record ()\nevent e as #0\n"},
        {"group member beyond the definitions", "module m\ngroup g @7\n"},
        {"property getter beyond the definitions", "module m\nproperty p get @3\n"},
        {"position in a missing source file", "module m\nposition 0 2 1\n"},
        {"type defined by a later type", "module m\ntype = defined @0\ntypedef t = #1\n"
                                         "type = foreign \"x\"\n"},
    };
    for (const MalformedRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The assembler writes these indices as given; the refusal has to come from the reader.
        EXPECT_EQ(Read(Assemble(row.text)), nullptr);
        EXPECT_EQ(TakeErrorMessage(), "error reading module");
        // A refused module must not stay registered. Every row uses the name m, so a leftover
        // would also turn the next row's error into "module already loaded".
        RyScriptModuleRef found;
        EXPECT_FALSE(RyScriptLookupModule(Name("m"), found));
    }
}

TEST_F(ModuleReaderTest, RefusesDefinitionNamesThatAreNotOnePerDefinition)
{
    // Two definitions but a names table of one: assembled by hand from a module with one.
    std::vector<uint8_t> image = Assemble("module m\nvariable a as #0\ntype = foreign \"x\"\n");
    // The names table is the second array from the end: count byte, then the name.
    std::vector<uint8_t> broken =
        Assemble("module m\nnames off\nvariable a as #0\nvariable b as #0\ntype = foreign \"x\"\n");
    // The edits below step back three bytes from the end, which would be undefined on a shorter
    // image; the ASSERT stops the test first.
    ASSERT_GT(broken.size(), 4u);
    // Splice in a names table with one entry: it sits before the two empty trailing arrays.
    broken.erase(broken.end() - 3);
    // The erased byte stood third from the end, so inserting before the last two bytes puts the
    // new table exactly where the old one was.
    broken.insert(broken.end() - 2, {1, 1, 'a'});
    EXPECT_EQ(Read(broken), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "error reading module");
    // The one-definition module does read, so the refusal above comes from the mismatch. It is
    // also named m, so this would fail if the broken image had left its module loaded.
    EXPECT_NE(Read(image), nullptr) << TakeErrorMessage();
}

} // namespace
