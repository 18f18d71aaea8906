// The foreign module's string types through the VM's foreign calls: strings exported to a test
// library's C functions in each encoding, the empty string as a lone terminator, a string with
// U+0000 refused with the module's error, and a returned UTF-8 string imported as a string.
#include <string>
#include <utility>

#include "foundation/strings/strings.h"
#include "vm/tests/vm_test_support.h"

namespace
{

RyOwned<RyValue> Text(const std::u16string &units)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string));
    return RyOwned<RyValue>(RyValueOf(string));
}

class LibraryForeignTest : public ModuleTest
{
  protected:
    void SetUp() override
    {
        std::string text = FixtureText("library_foreign.vma");
        for (size_t at; (at = text.find("TESTLIBRARY")) != std::string::npos;)
            text.replace(at, 11, RY_VM_TEST_LIBRARY);
        m_module = LoadUsable(text);
    }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryForeignTest, StringsReachCInEachEncoding)
{
    struct Row
    {
        const char *handler;
        std::u16string text;
        int64_t answer;
    } rows[] = {
        {"CallLength", u"", 0},
        {"CallLength", u"gr\u00FC\u00DF", 6},
        {"CallWideLength", u"", 0},
        {"CallWideLength", u"a\U0001F600", 3},
        {"CallFirstNative", u"\u00E9t\u00E9", 0xE9},
        {"CallFirstNative", u"\u20AC", 0x80},
        {"CallFirstUTF8", u"\u00E9t\u00E9", 0xC3},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.handler);
        RyOwned<RyValue> result;
        ASSERT_TRUE(Call(m_module, row.handler, {Text(row.text)}, result)) << TakeErrorMessage();
        EXPECT_EQ(IntegerOf(result), row.answer);
    }
}

TEST_F(LibraryForeignTest, ANulInTheStringIsRefusedInEveryEncoding)
{
    for (const char *handler : {"CallLength", "CallWideLength", "CallFirstNative"})
    {
        SCOPED_TRACE(handler);
        RyOwned<RyValue> result;
        EXPECT_FALSE(Call(m_module, handler, {Text(std::u16string(u"a\0b", 3))}, result));
        CaughtError error = TakeError();
        EXPECT_EQ(error.type, "com.vantrel.foreign.NullInZStringError");
        EXPECT_EQ(error.message, "cannot export char U+0000 in nul-terminated string buffer");
    }
}

TEST_F(LibraryForeignTest, AReturnedStringComesBackAsText)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(m_module, "CallGreeting", {}, result)) << TakeErrorMessage();
    EXPECT_EQ(StringOf(result), "gr\xC3\xBC\xC3\x9F");
}

} // namespace
