// The field control over its own layout, in DejaVu Sans: the wrap width its rectangle gives,
// its formatted height, relayout on a width change only, scroll limits, and the character
// under the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "foundation/strings/strings.h"
#include "objects/tests/stream_bytes.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

// Checks the field control by driving it directly: each test sets a rectangle, text or flag, then
// reads back measurements, scroll offsets, card records or saved bytes. The fixture supplies the
// field in a known font, and its 200 by 100 rectangle is what the literal numbers in the tests are
// worked from. Layout counts are compared before and after a step, so a needless relayout fails as
// surely as a missing one. A second fixture puts one field on two cards to test what is kept for
// each card. Tests that change global state, such as the look or the paragraph operations, set it
// back at the end.
class FieldControl : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        field->SetRect({0, 0, 200, 100});
    }
    // Part 0 stands for the text the field is showing, whichever card that belongs to. ASSERT_TRUE
    // returns from this helper only, so a failure marks the test failed but the test body goes on.
    void Put(const std::u16string &text) { ASSERT_TRUE(field->SetText(0, MakeText(text))); }
    // Breaks go between the lines and not after the last, so a count of n gives n paragraphs and
    // 5n - 1 code units: Lines(3) is 14 units long.
    static std::u16string Lines(int count)
    {
        std::u16string text;
        for (int i = 0; i < count; i++)
            text += (i == 0 ? u"" : u"\n") + std::u16string(u"line");
        return text;
    }
};

TEST_F(FieldControl, ABorderOfTwoWrapsAtTheContentWidthLessTheMargins)
{
    EXPECT_EQ(field->GetContentWidth(), 200);
    // Both side margins of 8 come off the content width: 200 - 16 = 184.
    EXPECT_EQ(field->GetParagraphTextWidth(), 184);
    Put(Lines(3));
    EXPECT_EQ(field->GetTextHeight(), 3 * field->GetFixedLineHeight());
    EXPECT_EQ(field->GetFormattedHeight(0), uint32_t(field->GetTextHeight() + 8));
}

TEST_F(FieldControl, OutsizedRectanglesWrapAtOne)
{
    // An empty rectangle and one of the largest unsigned 16-bit width both come out with no
    // content width. The wrap width then stops at 1, so it never reaches zero or goes negative
    // once the margins are taken off.
    for (const RyRectangle &rect : {RyRectangle{0, 0, 0, 0}, RyRectangle{0, 0, 65535, 20}})
    {
        field->SetRect(rect);
        EXPECT_EQ(field->GetContentWidth(), 0);
        EXPECT_EQ(field->GetParagraphTextWidth(), 1);
    }
}

TEST_F(FieldControl, AWidthChangeRelaysOutAndAMoveDoesNot)
{
    Put(u"some words that wrap when the field is narrow enough to need it");
    // Taken after the text is set, so that only the layouts caused by the two rectangle changes
    // below are counted.
    uint32_t before = field->GetLayoutCount();
    field->SetRect({40, 30, 200, 100});
    EXPECT_EQ(field->GetLayoutCount(), before);
    int32_t wide = field->GetTextHeight();
    field->SetRect({40, 30, 80, 100});
    EXPECT_EQ(field->GetLayoutCount(), before + 1);
    EXPECT_GT(field->GetTextHeight(), wide);
}

TEST_F(FieldControl, VerticalScrollStaysWithinTheText)
{
    Put(Lines(2));
    // The text fits, so the upper limit is 0. An offset out of range still answers normal status:
    // it is clamped, not refused.
    for (int32_t to : {40, -40, 1000})
    {
        EXPECT_EQ(field->SetVScroll(to), kRyExecStatusNormal);
        EXPECT_EQ(field->GetVScroll(), 0) << to;
    }
    Put(Lines(40));
    // The limit is the text height with the margins, less 12, less the text area's height.
    int32_t limit = field->GetTextHeight() + 16 - 12 - 96;
    ASSERT_GT(limit, 0);
    // The two extremes check that clamping does not overflow when margins or heights enter the
    // sum. The 30 comes last because the relative scroll after the loop starts from it.
    for (int32_t to : {1000, INT32_MAX, INT32_MIN, 30})
    {
        (void)field->SetVScroll(to);
        EXPECT_EQ(field->GetVScroll(), to < 0 ? 0 : std::min(to, limit)) << to;
    }
    // Scrolling by nothing must succeed and leave the offset where the loop left it.
    EXPECT_EQ(field->ScrollVerticallyBy(0, true), kRyExecStatusNormal);
    EXPECT_EQ(field->GetVScroll(), 30);
}

