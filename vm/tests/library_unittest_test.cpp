// The unit test module through the VM, its lines read from the standard output, which the test
// points at a pipe for the call: the plan, "ok" and "not ok" lines with their numbers, and
// diagnostics, one of them a value's description.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/collections/proper_list.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// The standard output goes into a pipe while it lives, and comes back after.
class CapturedOutput
{
  public:
    CapturedOutput()
    {
        // What the C library still buffers for the standard output is not the module's.
        std::fflush(stdout);
        EXPECT_EQ(pipe(m_pipe), 0);
        fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
        m_saved = dup(1);
        dup2(m_pipe[1], 1);
    }
    ~CapturedOutput()
    {
        Restore();
        close(m_pipe[0]);
    }
    std::string Text()
    {
        Restore();
        std::string text;
        char buffer[256];
        ssize_t got;
        while ((got = read(m_pipe[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        return text;
    }

  private:
    void Restore()
    {
        if (m_saved < 0) return;
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
        close(m_pipe[1]);
        m_saved = -1;
    }

    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
};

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
