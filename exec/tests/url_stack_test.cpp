// Stack data in text and the stack a url's contents hold: which texts look like a stack file,
// and a reference that starts from the stack in a file named by a url.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "foundation/strings/string_encoding.h"
#include "stack/core/stack.h"

namespace
{

TEST(StackTextTest, TextsThatLookLikeAStackFile)
{
    const struct
    {
        const char *name;
        const char *text;
        bool stack;
    } rows[] = {
        {"the legacy header on a later line", "#!/bin/sh\n# Quorvant 2.4 stack\n", true},
        {"the header further down", "a\nb\nc # Quorvant x", true},
        {"a tagged stack file", "VURA8100....", true},
        {"the tag in lower case", "vura8100....", false},
        {"the tag alone is too short", "VURA8100", false},
        {"a script-only header", "script \"Lib\"", true},
        {"a script-only header in any case, then a script", "SCRIPT \"Lib\"\non x\nend x", true},
        {"a behaviour clause after the name", "script \"Lib\" with behavior \"B\"", false},
        {"a name left open", "script \"Lib", false},
        {"the word alone", "script", false},
        {"the UTF-8 mark read as native characters", "\xC3\xAF\xC2\xBB\xC2\xBFscript \"Lib\" x",
         true},
        {"plain text", "hello world", false},
        {"empty", "", false},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(row.text),
                                            uint32_t(strlen(row.text)), kRyStringEncodingUTF8,
                                            false, text.out()));
        EXPECT_EQ(RyExecInterface::CouldBeStack(text), row.stack) << row.name;
    }
}

class UrlStackTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_folder =
            std::filesystem::temp_directory_path() / ("url_stack_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        HomeStackTest::TearDown();
    }

    // A file of the folder with the bytes; answers its path.
    std::string Write(const char *name, const std::string &bytes)
    {
        std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Runs the body in "on test" of the button with tPath holding "file:" and the path;
    // answers gOut, or "error" and the first execution error.
    std::string Run(const std::string &path, const std::string &body)
    {
        std::string script = "put \"file:" + path + "\" into tPath\n" + body;
        if (RunTestHandlerIn(m_button, script) == kRyExecStatusNormal) return Global("gOut");
        return "error " + FirstExecError();
    }

    std::filesystem::path m_folder;
};

TEST_F(UrlStackTest, AStackLevelOfAUrlIsTheStackItsContentsHold)
{
    std::string path = Write("remote.ry", "script \"Remote\"\non hello\nend hello\n");
    EXPECT_EQ(Run(path, "put the short name of stack \"Remote\" of url tPath into gOut"), "Remote");
    // The stack is a main stack now, found by name as any other.
    RyOwned<RyName> remote(RyNAME("Remote"));
    RyStack *loaded = RyDispatcher->FindStackByName(remote);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Run(path, "put exists(stack \"Remote\") into gOut"), "true");
    // Asked again, the url gives the stack already loaded.
    EXPECT_EQ(Run(path, "put the short name of stack 1 of url tPath into gOut"), "Remote");
    EXPECT_EQ(RyDispatcher->FindStackByName(remote), loaded);
    // A binary file url hands over the bytes as they are.
    std::string other = Write("other.ry", "\xEF\xBB\xBFscript \"Other\"\r\n");
    EXPECT_EQ(Run(other, "put \"bin\" before tPath\n"
                         "put the short name of stack \"Other\" of url tPath into gOut"),
              "Other");
}

TEST_F(UrlStackTest, AUrlWithoutAStackOrWithoutOneFails)
{
    std::string text = Write("plain.txt", "nothing here\n");
    std::string stack = Write("lib.ry", "script \"Lib\"\n");
    const struct
    {
        const char *name;
        const std::string &path;
        const char *body;
    } rows[] = {
        {"a file that holds no stack", text, "put the short name of stack 1 of url tPath"},
        {"a file that is not there", text,
         "put the short name of stack 1 of url (tPath & \".gone\")"},
        {"a card without a stack level", stack, "put the short name of card 1 of url tPath"},
        {"a stack by id", stack, "put the short name of stack id 5 of url tPath"},
        {"the header of a url", stack, "put the short name of stack 1 of urlheader tPath"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Run(row.path, std::string(row.body) + " into gOut"), "error 91") << row.name;
    RyOwned<RyName> lib(RyNAME("Lib"));
    EXPECT_EQ(RyDispatcher->FindStackByName(lib), nullptr);
}

} // namespace
