/*
 * Checks the settings a script execution context starts with, how its status turns into an error,
 * and what its throw calls record. Errors thrown through a context are read back as text with
 * ExecErrorText(), one entry to a line, while the status is read from the context itself. The two
 * can differ: the global RyErrorLock, or an earlier ThrowText, stops the recording but not the
 * error status.
 */
#include <gtest/gtest.h>

#include "exec_test_support.h"

namespace
{

using ExecContextTest = ExecTest;

TEST_F(ExecContextTest, FreshContextHoldsTheDefaults)
{
    RyExecContext context;
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    EXPECT_EQ(Utf8(context.GetItemDelimiter()), ",");
    EXPECT_EQ(Utf8(context.GetColumnDelimiter()), "\t");
    EXPECT_EQ(Utf8(context.GetLineDelimiter()), "\n");
    EXPECT_EQ(Utf8(context.GetRowDelimiter()), "\n");
    EXPECT_EQ(context.GetNumberFormatWidth(), 8);
    EXPECT_EQ(context.GetNumberFormatTrailing(), 6);
    EXPECT_EQ(context.GetNumberFormatForced(), 0);
    EXPECT_EQ(context.GetCenturyCutoff(), 35);
    EXPECT_EQ(context.GetCompareOptions(), kRyStringOptionFolded);
    EXPECT_FALSE(context.IsCaseSensitive());
    for (RyExecFlags flag : {kRyExecFlagConvertOctals, kRyExecFlagWholeMatches,
                             kRyExecFlagUseSystemDate, kRyExecFlagUseUnicode})
        EXPECT_FALSE(context.HasFlag(flag));
}

TEST_F(ExecContextTest, OnlyErrorAndNotHandledAreErrors)
{
    RyExecContext context;
    // Walks the statuses by number, so it relies on the enumerators from Error to NotHandledAgain
    // being consecutive. A status added between them is expected not to be an error unless it is
    // listed here.
    for (uint32_t status = kRyExecStatusError; status <= kRyExecStatusNotHandledAgain; status++)
    {
        context.SetStatus(RyExecStatus(status));
        bool error = status == kRyExecStatusError || status == kRyExecStatusNotHandled ||
                     status == kRyExecStatusNotHandledAgain;
        EXPECT_EQ(context.HasError(), error) << status;
    }
}

TEST_F(ExecContextTest, ThrowRecordsAtTheStatementPosition)
{
    RyExecContext context;
    context.SetPosition(12, 3);
    context.Throw(394);
    // The hint is cut at its line feed, so "put x\nmore" is recorded as "put x" and the entry
    // stays on one line.
    context.Throw(618, RyValueOf(TestString("put x\nmore").get()));
    context.ThrowWithNumber(242, 7);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "394,12,3\n618,12,3,put x\n242,12,3,7");
}

TEST_F(ExecContextTest, ThrowUnderTheErrorLockRecordsNothing)
{
    RyExecContext context;
    // The lock is a global counter, so it has to go down again before the test ends, or it would
    // still be held in later tests.
    RyErrorLock++;
    context.Throw(394);
    RyErrorLock--;
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(ExecContextTest, NothingIsAddedAfterThrowText)
{
    RyExecContext context;
    context.ThrowText(TestString("my own error"));
    // Going back to the normal status does not open the record again: the next Throw sets the
    // error status, yet its number is not added.
    context.SetStatus(kRyExecStatusNormal);
    context.Throw(394);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "my own error");
}

TEST_F(ExecContextTest, CopyKeepsItsOwnSettings)
{
    RyExecContext context;
    context.SetPosition(4, 5);
    context.SetFlag(kRyExecFlagConvertOctals, true);
    {
        // The copy lives in its own block, so it is already destroyed when the original is
        // checked. Neither its changes nor the release of its own delimiter may reach the
        // original.
        RyExecContext copy(context);
        EXPECT_EQ(copy.GetLine(), 4);
        EXPECT_TRUE(copy.HasFlag(kRyExecFlagConvertOctals));
        copy.SetItemDelimiter(TestString(";"));
        copy.SetNumberFormat(1, 2, 2);
    }
    EXPECT_EQ(Utf8(context.GetItemDelimiter()), ",");
    EXPECT_EQ(context.GetNumberFormatTrailing(), 6);
}

} // namespace