TEST_F(FieldControl, HorizontalScrollNeedsTextWiderThanTheArea)
{
    // The flag goes on before the text is set; with wrapping on, the line would be broken to the
    // field's width and there would be nothing to scroll sideways.
    field->SetFlag(true, kRyFieldFlagDontWrap);
    Put(u"a line much wider than the two hundred pixels of the field it sits in, by far");
    field->Relayout(true);
    int32_t limit = field->GetTextWidth() + 16 - 4 - 196;
    ASSERT_GT(limit, 0);
    for (int32_t to : {INT32_MAX, INT32_MIN, 10})
    {
        (void)field->SetHScroll(to);
        EXPECT_EQ(field->GetHScroll(), to < 0 ? 0 : std::min(to, limit)) << to;
    }
}

TEST_F(FieldControl, TheMouseCharIsTheCharacterUnderTheLastPosition)
{
    Put(u"Hello\nWorld");
    // A position in the field and the character expected there; an empty string means that no
    // character is under the mouse.
    struct Row
    {
        int16_t x, y;
        const char *expected;
    };
    // The text starts 2 pixels inside the border, 6 pixels left of its left margin of 8; the
    // second line is one line height lower.
    int16_t second = int16_t(4 + field->GetFixedLineHeight() + 3);
    // The third row is just left of the text on the first line, and the fourth is to the right of
    // and below both words. Neither may snap to the nearest character.
    for (const Row &row : {Row{10, 8, "H"}, Row{10, second, "W"}, Row{7, 8, ""}, Row{190, 90, ""}})
    {
        (void)field->MouseMove(row.x, row.y);
        RyOwned<RyString> text;
        ASSERT_TRUE(field->LocateMouseChar(false, text.out()));
        // Zero filled, with at most 7 characters copied in, so the buffer stays terminated for the
        // string comparison. Narrowing to char loses nothing here because the text is ASCII.
        char bytes[8] = {};
        uint32_t count = RyStringGetLength(text);
        for (uint32_t i = 0; i < count && i < 7; i++)
            bytes[i] = char(RyStringGetCharAtIndex(text, i));
        EXPECT_STREQ(bytes, row.expected) << row.x << "," << row.y;
    }
}

TEST_F(FieldControl, BothScrollbarsLeaveTheCornerAndNarrowTheText)
{
    // The first argument picks the horizontal bar when true and the vertical one when false; the
    // second shows or hides it. The bar's 20 pixels come off the content width, 200 - 20 = 180,
    // and the margins then leave 164.
    ASSERT_TRUE(field->SetScrollbarShown(false, true));
    EXPECT_EQ(field->GetContentWidth(), 180);
    EXPECT_EQ(field->GetParagraphTextWidth(), 164);
    ASSERT_TRUE(field->SetScrollbarShown(true, true));
    RyRectangle v = field->GetVScrollbar()->GetRect();
    RyRectangle h = field->GetHScrollbar()->GetRect();
    // Inside the border's outer pixel: 198 by 98, less the corner.
    EXPECT_EQ(v.x, 179);
    EXPECT_EQ(v.y, 1);
    EXPECT_EQ(v.width, 20);
    // The corner is 19 and not 20, so the bars overlap by one pixel: the vertical bar covers rows
    // 1 to 79 and the horizontal one starts at row 79.
    EXPECT_EQ(v.height, 98 - 19);
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.y, 79);
    EXPECT_EQ(h.width, 198 - 19);
    EXPECT_EQ(h.height, 20);
    // The look is a global shared with other tests, so it is saved here and put back before the
    // next assertion that could leave the test early.
    uint32_t look = RyLookAndFeel;
    RyLookAndFeel = kRyLookMotif;
    // Changing the global does not call into the field, so the bars are laid out by hand before
    // their border is read.
    field->LayoutScrollbars();
    EXPECT_EQ(field->GetVScrollbar()->GetBorderWidth(), 2);
    RyLookAndFeel = kRyLookWindows95;
    field->LayoutScrollbars();
    EXPECT_EQ(field->GetVScrollbar()->GetBorderWidth(), 0);
    EXPECT_EQ(field->GetHScrollbar()->GetBorderWidth(), 0);
    RyLookAndFeel = look;
    ASSERT_TRUE(field->SetScrollbarShown(true, false));
    EXPECT_EQ(field->GetHScrollbar(), nullptr);
    // With the horizontal bar gone there is no corner to leave, and the vertical bar takes the
    // full inner height again.
    EXPECT_EQ(field->GetVScrollbar()->GetRect().height, 98);
}

