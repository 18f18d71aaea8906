// Cards printed to a file through the desktop printer, read back by poppler's pdfinfo and
// ghostscript: pages only for the wanted ranges, the paper's size, PostScript for ".ps", and a
// cancelled job or one refused disk access leaving the target as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exec/interface/printing.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/startup.h"
#include "platform/linux/desktop_printer.h"
#include "platform/linux/tests/engine/print_test_support.h"
#include "script/result_variable.h"
#include "script/secure_mode_mask.h"
#include "testing/temporary_folder.h"

namespace
{

// The printer is a member, while the engine reaches it through global pointers, so those pointers
// must not outlive a test. The folder is a member too, which lets a test count its entries and
// know they come from that test alone.
class PrintToFileTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_printer.Reset();
        RyCurrentPrinter = RySystemPrinter = &m_printer;
        // Three more cards, each with a filled control.
        for (int index = 0; index < 3; ++index)
        {
            // Together with m_card, which gets no filled control, these make four cards. That is
            // why the page counts below are 4 and why the colour check looks at page 2.
            auto *card = new RyCard;
            card->SetId(m_home->NextObjectId());
            m_home->AddCard(card);
            auto *control = new FilledControl;
            control->SetId(m_home->NextObjectId());
            control->SetRect({20, 20, 100, 50});
            ASSERT_NE(card->AddControlOnTop(control), nullptr);
            m_home->AppendControl(control);
        }
        // Statements such as "print 2 cards" start at the current card, so it is set to the first
        // one.
        m_home->SetCurrentCard(m_card);
        (void)m_home->Open();
        m_target = m_folder.PathOf("cards.pdf");
    }
    // The order matters: the stack closes while its printer is still current, the globals are
    // cleared before the printer is finalised, and the base class goes last because m_home comes
    // from it.
    void TearDown() override
    {
        (void)m_home->Close();
        // The mask is global, so a test that forbids disk access or printing would otherwise
        // forbid it to the tests after it.
        RySecureModeMask = 0;
        RyCurrentPrinter = RySystemPrinter = nullptr;
        m_printer.Finalize();
        HomeStackTest::TearDown();
    }
    // Prints every card of the stack, one a page, to the file.
    std::string PrintAll(const std::string &path)
    {
        EXPECT_TRUE(m_printer.SetOutput(kRyPrinterOutputFile, path.c_str()));
        RyExecContext context;
        // A letter page with 72-point margins leaves 468 by 648 points. One card of 400 by 500
        // fits there, but a second would need a height of 1000, so each card starts a new page.
        const RyRectangle region = {0, 0, 400, 500};
        RyExecPrinting::ExecPrintAllCards(context, m_home, false, &region);
        // Empty means that no failure was reported through the result. A refusal raised as an
        // execution error also leaves it empty, so tests of refusals look at FirstExecError as
        // well.
        return ResultText();
    }
    static std::string ResultText() { return ElementText(RyTheResult->GetValueRef()); }
    static std::string ElementText(RyValueRef value)
    {
        RyOwned<RyString> text;
        RyExecContext context;
        if (!context.ConvertToString(value, text.out())) return "<none>";
        return Utf8(text);
    }
    // Counts whatever lies directly in the folder, so a working file left beside the target shows
    // up as one entry too many.
    size_t Entries() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto &entry :
             std::filesystem::directory_iterator(m_folder.Path()))
            count++;
        return count;
    }

    RyDesktopPrinter m_printer;
    RyTemporaryFolder m_folder{"ry_print"};
    std::string m_target;
};

