// Assembled images read back and write again byte for byte, and their listings assemble to the
// same bytes; every value kind that the format keeps survives the trip.
#include <dirent.h>

#include "vm/assembler/assembler.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// Looks in the one folder without descending, and answers names in whatever order the folder gives
// them. A folder that cannot be opened gives an empty list, not an error.
std::vector<std::string> Fixtures()
{
    std::vector<std::string> names;
    DIR *folder = opendir(RY_VM_FIXTURES);
    if (folder == nullptr) return names;
    while (dirent *entry = readdir(folder))
    {
        std::string name = entry->d_name;
        // The size test has to come first: for the entry "." the subtraction 1 - 4 would wrap to a
        // huge offset and substr would throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".vma") names.push_back(name);
    }
    closedir(folder);
    return names;
}

TEST(RoundTripTest, EveryFixtureRoundTripsAndListsBackToItsBytes)
{
    std::vector<std::string> names = Fixtures();
    // Without this, an unreadable or empty fixture folder would let the test pass with nothing
    // checked.
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names)
    {
        SCOPED_TRACE(name);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(RyAssembleModule(FixtureText(name), name, image, error)) << error;
        EXPECT_TRUE(RyRoundTripModule(image, error)) << error;
        std::string listing;
        ASSERT_TRUE(RyListModule(image, listing, error)) << error;
        // The second trip goes through text: the listing is assembled afresh and must give the
        // first image again, so the listing may not drop or reorder anything that shows in the
        // bytes.
        std::vector<uint8_t> again;
        ASSERT_TRUE(RyAssembleModule(listing, name, again, error)) << error << "\n" << listing;
        EXPECT_EQ(again, image) << listing;
    }
}

struct ValueRow
{
    const char *name;
    const char *literal;
};

TEST(RoundTripTest, KeepsEveryValueKind)
{
    // The string literals are escaped twice. C++ removes one layer, so the assembler still
    // receives \t, \n and \" as escapes and has to undo them itself. The two large integers are
    // the ends of the signed 32-bit range.
    const ValueRow rows[] = {
        {"null", "null"},
        {"booleans", "true"},
        {"small integers", "-1"},
        {"large integers", "2147483647"},
        {"negative integers", "-2147483648"},
        {"reals", "-0.125"},
        {"names", "name \"Point\""},
        {"strings with escapes", "\"tab\\there\\nquote\\\"\""},
        {"non-ASCII strings", "\"caf\xc3\xa9\""},
        {"data", "data \"000102fe\""},
        {"arrays", "{\"a\": [1, {\"b\": null}]}"},
        {"type informations", "typeinfo list"},
    };
    for (const ValueRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> image =
            Assemble(std::string("module m\nvalue = ") + row.literal + "\n");
        std::string error;
        EXPECT_TRUE(RyRoundTripModule(image, error)) << error;
        std::string listing;
        ASSERT_TRUE(RyListModule(image, listing, error)) << error;
        // Comparing bytes is stricter than comparing values: a literal that came back equal in
        // value but encoded as another kind would still fail.
        EXPECT_EQ(Assemble(listing), image) << listing;
    }
}

TEST(RoundTripTest, KeepsRealsThatLookLikeSmallIntegers)
{
    // Reals 0.0, 1.0 and -1.0 have tags of their own and must read back as reals.
    for (const char *literal : {"0.0", "1.0", "-1.0"})
    {
        // A real that came back as the integer 0, 1 or -1 would be written with another tag, so
        // the byte comparison catches a change that comparing by number would miss.
        std::vector<uint8_t> image = Assemble(std::string("module m\nvalue = ") + literal + "\n");
        std::string error;
        EXPECT_TRUE(RyRoundTripModule(image, error)) << literal << ": " << error;
    }
}

} // namespace