TEST_F(FieldControl, TheThumbFollowsTheScrollAndADragScrollsTheText)
{
    ASSERT_TRUE(field->SetScrollbarShown(false, true));
    Put(Lines(40));
    RyScrollbarControl *bar = field->GetVScrollbar();
    (void)field->SetVScroll(50);
    // The thumb position is the scroll offset in pixels, one for one.
    EXPECT_EQ(bar->GetThumbPos(), 50);
    // Stands in for a drag: the thumb moves first, and the field then takes its offset from the
    // bar. This is the opposite direction to the SetVScroll call above.
    bar->SetThumbPos(30);
    field->ReadScrollbars();
    EXPECT_EQ(field->GetVScroll(), 30);
    // A text that fits puts the thumb home.
    Put(Lines(1));
    // No scroll call was made: setting a shorter text is enough to bring the old offset of 30 back
    // into range.
    EXPECT_EQ(field->GetVScroll(), 0);
    EXPECT_EQ(bar->GetThumbPos(), 0);
}

TEST_F(FieldControl, ACloneCopiesTheTextAndBothBarsInTheFieldsFlags)
{
    Put(u"copied");
    ASSERT_TRUE(field->SetScrollbarShown(false, true));
    ASSERT_TRUE(field->SetScrollbarShown(true, true));
    constexpr uint32_t kCopied = kRyObjectFlagThreeD | kRyObjectFlagOpaque | kRyObjectFlagDisabled;
    RyParagraphRegisterOperations();
    // Both flags change after the bars were made, so the clone's bars are checked against the
    // field's flags as they stand at the time of cloning.
    field->SetFlag(false, kRyObjectFlagThreeD);
    field->SetFlag(true, kRyObjectFlagDisabled);
    // Clone answers a raw pointer that the caller owns. It is released explicitly further down,
    // before the paragraph operations are unregistered.
    std::unique_ptr<RyControl> copy(field->Clone(false, 0, false));
    ASSERT_NE(copy, nullptr);
    auto *clone = static_cast<RyField *>(copy.get());
    for (RyScrollbarControl *bar : {clone->GetHScrollbar(), clone->GetVScrollbar()})
    {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetOwner(), clone);
        EXPECT_EQ(bar->GetFlags() & kCopied, field->GetFlags() & kCopied);
    }
    RyOwned<RyString> text;
    ASSERT_TRUE(clone->ExportText(card->GetId(), text.out()));
    EXPECT_EQ(RyStringGetLength(text), 6u);
    copy.reset();
    RyParagraphOperationsRegister(nullptr);
}

TEST_F(FieldControl, CodeUnitAndCharacterOffsetsConvertBothWays)
{
    // "a", a pair for U+1F600, "e" with a combining acute, a break, "b": 7 units, 5 characters.
    Put(u"a\U0001F600e\u0301\nb");
    struct Row
    {
        uint32_t unit;
        uint32_t character;
    };
    // The rows hold only offsets where a character starts. Units 2 and 4 are left out because they
    // fall inside the surrogate pair and the accented letter, where the two directions could not
    // mirror each other.
    const Row rows[] = {{0, 0}, {1, 1}, {3, 2}, {5, 3}, {6, 4}, {7, 5}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.unit);
        // Filled with 99 so that a call which succeeds without writing the range cannot pass.
        RyRange out{99, 99};
        ASSERT_TRUE(field->UnitRangeToCharacterRange(0, {row.unit, 0}, out));
        EXPECT_EQ(out.offset, row.character);
        EXPECT_EQ(out.length, 0u);
        ASSERT_TRUE(field->CharacterRangeToUnitRange(0, {row.character, 0}, out));
        EXPECT_EQ(out.offset, row.unit);
        EXPECT_EQ(field->CountCharactersInRange(0, 0, row.unit), row.character);
    }
    RyRange out{0, 0};
    // The pair and the accented letter: two characters of four units, both ways.
    ASSERT_TRUE(field->UnitRangeToCharacterRange(0, {1, 4}, out));
    EXPECT_EQ(out.offset, 1u);
    EXPECT_EQ(out.length, 2u);
    ASSERT_TRUE(field->CharacterRangeToUnitRange(0, {1, 2}, out));
    EXPECT_EQ(out.offset, 1u);
    EXPECT_EQ(out.length, 4u);
    // Past the end is the end, in either unit.
    ASSERT_TRUE(field->CharacterRangeToUnitRange(0, {4, 100}, out));
    // Character 4 is the "b" at unit 6, and the length of 100 is cut to the one unit left of the
    // 7.
    EXPECT_EQ(out.offset, 6u);
    EXPECT_EQ(out.length, 1u);
    ASSERT_TRUE(field->UnitRangeToCharacterRange(0, {UINT32_MAX, 0}, out));
    EXPECT_EQ(out.offset, 5u);
}

