// The print job over a device that logs what it is asked: pages shown only when wanted, cards
// laid out in rows or columns, nested opens, cancelled and failed jobs reporting once, and the
// settings flagged as changed only when a value the platform carries really changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interface/printer.h"

namespace
{

// Cuts each edge down to a whole number, so an edge of 172.5 would read 172 and a rounded one 173.
std::string Edges(const RyPrinterRect &rect)
{
    return std::to_string(int(rect.left)) + "," + std::to_string(int(rect.top)) + "," +
           std::to_string(int(rect.right)) + "," + std::to_string(int(rect.bottom));
}

// Logs every call; answers the status set for the operation named, ok otherwise.
class LogDevice final : public RyPrinterDevice
{
  public:
    // The log is held by reference and belongs to the printer, so the entries stay readable after
    // the device is deleted. The text to refuse is copied, so a later change to the printer's does
    // not reach this device.
    LogDevice(std::vector<std::string> &log, std::string refuse) : m_log(log), m_refuse(refuse) {}
    const char *GetError() const override { return "refused"; }
    // Does not go through Log, so it answers cancelled whatever the device was told to refuse.
    RyPrinterDeviceStatus Cancel() override
    {
        m_log.push_back("Cancel");
        return kRyPrinterDeviceCancelled;
    }
    RyPrinterDeviceStatus Show() override { return Log("Show"); }
    // Logs the destination only, since that is what the layout decides; the source rectangle is
    // ignored.
    RyPrinterDeviceStatus Begin(const RyPrinterRect &, const RyPrinterRect &destination,
                                RyContext *&r_context) override
    {
        // Any address serves: the job only hands it back.
        r_context = reinterpret_cast<RyContext *>(this);
        return Log("Begin " + Edges(destination));
    }
    RyPrinterDeviceStatus End(RyContext *) override { return Log("End"); }
    RyPrinterDeviceStatus Anchor(const char *name, double, double) override
    {
        return Log(std::string("Anchor ") + name);
    }
    RyPrinterDeviceStatus Link(const char *target, const RyPrinterRect &,
                               RyPrinterLinkType) override
    {
        return Log(std::string("Link ") + target);
    }
    RyPrinterDeviceStatus Bookmark(const char *title, double, double, int32_t depth, bool) override
    {
        return Log(std::string("Bookmark ") + title + " " + std::to_string(depth));
    }

  private:
    RyPrinterDeviceStatus Log(const std::string &entry,
                              RyPrinterDeviceStatus refusal = kRyPrinterDeviceError)
    {
        // Logged before the answer is chosen, so a refused operation still shows in the log.
        m_log.push_back(entry);
        // Searching backwards from position 0 can match only at the start, so "Begin" refuses
        // "Begin 72,72,172,172". The check for an empty text is needed because an empty text
        // matches every entry.
        return !m_refuse.empty() && entry.rfind(m_refuse, 0) == 0 ? refusal : kRyPrinterDeviceOk;
    }

    std::vector<std::string> &m_log;
    std::string m_refuse;
};

class LogPrinter final : public RyPrinter
{
  public:
    std::vector<std::string> log;
    // The first operation whose log entry starts with this fails.
    std::string refuse;

  protected:
    // Starting and ending the print are logged directly and succeed in every test; only the
    // device's own operations can be refused.
    RyPrinterDeviceStatus DoBeginPrint(const char *title, RyPrinterDevice *&r_device) override
    {
        log.push_back(std::string("BeginPrint ") + title);
        r_device = new LogDevice(log, refuse);
        return kRyPrinterDeviceOk;
    }
    RyPrinterDeviceStatus DoEndPrint(RyPrinterDevice *device) override
    {
        log.push_back("EndPrint");
        // The device made in DoBeginPrint ends here, so each job that began has to come through
        // here once.
        delete device;
        return kRyPrinterDeviceOk;
    }
};

class PrinterJob : public testing::Test
{
  protected:
    void SetUp() override { printer.Reset(); }
    void TearDown() override { printer.Finalize(); }

    // A card placed and drawn as the runtime library prints one.
    RyPrinterRect Print(double width, double height)
    {
        // The card is placed even if it is not drawn: the destination comes back either way, and
        // pages go on being counted. EndCard is called only for a card that BeginCard accepted.
        RyPrinterRect destination = printer.PlaceCard(width, height);
        RyContext *context = nullptr;
        if (printer.BeginCard({0, 0, width, height}, destination, context))
            printer.EndCard(context);
        return destination;
    }

