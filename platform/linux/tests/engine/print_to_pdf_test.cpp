// Jobs opened to the "pdf" destination: a printer of their own writes the document through the
// PDF printer, its text shaped into glyph runs (Arabic in a face that falls back for it), and the
// system printer is current again after the job. Read back by poppler's tools and qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exec/interface/printing.h"
#include "exec/tests/home_stack_test_support.h"
#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/engine/startup.h"
#include "platform/linux/desktop_printer.h"
#include "platform/linux/tests/engine/print_test_support.h"
#include "platform/linux/tests/page_renderer.h"
#include "platform/linux/windows_screen.h"
#include "script/result_variable.h"
#include "script/secure_mode_mask.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/image_descriptor.h"
#include "testing/temporary_folder.h"

namespace
{

// A control that writes a line of text in a face without Arabic, under a blue bar.
class TextControl final : public RyControl
{
  public:
    explicit TextControl(const std::u16string &text) : m_text(text) {}
    ~TextControl() override
    {
        if (m_font != nullptr) RyFontRelease(m_font);
    }
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        if (m_font == nullptr)
        {
            RyOwned<RyName> face;
            ASSERT_TRUE(RyNameCreateWithNativeChars("Nimbus Sans", 11, face.out()));
            ASSERT_TRUE(RyFontCreate(face, 0, 18, m_font));
        }
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithChars(m_text.data(), uint32_t(m_text.size()), string.out()));
        context.SetForeground(RyColor{0, 0, 0xFFFF});
        context.FillRect({GetRect().x, GetRect().y, GetRect().width, 10}, false);
        context.SetForeground(RyColor{0, 0, 0});
        context.DrawText(GetRect().x, int16_t(GetRect().y + 40), string, m_font, false, false,
                         false, false);
    }
    RyControl *Clone(bool, uint32_t, bool) override { return new TextControl(m_text); }

  private:
    std::u16string m_text;
    RyFont *m_font = nullptr;
};

// Shapes of each kind, a translucent image, a group at half opacity and one with a blending ink.
class SceneControl final : public RyControl
{
  public:
    SceneControl() = default;
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0x2000, 0x4000, 0xC000});
        context.FillRect({10, 10, 120, 80}, false);
        context.SetLineAttributes(3, kRyLineSolid, kRyCapRound, kRyJoinRound);
        context.DrawLine(10, 120, 380, 160);
        context.SetForeground({0x0000, 0x8000, 0x0000});
        context.DrawRect({150, 10, 100, 80}, true);
        const RyPoint triangle[] = {{270, 10}, {390, 10}, {330, 90}};
        context.SetForeground({0xC000, 0x2000, 0x2000});
        context.FillPolygon(triangle, 3);
        context.DrawRoundRect({10, 180, 160, 80}, 30, false);
        context.FillSegment({200, 180, 100, 100}, 0, 270, false);
        context.SetLineAttributes(4, kRyLineSolid, kRyCapButt, kRyJoinMiter);
        context.DrawArc({300, 180, 80, 80}, 90, 180, false);
        std::vector<uint32_t> pixels(32 * 32);
        for (uint32_t i = 0; i < pixels.size(); i++)
            pixels[i] = (i % 3 == 0) ? 0xFF00FFFFu : 0x80800000u;
        RyGImageRef image = nullptr;
        ASSERT_TRUE(
            RyGImageCreateWithRaster({kRyGRasterFormatARGB, 32, 32, 128, pixels.data()}, image));
        RyImageDescriptor descriptor{};
        descriptor.image = image;
        context.DrawImage(descriptor, 0, 0, 32, 32, 20, 300);
        RyGImageRelease(image);
        context.SetOpacity(128);
        if (context.Begin(true))
        {
            context.SetOpacity(255);
            context.SetForeground({0, 0xFFFF, 0});
            context.FillRect({60, 40, 200, 100}, false);
            context.End();
        }
        context.SetOpacity(255);
        // Ink 39 multiplies: yellow over the blue line and white.
        context.SetInk(39);
        if (context.Begin(true))
        {
            context.SetInk(kRyInkSrcCopy);
            context.SetForeground({0xFFFF, 0xFFFF, 0});
            context.FillRect({100, 100, 200, 100}, false);
            context.End();
        }
    }
    RyControl *Clone(bool, uint32_t, bool) override { return new SceneControl; }
};

// Reads qpdf's JSON of a document and prints its outline (title, depth, open or closed, the page
// it goes to) and its link annotations (their page, and the URI or the page of the destination).
constexpr const char *kNavigationScript = R"(import json, sys
d = json.load(sys.stdin)
objects = d["qpdf"][1]
def value(ref):
    return objects["obj:" + ref]["value"] if isinstance(ref, str) and ref.endswith(" R") else ref
