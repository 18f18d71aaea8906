// The colour palette's grid against the screen palette, its picking and messages by tool and
// button; the magnifier's registration while open, the pointer standing for an image pixel,
// its bands and ants frame drawn; and both records, alone and inside a whole stack file.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "controls/magnifier/magnifier.h"
#include "foundation/collections/array.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/stack_file_format.h"
#include "objects/tests/stream_bytes.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/control/kinds.h"
#include "stack/core/lock_state.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// A screen of the colour depth the test sets, with the modifiers it is given, one colour for
// every snapshot (the rectangle asked for kept), and its pointer grabs counted.
class DepthScreen : public RyScreenContext
{
  public:
    uint16_t depth = 32;
    uint16_t modifiers = 0;
    uint32_t snapshot_pixel = 0xFF336699;
    RyRectangle snapped{0, 0, 0, 0};
    // Goes up with a grab and down with a release, so 0 after a press and its release means the
    // two were balanced.
    int grabs = 0;
    uint16_t GetDepth() override { return depth; }
    uint16_t GetModifierState() override { return modifiers; }
    // Returns null when the bitmap cannot be made. The bitmap has the size asked for, and the
    // rectangle is passed back unchanged.
    RyBitmap *Snapshot(RyRectangle &rect, uint32_t, const RyPoint *) override
    {
        snapped = rect;
        RyBitmap *bitmap = nullptr;
        if (!RyBitmapCreate(rect.width, rect.height, bitmap)) return nullptr;
        RyBitmapFill(bitmap, snapshot_pixel);
        return bitmap;
    }
    void GrabPointer(const RyPlatformWindow &) override { grabs++; }
    void UngrabPointer() override { grabs--; }
};

// Packs through the palette's own function, so a drawn pixel or a picked colour can be compared
// directly with a screen palette entry.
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
        // The screen is in place before the window opens below, so the stack opens against the
        // test's depth and modifiers.
        RyScreenContextSet(&screen);
        old_look = RyLookAndFeel;
        RyLookAndFeel = kRyLookWindows95;
        RyCurrentTool = kRyToolBrowse;
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeEditable);
    }
    void TearDown() override
    {
        // The magnify state outlives a test, so handles left in it would make the next test start
        // with a magnifying image or a registered magnifier.
        RyMagnifyStateGet().image.reset();
        RyMagnifyStateGet().magnifier.reset();
        RyLookAndFeel = old_look;
        // The screen is a member of this fixture, so the global pointer to it has to go before the
        // fixture does.
        RyScreenContextSet(nullptr);
        PropertyFixture::TearDown();
    }
    // Builds the control through the kind registry, as the file reader does. The cast is
    // unchecked, so Control has to fit the kind. The control is attached to the card before it is
    // opened, and messages logged on the way are dropped so that a test sees its own.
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
    // Returns the messages that reached the root since the log was last cleared, without their
    // prefix: "root mouseDown 1" becomes "mouseDown 1". Reading empties the log, so a second call
    // in a row gives an empty list.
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
        // Starting from zero lets a test tell pixels the control left alone from those it drew
        // opaque.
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
    // Columns times rows is 2 to the power of the depth, as 8 × 8 = 64 for depth 6, up to 256 at
    // depth 8. Depth 32 stays at that 16 × 16 grid.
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
    // The look before a pick is kept, so the drawing after it can be compared pixel by pixel.
    std::vector<uint32_t> plain = Drawn(*palette, 160, 160);
    // Steps of 10 still hit each cell although the border narrows the cells to 9.75: the last one
    // starts near 148, and its sample is at 15 × 10 + 5 = 155.
    for (uint32_t i = 0; i < 16; i++)
        for (uint32_t j = 0; j < 16; j++)
            ASSERT_EQ(plain[(i * 10 + 5) * 160 + j * 10 + 5],
                      Opaque(screen.GetPaletteColor(i * 16 + j)))
                << i << "," << j;
    // The cells fill the palette inside the border: 156 / 16 leaves uneven widths.
    EXPECT_EQ(plain[2 * 160 + 2], Opaque(screen.GetPaletteColor(0)));
    // 157 is the last row and column inside the border, 160 - 2 - 1.
    EXPECT_EQ(plain[157 * 160 + 157], Opaque(screen.GetPaletteColor(255)));
    // A press on the top-left cell picks entry 0 and sends "mouseDown" "1".
    (void)palette->MouseMove(3, 3);
    // The cell is the one under the move above, since a press brings a button and no point.
    ASSERT_TRUE(palette->MouseDown(1));
    EXPECT_EQ(palette->GetSelectedColor(), Opaque(screen.GetPaletteColor(0)));
    EXPECT_EQ(Sent(), std::vector<std::string>{"mouseDown 1"});
    EXPECT_TRUE(palette->MouseUp(1, false));
    EXPECT_EQ(Sent(), std::vector<std::string>{"mouseUp 1"});
    std::vector<uint32_t> picked = Drawn(*palette, 160, 160);
    // Only cells of the picked colour (the palette repeats some) change, within their bounds.
    int changed_in_first = 0;
    // A pixel may differ from the first drawing only where it showed the picked colour before, so
    // a border spilling into a neighbour of another colour is caught.
    for (size_t at = 0; at < picked.size(); at++)
    {
        if (picked[at] == plain[at]) continue;
        int x = int(at % 160), y = int(at / 160);
        // The first cell runs from the border at 2 to 2 + 9.75, so its changed pixels are counted
        // up to 10 each way. Cells elsewhere that repeat the colour do not count here.
        if (x < 11 && y < 11) changed_in_first++;
        EXPECT_EQ(plain[at], palette->GetSelectedColor()) << x << "," << y;
    }
    EXPECT_GT(changed_in_first, 0) << "the picked cell's sunken border";
    EXPECT_EQ(picked[6 * 160 + 6], plain[6 * 160 + 6]) << "its middle keeps its colour";
}

