// The installer's start-up loading its application: script-only stacks in the capsule become
// the dispatch root's stacks, the main one home and default stack, and "startUp" reaches it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/installer_startup.h"
#include "installer/tools/capsule_writer.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/startup.h"
#include "platform/interface/wait_state.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/tests/exec_script_support.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime tells of every allocation through hooks; its header is not shipped
// with every compiler, so the one call is declared here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));
#endif

namespace
{

#if defined(__SANITIZE_ADDRESS__)
// The largest block allocated while watched, by any thread.
std::atomic<bool> s_watching{false};
// Written by NoteAllocation alone while a watch is on; a test sets it to 0 before it starts
// watching.
std::atomic<size_t> s_largest{0};

// Called from within the allocator on whichever thread allocates, so it must not allocate itself
// and works on atomics alone. A failed exchange reloads seen, and the loop tests again: with 100
// stored and threads bringing 300 and 200, if 300 lands first the other sees 300 and stops, so the
// maximum never goes down.
void NoteAllocation(const volatile void *, size_t size)
{
    if (!s_watching.load(std::memory_order_relaxed)) return;
    for (size_t seen = s_largest.load();
         size > seen && !s_largest.compare_exchange_weak(seen, size);)
    {
    }
}

// The hooks are installed as a pair; a free cannot change the largest block, so nothing is done
// here.
void NoteFree(const volatile void *) {}
#endif

// Gives each test a dispatch root of its own and runs the installer's start-up on a capsule built
// in memory. The default stack, the home stack and the dispatcher are globals, so what one
// start-up leaves must be taken down before the next one.
class StartupStacksTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        // The two handles are emptied while the dispatcher still exists, so that neither is left
        // naming one of its stacks once it is deleted. The loops below that start up more than
        // once keep the same order.
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
        delete RyDispatcher;
        RyQuitFlag = 0;
        ScriptRunTest::TearDown();
    }

    // Compresses the written sections, wraps them as an executable's section would hold them and
    // starts up from that. The tests expect 0 for success and 2 for a refusal, whose reason
    // Result() then reads. The path given here turns up as the main stack's file name.
    static uint32_t Start(const RyCapsuleWriter &writer)
    {
        std::vector<uint8_t> section = RyCapsuleWriter::MakeSection(writer.Compress());
        return RyInstallerStartupFromSection(section.data(), uint32_t(section.size()),
                                             "/opt/app/installer");
    }
    static std::string NameOf(RyObject *object) { return Utf8(RyNameGetString(object->GetName())); }
    // Reads the script engine's "the result", where start-up leaves its reason when it stops.
    static std::string Result()
    {
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), text.out()));
        return Utf8(text);
    }
};

TEST_F(StartupStacksTest, TheMainStackIsHomeDefaultAndStartedUp)
{
    RyCapsuleWriter writer;
    writer.AddSection(kRyCapsuleSectionPrologue, "12345678");
    // The script opens with the three bytes of a UTF-8 byte order mark, so the header must be
    // recognised behind them. The handler appends to gLog instead of setting it, which makes a
    // second "startUp" visible as "startedstarted".
    writer.AddSection(kRyCapsuleSectionMainScriptStack,
                      "\xEF\xBB\xBFscript \"Installer\"\nglobal gLog\non startUp\nput \"started\" "
                      "after gLog\nend startUp\n");
    // A loaded stack of the main stack's name does not replace it.
    writer.AddSection(kRyCapsuleSectionAuxiliaryScriptStack, "script \"Installer\"\n");
    writer.AddSection(kRyCapsuleSectionAuxiliaryScriptStack, "script \"Helper\"\n");
    // The length is given because the text holds a NUL, at which a plain literal would end: 21
    // characters of script, the NUL and the 7 of "ignored" make 29.
    writer.AddSection(kRyCapsuleSectionStartupScript,
                      std::string("put \"from the script\"\0ignored", 29));
    writer.AddChecksum();
    writer.AddEnd();
    // gLog is a global that outlives a single script, so it is emptied first; the appended text
    // can then be compared exactly.
    ASSERT_EQ(Compile("global gLog\non clearLog\nput empty into gLog\nend clearLog"), "");
    Send("clearLog");
    EXPECT_EQ(Start(writer), 0u) << Result();
    auto *main = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyHomeStack), main);
    EXPECT_EQ(RyDispatcher->GetStacks(), main);
    EXPECT_EQ(NameOf(main), "Installer");
    EXPECT_EQ(Utf8(main->GetFileName()), "/opt/app/installer");
    std::vector<std::string> names;
    // The whole list is compared, in order: that shows both that the helper was added after the
    // main stack and that the second "Installer" was not kept.
    for (RyStack *stack = RyDispatcher->GetStacks(); stack != nullptr;
         stack = RyDispatcher->GetNextStack(stack))
        names.push_back(NameOf(stack));
    EXPECT_EQ(names, (std::vector<std::string>{"Installer", "Helper"}));
    EXPECT_EQ(Global("gLog"), "started");
    // The start-up script ran up to its NUL, in the main stack's context, before "startUp".
    EXPECT_EQ(Global("msg"), "from the script") << ExecErrorText();
}