pages = {p["object"]: p["pageposfrom1"] for p in d["pages"]}
def walk(entries, depth):
    for e in entries:
        print("outline", e["title"], depth, "open" if e["open"] else "closed", "page", e["destpageposfrom1"])
        walk(e["kids"], depth + 1)
walk(d["outlines"], 1)
root = value(value(d["qpdf"][1]["trailer"]["value"])["/Root"])
names = {}
if "/Names" in root:
    tree = value(value(root["/Names"]).get("/Dests"))
    flat = value(tree.get("/Names", [])) if tree else []
    for i in range(0, len(flat), 2):
        names[flat[i]] = value(flat[i + 1])
for p in d["pages"]:
    for a in value(value(p["object"]).get("/Annots", [])):
        v = value(a)
        if v.get("/Subtype") != "/Link": continue
        if "/A" in v and "/URI" in value(v["/A"]):
            print("link page", p["pageposfrom1"], "uri", value(v["/A"])["/URI"][2:])
        elif "/Dest" in v:
            print("link page", p["pageposfrom1"], "to page", pages[value(names[v["/Dest"]])[0]])
)";

class PrintToPdfTest : public HomeStackTest
{
  protected:
    // Text needs the graphics library's fonts.
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        HomeStackTest::SetUp();
        // The desktop's screen makes the printer of a job to "pdf".
        m_before = &RyScreenContextGet();
        RyScreenContextSet(&m_screen);
        m_printer.Reset();
        RyCurrentPrinter = RySystemPrinter = &m_printer;
        m_home->SetRect({0, 0, 400, 500});
        const std::u16string texts[] = {u"First card", u"Grüße aus Wien", u"مرحبا Arabic",
                                        u"Fourth card", u"Fifth card"};
        for (int index = 0; index < 5; ++index)
        {
            RyCard *card = m_card;
            if (index > 0)
            {
                card = new RyCard;
                card->SetId(m_home->NextObjectId());
                m_home->AddCard(card);
            }
            auto *control = new TextControl(texts[index]);
            control->SetId(m_home->NextObjectId());
            control->SetRect({20, 20, 300, 60});
            ASSERT_NE(card->AddControlOnTop(control), nullptr);
            m_home->AppendControl(control);
        }
        m_home->SetCurrentCard(m_card);
        (void)m_home->Open();
        // Going to a card opens its controls.
        (void)m_home->SetCurrentCard(static_cast<RyCard *>(m_card->Next()), false, false);
        (void)m_home->SetCurrentCard(m_card, false, false);
        m_target = m_folder.PathOf("cards.pdf");
    }
    void TearDown() override
    {
        (void)m_home->Close();
        RySecureModeMask = 0;
        if (RyCurrentPrinter != RySystemPrinter) delete RyCurrentPrinter;
        RyCurrentPrinter = RySystemPrinter = nullptr;
        m_printer.Finalize();
        RyScreenContextSet(m_before);
        HomeStackTest::TearDown();
    }
    // The outline and links of the target, a line each.
    std::string Navigation()
    {
        std::string script = m_folder.PathOf("navigation.py");
        std::ofstream(script) << kNavigationScript;
        return Output("qpdf --json " + m_target + " | python3 " + script);
    }
    std::string PageText(int page)
    {
        std::string number = std::to_string(page);
        return Output("pdftotext -f " + number + " -l " + number + " " + m_target + " -");
    }

    RyWindowsScreen m_screen;
    RyScreenContext *m_before = nullptr;
    RyDesktopPrinter m_printer;
    RyTemporaryFolder m_folder{"ry_pdf"};
    std::string m_target;
};