TEST_F(FieldControl, AResizeWithThePointerLaysTheTextOutAgainAtTheNextDraw)
{
    // What one further draw does after a resize: while the resizing state is on it lays out once
    // more and returns the scroll to the top; otherwise it lays out nothing and the scroll of 30
    // stays.
    struct Row
    {
        bool resizing;
        uint32_t layouts_at_draw;
        int32_t scroll_after_draw;
    };
    for (const Row &row : {Row{true, 1, 0}, Row{false, 0, 30}})
    {
        SCOPED_TRACE(row.resizing);
        // Back to 200 for each row, since the narrowing to 190 below must be a real width change
        // both times.
        field->SetRect({0, 0, 200, 100});
        Put(Lines(40));
        (void)field->SetVScroll(30);
        field->SetState(row.resizing, kRyControlStateResizing);
        uint32_t before = field->GetLayoutCount();
        field->SetRect({0, 0, 190, 100});
        // The rectangle change lays out at once in either state; the resizing state only adds a
        // second layout at the draw.
        EXPECT_EQ(field->GetLayoutCount(), before + 1) << "the width changed";
        // The context draws into this buffer, one 32-bit value per pixel and 800 bytes per row, so
        // the buffer must outlive it.
        std::vector<uint32_t> pixels(200 * 100, 0xFFFFFFFF);
        RyGraphicsContext context(200, 100, false, pixels.data(), 200 * 4);
        field->Draw(context, {0, 0, 200, 100}, false, false);
        EXPECT_EQ(field->GetLayoutCount(), before + 1 + row.layouts_at_draw);
        EXPECT_EQ(field->GetVScroll(), row.scroll_after_draw);
        // Pending no more: the next draw lays out nothing.
        field->Draw(context, {0, 0, 200, 100}, false, false);
        EXPECT_EQ(field->GetLayoutCount(), before + 1 + row.layouts_at_draw);
        field->SetState(false, kRyControlStateResizing);
    }
}

// A background field on two cards, its text taller than it on each, shown on the first card
// and then switched between them as going to a card does.
class BackgroundFieldScroll : public FontFixture
{
  protected:
    // The order matters: the group becomes a background and holds the field before it is placed on
    // the second card, and both cards have their text before the first one is opened. The field
    // therefore opens once, with a record for each card.
    void SetUp() override
    {
        FontFixture::SetUp();
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        second = new RyCard;
        second->SetId(stack->NextObjectId());
        stack->AddCard(second);
        RyGroup *group = AddGroup();
        group->SetFlag(false, kRyGroupFlagNotBackground);
        field = new RyField;
        field->SetId(stack->NextObjectId());
        field->SetRect({0, 0, 200, 100});
        group->AppendControl(field);
        ASSERT_NE(second->AddControlOnTop(group), nullptr);
        std::u16string lines;
        for (int i = 0; i < 40; i++)
            lines += u"line\n";
        for (RyCard *each : {card, second})
            ASSERT_TRUE(field->SetText(each->GetId(), MakeText(lines)));
        stack->SetCurrentCard(card);
        OpenInOrder({stack, card});
        ASSERT_EQ(field->GetOpenCount(), 1u);
    }
    // Moves to the card the way navigation does, which closes one card's view of the field and
    // shows the other's. The assertion ends only this helper.
    void Go(RyCard *to) { ASSERT_EQ(stack->SetCurrentCard(to, false, false), 1); }

    RyOwned<RyName> face;
    RyCard *second = nullptr;
    RyField *field = nullptr;
};

