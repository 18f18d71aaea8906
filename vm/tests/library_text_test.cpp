// The string, char and code unit modules through the VM: characters as clusters, code units
// alone, stores into a copy and a repeat over the characters.
#include <string>
#include <utility>

#include "vm/tests/vm_test_support.h"

namespace
{

// Builds a string from UTF-16 units, which lets a test place a combining mark exactly where it
// wants it. The returned owner releases the string.
RyOwned<RyValue> Text(const std::u16string &units)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string));
    return RyOwned<RyValue>(RyValueOf(string));
}

// Reads the string back unit by unit, so a comparison sees a letter and its combining mark as two
// separate units.
std::u16string UnitsOf(RyValueRef value)
{
    RyStringRef string = RyValueAs<RyString>(value);
    std::u16string units;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        units += RyStringGetCharAtIndex(string, i);
    return units;
}

class LibraryTextTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_text.vma")); }

    // The arguments are plain references, so their owners must outlive the call. Temporaries
    // written in the braces do, since they last until the end of the full expression.
    bool Run(const char *handler, std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_result)
    {
        return Call(m_module, handler, std::move(arguments), r_result);
    }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryTextTest, CharactersAreClustersAndCodeUnitsAreNot)
{
    // The text has four code units but three characters, as a and U+0301 form one. So Char 1
    // answers two units, Codeunit 2 the mark alone, and Char -4 lies before the first character. A
    // null answer means the call must fail.
    struct Row
    {
        const char *handler;
        int32_t index;
        const char16_t *answer;
    } rows[] = {
        {"Char", -1, u"c"},       {"Char", 1, u"a\u0301"},    {"Char", 0, nullptr},
        {"Char", -4, nullptr},    {"Codeunit", 2, u"\u0301"}, {"Codeunit", -1, u"c"},
        {"Codeunit", 5, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.handler) + " " + std::to_string(row.index));
        RyOwned<RyValue> result;
        bool ok = Run(row.handler, {Integer(row.index), Text(u"a\u0301bc")}, result);
        if (row.answer == nullptr)
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
        }
        else
        {
            ASSERT_TRUE(ok) << TakeErrorMessage();
            EXPECT_EQ(UnitsOf(result), row.answer);
        }
    }
}

TEST_F(LibraryTextTest, StoresAndRepeatsOverCharacters)
{
    RyOwned<RyValue> target = Text(u"abcd"), result;
    ASSERT_TRUE(Run("StoredChar", {Text(u"xyz"), Integer(2), target}, result));
    EXPECT_EQ(UnitsOf(result), u"axyzcd");
    // The target passed in must still read "abcd", because the store changes a copy.
    EXPECT_EQ(UnitsOf(target), u"abcd");
    ASSERT_TRUE(Run("Spaced", {Text(u"e\u0301b")}, result)) << TakeErrorMessage();
    EXPECT_EQ(UnitsOf(result), u"e\u0301 b ");
    ASSERT_TRUE(Run("Spaced", {Text(u"")}, result)) << TakeErrorMessage();
    // With no characters to repeat over, the answer is null, not an empty string.
    EXPECT_EQ(result.get(), kRyNull);
}

TEST_F(LibraryTextTest, AStringChangedInPlaceKeepsWhatWasSharedBefore)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("PutAfterSharing", {Text(u"ab")}, result)) << TakeErrorMessage();
    EXPECT_EQ(UnitsOf(result), u"abab");
}

} // namespace