// Five cards by script: one, two more, a break, the marked ones and one into a rectangle, with
// an anchor, links and bookmarks; the options name the document's title and author.
TEST_F(PrintToPdfTest, AScriptPrintsFiveCardsToPdf)
{
    std::string out =
        RunInButton("put \"Cards of five\" into tOptions[\"title\"]\n"
                    "put \"A. Writer\" into tOptions[\"author\"]\n"
                    "set the mark of card 4 to true\n"
                    "set the mark of card 5 to true\n"
                    "open printing to pdf \"" +
                    m_target +
                    "\" with options tOptions\n"
                    "put the printerName into gName\n"
                    "print card 1\n"
                    "print anchor \"start\" at 72,72\n"
                    "print 2 cards\n"
                    "print link to anchor \"start\" with rect 72,72,200,100\n"
                    "print link to url \"https://example.org/\" with rect 72,120,200,140\n"
                    "print bookmark \"Part\" with level 1 at 72,72 initially closed\n"
                    "print bookmark \"Section\" with level 2 at 72,300\n"
                    "print break\n"
                    "print marked cards\n"
                    "print card 3 into 72,500,272,700\n"
                    "close printing\n"
                    "put the result & \"|\" & gName & \"|\" & the printerName into gOut");
    EXPECT_EQ(FirstExecError(), "");
    // The job's printer answers its own name; after it, the system printer does.
    EXPECT_EQ(out, "|pdf|");
    EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);

    std::string info = Output("pdfinfo " + m_target);
    EXPECT_EQ(Field(info, "Pages"), "5");
    EXPECT_EQ(Field(info, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(Field(info, "Title"), "Cards of five");
    EXPECT_EQ(Field(info, "Author"), "A. Writer");
    EXPECT_EQ(Output("qpdf --check " + m_target + " >/dev/null; echo $?"), "0\n");

    // Each page's text in the order printed.
    // Cards of 400 × 500 take a page each: card 1, then two cards from the current one (1 and
    // 2), the break, the marked cards 4 and 5, and card 3 into a rectangle beside card 5.
    const char *const pages[][3] = {{"First card", nullptr, nullptr},
                                    {"First card", nullptr, nullptr},
                                    {"Grüße aus Wien", nullptr, nullptr},
                                    {"Fourth card", nullptr, nullptr},
                                    {"Fifth card", "مرحبا", "Arabic"}};
    for (int page = 1; page <= 5; ++page)
    {
        std::string text = PageText(page);
        for (const char *expected : pages[page - 1])
        {
            if (expected == nullptr) continue;
            EXPECT_NE(text.find(expected), std::string::npos) << page << ": " << text;
        }
    }
    // The Arabic word came from the face fontconfig falls back to.
    std::string fonts = Output("pdffonts " + m_target);
    EXPECT_NE(fonts.find("NimbusSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;

    std::string json = Output("qpdf --json " + m_target);
    EXPECT_NE(json.find("\"title\": \"Part\""), std::string::npos);
    EXPECT_NE(json.find("\"title\": \"Section\""), std::string::npos);
    EXPECT_NE(json.find("https://example.org/"), std::string::npos);
    // The bookmarks of page 3 nest, the first closed; its links go to the anchor's page 1 and to
    // the URL.
    EXPECT_EQ(Navigation(), "outline Part 1 closed page 3\n"
                            "outline Section 2 open page 3\n"
                            "link page 3 to page 1\n"
                            "link page 3 uri https://example.org/\n");
}

// The document takes the paper and orientation the system printer had: landscape turns the page.
TEST_F(PrintToPdfTest, ALandscapeJobHasTurnedPages)
{
    std::string out =
        RunInButton("set the printPaperOrientation to \"landscape\"\n"
                    "open printing to pdf \"" +
                    m_target + "\"\nprint card 1\nclose printing\nput the result into gOut");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Field(Output("pdfinfo " + m_target), "Page size"), "792 x 612 pts (letter)");
}

// Reset printing ends the job writing nothing and gives the printer of the job its defaults
// again; a job's own "pdf" printer goes with it, the system printer keeping its settings.
TEST_F(PrintToPdfTest, ResetPrintingRestoresTheDefaults)
{
    struct Row
    {
        std::string open;
        const char *after;
    };
    const Row rows[] = {
        {"set the printerOutput to \"file:" + m_target + "\"\nopen printing",
         "1|72,72,72,72|all|1|"},
        {"open printing to pdf \"" + m_target + "\"", "3|10,20,30,40|2-3|0.5|"},
    };
    for (const Row &row : rows)
    {
        std::string out = RunInButton(
            "set the printCopies to 3\nset the printMargins to 10,20,30,40\n"
            "set the printRanges to \"2-3\"\nset the printScale to 0.5\n" +
            row.open +
            "\nprint card 1\nreset printing\n"
            "put the printCopies & \"|\" & the printMargins & \"|\" & the printRanges & \"|\" "
            "& the printScale & \"|\" & the printPageNumber into gOut");
        EXPECT_EQ(FirstExecError(), "") << row.open;
        EXPECT_EQ(out, row.after) << row.open;
        EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);
        EXPECT_EQ(m_printer.GetOpenCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(m_target)) << row.open;
        m_printer.Reset();
    }
}

// The card into a rectangle lands there, scaled: its blue bar spans the rectangle's width.
TEST_F(PrintToPdfTest, ACardIntoARectangleIsScaledIntoIt)
{
    std::string out = RunInButton("open printing to pdf \"" + m_target +
                                  "\"\n"
                                  "print card 1 into 100,200,300,350\n"
                                  "close printing\n"
                                  "put the result into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(out, "");
    std::string ppm = Output("pdftoppm -r 72 " + m_target);
    ASSERT_EQ(ppm.substr(0, 15), "P6\n612 792\n255\n");
    auto pixel = [&ppm](int x, int y)
    {
        size_t at = 15 + (size_t(y) * 612 + size_t(x)) * 3;
        return std::to_string(uint8_t(ppm[at])) + "," + std::to_string(uint8_t(ppm[at + 1])) + "," +
               std::to_string(uint8_t(ppm[at + 2]));
    };
    // 400 × 500 into 200 × 150: the bar from (20, 20) to (320, 30) goes to (110, 206) - (260,
    // 209).
    EXPECT_EQ(pixel(150, 207), "0,0,255");
    EXPECT_EQ(pixel(270, 207), "255,255,255");
    EXPECT_EQ(pixel(150, 203), "255,255,255");
}

TEST_F(PrintToPdfTest, AnUnknownDestinationRaises709)
{
    RunInButton("open printing to fax \"" + m_target + "\"");
    EXPECT_EQ(FirstExecError(), "709");
    EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);
    EXPECT_FALSE(std::filesystem::exists(m_target));
}

TEST_F(PrintToPdfTest, WithoutDiskAccessNothingIsWritten)
{
    RySecureModeMask = 1u << kRySecureModeDisk;
    RunInButton("open printing to pdf \"" + m_target + "\"");
    EXPECT_EQ(FirstExecError(), "679");
    EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(PrintToPdfTest, ACancelledJobLeavesTheOlderFile)
{
    {
        std::ofstream old(m_target, std::ios::binary);
        old << "older";
    }
    std::string out = RunInButton("open printing to pdf \"" + m_target +
                                  "\"\n"
                                  "print card 1\n"
                                  "cancel printing\n"
                                  "put the result into gOut");
    EXPECT_EQ(out, "Cancel");
    EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);
    EXPECT_EQ(Contents(m_target), "older");
    size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(m_folder.Path()))
        entries++;
    EXPECT_EQ(entries, 1u);
}