TEST_F(MagnifierTest, APressPicksTheCellUnderItByToolAndButton)
{
    // The palette is placed away from the card's corner and is not square, so a cell worked out
    // without its position, or with width and height exchanged, would come out wrong.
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
        // Cleared for each row, so a colour picked in the row before cannot pass for one picked
        // now.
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
        // The release gives the same answer as its press did, and it clears the button, which is
        // why a second release is refused.
        EXPECT_EQ(palette->MouseUp(row.button, false), row.answer);
        EXPECT_EQ(Sent(), row.up);
        EXPECT_FALSE(palette->MouseUp(row.button, false));
    }
}

TEST_F(MagnifierTest, ThePalettesPropertiesAreItsNameIdAndRectWithoutATableOfItsOwn)
{
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {20, 40, 160, 80});
    palette->SetName(MakeName("Colours"));
    palette->SetSelectedColor(0xFF336699);
    RyOwned<RyArray> array;
    // Starts from a normal status, so nothing left by an earlier step can affect the call.
    context.SetStatus(kRyExecStatusNormal);
    ASSERT_TRUE(palette->GetPropertiesArray(context, 0, false, array.out()));
    std::vector<std::string> keys;
    // The keys are asked for in a fixed order, so the expected list follows this loop and not the
    // order inside the array.
    for (const char *key : {"name", "id", "selectedColor", "rect"})
    {
        RyValueRef value = nullptr;
        if (RyArrayFetchValue(array, false, MakeName(key), value)) keys.push_back(key);
    }
    // The selected colour has no row to read it through, so the array leaves it out.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "rect"}));
    // The property reads as left, top, right and bottom: 20 + 160 = 180 and 40 + 80 = 120.
    EXPECT_EQ(Read(*palette, kRyPropertyRectangle), "20,40,180,120");
    EXPECT_EQ(Read(*palette, kRyPropertyName), "colorPalette \"Colours\"") << "its own type name";
}

TEST_F(MagnifierTest, TheMouseOverThePaletteIsTakenByTheBrowseAndPointerTools)
{
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {20, 40, 160, 80});
    RyCurrentTool = kRyToolBrowse;
    EXPECT_TRUE(palette->MouseMove(30, 50));
    RyCurrentTool = kRyToolBrush;
    EXPECT_FALSE(palette->MouseMove(30, 50));
    // A move the palette does not take still leaves its last pointer position readable.
    EXPECT_EQ(palette->GetLastMouseX(), 30);
    palette->SetFlag(false, kRyObjectFlagVisible);
    RyCurrentTool = kRyToolBrowse;
    EXPECT_FALSE(palette->MouseMove(30, 50)) << "hidden";
}

TEST_F(MagnifierTest, AnOpenMagnifierIsTheEnginesAndClosingItEndsMagnifying)
{
    // RyControl is enough as the type here, because the test uses nothing that belongs to images
    // alone.
    auto *image = AddKind<RyControl>(kRyKindImage, {100, 100, 20, 10});
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {0, 0, 160, 80});
    RyMagnifyState &state = RyMagnifyStateGet();
    EXPECT_EQ(state.magnifier.Resolve(), magnifier);
    EXPECT_EQ(magnifier->GetType(), kRyTypeMagnifier);
    EXPECT_FALSE(magnifier->MouseMove(9, 9)) << "nothing magnifies";
    // The state is filled by hand in place of StartMagnify, so the test needs no "Magnify" stack
    // and opens no palette window.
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
    // Closing drops both handles and also turns off the image's own state, so neither side still
    // takes magnifying to be on.
    EXPECT_EQ(state.magnifier.Resolve(), nullptr);
    EXPECT_EQ(state.image.Resolve(), nullptr);
    EXPECT_FALSE(image->HasState(kRyImageStateMagnify));
}