TEST_F(BackgroundFieldScroll, EachCardKeepsItsScrollOnlyWithAVerticalScrollbar)
{
    struct Row
    {
        bool scrollbar;
        int32_t back_on_first;
    };
    for (const Row &row : {Row{true, 40}, Row{false, 0}})
    {
        SCOPED_TRACE(row.scrollbar);
        // The bar is set before scrolling because it decides whether the offset survives leaving
        // the card.
        ASSERT_TRUE(field->SetScrollbarShown(false, row.scrollbar));
        (void)field->SetVScroll(40);
        ASSERT_EQ(field->GetVScroll(), 40);
        Go(second);
        EXPECT_EQ(field->GetVScroll(), 0) << "the second card's text from its top";
        (void)field->SetVScroll(0);
        Go(card);
        EXPECT_EQ(field->GetVScroll(), row.back_on_first);
        if (row.scrollbar)
        {
            EXPECT_EQ(field->GetVScrollbar()->GetThumbPos(), 40);
        }
        // Leaves the field on the first card at offset 0, so the second row starts from the same
        // state as the first.
        Go(second);
        EXPECT_EQ(field->GetVScroll(), 0);
        Go(card);
        (void)field->SetVScroll(0);
    }
}

TEST_F(BackgroundFieldScroll, CollapsedCardDataKeepsTheFirstRecordAsTheShownCardsText)
{
    RyParagraphRegisterOperations();
    Go(second);
    // As a card pasted into another stack hands out its records: the card's text first.
    auto *record = new RyCardData(0);
    auto *paragraph = new RyParagraph(field);
    paragraph->SetText(MakeText(u"pasted"));
    record->SetParagraphs(paragraph);
    RyCardData *list = record;
    // The list variable is changed by the call: the record goes into the field, and what the
    // variable holds afterwards is the caller's to free. Deleting through the old record pointer
    // instead would destroy the text just put in.
    field->ReplaceCardData(list, second->GetId());
    RyCardData::DeleteRing(list);
    // Counted after the replacement, so the one extra layout belongs to the collapse alone.
    uint32_t layouts = field->GetLayoutCount();
    field->CollapseCardData();
    RyCardData *kept = field->GetCardData();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetNext(), kept) << "one record left";
    EXPECT_EQ(kept->GetId(), second->GetId());
    EXPECT_EQ(field->GetLayoutCount(), layouts + 1);
    RyOwned<RyString> text;
    ASSERT_TRUE(field->ExportText(0, text.out()));
    EXPECT_EQ(RyStringGetLength(text), 6u);
    EXPECT_EQ(field->GetTextLength(card->GetId()), 0u) << "the other card's text is gone";
    RyParagraphOperationsRegister(nullptr);
}

TEST_F(BackgroundFieldScroll, AnImageGoingWhileItsCardIsNotShownLeavesNoRunHoldingIt)
{
    auto *image = new RyImage;
    image->SetId(stack->NextObjectId());
    card->AttachControl(image, nullptr);
    image->SetRect({0, 0, 6, 6});
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(6, 6, bitmap));
    ASSERT_TRUE(image->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    ASSERT_TRUE(field->SetText(card->GetId(), MakeText(u"ab#")));
    field->Relayout(true);
    // Cuts the text at offset 2 and answers the part after the cut, so this run holds just the
    // "#", the character the image is shown in place of.
    RyBlock *run = field->GetCardParagraphs(card->GetId())->EnsureBlocks()->Split(2);
    ASSERT_NE(run, nullptr);
    std::string id = std::to_string(image->GetId());
    ASSERT_TRUE(run->SetImageSource(MakeText(std::u16string(id.begin(), id.end()))));
    ASSERT_EQ(run->GetImage(), image);
    // The image must be deleted while its card is not shown, since that is when the run is not
    // part of the text on display.
    Go(second);
    ASSERT_TRUE(image->Delete(false));
    delete image;
    // The image's memory is already freed, so a run still pointing at it would be read through a
    // dangling pointer when the card is shown again.
    EXPECT_EQ(run->GetImage(), nullptr);
    Go(card);
    EXPECT_EQ(run->GetWidth(nullptr), 0);
}

} // namespace

namespace
{

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns a string.
std::string ShownText(RyField &field, uint32_t part)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(field.ExportText(part, text.out()));
    return Utf8(TextOf(text));
}

} // namespace

