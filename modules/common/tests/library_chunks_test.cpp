// Chunk positions of the library modules: the rules' edge cases over bytes, and the same
// indices over characters made of more than one code unit and over list elements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/common/library_chunks.h"
#include "testing/caught_error.h"

namespace
{

// Values such as data, strings and lists are made only once the foundation is up, so one start-up
// serves the whole test program instead of one per test.
class CommonEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

// Registered while statics are initialised, before the tests run. googletest owns the environment
// from then on, so it must not be deleted here.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new CommonEnvironment);

// One range and its answer. The start and count of a refused row are not compared, so their zeros
// mean nothing.
struct Row
{
    const char *name;
    int32_t first, last;
    bool resolved;
    uint32_t start, count;
};

// Over three units, whatever the unit.
const Row kRows[] = {
    {"unit 1", 1, 1, true, 0, 1},
    {"unit -1 is the last", -1, -1, true, 2, 1},
    {"unit -3 is the first", -3, -3, true, 0, 1},
    {"unit 0", 0, 0, false, 0, 0},
    {"unit -4", -4, -4, false, 0, 0},
    {"unit 4", 4, 4, false, 0, 0},
    {"3 to 2 is empty and refused", 3, 2, false, 0, 0},
    {"3 to 1 is empty", 3, 1, true, 2, 0},
    {"9 to 1 is empty at the end", 9, 1, true, 3, 0},
    {"2 to -1", 2, -1, true, 1, 2},
    {"1 to 4 runs past the end", 1, 4, false, 0, 0},
    {"INT_MIN to INT_MAX", INT32_MIN, INT32_MAX, false, 0, 0},
    {"INT_MAX to INT_MIN", INT32_MAX, INT32_MIN, true, 3, 0},
};

// The value must hold exactly three of the given units, since both the rows and the boundary
// checks below assume that total.
void Expect(RyLibraryChunkUnit unit, RyValueRef value)
{
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        // No row expects 99, so a resolver that succeeds without writing its answers fails the
        // comparison.
        uint32_t start = 99, count = 99;
        bool resolved = RyLibraryResolveRange(unit, value, row.first, row.last, start, count);
        EXPECT_EQ(resolved, row.resolved);
        if (resolved)
        {
            EXPECT_EQ(start, row.start);
            EXPECT_EQ(count, row.count);
            // A resolved row can follow a refused one, as "3 to 1" follows "3 to 2", so this also
            // relies on the earlier error having been taken.
            EXPECT_FALSE(RyErrorIsPending());
        }
        else
            EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    }
    uint32_t boundary = 99;
    // Boundaries run from 0 to 3 for three units. After accepts index 0 and refuses 4; before is
    // its mirror, accepting 4 as boundary 3 and refusing 0.
    EXPECT_TRUE(RyLibraryResolveAfter(unit, value, 0, boundary));
    EXPECT_EQ(boundary, 0u);
    EXPECT_FALSE(RyLibraryResolveAfter(unit, value, 4, boundary));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    EXPECT_TRUE(RyLibraryResolveBefore(unit, value, 4, boundary));
    EXPECT_EQ(boundary, 3u);
    EXPECT_FALSE(RyLibraryResolveBefore(unit, value, 0, boundary));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
}

TEST(LibraryChunksTest, BytesFollowTheRules)
{
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes("abc", 3, data.out()));
    Expect(RyLibraryChunkUnit::Byte, RyValueOf(data.get()));
}

TEST(LibraryChunksTest, CharactersCountClustersNotCodeUnits)
{
    RyOwned<RyString> text;
    // Each combining mark joins the letter before it: five code units form three characters, of 2,
    // 1 and 2 units. The length 5 leaves out the array's terminating zero.
    const char16_t units[] = u"a\u0301bc\u0327";
    ASSERT_TRUE(RyStringCreateWithChars(units, 5, text.out()));
    EXPECT_EQ(RyLibraryChunkCount(RyLibraryChunkUnit::Character, RyValueOf(text.get())), 3u);
    EXPECT_EQ(RyLibraryChunkCount(RyLibraryChunkUnit::Codeunit, RyValueOf(text.get())), 5u);
    Expect(RyLibraryChunkUnit::Character, RyValueOf(text.get()));
}

TEST(LibraryChunksTest, ElementsFollowTheRules)
{
    RyOwned<RyProperList> list;
    // Equal elements still count one by one, so three nulls are enough to test positions.
    RyValueRef elements[] = {kRyNull, kRyNull, kRyNull};
    ASSERT_TRUE(RyProperListCreate(elements, 3, list.out()));
    Expect(RyLibraryChunkUnit::Element, RyValueOf(list.get()));
}

} // namespace
