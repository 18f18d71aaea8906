// The colour palette's grid against the screen palette, its picking and messages by tool and
// button; the magnifier's registration while open, the pointer standing for an image pixel,
// its bands and ants frame drawn; and both records, alone and inside a whole stack file.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/magnifier/magnifier.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/stack_file_format.h"
#include "objects/tests/stream_bytes.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/control/kinds.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// A screen of the colour depth the test sets.
class DepthScreen : public RyScreenContext
{
  public:
    uint16_t depth = 32;
    uint16_t GetDepth() override { return depth; }
};

uint32_t Opaque(const RyColor &color)
{
    return RyColorPalette::Pack(color);
}

class MagnifierTest : public PropertyFixture
{
  protected:
    DepthScreen screen;
    uint32_t old_look = 0;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        RyScreenContextSet(&screen);
        old_look = RyLookAndFeel;
        RyLookAndFeel = kRyLookWindows95;
        RyCurrentTool = kRyToolBrowse;
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeEditable);
    }
    void TearDown() override
    {
        RyMagnifyStateGet().image.reset();
        RyMagnifyStateGet().magnifier.reset();
        RyLookAndFeel = old_look;
        RyScreenContextSet(nullptr);
        PropertyFixture::TearDown();
    }
    template <typename Control> Control *AddKind(uint8_t kind, const RyRectangle &rect)
    {
        auto *added = static_cast<Control *>(RyControlKindCreate(kind));
        added->SetId(stack->NextObjectId());
        added->SetRect(rect);
        card->AttachControl(added, nullptr);
        (void)added->Open();
        MessageLog().clear();
        return added;
    }
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0) lines.push_back(line.substr(5));
        MessageLog().clear();
        return lines;
    }
    static std::vector<uint32_t> Drawn(RyControl &control, uint16_t width, uint16_t height)
    {
        std::vector<uint32_t> pixels(size_t(width) * height, 0);
        RyGraphicsContext context(width, height, true, pixels.data(), width * 4u);
        control.Draw(context, {0, 0, width, height}, true, false);
        return pixels;
    }
};

TEST_F(MagnifierTest, TheGridHasTheColumnsAndRowsOfTheScreensDepth)
{
    struct Row
    {
        uint16_t depth;
        uint32_t columns, rows;
    };
    const Row rows[] = {{1, 2, 1}, {2, 2, 2}, {4, 4, 4}, {6, 8, 8}, {8, 16, 16}, {32, 16, 16}};
    for (const Row &row : rows)
    {
        uint32_t columns = 0, count = 0;
        RyColorPalette::GetGridSize(row.depth, columns, count);
        EXPECT_EQ(columns, row.columns) << row.depth;
        EXPECT_EQ(count, row.rows) << row.depth;
    }
}

TEST_F(MagnifierTest, EachCellShowsItsPaletteEntryAndThePickedOneIsSunken)
{
    // 160 square on a 32-bit screen: cells of 10 × 10, entry 16 i + j in row i, column j.
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {0, 0, 160, 160});
    palette->SetBorderWidth(2);
    std::vector<uint32_t> plain = Drawn(*palette, 160, 160);
    for (uint32_t i = 0; i < 16; i++)
        for (uint32_t j = 0; j < 16; j++)
            ASSERT_EQ(plain[(i * 10 + 5) * 160 + j * 10 + 5],
                      Opaque(screen.GetPaletteColor(i * 16 + j)))
                << i << "," << j;
    // The cells fill the palette inside the border: 156 / 16 leaves uneven widths.
    EXPECT_EQ(plain[2 * 160 + 2], Opaque(screen.GetPaletteColor(0)));
    EXPECT_EQ(plain[157 * 160 + 157], Opaque(screen.GetPaletteColor(255)));
    // A press on the top-left cell picks entry 0 and sends "mouseDown" "1".
    (void)palette->MouseMove(3, 3);
    ASSERT_TRUE(palette->MouseDown(1));
    EXPECT_EQ(palette->GetSelectedColor(), Opaque(screen.GetPaletteColor(0)));
    EXPECT_EQ(Sent(), std::vector<std::string>{"mouseDown 1"});
    EXPECT_TRUE(palette->MouseUp(1, false));
    EXPECT_EQ(Sent(), std::vector<std::string>{"mouseUp 1"});
    std::vector<uint32_t> picked = Drawn(*palette, 160, 160);
    // Only cells of the picked colour (the palette repeats some) change, within their bounds.
    int changed_in_first = 0;
    for (size_t at = 0; at < picked.size(); at++)
    {
        if (picked[at] == plain[at]) continue;
        int x = int(at % 160), y = int(at / 160);
        if (x < 11 && y < 11) changed_in_first++;
        EXPECT_EQ(plain[at], palette->GetSelectedColor()) << x << "," << y;
    }
    EXPECT_GT(changed_in_first, 0) << "the picked cell's sunken border";
    EXPECT_EQ(picked[6 * 160 + 6], plain[6 * 160 + 6]) << "its middle keeps its colour";
}