TEST_F(FieldControl, SharedTextOnAnOpenFieldKeepsTheShownText)
{
    Put(u"shown");
    // A record under an id other than the shown card's, to show that switching shared text on and
    // off leaves it untouched.
    ASSERT_TRUE(field->SetText(card->GetId() + 70, MakeText(u"elsewhere")));
    ASSERT_TRUE(field->SetSharedText(true));
    EXPECT_EQ(ShownText(*field, 0), "shown");
    ASSERT_NE(field->GetCardData(), nullptr);
    EXPECT_EQ(field->GetCardData()->GetId(), 0u) << "the shared record leads";
    EXPECT_EQ(field->GetTextLength(card->GetId() + 70), 5u) << "under sharedText every part is 0";
    // Back again: the text moves to the card's record and the shared record keeps nothing.
    ASSERT_TRUE(field->SetSharedText(false));
    EXPECT_EQ(ShownText(*field, 0), "shown");
    EXPECT_EQ(field->GetCardData()->GetId(), card->GetId());
    EXPECT_EQ(ShownText(*field, card->GetId() + 70), "elsewhere");
    EXPECT_FALSE(field->SetSharedText(false)) << "no change";
}

TEST_F(FieldControl, PagesFollowTheLinesAndEndForAnyContentHeight)
{
    Put(Lines(10));
    int32_t line = field->GetFixedLineHeight();
    ASSERT_GT(line, 0);
    int32_t content = field->GetContentHeight();
    std::vector<RyField::Page> pages = field->GetPages();
    // Rounds up to whole pages. With a line of 14 and a content height of 100, 140 + 99 over 100
    // gives 2: the first page takes 7 whole lines, 98 pixels, and the second the other 3, 42
    // pixels.
    ASSERT_EQ(pages.size(), size_t((10 * line + content - 1) / content));
    ASSERT_EQ(pages.size(), 2u) << "ten lines of " << line << " in " << content;
    EXPECT_EQ(pages[0].start, 0u);
    EXPECT_EQ(pages[0].height, int64_t(content / line) * line);
    EXPECT_EQ(pages[1].start, pages[0].end) << "the second page starts after the first's last";
    EXPECT_EQ(pages[1].end, field->GetTextLength(0));
    EXPECT_EQ(pages[1].height, int64_t(10 - content / line) * line);
    // No room at all: every paragraph is a page of its own, and the walk ends.
    field->SetRect({0, 0, 200, 4});
    pages = field->GetPages();
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_EQ(pages[9].end, field->GetTextLength(0));
    field->SetRect({0, 0, 200, 100});
}

TEST_F(FieldControl, ADeletedScrollbarIsForgottenByItsField)
{
    for (bool horizontal : {false, true})
    {
        SCOPED_TRACE(horizontal);
        ASSERT_TRUE(field->SetScrollbarShown(horizontal, true));
        RyScrollbarControl *bar = horizontal ? field->GetHScrollbar() : field->GetVScrollbar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->Delete(false));
        // The field must drop its pointer during Delete, before the memory is freed below, or it
        // would hold a freed bar.
        EXPECT_EQ(horizontal ? field->GetHScrollbar() : field->GetVScrollbar(), nullptr);
        uint32_t flag = horizontal ? kRyFieldFlagHScrollbar : kRyFieldFlagVScrollbar;
        EXPECT_EQ(field->GetFlags() & flag, 0u);
        // The deleted bar is its deleter's to free; the field no longer frees it too.
        delete bar;
    }
}

TEST_F(BackgroundFieldScroll, TakingACardsRecordWithoutACopyTakesItOut)
{
    struct Row
    {
        const char *name;
        bool shown;
    };
    for (const Row &row : {Row{"another card's", false}, Row{"the shown card's", true}})
    {
        SCOPED_TRACE(row.name);
        RyCard *from = row.shown ? card : second;
        // Kept so that the text can be compared once the record has been taken out and put back.
        uint32_t length = field->GetTextLength(from->GetId());
        ASSERT_GT(length, 0u);
        RyCardData *taken = field->TakeCardData(from->GetId(), false);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->GetId(), from->GetId());
        EXPECT_EQ(taken->GetNext(), taken) << "one record, unlinked";
        EXPECT_EQ(field->GetTextLength(from->GetId()), 0u);
        if (row.shown)
        {
            EXPECT_EQ(field->GetTextHeight(), 0) << "the field shows no text";
        }
        // Put back, the record is the card's text again.
        RyCardData *list = taken;
        // As with a pasted record, the variable no longer stands for the taken record after this
        // call, so freeing the ring it holds leaves the restored text alone.
        field->ReplaceCardData(list, from->GetId());
        RyCardData::DeleteRing(list);
        EXPECT_EQ(field->GetTextLength(from->GetId()), length);
    }
    // A card without a record gives an empty one of its id, and the shared text stays.
    RyCardData *empty = field->TakeCardData(second->GetId() + 500, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetId(), second->GetId() + 500);
    delete empty;
    field->SetFlag(true, kRyFieldFlagSharedText);
    ASSERT_TRUE(field->SetText(0, MakeText(u"shared")));
    // Under shared text the card's id is not looked up: the answer is an empty record with id 0,
    // owned by the caller, and the field keeps its 6 characters.
    RyCardData *fresh = field->TakeCardData(card->GetId(), false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetId(), 0u);
    EXPECT_EQ(fresh->PeekParagraphs(), nullptr);
    delete fresh;
    EXPECT_EQ(field->GetTextLength(0), 6u);
    field->SetFlag(false, kRyFieldFlagSharedText);
}

