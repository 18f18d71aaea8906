// Processes started through the services: their pipes by mode, the document as one literal
// argument, large interleaved output read whole, exit codes of killed children, and a row kept
// running while its output is unread.
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/system/facade.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// A failure is noted with EXPECT, because gtest's ASSERT macros work only in functions that return
// void.
RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// Reads the script result left by the last call; anything but a string gives "". Each UTF-16 unit
// is cut to one char, so only ASCII text comes through unchanged.
std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
    auto *string = RyValueAs<RyString>(value);
    std::string text;
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, RyRange{0, uint32_t(units.size())}, units.data());
    for (char16_t unit : units)
        text += char(unit);
    return text;
}

class Processes : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RySystemServicesInitialize()); }
    void TearDown() override
    {
        // Tests may leave children running, such as a cat still waiting for input, so they are
        // killed before the tables that hold their rows are closed.
        RySystemKillAllProcesses();
        RyOpenTablesClose();
        EXPECT_FALSE(RyErrorIsPending());
    }
    // Starts the row and answers its index.
    uint32_t Start(const char *name, const char *document, uint32_t mode)
    {
        uint32_t before = RyOpenProcessCount;
        EXPECT_TRUE(RySystemStartProcess(Text(name), Text(document), mode, false)) << ResultText();
        EXPECT_EQ(RyOpenProcessCount, before + 1);
        // A new row goes at the end of the table, so its index is the count less one.
        return RyOpenProcessCount - 1;
    }
    // Everything the row's process writes, until its output ends.
    std::string ReadAll(uint32_t index)
    {
        std::string text;
        char buffer[4096];
        // At most 5000 passes, sleeping 2 ms after each empty one, so silence is given up on after
        // about 10 seconds. A normal status with no bytes means nothing has come yet, not the end.
        for (int spins = 0; spins < 5000; spins++)
        {
            size_t count = 0;
            RyIOStatus status =
                RyIOHandleReadUpTo(buffer, sizeof buffer, RyOpenProcesses[index].input, count);
            // Appended before the status is looked at, so bytes that arrive together with the end
            // of the data are not lost.
            text.append(buffer, count);
            if (status == kRyIOStatusEndOfData) return text;
            EXPECT_EQ(status, kRyIOStatusNormal);
            if (count == 0) RySystemSleep(0.002);
        }
        ADD_FAILURE() << "the output never ended";
        return text;
    }
    // Checks until the row's process has been reaped.
    void WaitForEnd(uint32_t index)
    {
        // A reaped row has a process id of 0. The loop allows 2500 sleeps of 2 ms, about 5
        // seconds, and the check after it fails if the process is still there.
        for (int spins = 0; spins < 2500 && RyOpenProcesses[index].process_id != 0; spins++)
        {
            RySystemCheckProcesses();
            if (RyOpenProcesses[index].process_id != 0) RySystemSleep(0.002);
        }
        EXPECT_EQ(RyOpenProcesses[index].process_id, 0u);
    }
};

TEST_F(Processes, TheDocumentArrivesAsOneLiteralArgument)
{
    // Each part would show if a shell read it: printf repeats its format for every argument, so
    // split words would come back without their spaces, the substitutions would be replaced, and
    // "exit 3" would change the exit status.
    const char *document = "two  spaces \"quoted\" 'single' $(echo no) `echo no` ; exit 3";
    uint32_t index = Start("printf %s", document, 3);
    EXPECT_EQ(ReadAll(index), document);
    WaitForEnd(index);
    EXPECT_EQ(RyOpenProcesses[index].exit_status, 0);
}

TEST_F(Processes, HandlesFollowTheMode)
{
    struct Row
    {
        const char *name;
        uint32_t mode;
        bool reads;
        bool writes;
    };
    const Row rows[] = {
        {"append", 0, false, true}, {"neither", 1, false, false}, {"read", 3, true, false},
        {"write", 4, false, true},  {"update", 5, true, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t index = Start("cat", "", row.mode);
        // The handles are named from this side: input carries what the child writes, output feeds
        // its standard input. Mode 5 has both, mode 1 neither.
        EXPECT_EQ(RyOpenProcesses[index].input != nullptr, row.reads);
        EXPECT_EQ(RyOpenProcesses[index].output != nullptr, row.writes);
    }
}

TEST_F(Processes, UpdateEchoesWhatIsWritten)
{
    uint32_t index = Start("cat", "", 5);
    ASSERT_EQ(RyIOHandleWrite("hello\n", 1, 6, RyOpenProcesses[index].output), kRyIOStatusNormal);
    // cat ends only when its input does, so without this close ReadAll would run out of passes.
    // Clearing the field keeps the closed handle from being used again through the row.
    RyIOHandleClose(RyOpenProcesses[index].output);
    RyOpenProcesses[index].output = nullptr;
    EXPECT_EQ(ReadAll(index), "hello\n");
}

TEST_F(Processes, InterleavedOutputOverSixteenKilobytesComesWhole)
{
    // Both of the child's streams arrive through one handle and must keep their order. The 3000
    // lines come to 21,780 bytes, so ReadAll needs several reads of its 4096-byte buffer.
    uint32_t index = Start(
        "sh -c", "i=0; while [ $i -lt 1500 ]; do echo out$i; echo err$i >&2; i=$((i+1)); done", 3);
    std::string text = ReadAll(index);
    std::string expected;
    for (int i = 0; i < 1500; i++)
        expected += "out" + std::to_string(i) + "\nerr" + std::to_string(i) + "\n";
    EXPECT_GT(expected.size(), 16384u);
    EXPECT_EQ(text, expected);
}

TEST_F(Processes, AKilledChildReportsItsSignal)
{
    uint32_t index = Start("sleep", "30", 1);
    // The id is copied first because the row's own field turns to 0 once the child is reaped.
    uint32_t id = RyOpenProcesses[index].process_id;
    ASSERT_NE(id, 0u);
    RySystemKillProcess(id, 9);
    WaitForEnd(index);
    // A child ended by a signal reports 128 plus the signal's number, as shells do: here 137.
    EXPECT_EQ(RyOpenProcesses[index].exit_status, 128 + 9);
}

TEST_F(Processes, UnreadOutputKeepsTheRowRunning)
{
    uint32_t index = Start("printf", "done", 3);
    // Long enough for printf to finish. The check that follows must still keep the row, since its
    // output is unread; only after ReadAll reaches the end may it be reaped.
    RySystemSleep(0.3);
    RySystemCheckProcesses();
    EXPECT_NE(RyOpenProcesses[index].process_id, 0u);
    EXPECT_EQ(ReadAll(index), "done");
    WaitForEnd(index);
    EXPECT_EQ(RyReapOpenProcesses(), 0u);
}

TEST_F(Processes, AMissingProgramIsNotOpened)
{
    EXPECT_FALSE(RySystemStartProcess(Text("no-such-program-anywhere"), Text(""), 3, false));
    EXPECT_EQ(ResultText(), "not opened");
    // This count is absolute, not compared with an earlier one, so it also relies on no other test
    // having left a row behind.
    EXPECT_EQ(RyOpenProcessCount, 0);
}

TEST_F(Processes, AnExitCodeIsKept)
{
    uint32_t index = Start("sh -c", "exit 7", 1);
    WaitForEnd(index);
    // A child that exits by itself keeps its plain code, without the 128 added for a signal.
    EXPECT_EQ(RyOpenProcesses[index].exit_status, 7);
}

} // namespace