// Text that no font shapes as it stands still makes a document that checks clean.
TEST_F(PrintToPdfTest, AwkwardTextMakesACleanDocument)
{
    RyCard *card = m_card;
    const std::u16string texts[] = {std::u16string(u"a\xD800z\xDC00!"), std::u16string(1, u'\0'),
                                    std::u16string(100000, u'x')};
    int16_t y = 100;
    for (const std::u16string &text : texts)
    {
        auto *control = new TextControl(text);
        control->SetId(m_home->NextObjectId());
        control->SetRect({20, y, 300, 60});
        y = int16_t(y + 60);
        ASSERT_NE(card->AddControlOnTop(control), nullptr);
        m_home->AppendControl(control);
    }
    std::string out = RunInButton("open printing to pdf \"" + m_target +
                                  "\"\n"
                                  "print card 1\n"
                                  "close printing\n"
                                  "put the result into gOut");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Output("qpdf --check " + m_target + " >/dev/null; echo $?"), "0\n");
}

TEST_F(PrintToPdfTest, OpenPrintingParseErrors)
{
    struct Row
    {
        const char *line;
        const char *code;
    };
    const Row rows[] = {
        {"open printing to", "483"},
        {"open printing to pdf", "484"},
        {"open printing to pdf \"x\" with", "485"},
        {"open printing to pdf \"x\" with options", "485"},
    };
    for (const Row &row : rows)
        EXPECT_NE(ParseErrorCodes(row.line).find(std::string(row.code) + " "), std::string::npos)
            << row.line << ": " << ParseErrorCodes(row.line);
}

// Without the system's dialogs here, opening with the dialog opens nothing and answers "Cancel".
TEST_F(PrintToPdfTest, WithoutSystemDialogsOpeningWithTheDialogOpensNothing)
{
    std::string out = RunInButton("open printing with dialog\nput the result into gOut");
    EXPECT_EQ(out, "Cancel");
    EXPECT_EQ(m_printer.GetOpenCount(), 0u);
    EXPECT_STREQ(m_printer.ChoosePrinter(false, true),
                 "non-system page setup dialogs not supported");
    EXPECT_STREQ(m_printer.ChoosePaper(true, true), "non-system page setup dialogs not supported");
}

} // namespace

namespace
{

// Red, green and blue bytes of a P6 image from pdftoppm; empty for anything else.
std::vector<uint8_t> ReadPpm(const std::string &ppm, int width, int height)
{
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    if (ppm.compare(0, header.size(), header) != 0) return {};
    return std::vector<uint8_t>(ppm.begin() + long(header.size()), ppm.end());
}

void SavePpmAsPng(const std::vector<uint8_t> &rgb, int width, int height, const std::string &name)
{
    std::filesystem::create_directories(RY_PRINT_SCREENSHOTS);
    std::string base = std::string(RY_PRINT_SCREENSHOTS) + "/" + name;
    {
        std::ofstream file(base + ".ppm", std::ios::binary);
        file << "P6\n" << width << " " << height << "\n255\n";
        file.write(reinterpret_cast<const char *>(rgb.data()), std::streamsize(rgb.size()));
    }
    Output("pnmtopng " + base + ".ppm > " + base + ".png && rm " + base + ".ppm");
}

} // namespace

