/*
 * Checks the table that ties each predefined text to a global name variable, from start-up to
 * shutdown. The fixture fills the variables before a test and clears them after it, and the tests
 * compare them with names made afresh from the same texts. The lifecycle tests stand outside the
 * fixture because they run start-up and shutdown themselves, or build a small table of their own
 * to make creation fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/predefined_names_internal.h"

namespace
{

class PredefinedNames : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyPredefinedNamesInitialize()); }
    void TearDown() override { RyPredefinedNamesFinalize(); }
};

// The caller owns the returned reference and must release it.
RyNameRef Named(const char *text)
{
    RyNameRef name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name));
    return name;
}

TEST_F(PredefinedNames, EveryRowHoldsTheNameOfItsText)
{
    // The count is fixed here on purpose: adding or removing a row means changing this number too.
    ASSERT_EQ(kRyPredefinedNameRowCount, 315u);
    for (size_t i = 0; i < kRyPredefinedNameRowCount; i++)
    {
        const RyPredefinedNameRow &row = kRyPredefinedNameRows[i];
        ASSERT_NE(*row.variable, nullptr) << row.text;
        RyNameRef name = Named(row.text);
        // This compares references, not characters, so it holds only if making a name from the
        // same text again gives the very same name.
        EXPECT_EQ(*row.variable, name) << row.text;
        RyValueRelease(name);
    }
}

TEST_F(PredefinedNames, TextsAreFoundByTheirNamesWrittenInAnyCase)
{
    struct Case
    {
        const char *label;
        const char *written;
        RyNameRef *variable;
    } cases[] = {
        {"a message in capitals", "MOUSEUP", &kRyMouseUpName},
        {"a message in lower case", "scriptparsingerror", &kRyScriptParsingErrorName},
        {"the first font entry", "(default)", &kRyDefaultFontEntryName},
        {"an option word", "STYLEDTEXT", &kRyStyledtextName},
    };
    for (const Case &c : cases)
    {
        RyNameRef name = Named(c.written);
        EXPECT_TRUE(RyNameIsEqualToCaseless(name, *c.variable)) << c.label;
        RyValueRelease(name);
    }
}

TEST_F(PredefinedNames, TheTwoWin32RowsHoldOneName)
{
    EXPECT_EQ(kRyWin32Name, kRyPlatformWin32Name);
    std::set<RyNameRef> names;
    for (size_t i = 0; i < kRyPredefinedNameRowCount; i++)
        names.insert(*kRyPredefinedNameRows[i].variable);
    // One less than the row count means the Win32 pair is the only repeat; another duplicated text
    // would make the set smaller still.
    EXPECT_EQ(names.size(), kRyPredefinedNameRowCount - 1);
}

TEST(PredefinedNamesLifecycle, ShutDownLeavesEveryVariableNull)
{
    ASSERT_TRUE(RyPredefinedNamesInitialize());
    RyPredefinedNamesFinalize();
    for (size_t i = 0; i < kRyPredefinedNameRowCount; i++)
        EXPECT_EQ(*kRyPredefinedNameRows[i].variable, nullptr) << kRyPredefinedNameRows[i].text;
}

// A name that cannot be made fails start-up, and what was made before it is released again,
// so no later send finds a null or half-made table.
TEST(PredefinedNamesLifecycle, ANameThatCannotBeMadeFailsStartUp)
{
    RyNameRef first = nullptr, second = nullptr, third = nullptr;
    // The middle row claims a length of 0xFFFFFFFF, which makes its creation fail after "first"
    // was made. All three variables must then end up null.
    const RyPredefinedNameRow rows[] = {
        {"first", 5, &first},
        {"second", 0xFFFFFFFFu, &second},
        {"third", 5, &third},
    };
    EXPECT_FALSE(RyPredefinedNamesCreate(rows, 3));
    RyErrorRef error = nullptr;
    // The failure leaves an error pending. Catching it hands over a reference, released on the
    // next line, and keeps it from leaking into later tests.
    EXPECT_TRUE(RyErrorCatch(error));
    RyValueRelease(error);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, nullptr);
}

} // namespace