TEST_F(MagnifierTest, APressPicksTheCellUnderItByToolAndButton)
{
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {20, 40, 160, 80});
    struct Row
    {
        uint32_t tool, button;
        bool answer;
        uint32_t selected_entry; // 256 for none picked
        std::vector<std::string> down, up;
    };
    // At (105, 75): column (105 - 20) × 16 / 160 = 8, row (75 - 40) × 16 / 80 = 7.
    const Row rows[] = {
        {kRyToolBrowse, 1, true, 7 * 16 + 8, {"mouseDown 1"}, {"mouseUp 1"}},
        {kRyToolBrowse, 3, true, 256, {"mouseDown 3"}, {"mouseUp 3"}},
        {kRyToolBrush, 1, false, 256, {}, {}},
        {kRyToolBrush, 2, true, 256, {"mouseDown 2"}, {"mouseUp 2"}},
    };
    for (const Row &row : rows)
    {
        RyCurrentTool = row.tool;
        palette->SetSelectedColor(0);
        (void)palette->MouseMove(105, 75);
        MessageLog().clear();
        EXPECT_EQ(palette->MouseDown(row.button), row.answer) << row.tool << " " << row.button;
        EXPECT_EQ(Sent(), row.down);
        EXPECT_EQ(palette->GetSelectedColor(),
                  row.selected_entry == 256 ? 0u
                                            : Opaque(screen.GetPaletteColor(row.selected_entry)));
        // The press bit stays set until the release, whatever the press answered.
        EXPECT_FALSE(palette->MouseDown(row.button));
        EXPECT_EQ(palette->MouseUp(row.button, false), row.answer);
        EXPECT_EQ(Sent(), row.up);
        EXPECT_FALSE(palette->MouseUp(row.button, false));
    }
}

TEST_F(MagnifierTest, TheMouseOverThePaletteIsTakenByTheBrowseAndPointerTools)
{
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {20, 40, 160, 80});
    RyCurrentTool = kRyToolBrowse;
    EXPECT_TRUE(palette->MouseMove(30, 50));
    RyCurrentTool = kRyToolBrush;
    EXPECT_FALSE(palette->MouseMove(30, 50));
    EXPECT_EQ(palette->GetLastMouseX(), 30);
    palette->SetFlag(false, kRyObjectFlagVisible);
    RyCurrentTool = kRyToolBrowse;
    EXPECT_FALSE(palette->MouseMove(30, 50)) << "hidden";
}