// The card printed to a PDF page and read back at 72 dpi equals the card drawn straight into
// memory and laid on white at the margins: shapes, an image through the raster, a group at half
// opacity and one that multiplies.
TEST_F(PrintToPdfTest, APrintedCardMatchesTheCardDrawnDirectly)
{
    auto *scene = new SceneControl;
    scene->SetId(m_home->NextObjectId());
    scene->SetRect({0, 0, 400, 500});
    ASSERT_NE(m_card->AddControlOnTop(scene), nullptr);
    m_home->AppendControl(scene);
    (void)m_home->SetCurrentCard(static_cast<RyCard *>(m_card->Next()), false, false);
    (void)m_home->SetCurrentCard(m_card, false, false);

    std::string out = RunInButton("open printing to pdf \"" + m_target +
                                  "\"\nprint card 1\nclose printing\nput the result into gOut");
    ASSERT_EQ(out, "");
    std::vector<uint8_t> page = ReadPpm(Output("pdftoppm -r 72 " + m_target), 612, 792);
    ASSERT_EQ(page.size(), size_t(612) * 792 * 3);

    constexpr int kWidth = 400, kHeight = 500;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    {
        RyGraphicsContext direct(kWidth, kHeight, true, pixels.data(), kWidth * 4);
        m_card->Draw(direct, {0, 0, kWidth, kHeight});
    }
    std::vector<uint8_t> want(size_t(kWidth) * kHeight * 3), got(want.size());
    double total = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            // Premultiplied over white.
            uint32_t p = pixels[size_t(y) * kWidth + size_t(x)];
            uint32_t a = p >> 24;
            size_t at = (size_t(y) * kWidth + size_t(x)) * 3;
            size_t on_page = (size_t(y + 72) * 612 + size_t(x + 72)) * 3;
            for (int c = 0; c < 3; c++)
            {
                want[at + size_t(c)] = uint8_t(((p >> (16 - 8 * c)) & 0xFF) + 255 - a);
                got[at + size_t(c)] = page[on_page + size_t(c)];
                total += std::abs(int(want[at + size_t(c)]) - int(got[at + size_t(c)]));
            }
        }
    SavePpmAsPng(want, kWidth, kHeight, "printed_card_direct");
    SavePpmAsPng(got, kWidth, kHeight, "printed_card_pdf");
    // What goes through a raster is four times finer than the page read back here, so the
    // reader's own resampling of it (the image's fine checks, the multiplied group's edges)
    // leaves a little more than the direct items do.
    EXPECT_LT(total / double(want.size()), 3.0);
    // And the shapes are there: the blue rectangle, the green half-opaque layer over white.
    EXPECT_EQ(int(got[(size_t(50) * kWidth + 20) * 3 + 2]), 0xC0);
    // What went through a raster (the card's clip, 400 × 500) was drawn four times finer: the
    // page holds it at 288 pixels an inch.
    const std::string images = Output("pdfimages -list " + m_target);
    EXPECT_NE(images.find(" 1600  2000 "), std::string::npos) << images;
    EXPECT_NE(images.find(" 288   288 "), std::string::npos) << images;
}

namespace
{

// Asks for a raster over all it is drawn in, and multiplies a rectangle over the card.
class GreedyControl final : public RyControl
{
  public:
    GreedyControl() = default;
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &context, const RyRectangle &dirty, bool, bool) override
    {
        RyGContext *raster = nullptr;
        if (context.LockGraphicsContext(raster)) context.UnlockGraphicsContext(raster);
        context.SetInk(39);
        if (context.Begin(true))
        {
            context.SetInk(kRyInkSrcCopy);
            context.SetForeground({0xFFFF, 0xFFFF, 0});
            context.FillRect(dirty, false);
            context.End();
        }
    }
    RyControl *Clone(bool, uint32_t, bool) override { return new GreedyControl; }
};

} // namespace

namespace
{

// A premultiplied page laid on white, as red, green and blue bytes.
std::vector<uint8_t> OnWhite(RyContext &context, int width, int height)
{
    RyGContext *locked = nullptr;
    if (!context.LockGraphicsContext(locked)) return {};
    const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(locked));
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t at = 0; at < size_t(width) * size_t(height); at++)
        for (int c = 0; c < 3; c++)
            rgb[at * 3 + size_t(c)] =
                uint8_t(((pixels[at] >> (16 - 8 * c)) & 0xFF) + 255 - (pixels[at] >> 24));
    context.UnlockGraphicsContext(locked);
    return rgb;
}

} // namespace