TEST_F(StartupStacksTest, AQuitDuringStartUpLeavesTheMainStackClosedAndSucceeds)
{
    // The start_up text is placed between "on startUp" and "end startUp", so it must be empty or
    // end with a line break.
    const struct
    {
        const char *name;
        const char *start_up;
        uint32_t open_count;
    } rows[] = {
        {"startUp returns", "", 1},
        // Held open, which reads closed, and never opened as a window.
        {"startUp quits", "quit 3\n", 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCapsuleWriter writer;
        writer.AddSection(kRyCapsuleSectionMainScriptStack,
                          std::string("script \"Installer\"\non startUp\n") + row.start_up +
                              "end startUp\n");
        writer.AddEnd();
        // A quit inside startUp still counts as a successful start: the status is 0 in both rows,
        // and only the state of the stack tells them apart.
        EXPECT_EQ(Start(writer), 0u) << Result();
        auto *main = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetOpenCount(), row.open_count);
        EXPECT_TRUE(main->IsHeldOpen());
        EXPECT_EQ(main->GetMode() == kRyStackModeClosed, row.open_count == 0);
        // A quit sets more than the flag that this class's TearDown clears, so the rest is put
        // back here; otherwise the next start-up would begin as if already quitting.
        RyQuitFlag = 0;
        RyQuitting = false;
        RyExitToTop = false;
        RyExitCode = 0;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = new RyDispatch;
    }
}

TEST_F(StartupStacksTest, DamagedStackSectionsStopWithTheirReasons)
{
    struct Row
    {
        const char *name;
        uint32_t type;
        const char *data;
        const char *reason;
    };
    // Reasons are compared whole, so their spelling here has to follow what start-up reports,
    // letter by letter.
    const Row rows[] = {
        {"main stack that is no stack file", kRyCapsuleSectionMainStack, "not a stack at all",
         "failed to read project stack"},
        {"main script without its header", kRyCapsuleSectionMainScriptStack, "on startUp\nend",
         "failed to read project stack"},
        {"auxiliary script without its header", kRyCapsuleSectionAuxiliaryScriptStack, "x",
         "failed to read auxillary stack"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCapsuleWriter writer;
        writer.AddSection(kRyCapsuleSectionPrologue, "12345678");
        // An auxiliary stack is tried behind a sound main stack, so that the refusal can only come
        // from the auxiliary one.
        if (row.type == kRyCapsuleSectionAuxiliaryScriptStack)
            writer.AddSection(kRyCapsuleSectionMainScriptStack, "script \"Main\"\n");
        // No end section follows: start-up has to stop at the damaged section itself, with that
        // section's reason.
        writer.AddSection(row.type, row.data);
        EXPECT_EQ(Start(writer), 2u);
        EXPECT_EQ(Result(), row.reason);
        // The auxiliary row gets as far as a main stack before it fails, so each row leaves a
        // fresh dispatcher behind.
        delete RyDispatcher;
        RyDispatcher = new RyDispatch;
    }
}

// A section stating far more bytes than the capsule holds (the fuzzer's twelve bytes: a
// script-only main stack of 2,223,262,985 bytes) is refused, and memory follows the bytes that
// arrived, not the length stated.
TEST_F(StartupStacksTest, ASectionLongerThanItsBytesIsRefusedWithoutTakingItsLength)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are watched through the address sanitizer's hooks";
#else
    // Static, so that the hooks go in once per process even when the test is repeated; 0 from the
    // call means that they were not installed.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
    ASSERT_TRUE(hooked);
    std::ifstream file(std::string(RY_SOURCE_DIR) + "/installer/fuzz/corpus/capsule_startup/"
                                                    "refuse-section-longer-than-its-bytes",
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Also catches a corpus file that could not be opened, which reads as no bytes at all.
    ASSERT_EQ(bytes.size(), 12u);
    RyCapsuleWriter writer;
    writer.AddRaw(bytes);
    s_largest = 0;
    // The watch covers Start alone, leaving out the reading of the file and the test's own
    // messages. The compressing done inside Start is watched too, and so falls under the same
    // limit.
    s_watching = true;
    uint32_t status = Start(writer);
    s_watching = false;
    EXPECT_EQ(status, 2u);
    EXPECT_EQ(Result(), "failed to read project stack");
    // The limit is 1 MiB, 1,048,576 bytes: room for ordinary buffers, yet some two thousand times
    // less than the length stated, so a block sized from that length could not pass.
    EXPECT_LT(s_largest.load(), size_t(1) << 20);
#endif
}

} // namespace
