// The printing properties from a handler: each reads back what it was set to in its own text
// form, page ranges joined and sorted, outputs and ranges that are neither refused with 438, and
// the printer left as it was by a name it does not know.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/startup.h"
#include "platform/interface/printer.h"

namespace
{

class PrintingPropertiesTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_printer.Reset();
        RyCurrentPrinter = RySystemPrinter = &m_printer;
    }
    void TearDown() override
    {
        RyCurrentPrinter = RySystemPrinter = nullptr;
        m_printer.Finalize();
        HomeStackTest::TearDown();
    }
    // What the property reads back after being set to the text, or the first error.
    std::string SetAndRead(const std::string &property, const std::string &text)
    {
        RunInButton("put empty into gOut\nset the " + property + " to \"" + text + "\"\nput the " +
                    property + " into gOut");
        std::string error = FirstExecError();
        return error.empty() ? Global("gOut") : "<" + error + ">";
    }

    RyPrinter m_printer;
};

TEST_F(PrintingPropertiesTest, PropertiesReadBackInTheirOwnForm)
{
    struct Row
    {
        const char *property;
        const char *set;
        const char *read;
    };
    const Row rows[] = {
        {"printRanges", "3,1-2", "1-3"},
        {"printRanges", "2-2", "2"},
        {"printRanges", "", "all"},
        {"printRanges", "ALL", "all"},
        {"printRanges", "current", "current"},
        {"printRanges", "selection", "selection"},
        {"printRanges", "7,1,3,4-6", "1,3-7"},
        // Both sides are numbers, so the range stands as written, though it holds no page.
        {"printRanges", "5-3", "5-3"},
        {"printRanges", "1-x", "<438>"},
        // An empty side is the number 0, as everywhere in scripts.
        {"printRanges", "1,,2", "0-2"},
        {"printRanges", "1-2-3", "<438>"},
        {"printerOutput", "file:", "file:"},
        {"printerOutput", "FILE:/tmp/out.pdf", "file:/tmp/out.pdf"},
        {"printerOutput", "Device", "device"},
        {"printerOutput", "preview", "preview"},
        {"printerOutput", "fax", "<438>"},
        {"printerOutput", "system", "<438>"},
        {"printPaperOrientation", "reverse landscape", "reverse landscape"},
        {"printDuplex", "long edge", "long edge"},
        {"printMargins", "10,20,30,40", "10,20,30,40"},
        {"printGutters", "5,6", "5,6"},
        {"printPaperSize", "595,842", "595,842"},
        {"printCopies", "3", "3"},
        {"printCollate", "true", "true"},
        {"printColors", "false", "false"},
        {"printRowsFirst", "false", "false"},
        {"printCardBorders", "true", "true"},
        {"printTitle", "Report", "Report"},
        {"printCommand", "lpr", "lpr"},
        {"printFontTable", "table", "table"},
        {"printPaperScale", "2", "2"},
        {"printScale", "0.5", "0.5"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.property) + " " + row.set);
        EXPECT_EQ(SetAndRead(row.property, row.set), row.read);
    }
}

TEST_F(PrintingPropertiesTest, RotationIsTheLandscapeOrientations)
{
    EXPECT_EQ(SetAndRead("printPaperOrientation", "reverse landscape"), "reverse landscape");
    EXPECT_EQ(RunInButton("put the printRotated into gOut"), "true");
    EXPECT_EQ(SetAndRead("printPaperOrientation", "reverse portrait"), "reverse portrait");
    EXPECT_EQ(RunInButton("put the printRotated into gOut"), "false");
    EXPECT_EQ(RunInButton("set the printRotated to true\nput the printPaperOrientation into gOut"),
              "landscape");
    EXPECT_EQ(RunInButton("set the printPaperScale to 2\nput the printPaperRect into gOut"),
              "0,0,396,306");
}

// The printer keeps its texts as UTF-8: text beyond Latin-1 comes back whole.
TEST_F(PrintingPropertiesTest, TextsKeepEveryCharacter)
{
    EXPECT_EQ(RunInButton("put numToCodepoint(19990) & numToCodepoint(252) into t\n"
                          "set the printTitle to t\nput (the printTitle is t) into gOut"),
              "true");
    EXPECT_EQ(FirstExecError(), "");
}

TEST_F(PrintingPropertiesTest, ANegativeCardScaleIsIgnored)
{
    EXPECT_EQ(SetAndRead("printScale", "-1"), "1");
    EXPECT_EQ(SetAndRead("printScale", "0"), "0");
}

TEST_F(PrintingPropertiesTest, ThePageNumberIsEmptyOutsideAJob)
{
    EXPECT_EQ(RunInButton("put \"x\" into gOut\nput the printPageNumber into gOut"), "");
    EXPECT_EQ(FirstExecError(), "");
}

TEST_F(PrintingPropertiesTest, AnUnknownPrinterLeavesThePrinterAsItWas)
{
    EXPECT_EQ(RunInButton("set the printerName to \"nosuch\"\nput the result into gOut"),
              "unknown printer");
    EXPECT_EQ(RunInButton("put the printerName into gOut"), "");
    EXPECT_EQ(RunInButton("set the printerName to empty\nput the result into gOut"), "");
}

TEST_F(PrintingPropertiesTest, FeaturesAndThePrintableAreaFollowThePaper)
{
    EXPECT_EQ(RunInButton("put the printerFeatures into gOut"), "");
    EXPECT_EQ(RunInButton("set the printPaperSize to 595,842\nput the printRect into gOut"),
              "0,0,595,842");
}

} // namespace
