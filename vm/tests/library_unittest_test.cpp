// The unit test module through the VM, its lines read from the standard output, which the test
// points at a pipe for the call: the plan, "ok" and "not ok" lines with their numbers, and
// diagnostics, one of them a value's description.
#include <string>

#include "foundation/collections/proper_list.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class LibraryUnitTestTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_unittest.vma")); }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryUnitTestTest, ResultsReachTheStandardOutputAsTestLines)
{
    RyProperListRef list = nullptr;
    RyValueRef elements[] = {Integer(1).take(), String("two").take()};
    ASSERT_TRUE(RyProperListCreate(elements, 2, list));
    RyOwned<RyValue> value(RyValueOf(list)), result;
    for (RyValueRef element : elements)
        RyValueRelease(element);
    std::string text;
    {
        CapturedOutput output;
        ASSERT_TRUE(Call(m_module, "Report", {value}, result)) << TakeErrorMessage();
        text = output.Text();
    }
    EXPECT_EQ(text, "1..2\nok 1 - first\nnot ok 2 - second\n# got\n# [1, \"two\"]\n");
}

} // namespace