TEST_F(MagnifierTest, TheBandsRepeatEverySourcePixelEightTimesEachWay)
{
    // A 3 × 2 picture of distinct opaque colours.
    const uint32_t source[] = {0xFF102030, 0xFF405060, 0xFF708090,
                               0xFFA0B0C0, 0xFFD0E0F0, 0xFF00FF00};
    // Room for the whole view, 3 × 8 by 2 × 8. Zero marks the pixels no band has reached, as the
    // source colours are all opaque.
    std::vector<uint32_t> pixels(24 * 16, 0);
    {
        RyGraphicsContext context(24, 16, true, pixels.data(), 24 * 4);
        // Dirty rows 9 to 10 start the band of source row 1 only.
        RyMagnifyDrawBands(context, source, 3, 2, {0, 9, 24, 2});
    }
    // Rows 8 to 15 are filled although just 9 and 10 were dirty, since a band is drawn whole. Rows
    // 0 to 7 stay 0, as the band of source row 0 was not touched.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++)
            ASSERT_EQ(pixels[size_t(y) * 24 + x], y < 8 ? 0u : source[3 + x / 8]) << x << "," << y;
    {
        // The second pass covers the whole view, so the first band is drawn now and the other one
        // is drawn over itself.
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
    // All eight phases are tried, each on a fresh picture, so rings from the phase before cannot
    // hide a missing one.
    for (uint8_t phase = 0; phase < 8; phase++)
    {
        std::vector<uint32_t> pixels(40 * 40, 0);
        {
            RyGraphicsContext context(40, 40, true, pixels.data(), 40 * 4);
            // With the area at 15 to 24, eight rings reach 7 on the left and 32 on the right, so
            // the frame fits in the 40 × 40 picture.
            RyMagnifyDrawAntsFrame(context, {15, 15, 10, 10}, phase);
        }
        // The ring d pixels out (1 to 8) is stroked with n = 9 - d, black when
        // (phase + n - 1) & 2.
        for (int d = 1; d <= 8; d++)
        {
            // At phase 0, ring 1 has n = 8 and 7 & 2 is set, so it is black. Ring 3 has n = 6 and
            // 5 & 2 is 0, so it is white.
            int n = 9 - d;
            uint32_t expected = ((phase + n - 1) & 2) != 0 ? kBlack : kWhite;
            // The area's x and y are equal, so one number serves for the left side, sampled on row
            // 20, and for the top side, sampled in column 20.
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
        // Naming RyObject in the call passes over the magnifier's own Save, so this is the object
        // record without the kind byte in front.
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
        // The order matters as well as the content: kind byte, object record, then the property
        // sets, which is the order Load reads them in.
        EXPECT_EQ(HexOf(palette_whole), HexOf("\x11" + palette_object + sets)) << version;
        // Each reads back through its kind and writes the same bytes.
        for (const std::string *bytes : {&whole, &palette_whole})
        {
            // The first byte chooses the class to build. Load starts after it, which is why the
            // handle below gets the bytes from 1 on.
            std::unique_ptr<RyControl> read(RyControlKindCreate(uint8_t((*bytes)[0])));
            ASSERT_NE(read, nullptr);
            ReadHandle handle(bytes->substr(1) + '\x05');
            ASSERT_EQ(read->Load(handle, version), kRyIOStatusNormal) << version;
            // The two controls were given different x positions, so a record read into the wrong
            // kind of control would show here.
            EXPECT_EQ(read->GetRect().x, (*bytes)[0] == '\x10' ? 5 : 7);
            EXPECT_EQ(
                HexOf(Written([&](RyIOHandle *h) { return read->Save(h, 0, false, version); })),
                HexOf(*bytes));
            // A record cut anywhere fails.
            ReadHandle cut(bytes->substr(1, bytes->size() / 2));
            // A new control takes the cut record, so the failed load does not touch the one that
            // was read well. About half of the bytes are kept.
            std::unique_ptr<RyControl> refused(RyControlKindCreate(uint8_t((*bytes)[0])));
            EXPECT_EQ(refused->Load(cut, version), kRyIOStatusError);
        }
    }
}

TEST_F(MagnifierTest, BothComeBackFromAWholeStackFile)
{
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {5, 6, 160, 80});
    auto *palette = AddKind<RyColorPalette>(kRyKindColorPalette, {7, 8, 64, 64});
    // The byte order setting is global. It is remembered here and put back at the end, so later
    // tests find it as it was.
    bool was_swapped = RyIOByteOrderGetSwap();
    RyEngineSetStackFileByteOrder();
    // The dispatcher is a global this test creates itself, so the test also deletes it and clears
    // the pointer once the stacks are read.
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
        // The lookup by id and type shows that the file keeps both for each control.
        RyControl *read_magnifier =
            read_card->FindControlById(magnifier->GetId(), kRyTypeMagnifier, 0);
        RyControl *read_palette =
            read_card->FindControlById(palette->GetId(), kRyTypeColorPalette, 0);
        ASSERT_NE(read_magnifier, nullptr) << version;
        ASSERT_NE(read_palette, nullptr) << version;
        EXPECT_EQ(read_magnifier->GetRect().width, 160);
        EXPECT_STREQ(read_palette->GetTypeName(), "colorPalette");
        // Writing the stack that was read has to give the same bytes again, so a field lost or
        // changed in reading shows up even where no check names it.
        EXPECT_EQ(HexOf(Written([&](RyIOHandle *h)
                                { return RyDispatcher->WriteStackStream(read, h, version); })),
                  HexOf(bytes));
        // The stack that was read belongs to the test, and each pass of the loop makes another.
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
        // Emptied so that the one message counted below is the refresh this start queued.
        screen.ClearTimedMessages();
        // The second row starts while the first image is still magnifying, which sets up the check
        // after the loop. For the large image 95 - 16 = 79 is cut to 100 - 32 = 68, while 50 - 16
        // = 34 needs no limit.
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
    // The tool is looked at when the refresh comes, so changing it above has no effect until this
    // call.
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
    // Red follows x and green follows y, so a pixel names its own place. The largest value is 3 ×
    // 60 = 180, which stays within a byte.
    auto colour = [](uint32_t x, uint32_t y) { return 0xFF000000u | x * 60 << 16 | y * 60 << 8; };
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            RyBitmapRow(bitmap, y)[x] = colour(x, y);
    ASSERT_TRUE(image->SetBitmap(bitmap, true));
    // The image still draws its pixels after this, so the test can give up its own bitmap once
    // SetBitmap has returned.
    RyBitmapDestroy(bitmap);
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {0, 0, 16, 16});
    EXPECT_EQ(Drawn(*magnifier, 16, 16), std::vector<uint32_t>(256, 0)) << "nothing magnifies";
    RyMagnifyStateGet().image = RyOwnedHandle::Retaining(image->GetHandle());
    // The area starts away from the corner and at different x and y, so a forgotten or exchanged
    // offset gives other colours.
    RyMagnifyStateGet().area = {1, 2, 2, 2};
    std::vector<uint32_t> shown = Drawn(*magnifier, 16, 16);
    // The view's first pixel shows picture pixel (1, 2) and its last one (1 + 15 / 8, 2 + 15 / 8)
    // = (2, 3).
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 16; x++)
            ASSERT_EQ(shown[y * 16 + x], colour(1 + x / 8, 2 + y / 8)) << x << "," << y;
}