TEST_F(PrintToFileTest, EveryCardOnAPageOfItsOwn)
{
    EXPECT_EQ(PrintAll(m_target), "");
    std::string info = Output("pdfinfo " + m_target);
    EXPECT_EQ(Field(info, "Pages"), "4");
    EXPECT_EQ(Field(info, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(Field(info, "Title"), "Home");
    // The shell discards qpdf's report and echoes its exit status, the only text compared. qpdf
    // exits with 3 for mere warnings, so "0" rules those out too.
    EXPECT_EQ(Output("qpdf --check " + m_target + " >/dev/null; echo $?"), "0\n");
    // The second card's control, at (20, 20) on the card, lies 72 points in from the page's
    // corner: red there, white beside it.
    std::string ppm = Output("pdftoppm -r 72 -f 2 -l 2 " + m_target);
    // The header is 3 + 8 + 4 = 15 bytes long, and at 72 dpi a pixel is a point. The offsets below
    // rely on both, hence the assertion.
    ASSERT_EQ(ppm.substr(0, 15), "P6\n612 792\n255\n");
    auto pixel = [&ppm](int x, int y)
    {
        // Rows are 612 pixels of three bytes: (132, 107) lies at 15 + (107 × 612 + 132) × 3 =
        // 196863. The casts to uint8_t keep a byte of 255 from reading as -1 where char is signed.
        size_t at = 15 + (size_t(y) * 612 + size_t(x)) * 3;
        return std::to_string(uint8_t(ppm[at])) + "," + std::to_string(uint8_t(ppm[at + 1])) + "," +
               std::to_string(uint8_t(ppm[at + 2]));
    };
    // On the card the control covers x from 20 to 120 and y from 20 to 70. So (60, 35) is inside,
    // (10, 10) is above and to the left, and (130, 35) is 10 points past the right edge.
    EXPECT_EQ(pixel(72 + 60, 72 + 35), "255,0,0");
    EXPECT_EQ(pixel(72 + 10, 72 + 10), "255,255,255");
    EXPECT_EQ(pixel(72 + 130, 72 + 35), "255,255,255");
    // Nothing but the document is left in the folder.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(PrintToFileTest, OnlyTheWantedPagesAreWritten)
{
    // Both ends count: pages 2 and 3 of the four are written, which makes two.
    const RyPrinterPageRange range = {2, 3};
    ASSERT_TRUE(m_printer.SetPageRanges(1, &range));
    m_printer.SetOrientation(kRyPrinterLandscape);
    EXPECT_EQ(PrintAll(m_target), "");
    std::string info = Output("pdfinfo " + m_target);
    EXPECT_EQ(Field(info, "Pages"), "2");
    EXPECT_EQ(Field(info, "Page size"), "792 x 612 pts (letter)");
}

TEST_F(PrintToFileTest, ANameEndingInPsWritesPostScript)
{
    // The capitals are deliberate input: the extension has to be recognised whatever its case.
    std::string target = m_folder.PathOf("cards.PS");
    EXPECT_EQ(PrintAll(target), "");
    EXPECT_EQ(Contents(target).substr(0, 4), "%!PS");
    // Ghostscript reads it and finds a page for each card.
    EXPECT_EQ(Output("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox " + target +
                     " 2>&1 | grep -c '%%BoundingBox'"),
              "4\n");
}

TEST_F(PrintToFileTest, ACancelledJobLeavesTheOlderFile)
{
    {
        // The inner scope closes the stream, so "older" is on disk before the job opens.
        std::ofstream old(m_target, std::ios::binary);
        old << "older";
    }
    ASSERT_TRUE(m_printer.SetOutput(kRyPrinterOutputFile, m_target.c_str()));
    RyExecContext context;
    RyExecPrinting::ExecOpenPrinting(context);
    const RyRectangle region = {0, 0, 400, 500};
    RyExecPrinting::ExecPrintCard(context, m_card, &region);
    RyExecPrinting::ExecCancelPrinting(context);
    // Closing after the cancel must not replace the "Cancel" in the result. The single entry
    // checked below shows that the job left no partial file beside the target.
    RyExecPrinting::ExecClosePrinting(context);
    EXPECT_EQ(ResultText(), "Cancel");
    EXPECT_EQ(Contents(m_target), "older");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(PrintToFileTest, WithoutDiskAccessNothingIsWritten)
{
    RySecureModeMask = 1u << kRySecureModeDisk;
    // Choosing a file is still accepted without disk access; the refusal comes when the job opens,
    // and leaves the open count at 0.
    ASSERT_TRUE(m_printer.SetOutput(kRyPrinterOutputFile, m_target.c_str()));
    RyExecErrors->Clear();
    RyExecContext context;
    RyExecPrinting::ExecOpenPrinting(context);
    EXPECT_EQ(FirstExecError(), "679");
    EXPECT_EQ(m_printer.GetOpenCount(), 0u);
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(PrintToFileTest, PrintingForbiddenIsRefused)
{
    RySecureModeMask = 1u << kRySecureModePrinting;
    RyExecErrors->Clear();
    // The result stays empty here although nothing was printed: the refusal arrives as error 684.
    EXPECT_EQ(PrintAll(m_target), "");
    EXPECT_EQ(FirstExecError(), "684");
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(PrintToFileTest, ADeviceJobHasNowhereToGo)
{
    ASSERT_TRUE(m_printer.SetOutput(kRyPrinterOutputDevice, nullptr));
    RyExecContext context;
    const RyRectangle region = {0, 0, 400, 500};
    RyExecPrinting::ExecPrintAllCards(context, m_home, false, &region);
    EXPECT_EQ(ResultText(), "printing failed");
}

// A whole job from a script: cards, a page break, an anchor, links to it and to a URL, and
// bookmarks at two levels, one closed.
TEST_F(PrintToFileTest, AScriptPrintsAJobWithAnchorsLinksAndBookmarks)
{
    // The first card, anchor, links and bookmarks share page 1. The break moves on to page 2, and
    // the two cards after it take pages 2 and 3, so the document has three pages.
    std::string out =
        RunInButton("set the printerOutput to \"file:" + m_target +
                    "\"\n"
                    "open printing\n"
                    "print card from 0,0 to 400,500\n"
                    "print anchor \"top\" at 72,72\n"
                    "print link to anchor \"top\" with rect 72,72,200,100\n"
                    "print link to url \"https://example.org/\" with rect 72,120,200,140\n"
                    "print bookmark \"Part\" with level 1 at 72,72 initially closed\n"
                    "print bookmark \"Section\" with level 2 at 72,300\n"
                    "print break\n"
                    "print 2 cards from 0,0 to 400,500\n"
                    "close printing\n"
                    "put the result into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(out, "");
    std::string info = Output("pdfinfo " + m_target);
    EXPECT_EQ(Field(info, "Pages"), "3");
    std::string json = Output("qpdf --json " + m_target);
    EXPECT_NE(json.find("\"title\": \"Part\""), std::string::npos) << json.substr(0, 2000);
    EXPECT_NE(json.find("\"title\": \"Section\""), std::string::npos);
    EXPECT_NE(json.find("https://example.org/"), std::string::npos);
    EXPECT_EQ(Output("qpdf --check " + m_target + " >/dev/null; echo $?"), "0\n");
}

TEST_F(PrintToFileTest, PrintParseErrors)
{
    struct Row
    {
        const char *line;
        const char *code;
    };
    // The lines break off at successive points of the statement, so the code tells which part is
    // missing: 288 after the first point, 289 after "to".
    const Row rows[] = {
        {"print all", "285"},
        {"print 3", "285"},
        {"print card from", "286"},
        {"print card into", "287"},
        {"print card from 0,0", "288"},
        {"print card from 0,0 to", "289"},
        {"print anchor", "486"},
        {"print anchor \"a\"", "487"},
        {"print anchor \"a\" at", "488"},
        {"print link", "489"},
        {"print link to", "490"},
        {"print link to \"a\"", "491"},
        {"print link to \"a\" with rect", "492"},
        {"print bookmark", "499"},
        {"print bookmark \"b\" with", "500"},
        {"print bookmark \"b\" with level", "501"},
        {"print bookmark \"b\" at", "502"},
        {"print unicode", "503"},
        {"print bookmark \"b\" initially", "504"},
    };
    // A line may yield several codes, so the row's own is searched for. The blank after it keeps a
    // code from matching the start of a longer number.
    for (const Row &row : rows)
        EXPECT_NE(ParseErrorCodes(row.line).find(std::string(row.code) + " "), std::string::npos)
            << row.line << ": " << ParseErrorCodes(row.line);
}

TEST_F(PrintToFileTest, PrintRunErrors)
{
    struct Row
    {
        const char *line;
        const char *code;
    };
    // These lines parse and fail only when run. "initially" followed by a string, for example, is
    // a valid expression whose value is then rejected with 727.
    const Row rows[] = {
        {"print card from \"x\" to 1,1", "403"},
        {"print \"x\" cards", "404"},
        {"print card into \"x\"", "405"},
        {"print card 99", "412"},
        {"print card button \"Go\"", "410"},
        {"print anchor \"a\" at \"x\"", "712"},
        {"print link to \"a\" with rect \"x\"", "715"},
        {"print bookmark \"b\" with level \"x\"", "725"},
        {"print bookmark \"b\" at \"x\"", "726"},
        {"print bookmark \"b\" initially \"Closed\"", "727"},
    };
    // Should a row get as far as printing, its output would go to the temporary folder and not to
    // a device.
    ASSERT_TRUE(m_printer.SetOutput(kRyPrinterOutputFile, m_target.c_str()));
    for (const Row &row : rows)
    {
        RunInButton(row.line);
        EXPECT_EQ(FirstExecError(), row.code) << row.line;
    }
}

} // namespace

namespace
{

// Any text converts, so the name, target and title codes come only after the operand's own
// failure, in the chain from the innermost error out.
TEST_F(PrintToFileTest, AFailingOperandCarriesItsCodeAfterItsOwnError)
{
    struct Row
    {
        const char *line;
        const char *code;
    };
    const Row rows[] = {
        {"print anchor (1/0) at 72,72", "163"},
        {"print link to url (1/0) with rect 1,1,2,2", "714"},
        {"print bookmark (1/0)", "724"},
        {"print unicode bookmark (1/0)", "724"},
    };
    ASSERT_TRUE(m_printer.SetOutput(kRyPrinterOutputFile, m_target.c_str()));
    for (const Row &row : rows)
    {
        RunInButton(row.line);
        std::string codes, text = ExecErrorText();
        // Each line of the error text begins with a code and a comma; the loop gathers the codes,
        // innermost first, as in "153 239 714 ".
        for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1)
        {
            codes += text.substr(start, text.find(',', start) - start) + " ";
            // Without this break the last line would loop for ever: npos + 1 wraps round to 0 and
            // the scan would start again.
            if (text.find('\n', start) == std::string::npos) break;
        }
        // Twelve characters are three codes of three digits, each with its blank. Errors further
        // out in the chain are not compared.
        EXPECT_EQ(codes.substr(0, 12), std::string("153 239 ") + row.code + " ") << row.line;
        // Emptied so that the next row's chain does not begin with this row's errors.
        RyExecErrors->Clear();
    }
    EXPECT_FALSE(std::filesystem::exists(m_target));
}

} // namespace