TEST_F(MagnifierTest, AnOpenMagnifierIsTheEnginesAndClosingItEndsMagnifying)
{
    auto *image = AddKind<RyControl>(kRyKindImage, {100, 100, 20, 10});
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {0, 0, 160, 80});
    RyMagnifyState &state = RyMagnifyStateGet();
    EXPECT_EQ(state.magnifier.Resolve(), magnifier);
    EXPECT_EQ(magnifier->GetType(), kRyTypeMagnifier);
    EXPECT_FALSE(magnifier->MouseMove(9, 9)) << "nothing magnifies";
    state.image = RyOwnedHandle::Retaining(image->GetHandle());
    state.area = {4, 2, 10, 5};
    image->ChangeState(true, kRyImageStateMagnify);
    // A point of the view stands for the image pixel eight times closer.
    EXPECT_TRUE(magnifier->MouseMove(17, 39));
    EXPECT_TRUE(magnifier->IsEntered());
    EXPECT_EQ(image->GetLastMouseX(), 100 + 4 + 2);
    EXPECT_EQ(image->GetLastMouseY(), 100 + 2 + 4);
    magnifier->MouseUnfocus();
    EXPECT_FALSE(magnifier->IsEntered());
    EXPECT_FALSE(magnifier->FocusNext(true));
    (void)magnifier->Close();
    EXPECT_EQ(state.magnifier.Resolve(), nullptr);
    EXPECT_EQ(state.image.Resolve(), nullptr);
    EXPECT_FALSE(image->HasState(kRyImageStateMagnify));
}

TEST_F(MagnifierTest, TheBandsRepeatEverySourcePixelEightTimesEachWay)
{
    // A 3 × 2 picture of distinct opaque colours.
    const uint32_t source[] = {0xFF102030, 0xFF405060, 0xFF708090,
                               0xFFA0B0C0, 0xFFD0E0F0, 0xFF00FF00};
    std::vector<uint32_t> pixels(24 * 16, 0);
    {
        RyGraphicsContext context(24, 16, true, pixels.data(), 24 * 4);
        // Dirty rows 9 to 10 start the band of source row 1 only.
        RyMagnifyDrawBands(context, source, 3, 2, {0, 9, 24, 2});
    }
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++)
            ASSERT_EQ(pixels[size_t(y) * 24 + x], y < 8 ? 0u : source[3 + x / 8]) << x << "," << y;
    {
        RyGraphicsContext context(24, 16, true, pixels.data(), 24 * 4);
        RyMagnifyDrawBands(context, source, 3, 2, {0, 0, 24, 16});
    }
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++)
            ASSERT_EQ(pixels[size_t(y) * 24 + x], source[(y / 8) * 3 + x / 8]) << x << "," << y;
}

TEST_F(MagnifierTest, TheAntsFrameIsTwoPixelBandsThatShiftWithThePhase)
{
    constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    for (uint8_t phase = 0; phase < 8; phase++)
    {
        std::vector<uint32_t> pixels(40 * 40, 0);
        {
            RyGraphicsContext context(40, 40, true, pixels.data(), 40 * 4);
            RyMagnifyDrawAntsFrame(context, {15, 15, 10, 10}, phase);
        }
        // The ring d pixels out (1 to 8) is stroked with n = 9 - d, black when
        // (phase + n - 1) & 2.
        for (int d = 1; d <= 8; d++)
        {
            int n = 9 - d;
            uint32_t expected = ((phase + n - 1) & 2) != 0 ? kBlack : kWhite;
            int left = 15 - d;
            EXPECT_EQ(pixels[20 * 40 + left], expected) << int(phase) << " ring " << d;
            EXPECT_EQ(pixels[size_t(left) * 40 + 20], expected) << int(phase) << " ring " << d;
        }
        EXPECT_EQ(pixels[20 * 40 + 20], 0u) << "the area itself is left";
        EXPECT_EQ(pixels[20 * 40 + 6], 0u) << "nothing past the eighth ring";
    }
}