TEST_F(MagnifierTest, TheMagnifierShowsWhatLiesUnderTheAreaOnTheCardToo)
{
    // A red image under one whose left half is clear.
    auto show = [](RyImage *image, uint32_t left, uint32_t right)
    {
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyBitmapCreate(4, 4, bitmap));
        for (uint32_t y = 0; y < 4; y++)
            for (uint32_t x = 0; x < 4; x++)
                RyBitmapRow(bitmap, y)[x] = x < 2 ? left : right;
        // Comes after the pixels are written, since it is their alpha that is examined.
        RyBitmapCheckTransparency(bitmap);
        ASSERT_TRUE(image->SetBitmap(bitmap, true));
        RyBitmapDestroy(bitmap);
    };
    // Attached first, so it lies under the image that follows at the same place.
    auto *below = AddKind<RyImage>(kRyKindImage, {100, 100, 4, 4});
    show(below, 0xFFFF0000, 0xFFFF0000);
    auto *image = AddKind<RyImage>(kRyKindImage, {100, 100, 4, 4});
    show(image, 0, 0xFF0000FF);
    auto *magnifier = AddKind<RyMagnifier>(kRyKindMagnifier, {0, 0, 32, 32});
    RyMagnifyStateGet().image = RyOwnedHandle::Retaining(image->GetHandle());
    RyMagnifyStateGet().area = {0, 0, 4, 4};
    std::vector<uint32_t> shown = Drawn(*magnifier, 32, 32);
    // Two picture columns make 16 view columns. The red there can only come from the lower image,
    // as the magnified one is clear on that side.
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 32; x++)
            ASSERT_EQ(shown[y * 32 + x], x < 16 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
}