// The card (text, shapes, an image, a group at half opacity and one that multiplies) recorded
// and replayed into a raster equals the card drawn straight into one of the same size, with the
// items drawn directly and with every item through the raster.
TEST_F(PrintToPdfTest, ARecordedCardReplaysAsTheCardDrawnDirectly)
{
    auto *scene = new SceneControl;
    scene->SetId(m_home->NextObjectId());
    scene->SetRect({0, 0, 400, 500});
    ASSERT_NE(m_card->AddControlOnTop(scene), nullptr);
    m_home->AppendControl(scene);
    auto *text = new TextControl(u"Grüße on top");
    text->SetId(m_home->NextObjectId());
    text->SetRect({40, 400, 300, 60});
    ASSERT_NE(m_card->AddControlOnTop(text), nullptr);
    m_home->AppendControl(text);
    (void)m_home->SetCurrentCard(static_cast<RyCard *>(m_card->Next()), false, false);
    (void)m_home->SetCurrentCard(m_card, false, false);

    constexpr int kWidth = 400, kHeight = 500;
    RyGraphicsContext direct(kWidth, kHeight, true);
    m_card->Draw(direct, {0, 0, kWidth, kHeight});
    std::vector<uint8_t> want = OnWhite(direct, kWidth, kHeight);
    ASSERT_EQ(want.size(), size_t(kWidth) * kHeight * 3);
    SavePpmAsPng(want, kWidth, kHeight, "recorded_card_direct");
    for (bool direct_items : {true, false})
    {
        SCOPED_TRACE(direct_items ? "direct items" : "every item through a raster");
        PageRenderer recorded(kWidth, kHeight, direct_items);
        m_card->Draw(recorded, {0, 0, kWidth, kHeight});
        recorded.Render();
        EXPECT_FALSE(recorded.Failed());
        std::vector<uint8_t> got = OnWhite(recorded.Page(), kWidth, kHeight);
        ASSERT_EQ(got.size(), want.size());
        if (direct_items) SavePpmAsPng(got, kWidth, kHeight, "recorded_card_replayed");
        int worst = 0;
        for (size_t i = 0; i < want.size(); i++)
            worst = std::max(worst, std::abs(int(want[i]) - int(got[i])));
        EXPECT_LE(worst, 1);
    }
    // The text is there: dark pixels in the line under the text's blue bar.
    size_t dark = 0;
    for (int y = 420; y < 450; y++)
        for (int x = 40; x < 340; x++)
            dark += want[(size_t(y) * kWidth + size_t(x)) * 3] < 100;
    EXPECT_GT(dark, 100u);
}

// A card of 32767 × 32767 at a print scale of 1000 asks for no raster past the image limits:
// the job fails cleanly, to a PDF and to a "file:" output alike, and leaves no file.
TEST_F(PrintToPdfTest, AHugeCardFailsCleanly)
{
    m_home->SetRect({0, 0, 32767, 32767});
    auto *greedy = new GreedyControl;
    greedy->SetId(m_home->NextObjectId());
    greedy->SetRect({0, 0, 32767, 32767});
    ASSERT_NE(m_card->AddControlOnTop(greedy), nullptr);
    m_home->AppendControl(greedy);
    (void)m_home->SetCurrentCard(static_cast<RyCard *>(m_card->Next()), false, false);
    (void)m_home->SetCurrentCard(m_card, false, false);
    const std::string opens[] = {"open printing to pdf \"" + m_target + "\"",
                                 "set the printerOutput to \"file:" + m_target +
                                     "\"\nopen printing"};
    for (const std::string &open : opens)
    {
        std::string out = RunInButton("set the printScale to 1000\n" + open +
                                      "\nprint card 1\nclose printing\nput the result into gOut");
        EXPECT_EQ(FirstExecError(), "") << open;
        EXPECT_EQ(out, "printing failed") << open;
        EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path())) << open;
    }
}

// With card borders on, a 1-point black line runs round the printed card; off, the edge is white.
TEST_F(PrintToPdfTest, CardBordersFrameThePrintedCard)
{
    for (bool borders : {false, true})
    {
        std::string out =
            RunInButton(std::string("set the printCardBorders to ") + (borders ? "true" : "false") +
                        "\nopen printing to pdf \"" + m_target +
                        "\"\nprint card 1\nclose printing\nput the result into gOut");
        ASSERT_EQ(out, "");
        std::vector<uint8_t> page = ReadPpm(Output("pdftoppm -r 72 " + m_target), 612, 792);
        ASSERT_EQ(page.size(), size_t(612) * 792 * 3);
        auto grey = [&page](int x, int y) { return int(page[(size_t(y) * 612 + size_t(x)) * 3]); };
        const char *which = borders ? "borders" : "no borders";
        // The top, left, right and bottom edges of the 400 × 500 card at (72, 72).
        for (auto [x, y] : {std::pair{272, 72}, {72, 300}, {471, 300}, {272, 571}})
            EXPECT_EQ(grey(x, y), borders ? 0 : 255) << which << " at " << x << "," << y;
        EXPECT_EQ(grey(272, 74), 255) << which;
    }
}