TEST_F(MagnifierTest, TheRecordsAreTheObjectRecordAndThePalettesPropertySets)
{
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {5, 6, 160, 80});
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {7, 8, 64, 64});
    for (uint32_t version : {2400u, 5500u, 8100u})
    {
        std::string whole =
            Written([&](RyIOHandle *h) { return magnifier->Save(h, 0, false, version); });
        std::string object =
            Written([&](RyIOHandle *h) { return magnifier->RyObject::Save(h, 0, false, version); });
        EXPECT_EQ(HexOf(whole), HexOf("\x10" + object)) << version;
        std::string palette_whole =
            Written([&](RyIOHandle *h) { return palette->Save(h, 0, false, version); });
        std::string palette_object =
            Written([&](RyIOHandle *h) { return palette->RyObject::Save(h, 0, false, version); });
        std::string sets = Written(
            [&](RyIOHandle *h)
            { return palette->GetCustomPropertySets().SaveCustomPropertySets(h, version); });
        EXPECT_EQ(HexOf(palette_whole), HexOf("\x11" + palette_object + sets)) << version;
        // Each reads back through its kind and writes the same bytes.
        for (const std::string *bytes : {&whole, &palette_whole})
        {
            std::unique_ptr<RyControl> read(RyControlKindCreate(uint8_t((*bytes)[0])));
            ASSERT_NE(read, nullptr);
            ReadHandle handle(bytes->substr(1) + '\x05');
            ASSERT_EQ(read->Load(handle, version), kRyIOStatusNormal) << version;
            EXPECT_EQ(read->GetRect().x, (*bytes)[0] == '\x10' ? 5 : 7);
            EXPECT_EQ(
                HexOf(Written([&](RyIOHandle *h) { return read->Save(h, 0, false, version); })),
                HexOf(*bytes));
            // A record cut anywhere fails.
            ReadHandle cut(bytes->substr(1, bytes->size() / 2));
            std::unique_ptr<RyControl> refused(RyControlKindCreate(uint8_t((*bytes)[0])));
            EXPECT_EQ(refused->Load(cut, version), kRyIOStatusError);
        }
    }
}

TEST_F(MagnifierTest, BothComeBackFromAWholeStackFile)
{
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {5, 6, 160, 80});
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {7, 8, 64, 64});
    bool was_swapped = RyIOByteOrderGetSwap();
    RyEngineSetStackFileByteOrder();
    RyDispatcher = new RyDispatch;
    for (uint32_t version : {2400u, 8100u})
    {
        std::string bytes = Written([&](RyIOHandle *h)
                                    { return RyDispatcher->WriteStackStream(stack, h, version); });
        ReadHandle handle(bytes);
        RyStack *read = nullptr;
        const char *message = nullptr;
        ASSERT_EQ(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, read, message),
                  kRyIOStatusNormal)
            << version;
        RyCard *read_card = read->GetCards();
        ASSERT_NE(read_card, nullptr);
        RyControl *read_magnifier =
            read_card->FindControlById(magnifier->GetId(), kRyTypeMagnifier, 0);
        RyControl *read_palette =
            read_card->FindControlById(palette->GetId(), kRyTypeColorPalette, 0);
        ASSERT_NE(read_magnifier, nullptr) << version;
        ASSERT_NE(read_palette, nullptr) << version;
        EXPECT_EQ(read_magnifier->GetRect().width, 160);
        EXPECT_STREQ(read_palette->GetTypeName(), "colorPalette");
        EXPECT_EQ(HexOf(Written([&](RyIOHandle *h)
                                { return RyDispatcher->WriteStackStream(read, h, version); })),
                  HexOf(bytes));
        delete read;
    }
    delete RyDispatcher;
    RyDispatcher = nullptr;
    (void)RyIOByteOrderSwitch(was_swapped);
}

