/*
 * Checks the list that collects script errors as lines of code, line, column and an optional hint.
 * Errors go in through the different add calls, and the tests read back the joined text and the
 * first position, which the list tracks apart from the text. A global lock counter and a lock on
 * the list itself can each stop recording, so a test that raises the counter must lower it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/format.h"
#include "script/diagnostic_list.h"
#include "script_test_support.h"

namespace
{

std::string TextOfList(const RyDiagnosticList &list)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(list.CopyText(text.out()));
    return Utf8(text);
}

size_t LineCount(const RyDiagnosticList &list)
{
    std::string text = TextOfList(list);
    if (text.empty()) return 0;
    // Newlines stand between entries and not after the last, so two entries hold one newline and
    // count as two lines; the empty list is handled above.
    size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

TEST(ScriptErrors, EntryFormsAndHints)
{
    RyDiagnosticList list;
    list.Add(1, 2, 3);
    // The number is above 2147483647, so it must be printed as unsigned.
    list.AddWithNumber(4, 5, 6, 4000000000u);
    list.AddWithCString(7, 8, 9, "abc\nmore text");
    list.AddWithCString(10, 11, 12, "");
    RyOwned<RyString> hint;
    ASSERT_TRUE(RyStringFormat(hint.out(), "first\r\nsecond"));
    // The hint is cut at the line feed only, so its carriage return stays; the line feed after it
    // in the expected text is the separator before the next entry.
    list.AddLine(13, 14, 15, hint);
    // Codes, lines and columns are 16-bit.
    list.Add(65535, 65535, 0);
    EXPECT_EQ(TextOfList(list),
              "1,2,3\n4,5,6,4000000000\n7,8,9,abc\n10,11,12,\n13,14,15,first\r\n65535,65535,0");
}

TEST(ScriptErrors, FirstPositionIsTheFirstWithALine)
{
    RyDiagnosticList list;
    uint16_t line, column;
    list.Add(1, 0, 7);
    list.GetFirstPosition(line, column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
    list.Add(2, 3, 4);
    list.Add(5, 6, 7);
    list.GetFirstPosition(line, column);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 4);
}

TEST(ScriptErrors, AtMost1025LinesAreHeld)
{
    RyDiagnosticList list;
    list.Add(1, 0, 0);
    for (uint16_t i = 0; i < 1200; i++)
        list.Add(2, uint16_t(i + 10), 5);
    EXPECT_EQ(LineCount(list), 1025u);
    uint16_t line, column;
    list.GetFirstPosition(line, column);
    EXPECT_EQ(line, 10);
    EXPECT_EQ(column, 5);

    // Past the cap, a list that had no first position still takes one.
    RyDiagnosticList unplaced;
    for (int i = 0; i < 1025; i++)
        unplaced.Add(1, 0, 0);
    // The text is full and drops this error, but its position is still noted.
    unplaced.Add(2, 9, 8);
    EXPECT_EQ(LineCount(unplaced), 1025u);
    unplaced.GetFirstPosition(line, column);
    EXPECT_EQ(line, 9);
    EXPECT_EQ(column, 8);
}

TEST(ScriptErrors, TheErrorLockSuppressesEverything)
{
    RyDiagnosticList list;
    // The counter is shared by all lists, so leaving it raised would silence the tests that
    // follow.
    RyErrorLock++;
    list.Add(1, 2, 3);
    list.AddWithNumber(1, 2, 3, 4);
    list.AddWithCString(1, 2, 3, "x");
    RyErrorLock--;
    EXPECT_EQ(TextOfList(list), "");
    uint16_t line, column;
    list.GetFirstPosition(line, column);
    EXPECT_EQ(line, 0);

    list.Add(4, 5, 6);
    EXPECT_EQ(TextOfList(list), "4,5,6");
}

TEST(ScriptErrors, ALockedListRecordsNothingUntilCleared)
{
    RyDiagnosticList list;
    list.Add(1, 2, 3);
    RyOwned<RyString> thrown;
    ASSERT_TRUE(RyStringFormat(thrown.out(), "my error"));
    // The true argument locks the list along with setting its text; the same call with false
    // further down leaves it open to new errors.
    list.SetText(thrown, true);
    list.Add(4, 5, 6);
    EXPECT_EQ(TextOfList(list), "my error");
    // Appending is not recording, so it still works.
    list.AppendLine(thrown);
    EXPECT_EQ(TextOfList(list), "my error\nmy error");

    list.Clear();
    EXPECT_EQ(TextOfList(list), "");
    list.Add(7, 8, 9);
    EXPECT_EQ(TextOfList(list), "7,8,9");

    list.SetText(thrown, false);
    list.Add(1, 1, 1);
    EXPECT_EQ(TextOfList(list), "my error\n1,1,1");
}

TEST(ScriptErrors, ClearForgetsLinesAndFirstPosition)
{
    RyDiagnosticList list;
    // This goes past the cap, so the add after clearing works only if the line count was reset
    // too.
    for (int i = 0; i < 1100; i++)
        list.Add(1, 2, 3);
    list.Clear();
    uint16_t line, column;
    list.GetFirstPosition(line, column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
    list.Add(4, 5, 6);
    EXPECT_EQ(TextOfList(list), "4,5,6");
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringFormat(text.out(), "x"));
    RyDiagnosticList empty;
    // The first line of an empty list gets no newline before it.
    empty.AppendLine(text);
    EXPECT_EQ(TextOfList(empty), "x");
}

// The error stands at the current token, the one the parse could not take.
TEST(ScriptErrors, AddFromScannerUsesThePositionAndTokenOfTheScanner)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"put x into\ny");
    RyTokenClass token_class;
    // Three steps stop at into, which starts at column 7, after the six characters of "put x ".
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    RyDiagnosticList list;
    list.AddFromScanner(166, scanner);
    EXPECT_EQ(TextOfList(list), "166,1,7,into");
}

} // namespace