// Without a printing server (none runs here) there are no queues: none to list, none to select
// by name, and settings data naming one is refused; the printer stays as it was.
TEST_F(PrintToPdfTest, WithoutAServerThereAreNoQueues)
{
    // A socket nothing listens on stands for no server, whatever the system runs.
    setenv("CUPS_SERVER", m_folder.PathOf("no-server.sock").c_str(), 1);
    m_printer.Reset();
    const std::string seeds =
        std::string(RY_SOURCE_DIR) + "/platform/linux/fuzz/corpus/printer_settings/";
    EXPECT_EQ(RunInButton("put the availablePrinters into gOut"), "");
    struct Row
    {
        std::string line;
        const char *result;
    };
    const Row rows[] = {
        {"set the printerName to \"nosuch\"", "unknown printer"},
        {"set the printerSettings to URL \"binfile:" + seeds + "queue-and-options\"",
         "unknown printer"},
        {"set the printerSettings to URL \"binfile:" + seeds + "refuse-changed-byte\"",
         "unknown printer"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RunInButton(row.line + "\nput the result into gOut"), row.result) << row.line;
        EXPECT_EQ(RunInButton("put the printerName & \"|\" & the printCopies into gOut"), "|1")
            << row.line;
    }
    EXPECT_EQ(RunInButton("put the printerSettings into gOut"), "");
    // A device job has no queue to go to.
    EXPECT_EQ(RunInButton("set the printerOutput to \"device\"\nprint card 1\n"
                          "put the result into gOut"),
              "printing failed");
    // A file needs no server: two pages, as ghostscript counts them. (PostScript without a
    // server is shown by the file tests, whose cards carry no text: finishing a PostScript file
    // with text leaks inside this system's Cairo.)
    std::string target = m_folder.PathOf("cards.pdf");
    EXPECT_EQ(RunInButton("set the printerOutput to \"file:" + target +
                          "\"\nprint 2 cards\nput the result into gOut"),
              "");
    EXPECT_EQ(Output("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox " + target +
                     " 2>&1 | grep -c '%%BoundingBox'"),
              "2\n");
    unsetenv("CUPS_SERVER");
}