TEST_F(BackgroundFieldScroll, PruningDropsTheRecordsOfCardsThatDoNotPlaceTheGroup)
{
    uint32_t stray = second->GetId() + 900;
    ASSERT_TRUE(field->SetText(stray, MakeText(u"stray")));
    // Walks the ring from its head until it comes round again, with a null check first because the
    // loop body runs before its test. The ids are sorted so that the order of the ring does not
    // matter.
    auto ids = [this]
    {
        std::vector<uint32_t> found;
        RyCardData *record = field->GetCardData();
        if (record != nullptr) do
            {
                found.push_back(record->GetId());
                record = record->GetNext();
            } while (record != field->GetCardData());
        std::sort(found.begin(), found.end());
        return found;
    };
    // Through the group, which hands it to its controls.
    RyGroup *group = RyObjectAsGroup(field->GetOwner());
    ASSERT_NE(group, nullptr);
    // A button beside the field is placed by the same group: its cards' hilites stay.
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    // Without a shared hilite the button keeps one for each card, which gives the pruning
    // something it could wrongly drop.
    button->SetFlag(false, kRyButtonFlagSharedHilite);
    group->AppendControl(button);
    for (RyCard *on : {card, second})
        ASSERT_TRUE(button->SetHiliteForCard(on->GetId(), true));
    group->PruneCardData();
    EXPECT_EQ(ids(), (std::vector<uint32_t>{card->GetId(), second->GetId()}));
    for (RyCard *on : {card, second})
        EXPECT_TRUE(button->GetHiliteForCard(on->GetId()));
    // Shared text keeps only the shared record.
    field->SetFlag(true, kRyFieldFlagSharedText);
    ASSERT_TRUE(field->SetText(0, MakeText(u"shared")));
    field->PruneCardData();
    EXPECT_EQ(ids(), (std::vector<uint32_t>{0}));
    field->SetFlag(false, kRyFieldFlagSharedText);
}

TEST_F(FieldControl, AnOpenFieldSavesTheBytesOfTheSameFieldClosedAndKeepsItsState)
{
    RyParagraphRegisterOperations();
    Put(Lines(30));
    ASSERT_NE(field->SetVScroll(60), kRyExecStatusError);
    // Read back rather than assumed to be 60, because the offset may have been clamped.
    int32_t scrolled = field->GetVScroll();
    ASSERT_GT(scrolled, 0);
    // Units 7 to 12 run from the middle of the second line, over a break, into the third, so the
    // selection spans two paragraphs.
    field->SelectRange(0, 7, 12);
    auto save = [this]
    { return Written([this](RyIOHandle *handle) { return field->Save(handle, 0, false, 8100); }); };
    std::string open_bytes = save();
    // Saving must not disturb what the user sees: scroll, selection and text are checked before
    // anything is closed.
    EXPECT_EQ(field->GetVScroll(), scrolled);
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 12u);
    EXPECT_EQ(field->GetTextLength(0), uint32_t(30 * 5 - 1));
    // Opens are counted, so the field is closed down to zero for the second save and then opened
    // as many times again, leaving the count as the fixture expects it.
    uint32_t opened = field->GetOpenCount();
    while (field->GetOpenCount() != 0)
        (void)field->Close();
    EXPECT_EQ(save(), open_bytes);
    while (field->GetOpenCount() < opened)
        (void)field->Open();
    RyParagraphOperationsRegister(nullptr);
}
