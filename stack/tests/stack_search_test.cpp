// The search for stack files: RYPATH before PATH, the home folder with its stacks and
// components folders, and the file names made from a stack name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/modes/variant_factories.h"
#include "objects/tests/stream_bytes.h"
#include "platform/host/host_environment.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Sets an environment variable for the scope and puts the old value back.
class ScopedVariable
{
  public:
    ScopedVariable(const char *name, const std::string &value) : m_name(name)
    {
        std::string old;
        // The old value is kept only when the variable existed, which lets the destructor tell one
        // that was set but empty from one that was not set at all.
        if (HostEnvironmentGet(name, old)) m_old = old;
        EXPECT_TRUE(HostEnvironmentSet(name, value));
    }
    ~ScopedVariable()
    {
        if (m_old)
            (void)HostEnvironmentSet(m_name, *m_old);
        else
            (void)HostEnvironmentUnset(m_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char *m_name;
    std::optional<std::string> m_old;
};

// Each test gets its own dispatcher, so no stack loaded by one test can be found by the next. The
// predefined names are set up before it and finalized after it is deleted.
class StackSearchTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // A stack file of a stack of that name at the path, folders made on the way.
    static void WriteStack(const std::string &path, const char *name)
    {
        RyStack *stack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(stack));
        RyOwned<RyName> stack_name(RyNAME(name));
        stack->SetName(stack_name);
        // The stack is serialized in memory first, so it can be deleted before the file exists;
        // whatever a search returns later was read from disk.
        std::string bytes =
            Written([&](RyIOHandle *h) { return RyDispatcher->WriteStackStream(stack, h, 8100); });
        delete stack;
        // An output stream does not create missing folders, so they have to be made before it
        // opens the path.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A missing stack or file name gives an empty text, so a failed search shows up as a mismatch
    // and not as a null dereference.
    static std::u16string FileOf(RyStack *stack)
    {
        return stack != nullptr && stack->GetFileName() != nullptr ? TextOf(stack->GetFileName())
                                                                   : u"";
    }

    RyTemporaryFolder m_folder{"ry_stack_search"};
};

std::u16string Wide(const std::string &text)
{
    // Widens byte by byte without decoding UTF-8, so it is right only for ASCII paths.
    return std::u16string(text.begin(), text.end());
}

TEST_F(StackSearchTest, RypathFoldersComeInOrderAndBeforePath)
{
    std::string first = m_folder.PathOf("first"), second = m_folder.PathOf("second");
    std::string path_folder = m_folder.PathOf("path");
    WriteStack(second + "/tools.ry", "Tools");
    WriteStack(path_folder + "/tools.ry", "Tools");
    // Folders are separated by a semicolon. The first one holds no file yet, so the search has to
    // move on to the second, and must still prefer that to the copy under PATH.
    ScopedVariable rypath("RYPATH", first + ";" + second);
    ScopedVariable path("PATH", path_folder);
    // HOME is overridden too, which keeps the home folder of whoever runs the test out of the
    // search.
    ScopedVariable home("HOME", "");
    RyStack *stack = nullptr;
    ASSERT_EQ(RyDispatcher->SearchAndLoadStack(RySTR("tools.ry"), stack), kRyIOStatusNormal);
    EXPECT_EQ(FileOf(stack), Wide(second + "/tools.ry"));
    // Destroyed so that the next search starts with no Tools stack loaded.
    RyDispatcher->DestroyStack(stack);

    WriteStack(first + "/tools.ry", "Tools");
    // The folders in the requested name exist nowhere; only its last part, tools.ry, is looked up.
    // The first folder now has a copy, and it wins over the second.
    ASSERT_EQ(RyDispatcher->SearchAndLoadStack(RySTR("some/where/tools.ry"), stack),
              kRyIOStatusNormal);
    EXPECT_EQ(FileOf(stack), Wide(first + "/tools.ry"));
}

TEST_F(StackSearchTest, HomeAndItsStacksAndComponentsFolders)
{
    std::string home_folder = m_folder.PathOf("home");
    WriteStack(home_folder + "/stacks/a.ry", "A");
    WriteStack(home_folder + "/components/b.ry", "B");
    ScopedVariable rypath("RYPATH", "");
    ScopedVariable path("PATH", "");
    // A trailing slash is dropped.
    ScopedVariable home("HOME", home_folder + "/");
    RyStack *stack = nullptr;
    ASSERT_EQ(RyDispatcher->SearchAndLoadStack(RySTR("a.ry"), stack), kRyIOStatusNormal);
    EXPECT_EQ(FileOf(stack), Wide(home_folder + "/stacks/a.ry"));
    ASSERT_EQ(RyDispatcher->SearchAndLoadStack(RySTR("b.ry"), stack), kRyIOStatusNormal);
    EXPECT_EQ(FileOf(stack), Wide(home_folder + "/components/b.ry"));

    // Nothing found: status 2 and the result as it was.
    ASSERT_TRUE(RyTheResult->SetValue(RyValueOf(RySTR("before"))));
    EXPECT_EQ(RyDispatcher->SearchAndLoadStack(RySTR("missing.ry"), stack), kRyIOStatusError);
    EXPECT_EQ(TextOf(RyValueAs<RyString>(RyTheResult->GetValueRef())), u"before");
}

TEST_F(StackSearchTest, AStackNameBecomesAFileNameWithEachExtension)
{
    std::string home_folder = m_folder.PathOf("home");
    // The file name is the stack name in lower case with the space and the question mark each
    // turned into an underscore: "My Stack?" gives my_stack_. The stack inside the file keeps its
    // real name.
    WriteStack(home_folder + "/components/my_stack_.vur", "My Stack?");
    ScopedVariable rypath("RYPATH", "");
    ScopedVariable path("PATH", "");
    ScopedVariable home("HOME", home_folder);
    RyOwned<RyName> name(RyNAME("My Stack?"));
    RyStack *stack = RyDispatcher->FindOrLoadStackByName(name);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(FileOf(stack), Wide(home_folder + "/components/my_stack_.vur"));
    // Once loaded, it is found among the main stacks.
    EXPECT_EQ(RyDispatcher->FindOrLoadStackByName(name), stack);
}

} // namespace