// Magnifying a 40 × 30 image on the card, opaque white, through a "Magnify" palette holding a
// magnifier; the paint settings as the engine starts.
class MagnifierInputTest : public MagnifierTest
{
  protected:
    RyImage *image = nullptr;
    RyStack *palette = nullptr;
    RyMagnifier *magnifier = nullptr;

    void SetUp() override
    {
        // The base fixture opens the stack and sets the browse tool, so it has to run first. The
        // pencil is chosen at the end of this method.
        MagnifierTest::SetUp();
        RyPaintSettingsStartUp();
        image = AddKind<RyImage>(kRyKindImage, {50, 60, 40, 30});
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyBitmapCreate(40, 30, bitmap));
        RyBitmapFill(bitmap, 0xFFFFFFFF);
        ASSERT_TRUE(image->SetBitmap(bitmap, true));
        RyBitmapDestroy(bitmap);
        palette = new RyStack;
        palette->SetName(MakeName("Magnify"));
        palette->SetRect({300, 200, 100, 100});
        auto *palette_card = new RyCard;
        palette_card->SetId(palette->NextObjectId());
        palette->AddCard(palette_card);
        palette->SetFlags(palette->GetFlags() | kRyObjectFlagVisible);
        stack->AppendSubstack(palette);
        // Built without AddKind, which would attach it to the main stack's card and open it. It
        // has to stay closed here, so that opening the palette is what registers it.
        magnifier = static_cast<RyMagnifier *>(RyControlKindCreate(kRyKindMagnifier));
        magnifier->SetId(palette->NextObjectId());
        magnifier->SetRect({0, 0, 256, 256});
        palette_card->AttachControl(magnifier, nullptr);
        RyCurrentTool = kRyToolPencil;
    }
    void TearDown() override
    {
        // The palette is closed while the image and the paint settings still exist, since closing
        // its magnifier reaches back to the image.
        if (palette->GetMode() != kRyStackModeClosed) palette->CloseWindow();
        image->EndEditing();
        RyPaintToolsFinalize();
        RyPaintSettingsStartUp();
        // The global handle is released and then cleared, so the next test does not start with a
        // painted image from this one.
        RyObjectHandle::Release(RyPaintImage);
        RyPaintImage = nullptr;
        screen.ClearTimedMessages();
        MagnifierTest::TearDown();
    }
    // Magnifying the whole image: the palette opens and its magnifier registers.
    void Magnify()
    {
        // 32 of the 40 columns are shown, starting at 20 - 16 = 4. The 30 rows fit within 32, so
        // the area starts at row 0 and takes them all.
        image->StartMagnify(20, 15);
        ASSERT_EQ(RyMagnifyStateGet().magnifier.Resolve(), magnifier);
        const RyRectangle &area = RyMagnifyStateGet().area;
        ASSERT_EQ(std::make_tuple(area.x, area.y, area.width, area.height),
                  std::make_tuple(int16_t(4), int16_t(0), uint16_t(32), uint16_t(30)));
        MessageLog().clear();
    }
    // Reads the working bitmap, so a stroke shows before it is finished. It gives 0 when the image
    // is not being edited, which differs from the opaque colours the tests expect.
    uint32_t Pixel(int x, int y)
    {
        RyEditableImageRep *rep = image->GetEditableRep();
        return rep != nullptr ? RyBitmapGetPixel(rep->GetWorkingBitmap(), x, y) : 0;
    }
};

TEST_F(MagnifierInputTest, WithoutAMagnifyingImageTheMagnifierTakesNothing)
{
    (void)magnifier->Open();
    // The magnifier is open and registered, so these refusals come from the missing image alone.
    EXPECT_FALSE(magnifier->MouseMove(8, 8));
    EXPECT_FALSE(magnifier->MouseDown(1));
    EXPECT_FALSE(magnifier->MouseUp(1, false));
    EXPECT_FALSE(magnifier->MouseDoubleDown(1));
    EXPECT_FALSE(magnifier->MouseDoubleUp(1));
    EXPECT_FALSE(image->IsEditing());
    (void)magnifier->Close();
}