    LogPrinter printer;
};

TEST_F(PrinterJob, OnlyWantedPagesAreDrawnAndShown)
{
    // Each 500 by 600 card needs a page of its own on the default 612 by 792 paper: starting at
    // 72, neither the space to its right nor the space below holds a second one. Four cards so
    // make pages 1 to 4, and the range lets pages 2 and 3 through.
    const RyPrinterPageRange range = {2, 3};
    ASSERT_TRUE(printer.SetPageRanges(1, &range));
    printer.Open("Cards");
    for (int card = 0; card < 4; ++card)
        Print(500, 600);
    EXPECT_EQ(printer.Close(), kRyPrinterJobRunning);
    const std::vector<std::string> expected = {"BeginPrint Cards",
                                               "Begin 72,72,572,672",
                                               "End",
                                               "Show",
                                               "Begin 72,72,572,672",
                                               "End",
                                               "Show",
                                               "EndPrint"};
    EXPECT_EQ(printer.log, expected);
}

// A run starts at the current card, so "current" and "selection" print the first page alone;
// anchors and breaks on later pages reach the device no more than their cards do.
TEST_F(PrinterJob, CurrentAndSelectionPrintOnlyTheFirstPage)
{
    for (int32_t count : {int32_t(kRyPrinterRangesCurrent), int32_t(kRyPrinterRangesSelection)})
    {
        SCOPED_TRACE(count);
        printer.Reset();
        printer.log.clear();
        // The count itself carries the choice here, so there is no array of ranges to pass.
        ASSERT_TRUE(printer.SetPageRanges(count, nullptr));
        printer.Open("Cards");
        for (int card = 0; card < 3; ++card)
        {
            Print(500, 600);
            printer.MakeAnchor(std::to_string(card).c_str(), 0, 0);
        }
        printer.Break();
        // Three cards fill pages 1 to 3 and the break moves on to page 4. The number keeps
        // counting although only page 1 was drawn.
        EXPECT_EQ(printer.GetPageNumber(), 4u);
        EXPECT_EQ(printer.Close(), kRyPrinterJobRunning);
        // The anchor comes before "Show" because a page is shown when the job leaves it, here as
        // the second card goes to page 2.
        const std::vector<std::string> expected = {
            "BeginPrint Cards", "Begin 72,72,572,672", "End", "Anchor 0", "Show", "EndPrint"};
        EXPECT_EQ(printer.log, expected);
    }
}

TEST_F(PrinterJob, OversizedCardsGoAloneAtTheMargins)
{
    printer.Open("Big");
    // A card larger than the paper keeps its full size, 72 + 1000 = 1072 across and 72 + 2000 =
    // 2072 down, instead of being shrunk to fit.
    EXPECT_EQ(Edges(Print(1000, 2000)), "72,72,1072,2072");
    EXPECT_EQ(Edges(Print(1000, 2000)), "72,72,1072,2072");
    printer.Close();
    // Only the first page has a "Show", logged when the second card needs a new page. The last
    // page is finished by "EndPrint" alone.
    const std::vector<std::string> expected = {"BeginPrint Big", "Begin 72,72,1072,2072", "End",
                                               "Show",           "Begin 72,72,1072,2072", "End",
                                               "EndPrint"};
    EXPECT_EQ(printer.log, expected);
}

TEST_F(PrinterJob, CardsFillRowsOrColumnsWithTheGutters)
{
    struct Row
    {
        const char *name;
        bool rows_first;
        std::vector<std::string> places;
    };
    // The second column starts at 72 + 200 + 36 = 308 and the rows at 72, 258 and 444, each 150 +
    // 36 below the last. A third column would start at 544 and run off the 612 wide paper; a
    // fourth row would end at 630 + 150 = 780, inside the bottom margin. Six cards fill the page,
    // and the seventh opens the next in either order.
    const Row rows[] = {
        {"rows first",
         true,
         {"72,72", "308,72", "72,258", "308,258", "72,444", "308,444", "72,72 new page"}},
        {"columns first",
         false,
         {"72,72", "72,258", "72,444", "308,72", "308,258", "308,444", "72,72 new page"}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        printer.Reset();
        printer.SetRowsFirst(row.rows_first);
        printer.Open("Grid");
        std::vector<std::string> places;
        for (size_t card = 0; card < row.places.size(); ++card)
        {
            // Read before the card is placed, because placing it is what may turn the page.
            uint32_t page = printer.GetPageNumber();
            RyPrinterRect at = Print(200, 150);
            EXPECT_EQ(at.right - at.left, 200);
            EXPECT_EQ(at.bottom - at.top, 150);
            places.push_back(std::to_string(int(at.left)) + "," + std::to_string(int(at.top)) +
                             (printer.GetPageNumber() != page ? " new page" : ""));
        }
        printer.Close();
        EXPECT_EQ(places, row.places);
    }
}

TEST_F(PrinterJob, TheCardScaleSizesCardsAndNegativeScalesAreIgnored)
{
    // A negative scale leaves the current one, here the default of 1, in place.
    printer.SetCardScale(-1);
    EXPECT_EQ(printer.GetCardScale(), 1.0);
    printer.SetCardScale(0.5);
    printer.Open("Scaled");
    // Half of 201 is 100.5, which becomes 101, so the right edge is 72 + 101 = 173. The height is
    // exactly 50.
    EXPECT_EQ(Edges(Print(201, 100)), "72,72,173,122");
    // Zero is accepted, unlike a negative scale. The card then has no size but still takes a place
    // in the row: 173 plus the gutter of 36 is 209.
    printer.SetCardScale(0);
    EXPECT_EQ(Edges(Print(201, 100)), "209,72,209,72");
    printer.Close();
}

TEST_F(PrinterJob, NestedOpensMakeOneJobAndExtraClosesDoNothing)
{
    // Closing with nothing open reports no failure and never reaches the platform.
    EXPECT_EQ(printer.Close(), kRyPrinterJobRunning);
    EXPECT_TRUE(printer.log.empty());
    printer.Open("Outer");
    // Only the outermost open begins a print, so the title "Inner" never shows up in the log.
    printer.Open("Inner");
    EXPECT_EQ(printer.MakeAnchor("top", 10, 20), kRyPrinterJobRunning);
    EXPECT_EQ(printer.MakeLink("https://example.org/", {1, 2, 3, 4}, kRyPrinterLinkUrl),
              kRyPrinterJobRunning);
    EXPECT_EQ(printer.MakeBookmark("Chapter", 0, 0, 2, true), kRyPrinterJobRunning);
    // The break shows the page at once, though no card was drawn on it, and moves on to page 2.
    EXPECT_EQ(printer.Break(), kRyPrinterJobRunning);
    EXPECT_EQ(printer.GetPageNumber(), 2u);
    // Takes back the inner open only. The next close ends the print, and the one after it finds
    // nothing open, so "EndPrint" is logged once.
    printer.Close();
    EXPECT_EQ(printer.GetOpenCount(), 1u);
    printer.Close();
    printer.Close();
    const std::vector<std::string> expected = {
        "BeginPrint Outer",   "Anchor top", "Link https://example.org/",
        "Bookmark Chapter 2", "Show",       "EndPrint"};
    EXPECT_EQ(printer.log, expected);
}

TEST_F(PrinterJob, AJobTitleOfItsOwnComesFirst)
{
    // Has to be set before the job opens, as the title goes to the platform when the print begins.
    ASSERT_TRUE(printer.SetJobTitle("Report"));
    printer.Open("Stack");
    printer.Close();
    EXPECT_EQ(printer.log.front(), "BeginPrint Report");
}

TEST_F(PrinterJob, CancelledAndFailedJobsReportAtTheLastClose)
{
    struct Row
    {
        const char *name;
        const char *refuse;
        RyPrinterJobState state;
    };
    // The text does two jobs: it tells the device what to refuse, and for "Cancel" it tells the
    // loop to cancel the job itself.
    const Row rows[] = {
        {"cancel printing", "Cancel", kRyPrinterJobCancelled},
        {"a page the device cannot show", "Show", kRyPrinterJobFailed},
        {"a card the device cannot begin", "Begin", kRyPrinterJobFailed},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        printer.Reset();
        printer.log.clear();
        // Set before Open, because the device takes its copy when the print begins.
        printer.refuse = row.refuse;
        printer.Open("Job");
        // Opened twice so that the result can be read at an inner close as well as at the last
        // one.
        printer.Open("Job");
        if (std::string(row.refuse) == "Cancel") printer.Cancel();
        // With "Begin" refused the job fails here. With "Show" refused this card is still drawn,
        // and the job fails at the break that follows. In both cases the second card finds the job
        // already over.
        Print(100, 100);
        printer.Break();
        Print(100, 100);
        EXPECT_EQ(printer.GetJobState(), row.state);
        EXPECT_FALSE(printer.IsJobRunning());
        // The device ended at once: nothing more is drawn through it.
        EXPECT_EQ(printer.log.back(), "EndPrint");
        EXPECT_EQ(printer.Close(), row.state);
        // The last close reports the result and also clears it: the state reads running again, and
        // one more close has nothing left to report.
        EXPECT_EQ(printer.Close(), row.state);
        EXPECT_EQ(printer.GetJobState(), kRyPrinterJobRunning);
        EXPECT_EQ(printer.Close(), kRyPrinterJobRunning);
    }
}

TEST_F(PrinterJob, ResettingTheJobEndsItAndRestoresTheDefaults)
{
    printer.SetCopies(3);
    printer.SetMargins(10, 10, 10, 10);
    printer.Open("Job");
    printer.Open("Job");
    // Ends both opens in one call. The cancelled state is only returned, not kept, so the job
    // state reads running right after.
    EXPECT_EQ(printer.ResetJob(), kRyPrinterJobCancelled);
    EXPECT_EQ(printer.GetOpenCount(), 0u);
    EXPECT_EQ(printer.GetCopies(), 1u);
    EXPECT_EQ(printer.GetMargins().left, 72);
    EXPECT_EQ(printer.GetJobState(), kRyPrinterJobRunning);
}

TEST(Printer, AJobWithoutAPrintingSystemFails)
{
    RyPrinter printer;
    printer.Reset();
    // The base class has no printing system behind it, so opening fails at once. The open still
    // counts: the failure is kept until the matching close reports it, and the second close finds
    // nothing open.
    EXPECT_EQ(printer.Open("Job"), kRyPrinterJobFailed);
    EXPECT_EQ(printer.Close(), kRyPrinterJobFailed);
    EXPECT_EQ(printer.Close(), kRyPrinterJobRunning);
    printer.Finalize();
}

TEST(Printer, OnlyRealChangesOfThePlatformsSettingsFlagThem)
{
    RyPrinter printer;
    printer.Reset();
    // The flag is up after a reset, before the settings have been used, and it is down once the
    // page rectangle has been read.
    EXPECT_TRUE(printer.GetSettingsChanged());
    EXPECT_EQ(printer.GetPageRectangle().height, 792);
    EXPECT_FALSE(printer.GetSettingsChanged());
    // These are the default sizes already, so nothing changes. Margins, gutters and colour do
    // change here, but they do not raise the flag.
    printer.SetPaperSize(612, 792);
    printer.SetMargins(10, 20, 30, 40);
    printer.SetGutters(1, 2);
    printer.SetColor(false);
    EXPECT_FALSE(printer.GetSettingsChanged());
    printer.SetPaperSize(595, 842);
    EXPECT_TRUE(printer.GetSettingsChanged());
    (void)printer.GetFeatures();
    // The size just set, given again, is no change and leaves the flag down.
    printer.SetPaperSize(595, 842);
    EXPECT_FALSE(printer.GetSettingsChanged());
    printer.SetOrientation(kRyPrinterLandscape);
    EXPECT_TRUE(printer.GetSettingsChanged());
    RyRectangle page = printer.GetPageRectangle();
    // Landscape swaps the sides of the 595 by 842 paper.
    EXPECT_EQ(page.width, 842);
    EXPECT_EQ(page.height, 595);
    // A paper scale of 2 halves the rectangle: 842 / 2 = 421, and 595 / 2 = 297.5 is rounded to
    // 298.
    printer.SetPaperScale(2);
    RyRectangle paper = printer.GetPaperRectangle();
    EXPECT_EQ(paper.width, 421);
    EXPECT_EQ(paper.height, 298);
    printer.Finalize();
}

} // namespace