namespace
{

// A private CUPS server of the test's own, its configuration, spool and socket in a temporary
// folder, allowing everything on that socket, with the system's filters and a backend that
// copies each job and its options into a folder; two raw queues, "Office" the default.
class PrintToQueueTest : public PrintToPdfTest
{
  protected:
    void SetUp() override
    {
        PrintToPdfTest::SetUp();
        if (!std::filesystem::exists("/usr/sbin/cupsd"))
            GTEST_SKIP() << "no cupsd here (the cups-daemon package)";
        m_root = m_server_folder.Path();
        std::filesystem::permissions(m_root, std::filesystem::perms(0755));
        for (const char *folder : {"bin/backend", "spool", "tmp", "cache", "state", "out"})
            std::filesystem::create_directories(m_root + "/" + folder);
        std::filesystem::permissions(m_root + "/out", std::filesystem::perms(0777));
        Output("chown root:lp " + m_root + "/spool && chmod 710 " + m_root + "/spool");
        for (const auto &entry : std::filesystem::directory_iterator("/usr/lib/cups"))
            if (entry.path().filename() != "backend")
                std::filesystem::create_symlink(entry.path(), m_root + "/bin/" +
                                                                  entry.path().filename().string());
        Write("bin/backend/testcopy",
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct testcopy \"Unknown\" \"Test copy\"'; exit 0; "
              "fi\n"
              "out=\"${DEVICE_URI#testcopy:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out/job-$1.tmp\"; else cat > "
              "\"$out/job-$1.tmp\"; fi\n"
              "printf 'copies=%s %s\\n' \"$4\" \"$5\" > \"$out/job-$1.options\"\n"
              "mv \"$out/job-$1.tmp\" \"$out/job-$1.pdf\"\n");
        std::filesystem::permissions(m_root + "/bin/backend/testcopy",
                                     std::filesystem::perms(0755));
        Write("cupsd.conf", "Listen " + m_root +
                                "/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
        Write("cups-files.conf", "User lp\nGroup lp\nSystemGroup root\nServerRoot " + m_root +
                                     "\nServerBin " + m_root + "/bin\nRequestRoot " + m_root +
                                     "/spool\nTempDir " + m_root + "/tmp\nCacheDir " + m_root +
                                     "/cache\nStateDir " + m_root + "/state\nErrorLog " + m_root +
                                     "/error_log\nAccessLog " + m_root + "/access_log\nPageLog " +
                                     m_root + "/page_log\nFileDevice Yes\nSandboxing Relaxed\n");
        Output("cupsd -f -c " + m_root + "/cupsd.conf -s " + m_root + "/cups-files.conf > " +
               m_root + "/daemon.log 2>&1 & echo $! > " + m_root + "/daemon.pid");
        m_started = true;
        setenv("CUPS_SERVER", (m_root + "/cups.sock").c_str(), 1);
        // The server is up once it answers.
        for (int tries = 0;
             tries < 100 && Output("lpstat -r").find("is running") == std::string::npos; tries++)
            Output("sleep 0.1");
        if (Output("lpstat -r").find("is running") == std::string::npos)
            GTEST_SKIP() << "no cupsd can run here (it starts as root): "
                         << Contents(m_root + "/daemon.log") << Contents(m_root + "/error_log");
        for (const char *queue : {"Office", "Lab"})
            Output(std::string("lpadmin -p ") + queue + " -E -v testcopy:" + m_root +
                   "/out -m raw");
        Output("lpadmin -d Office");
        m_printer.Reset();
    }
    void TearDown() override
    {
        // The server writes its queues out as it stops: the folder goes only once it has (a
        // stopped server nobody waits for stays a zombie, whose state is Z).
        if (m_started)
            Output("pid=$(cat " + m_root +
                   "/daemon.pid); kill $pid; for i in $(seq 200); do "
                   "[ -e /proc/$pid ] && ! grep -q ') Z' /proc/$pid/stat || break; sleep 0.05; "
                   "done");
        unsetenv("CUPS_SERVER");
        PrintToPdfTest::TearDown();
    }
    void Write(const std::string &name, const std::string &text)
    {
        std::ofstream file(m_root + "/" + name, std::ios::binary);
        file << text;
    }
    // The files the backend wrote, waiting for a job to arrive when one is expected.
    std::vector<std::string> Jobs(size_t expected)
    {
        std::vector<std::string> jobs;
        for (int tries = 0; tries < 200; tries++)
        {
            jobs.clear();
            for (const auto &entry : std::filesystem::directory_iterator(m_root + "/out"))
                if (entry.path().extension() == ".pdf") jobs.push_back(entry.path().string());
            if (jobs.size() >= expected) break;
            Output("sleep 0.05");
        }
        return jobs;
    }

    RyTemporaryFolder m_server_folder{"ry_cups"};
    std::string m_root;
    bool m_started = false;
};

} // namespace

TEST_F(PrintToQueueTest, TheQueuesAreListedAndSelectedByName)
{
    EXPECT_EQ(RunInButton("put the availablePrinters into gOut"), "Lab\nOffice");
    EXPECT_EQ(RunInButton("put the printerName into gOut"), "Office");
    EXPECT_EQ(RunInButton("set the printerName to \"nosuch\"\nput the result & \"|\" & "
                          "the printerName into gOut"),
              "unknown printer|Office");
    EXPECT_EQ(RunInButton("set the printerName to \"Lab\"\nput the result & \"|\" & "
                          "the printerName into gOut"),
              "|Lab");
    // Settings read, changed and set back select the same queue with the same options; empty
    // data selects the default.
    EXPECT_EQ(RunInButton("set the printCopies to 3\nput the printerSettings into tData\n"
                          "set the printerName to \"Office\"\nset the printCopies to 1\n"
                          "set the printerSettings to tData\n"
                          "put the result & \"|\" & the printerName & \"|\" & the printCopies "
                          "into gOut"),
              "|Lab|3");
    EXPECT_EQ(RunInButton("set the printerSettings to empty\nput the printerName into gOut"),
              "Office");
}

TEST_F(PrintToQueueTest, ADeviceJobReachesTheQueueWithItsOptions)
{
    std::string out = RunInButton("set the printCopies to 2\nset the printDuplex to \"long edge\"\n"
                                  "set the printCollate to true\n"
                                  "set the printerOutput to \"device\"\n"
                                  "open printing\nprint card 1\nprint card 2\nclose printing\n"
                                  "put the result into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(out, "");
    std::vector<std::string> jobs = Jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << Contents(m_root + "/error_log");
    EXPECT_EQ(Field(Output("pdfinfo " + jobs[0]), "Pages"), "2");
    std::string options = Contents(jobs[0].substr(0, jobs[0].size() - 4) + ".options");
    EXPECT_EQ(options.substr(0, 9), "copies=2 ") << options;
    EXPECT_NE(options.find("sides=two-sided-long-edge"), std::string::npos) << options;
    EXPECT_NE(options.find("collate"), std::string::npos) << options;
}

TEST_F(PrintToQueueTest, ACancelledDeviceJobSendsNothing)
{
    std::string out = RunInButton("set the printerOutput to \"device\"\nopen printing\n"
                                  "print card 1\ncancel printing\nclose printing\n"
                                  "put the result into gOut");
    EXPECT_EQ(out, "Cancel");
    // A job sent afterwards arrives alone: the cancelled one never reached the queue.
    EXPECT_EQ(RunInButton("print card 1\nput the result into gOut"), "");
    EXPECT_EQ(Jobs(1).size(), 1u);
}