TEST_F(MagnifierInputTest, APencilPressInTheMagnifierPaintsThePixelItStandsFor)
{
    Magnify();
    RyPaint.pen_color = {0xFFFF, 0, 0};
    // (83, 41) of the view stands for pixel (4 + 10, 5) of the picture.
    ASSERT_TRUE(magnifier->MouseMove(83, 41));
    // 83 / 8 = 10 and 41 / 8 = 5, then the area's corner (4, 0) and the image's corner (50, 60)
    // are added.
    EXPECT_EQ(std::make_tuple(image->GetLastMouseX(), image->GetLastMouseY()),
              std::make_tuple(int16_t(50 + 14), int16_t(60 + 5)));
    EXPECT_TRUE(magnifier->MouseDown(1));
    ASSERT_TRUE(image->IsEditing());
    EXPECT_FALSE(image->HasState(kRyControlStatePressed)) << "the paint tool took the press";
    // Moving on by a pixel of the picture strokes the pencil's line from the press.
    ASSERT_TRUE(magnifier->MouseMove(91, 41));
    // The move to 91 reaches pixel 4 + 11 = 15, but the line painted so far covers 14. Its
    // neighbours to the left and below show that one view pixel does not spread over several
    // picture pixels.
    EXPECT_EQ(Pixel(14, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(13, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(14, 6), 0xFFFFFFFFu);
    EXPECT_TRUE(magnifier->MouseUp(1, false));
    (void)magnifier->MouseMove(99, 41);
    // The pointer is now over pixel 16, so a stroke still going on would have run through 15.
    EXPECT_EQ(Pixel(15, 5), 0xFFFFFFFFu) << "the release ended the stroke";
}

TEST_F(MagnifierInputTest, TheDropperTakesThePalettesPixelAsThePenOrWithControlTheBrushColor)
{
    Magnify();
    RyCurrentTool = kRyToolDropper;
    struct Row
    {
        uint16_t modifiers;
        uint32_t pixel;
        bool brush;
    };
    const Row rows[] = {{0, 0xFF336699, false}, {kRyModifierControl, 0xFF102030, true}};
    for (const Row &row : rows)
    {
        // Puts both colours back to black for each row, so the colour that is not taken can be
        // checked against 0.
        RyPaintSettingsStartUp();
        screen.modifiers = row.modifiers;
        screen.snapshot_pixel = row.pixel;
        (void)magnifier->MouseMove(83, 41);
        MessageLog().clear();
        EXPECT_TRUE(magnifier->MouseDown(1));
        // The pixel's own place in the palette's window: (10, 5) eight times over.
        EXPECT_EQ(std::make_tuple(screen.snapped.x, screen.snapped.y, screen.snapped.width),
                  std::make_tuple(int16_t(300 + 80), int16_t(200 + 40), uint16_t(1)));
        const RyColor &taken = row.brush ? RyPaint.brush_color : RyPaint.pen_color;
        const RyColor &kept = row.brush ? RyPaint.pen_color : RyPaint.brush_color;
        // Multiplying by 257 repeats the byte in both halves of the 16-bit component, as 0x33
        // becomes 0x3333.
        EXPECT_EQ(std::make_tuple(taken.red, taken.green, taken.blue),
                  std::make_tuple(uint16_t((row.pixel >> 16 & 0xFF) * 257),
                                  uint16_t((row.pixel >> 8 & 0xFF) * 257),
                                  uint16_t((row.pixel & 0xFF) * 257)));
        EXPECT_EQ(std::make_tuple(kept.red, kept.green, kept.blue),
                  std::make_tuple(uint16_t(0), uint16_t(0), uint16_t(0)));
        EXPECT_EQ(Sent(), std::vector<std::string>{"colorChanged"});
        EXPECT_TRUE(image->HasState(kRyImageStateMagnify)) << "Control does not end it here";
        (void)magnifier->MouseUp(1, false);
    }
    // Cleared so that the releases and closing in TearDown run without the Control key.
    screen.modifiers = 0;
}

TEST_F(MagnifierInputTest, APressTheImageCannotPaintHoldsTheButtonAndAPolygonGrabsThePointer)
{
    // A file-referenced image cannot be edited.
    image->SetFlag(true, kRyImageFlagFileReferenced);
    Magnify();
    struct Row
    {
        uint32_t tool, button;
        bool answer;
        int grabs;
    };
    // Button 1 is taken with either tool, and the polygon tool grabs the pointer as well. Button 2
    // is not taken and grabs nothing, yet it still marks the image as pressed.
    const Row rows[] = {
        {kRyToolPolygon, 1, true, 1},
        {kRyToolPencil, 1, true, 0},
        {kRyToolPolygon, 2, false, 0},
    };
    for (const Row &row : rows)
    {
        RyCurrentTool = row.tool;
        (void)magnifier->MouseMove(83, 41);
        EXPECT_EQ(magnifier->MouseDown(row.button), row.answer) << row.tool;
        EXPECT_FALSE(image->IsEditing());
        EXPECT_TRUE(image->HasState(kRyControlStatePressed));
        EXPECT_EQ(screen.grabs, row.grabs) << row.tool;
        EXPECT_FALSE(magnifier->MouseDown(row.button)) << "the button is still down";
        // The release answers false even where the press was taken, but it still clears the
        // pressed state, so the next row can press again.
        EXPECT_FALSE(magnifier->MouseUp(row.button, false));
        EXPECT_FALSE(image->HasState(kRyControlStatePressed));
        EXPECT_EQ(screen.grabs, 0) << "the release ends the press's grab";
    }
}

TEST_F(MagnifierInputTest, TheFirstMoveIntoTheMagnifierShowsTheImagesToolCursor)
{
    Magnify();
    ASSERT_TRUE(palette->HasWindow());
    // Set to 0 by hand, so the pencil cursor found below must come from the move.
    palette->SetCursorId(0);
    (void)magnifier->MouseMove(10, 10);
    EXPECT_TRUE(magnifier->IsEntered());
    EXPECT_EQ(palette->GetCursorId(), uint32_t(kRyCursorPencil));
    // Later moves leave the cursor to whoever set it.
    RyCurrentTool = kRyToolBrush;
    (void)magnifier->MouseMove(12, 10);
    // The tool has changed to the brush, but the pointer has not left the magnifier, so the cursor
    // is not looked up again.
    EXPECT_EQ(palette->GetCursorId(), uint32_t(kRyCursorPencil));
    // Leaving and coming back is what makes the next move read the tool afresh.
    magnifier->MouseUnfocus();
    (void)magnifier->MouseMove(14, 10);
    EXPECT_EQ(palette->GetCursorId(), uint32_t(kRyCursorBrush));
}

TEST_F(MagnifierInputTest, EachWayOfEndingMagnifyingClosesThePalette)
{
    struct Row
    {
        const char *name;
        // The step that ends magnifying, run after the palette is seen to be open.
        std::function<void()> end;
        bool pressed_in_magnifier;
    };
    const Row rows[] = {
        {"the property off", [this] { EXPECT_TRUE(Write(*image, kRyPropertyMagnify, "false")); },
         false},
        {"a Control press in the magnifier",
         [this]
         {
             // Control is held for this one press, so the rows that follow are not affected.
             screen.modifiers = kRyModifierControl;
             EXPECT_FALSE(magnifier->MouseDown(1));
             screen.modifiers = 0;
         },
         true},
        {"a pointer press on the image",
         [this]
         {
             // The pointer tool is left set here, and the loop puts the pencil back before the
             // next row.
             RyCurrentTool = kRyToolPointer;
             (void)image->MouseMove(60, 70);
             EXPECT_TRUE(image->MouseDown(1));
             (void)image->MouseUp(1, false);
         },
         false},
        {"the image closing", [this] { (void)image->Close(); }, false},
    };
    for (const Row &row : rows)
    {
        RyCurrentTool = kRyToolPencil;
        if (image->GetOpenCount() == 0) (void)image->Open();
        // Each row turns magnifying on again through the property, so a row depends on the one
        // before having ended it fully.
        ASSERT_TRUE(Write(*image, kRyPropertyMagnify, "true")) << row.name;
        EXPECT_EQ(Read(*image, kRyPropertyMagnify), "true");
        ASSERT_EQ(palette->GetMode(), uint32_t(kRyStackModePalette)) << row.name;
        // The property magnifies about the middle of the picture.
        EXPECT_EQ(RyMagnifyStateGet().area.x, 20 - 16);
        row.end();
        EXPECT_FALSE(image->HasState(kRyImageStateMagnify)) << row.name;
        EXPECT_EQ(palette->GetMode(), uint32_t(kRyStackModeClosed)) << row.name;
        EXPECT_EQ(RyMagnifyStateGet().image.Resolve(), nullptr) << row.name;
        EXPECT_FALSE(image->IsEditing()) << row.name;
    }
}

TEST_F(MagnifierInputTest, WithoutAMagnifyStackThePropertyStillMagnifiesButOpensNothing)
{
    // With the stack renamed, no stack called "Magnify" can be found, while the palette itself is
    // still there to be checked.
    palette->SetName(MakeName("Elsewhere"));
    ASSERT_TRUE(Write(*image, kRyPropertyMagnify, "true"));
    // The property turns the state on even so, unlike a direct StartMagnify call, which leaves it
    // off when there is no such stack.
    EXPECT_EQ(Read(*image, kRyPropertyMagnify), "true");
    EXPECT_EQ(palette->GetMode(), uint32_t(kRyStackModeClosed));
    EXPECT_TRUE(screen.GetTimedMessages().empty()) << "no refresh runs";
    ASSERT_TRUE(Write(*image, kRyPropertyMagnify, "false"));
    EXPECT_EQ(Read(*image, kRyPropertyMagnify), "false");
}

TEST_F(MagnifierInputTest, TheAntsFrameDragsTheAreaWhichStaysInsideAndKeepsThePointersPlace)
{
    // 100 × 100: a 32 × 32 area about (50, 50), at (34, 34) of the picture.
    image->SetRect({10, 10, 100, 100});
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(100, 100, bitmap));
    RyBitmapFill(bitmap, 0xFFFFFFFF);
    ASSERT_TRUE(image->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    image->StartMagnify(50, 50);
    // A reference into the shared state, so the checks after each step see the area as the drag
    // has moved it.
    const RyRectangle &area = RyMagnifyStateGet().area;
    ASSERT_EQ(std::make_tuple(area.x, area.y), std::make_tuple(int16_t(34), int16_t(34)));
    // A press inside the area paints; one beyond the frame neither paints nor drags.
    struct Press
    {
        int16_t x, y;
        bool drags;
    };
    // In the picture the area covers 34 to 65 and its frame 26 to 33 on the left. The first press
    // is at 50, inside the area, and the second at 20, outside the frame.
    const Press presses[] = {{10 + 50, 10 + 50, false}, {10 + 20, 10 + 50, false}};
    for (const Press &press : presses)
    {
        (void)image->MouseMove(press.x, press.y);
        EXPECT_TRUE(image->MouseDown(1));
        EXPECT_EQ(image->HasState(kRyImageStateDraggingMagnifier), press.drags);
        (void)image->MouseUp(1, false);
    }
    // The press inside the area began painting, so editing is ended for the check that the drag
    // starts none.
    image->EndEditing();
    // On the ants frame, 4 pixels left of the area.
    (void)image->MouseMove(10 + 30, 10 + 50);
    // The pointer is at (30, 50) with the area at (34, 34), so it holds a place 4 left of the
    // area's edge and 16 below its top. The drag keeps these distances.
    EXPECT_TRUE(image->MouseDown(1));
    EXPECT_TRUE(image->HasState(kRyImageStateDraggingMagnifier));
    EXPECT_TRUE(image->HasState(kRyImageStateMagnify));
    EXPECT_FALSE(image->IsEditing()) << "the drag paints nothing";
    struct Step
    {
        int16_t x, y;
        int16_t area_x, area_y;
    };
    // The first step puts the pointer at (20, 60) in the picture, so the area goes to 20 + 4 = 24
    // and 60 - 16 = 44. In the last one 190 - 16 = 174 is cut to 68.
    const Step steps[] = {
        {10 + 20, 10 + 60, 24, 44},
        // Far left the area stops at the picture's edge ...
        {0, 10 + 60, 0, 44},
        // ... and coming back it moves only past where the pointer was on the frame, 4 pixels
        // left of the area.
        {10 - 4, 10 + 60, 0, 44},
        {10 + 5, 10 + 60, 9, 44},
        // Down past the bottom: 100 - 32.
        {10 + 5, 200, 9, 68},
    };
    for (const Step &step : steps)
    {
        // The drag takes moves outside the image too, as at card x = 0, where the image starts at
        // 10.
        EXPECT_TRUE(image->MouseMove(step.x, step.y));
        EXPECT_EQ(std::make_tuple(area.x, area.y, area.width, area.height),
                  std::make_tuple(step.area_x, step.area_y, uint16_t(32), uint16_t(32)))
            << step.x << "," << step.y;
    }
    EXPECT_TRUE(image->MouseUp(1, false));
    // Releasing ends the drag alone. The image goes on magnifying with the area where it was left.
    EXPECT_FALSE(image->HasState(kRyImageStateDraggingMagnifier));
    EXPECT_TRUE(image->HasState(kRyImageStateMagnify));
    (void)image->MouseMove(10 + 60, 10 + 60);
    EXPECT_EQ(area.x, 9) << "a move after the release drags nothing";
}

} // namespace