TEST_F(MagnifierTest, MagnifyingSizesAndOpensThePaletteAndAnUnsuitableToolEndsIt)
{
    RyCurrentTool = kRyToolPencil;
    auto *small = AddKind<RyImage>(kRyKindImage, {100, 100, 20, 10});
    auto *large = AddKind<RyImage>(kRyKindImage, {10, 10, 100, 100});
    // Without a "Magnify" stack nothing opens and no refresh is queued.
    small->StartMagnify(10, 5);
    EXPECT_FALSE(small->HasState(kRyImageStateMagnify));
    EXPECT_TRUE(screen.GetTimedMessages().empty());

    auto *palette = new RyStack;
    palette->SetName(MakeName("Magnify"));
    auto *palette_card = new RyCard;
    palette_card->SetId(palette->NextObjectId());
    palette->AddCard(palette_card);
    palette->SetFlags(palette->GetFlags() | kRyObjectFlagVisible);
    stack->AppendSubstack(palette);
    struct Row
    {
        RyImage *image;
        int16_t x, y;
        uint16_t width, height;
        RyRectangle area;
    };
    const Row rows[] = {
        // The whole of a small image, eight times over.
        {small, 10, 5, 160, 80, {0, 0, 20, 10}},
        // 32 × 32 of a large one, moved left to stay inside it near its right edge.
        {large, 95, 50, 256, 256, {68, 34, 32, 32}},
    };
    for (const Row &row : rows)
    {
        screen.ClearTimedMessages();
        row.image->StartMagnify(row.x, row.y);
        EXPECT_TRUE(row.image->HasState(kRyImageStateMagnify));
        EXPECT_EQ(palette->GetMode(), uint32_t(kRyStackModePalette));
        EXPECT_EQ(palette->GetRect().width, row.width);
        EXPECT_EQ(palette->GetRect().height, row.height);
        const RyRectangle &area = RyMagnifyStateGet().area;
        EXPECT_EQ(std::make_tuple(area.x, area.y, area.width, area.height),
                  std::make_tuple(row.area.x, row.area.y, row.area.width, row.area.height));
        ASSERT_EQ(screen.GetTimedMessages().size(), 1u);
        EXPECT_EQ(Text(RyNameGetString(screen.GetTimedMessages()[0].message)), "internal2");
        EXPECT_EQ(RyMagnifyStateGet().image.Resolve(), row.image);
    }
    EXPECT_FALSE(small->HasState(kRyImageStateMagnify)) << "the second image stopped the first";
    // A refresh moves the ants on and queues the next; the button tool ends magnifying.
    uint8_t phase = RyPaintAntsPhase;
    screen.ClearTimedMessages();
    large->MagnifyTimer();
    EXPECT_EQ(RyPaintAntsPhase, (phase + 1) % 8);
    EXPECT_EQ(screen.GetTimedMessages().size(), 1u);
    RyCurrentTool = kRyToolButton;
    large->MagnifyTimer();
    EXPECT_FALSE(large->HasState(kRyImageStateMagnify));
    EXPECT_EQ(palette->GetMode(), uint32_t(kRyStackModeClosed));
    EXPECT_EQ(RyMagnifyStateGet().image.Resolve(), nullptr);
    screen.ClearTimedMessages();
}

TEST_F(MagnifierTest, TheMagnifierShowsTheMagnifiedAreaOfTheImageEightTimesOver)
{
    auto *image = AddKind<RyImage>(kRyKindImage, {100, 100, 4, 4});
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(4, 4, bitmap));
    auto colour = [](uint32_t x, uint32_t y) { return 0xFF000000u | x * 60 << 16 | y * 60 << 8; };
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            RyBitmapRow(bitmap, y)[x] = colour(x, y);
    ASSERT_TRUE(image->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {0, 0, 16, 16});
    EXPECT_EQ(Drawn(*magnifier, 16, 16), std::vector<uint32_t>(256, 0)) << "nothing magnifies";
    RyMagnifyStateGet().image = RyOwnedHandle::Retaining(image->GetHandle());
    RyMagnifyStateGet().area = {1, 2, 2, 2};
    std::vector<uint32_t> shown = Drawn(*magnifier, 16, 16);
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 16; x++)
            ASSERT_EQ(shown[y * 16 + x], colour(1 + x / 8, 2 + y / 8)) << x << "," << y;
}

} // namespace
