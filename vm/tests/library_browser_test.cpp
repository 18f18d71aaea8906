// The browser module through the VM, without a display: no id finds a factory, the values a
// page hands to a handler read back through the module as they were made, a read of the wrong
// type fails, and the run-loop glue says that only the engine provides it.
#include <cstring>

#include "browser/browser.h"
#include "foundation/collections/proper_list.h"
#include "foundation/types/foreign.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// Shared between the test that fills it and VmTestBrowserValues, which takes no argument and can
// find the list only here. It is null except while APagesValuesReadBackThroughTheModule is
// running.
RyBrowserListRef s_values = nullptr;

// Accepts the shared true value or a foreign value whose contents are a bool. Null and values of
// other kinds read as false. The foreign type itself is not checked, so callers must know that it
// holds a bool.
bool BoolOf(RyValueRef value)
{
    if (value == kRyTrue) return true;
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeForeignValue) return false;
    bool contents;
    std::memcpy(&contents, RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value)),
                sizeof contents);
    return contents;
}

RyValueRef Element(RyValueRef list, uint32_t index)
{
    return RyProperListFetchElementAtIndex(RyValueAs<RyProperList>(list), index);
}

class LibraryBrowserTest : public ModuleTest
{
  protected:
    void SetUp() override
    {
        // The expectations hold only without a display. A fatal failure in SetUp also keeps the
        // test body from running, so no test goes on with a null module.
        ASSERT_EQ(getenv("DISPLAY"), nullptr);
        m_module = LoadUsable(FixtureText("library_browser.vma"));
    }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryBrowserTest, NoIdFindsAFactoryWithoutADisplay)
{
    // The cast lets the braced list settle on one element type, since a bare nullptr and string
    // literals would not agree. The null entry stands for passing the null value instead of a
    // string.
    for (const char *id : {static_cast<const char *>(nullptr), "", "default", "WebKit", "none"})
    {
        SCOPED_TRACE(id != nullptr ? id : "nothing");
        RyOwned<RyValue> argument(RyValueRetain(kRyNull));
        if (id != nullptr) argument = String(id);
        RyOwned<RyValue> result;
        ASSERT_TRUE(Call(m_module, "FindFactory", {argument}, result)) << TakeErrorMessage();
        EXPECT_FALSE(BoolOf(Element(result, 0)));
        EXPECT_EQ(Element(result, 1), kRyNull);
    }
}

TEST_F(LibraryBrowserTest, APagesValuesReadBackThroughTheModule)
{
    RyBrowserDictionaryRef dictionary = nullptr;
    ASSERT_TRUE(RyBrowserDictionaryCreate(dictionary, 1));
    ASSERT_TRUE(RyBrowserDictionarySetUTF8String(dictionary, "Name", "\xc3\xa9t\xc3\xa9"));
    ASSERT_TRUE(RyBrowserListCreate(s_values, 0));
    ASSERT_TRUE(RyBrowserListAppendInteger(s_values, -7));
    ASSERT_TRUE(RyBrowserListAppendUTF8String(s_values, "caf\xc3\xa9 \xf0\x9f\x98\x80"));
    ASSERT_TRUE(RyBrowserListAppendBoolean(s_values, true));
    ASSERT_TRUE(RyBrowserListAppendDouble(s_values, 0.1));
    ASSERT_TRUE(RyBrowserListAppendDictionary(s_values, dictionary));
    // The test gives up its own reference before the call, so reading "Name" back at the end also
    // depends on the list keeping the dictionary alive.
    RyBrowserDictionaryRelease(dictionary);

    RyOwned<RyValue> result;
    // The outcome is kept in a variable so that the list is released and the pointer cleared
    // before an assertion can leave the function. The results are then read after the list is
    // gone.
    bool called = Call(m_module, "ReadValues", {}, result);
    RyBrowserListRelease(s_values);
    s_values = nullptr;
    ASSERT_TRUE(called) << TakeErrorMessage();
    EXPECT_EQ(IntegerOf(Element(result, 0)), 5);
    EXPECT_EQ(IntegerOf(Element(result, 1)), kRyBrowserValueTypeInteger);
    EXPECT_EQ(IntegerOf(Element(result, 2)), -7);
    EXPECT_EQ(StringOf(Element(result, 3)), "caf\xc3\xa9 \xf0\x9f\x98\x80");
    EXPECT_TRUE(BoolOf(Element(result, 4)));
    EXPECT_EQ(RealOf(Element(result, 5)), 0.1);
    EXPECT_EQ(IntegerOf(Element(result, 6)), 1);
    EXPECT_EQ(StringOf(Element(result, 7)), "Name");
    EXPECT_EQ(StringOf(Element(result, 8)), "\xc3\xa9t\xc3\xa9");
    EXPECT_FALSE(BoolOf(Element(result, 9))) << "a string element read as an integer";
}

TEST_F(LibraryBrowserTest, TheRunloopGlueNeedsTheEngine)
{
    RyOwned<RyValue> result;
    EXPECT_FALSE(Call(m_module, "SetUp", {}, result));
    EXPECT_EQ(TakeErrorMessage(), "browser module not installed");
}

} // namespace

// Defined outside the unnamed namespace because it needs external linkage. No reference is added
// for the caller: the test that created the list still releases it.
RY_API RyBrowserListRef VmTestBrowserValues(void)
{
    return s_values;
}
