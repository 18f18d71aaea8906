// A paragraph's own attributes over a stand-in for its field: the list rules of the setters,
// tab stops as positions and widths, the effective values that fall back on the field, list
// numbers across deeper and skipped items, their labels, and records of set attributes that
// reload equal.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "objects/object/object.h"
#include "objects/tests/stream_bytes.h"

namespace
{

// Answers what a test sets, as a field answers from its members.
class FieldStandIn : public RyObject, public RyParagraphField
{
  public:
    // These are read on each call and not copied when the paragraph is made: a test may set vgrid
    // later, and the paragraph's next getter already answers by it. The defaults differ from what
    // the tests set on paragraphs, so a result shows which side it came from.
    uint32_t align = 0x400;
    int16_t first_indent = 12;
    bool hgrid = false, vgrid = false, dontwrap = false;
    std::vector<uint16_t> stops = {40};
    int32_t text_width = 300, left_margin = 8;

    int32_t GetParagraphTextDirection() const override { return -1; }
    uint32_t GetParagraphTextAlign() const override { return align; }
    int16_t GetParagraphFirstIndent() const override { return first_indent; }
    bool GetParagraphHGrid() const override { return hgrid; }
    bool GetParagraphVGrid() const override { return vgrid; }
    bool GetParagraphDontWrap() const override { return dontwrap; }
    // The pointer leads into the vector itself, so it holds only until a test changes stops. The
    // count is cut to 16 bits, as the interface wants it.
    const uint16_t *GetParagraphTabStops(uint16_t &r_count) const override
    {
        r_count = uint16_t(stops.size());
        return stops.data();
    }
    // No count and no array stand for a field without tab alignments of its own.
    const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const override
    {
        r_count = 0;
        return nullptr;
    }
    // One list level takes this width when the paragraph sets no list indent, so a list of depth 3
    // takes 3 * 36 = 108.
    int32_t GetParagraphEightSpaces() const override { return 36; }
    int32_t GetParagraphTextWidth() const override { return text_width; }
    int32_t GetParagraphLeftMargin() const override { return left_margin; }
};

// Copies the effective stops, the paragraph's own or else the field's, so that a later setter
// can't change a result already taken.
std::vector<uint16_t> Stops(const RyParagraph &paragraph)
{
    uint16_t count = 0;
    const uint16_t *stops = paragraph.GetTabStops(count);
    return std::vector<uint16_t>(stops, stops + count);
}

TEST(ParagraphStyle, ListSettersMakeAndKeepTheList)
{
    // The depth here is what GetListDepth answers, which counts from 0, while SetListDepth counts
    // from 1: a depth set as 3 reads back as 2.
    struct Case
    {
        const char *label;
        bool (*set)(RyParagraph &);
        uint32_t style, depth;
    };
    // Each lambda chains its setters with &&, so one refusal makes the whole case fail at once.
    // The last case sets a depth first, to show that removing the style takes the depth with it
    // and leaves no list at depth 2.
    const Case cases[] = {
        {"an indent makes a disc list", [](RyParagraph &p) { return p.SetListIndent(20); },
         kRyListStyleDisc, 0},
        {"a depth makes a disc list", [](RyParagraph &p) { return p.SetListDepth(3u); },
         kRyListStyleDisc, 2},
        {"decimal keeps the depth",
         [](RyParagraph &p) { return p.SetListDepth(3u) && p.SetListStyle(kRyListStyleDecimal); },
         kRyListStyleDecimal, 2},
        {"a new list starts at depth 1",
         [](RyParagraph &p) { return p.SetListStyle(kRyListStyleDecimal); }, kRyListStyleDecimal,
         0},
        {"an empty style removes style and depth",
         [](RyParagraph &p) { return p.SetListDepth(3u) && p.SetListStyle(std::nullopt); },
         kRyListStyleNone, 0},
    };
    for (const Case &each : cases)
    {
        // A fresh paragraph for each case, since a list left by the case before would hide whether
        // a setter makes one itself.
        RyParagraph paragraph;
        ASSERT_TRUE(each.set(paragraph)) << each.label;
        EXPECT_EQ(paragraph.GetListStyle(), each.style) << each.label;
        EXPECT_EQ(paragraph.GetListDepth(), each.depth) << each.label;
    }
    // A depth on a plain paragraph makes a disc list, so a refused one must not leave that new
    // list behind. Both 0 and 17 are out of range for the setter, which counts from 1.
    RyParagraph paragraph;
    for (uint32_t depth : {0u, 17u})
        EXPECT_FALSE(paragraph.SetListDepth(depth)) << depth;
    EXPECT_FALSE(paragraph.HasAttributes()) << "a refused depth changes nothing";
}

TEST(ParagraphStyle, IndexesAndTabStopsAreStoredWithinBounds)
{
    RyParagraph paragraph;
    // An index out of range is moved to the nearest bound and the setter still succeeds: 0 becomes
    // 1 and 70000 becomes 65535, the most that 16 bits hold. Tab stops below are refused instead.
    ASSERT_TRUE(paragraph.SetListIndex(0u));
    EXPECT_EQ(paragraph.GetListIndex(), 1u);
    ASSERT_TRUE(paragraph.SetListIndex(70000u));
    EXPECT_EQ(paragraph.GetListIndex(), 65535u);

    const uint32_t stops[] = {100, 20, 300};
    // A stop smaller than the one before it is taken as a distance from that one: 20 after 100
    // becomes 100 + 20 = 120, while 300 lies past 120 and stays a position.
    ASSERT_TRUE(paragraph.SetTabStops(stops, 3));
    EXPECT_EQ(Stops(paragraph), (std::vector<uint16_t>{100, 120, 300}));
    // The same numbers as widths add up from the left: 100, then 100 + 20 = 120. The two new stops
    // replace the old three, so nothing of the 300 remains.
    ASSERT_TRUE(paragraph.SetTabWidths(stops, 2));
    EXPECT_EQ(Stops(paragraph), (std::vector<uint16_t>{100, 120}));
    // Repeated, falling and zero stops never lie left of the one before.
    const uint32_t odd[] = {50, 50, 0, 10};
    // The second 50 equals the stop before it and stays a position; added as a distance it would
    // give 100. Then 0 gives 50 + 0 = 50, and 10 gives 50 + 10 = 60. Equal neighbours have to
    // survive, because a repeated last stop ends a grid row.
    ASSERT_TRUE(paragraph.SetTabStops(odd, 4));
    EXPECT_EQ(Stops(paragraph), (std::vector<uint16_t>{50, 50, 50, 60}));
    const uint32_t wide[] = {70000};
    // 70000 does not fit the 16 bits of a stored stop. The whole call is refused before anything
    // is replaced, so the earlier four stops are still there.
    EXPECT_FALSE(paragraph.SetTabStops(wide, 1));
    EXPECT_EQ(Stops(paragraph), (std::vector<uint16_t>{50, 50, 50, 60})) << "unchanged";
}

TEST(ParagraphStyle, EffectiveValuesFallBackOnTheField)
{
    // The field is declared before the paragraph that points to it, so it is destroyed after it.
    FieldStandIn field;
    RyParagraph paragraph(&field);
    EXPECT_EQ(paragraph.GetTextAlign(), 0x400u);
    EXPECT_EQ(paragraph.GetFirstIndent(), 12);
    EXPECT_EQ(Stops(paragraph), (std::vector<uint16_t>{40}));
    EXPECT_EQ(paragraph.GetListIndent(), 36) << "eight spaces of the field's font";
    ASSERT_TRUE(paragraph.SetTextAlign(0x200u));
    EXPECT_EQ(paragraph.GetTextAlign(), 0x200u);
    // An empty optional unsets the attribute, which is not the same as setting a default: the
    // field's 0x400 shows through again.
    ASSERT_TRUE(paragraph.SetTextAlign(std::nullopt));
    EXPECT_EQ(paragraph.GetTextAlign(), 0x400u);

    // Under the field's vGrid the first indent is 0 and the text does not wrap; a list style
    // turns vGrid off again.
    field.vgrid = true;
    // The field still answers 12 for its first indent; vGrid overrides it when the paragraph works
    // out its value.
    EXPECT_EQ(paragraph.GetFirstIndent(), 0);
    EXPECT_TRUE(paragraph.GetDontWrap());
    // The field's vGrid is still on here. The list style makes the paragraph's effective vGrid
    // false, and with it goes the no-wrap that only vGrid had brought, until the paragraph sets
    // its own below.
    ASSERT_TRUE(paragraph.SetListStyle(kRyListStyleDisc));
    EXPECT_FALSE(paragraph.GetVGrid());
    EXPECT_FALSE(paragraph.GetDontWrap());
    ASSERT_TRUE(paragraph.SetDontWrap(true));
    EXPECT_TRUE(paragraph.GetDontWrap());

    // The first indent and the list indent share one field.
    ASSERT_TRUE(paragraph.SetListIndent(10));
    // The later setter wins: -20 replaces the 10 in the shared field, and both list getters answer
    // its magnitude, 20.
    ASSERT_TRUE(paragraph.SetFirstIndent(-20));
    EXPECT_EQ(paragraph.GetListIndent(), 20);
    EXPECT_EQ(paragraph.GetListFirstIndent(), 20);
    // Each indent has its own flag over the shared field, so both must be unset before neither
    // counts as present.
    ASSERT_TRUE(paragraph.SetFirstIndent(std::nullopt));
    ASSERT_TRUE(paragraph.SetListIndent(std::nullopt));
    // The attributes go only when no flag is left. Here the list style and no-wrap are still set,
    // so they have to stay.
    paragraph.DropEmptyAttributes();
    EXPECT_TRUE(paragraph.HasAttributes()) << "the list style and no-wrap stay";
}

TEST(ParagraphStyle, ListsNumberAcrossDeeperAndSkippedItems)
{
    struct Item
    {
        // The depth is given as the setter counts it, from 1. An item without an index is numbered
        // from the items before it.
        uint32_t style, depth;
        std::optional<uint32_t> index;
    };
    struct Case
    {
        const char *label;
        std::vector<Item> items;
        // One number for each item. The entry of a plain paragraph only fills its place and is not
        // compared.
        std::vector<uint32_t> numbers;
    };
    // A deeper item starts its own count at 1 and leaves the outer one alone, so the third item is
    // 2. A skipped item neither raises the count nor ends the list, though it answers 1 itself. A
    // plain paragraph or another style at the same depth ends the list, so the next decimal item
    // starts again at 1.
    const Case cases[] = {
        {"a deeper item between",
         {{kRyListStyleDecimal, 1, {}}, {kRyListStyleDecimal, 2, {}}, {kRyListStyleDecimal, 1, {}}},
         {1, 1, 2}},
        {"a skipped item between",
         {{kRyListStyleDecimal, 1, {}}, {kRyListStyleSkip, 1, {}}, {kRyListStyleDecimal, 1, {}}},
         {1, 1, 2}},
        {"from index 5",
         {{kRyListStyleDecimal, 1, 5u}, {kRyListStyleDecimal, 1, {}}, {kRyListStyleDecimal, 1, {}}},
         {5, 6, 7}},
        {"a plain paragraph ends the list",
         {{kRyListStyleDecimal, 1, {}}, {kRyListStyleNone, 1, {}}, {kRyListStyleDecimal, 1, {}}},
         {1, 1, 1}},
        {"another style ends it",
         {{kRyListStyleDecimal, 1, {}},
          {kRyListStyleLowerRoman, 1, {}},
          {kRyListStyleDecimal, 1, {}}},
         {1, 1, 1}},
    };
    for (const Case &each : cases)
    {
        std::vector<RyParagraph *> paragraphs;
        for (const Item &item : each.items)
        {
            auto *paragraph = new RyParagraph;
            // A plain item must get neither setter, because a depth alone would turn it into a
            // disc list and it would no longer be the break the case needs.
            if (item.style != kRyListStyleNone)
            {
                ASSERT_TRUE(paragraph->SetListStyle(item.style));
                ASSERT_TRUE(paragraph->SetListDepth(item.depth));
            }
            // Without an index the setter is not called at all, and the assertion holds by its
            // first half.
            ASSERT_TRUE(!item.index || paragraph->SetListIndex(item.index));
            // Each new paragraph goes in after the last one, which keeps the linked paragraphs in
            // the order of the items.
            if (!paragraphs.empty()) paragraphs.back()->InsertAfter(paragraph);
            paragraphs.push_back(paragraph);
        }
        for (size_t n = 0; n < paragraphs.size(); n++)
        {
            if (paragraphs[n]->GetListStyle() == kRyListStyleNone) continue;
            // The numbers are asked for only once all paragraphs are linked, since an item's
            // number depends on its neighbours. The last paragraph is passed with every call,
            // whichever item is asked.
            EXPECT_EQ(paragraphs[n]->GetListNumber(paragraphs.back()), each.numbers[n])
                << each.label << " " << n;
        }
        for (RyParagraph *paragraph : paragraphs)
            delete paragraph;
    }
}

TEST(ParagraphStyle, LabelsAndBullets)
{
    struct Case
    {
        uint32_t style, number;
        const char *label;
    };
    // Latin labels count without a zero: 26 is z, 27 is aa, 52 = 1 * 26 + 26 is az, and 703 = 676
    // + 26 + 1 is AAA. In Roman numerals 1994 is M, CM, XC, IV, and 5000 comes out with four Ms. A
    // disc has no label text, only the bullet character checked below.
    const Case cases[] = {
        {kRyListStyleDecimal, 3, "3."},
        {kRyListStyleLowerLatin, 26, "z."},
        {kRyListStyleLowerLatin, 27, "aa."},
        {kRyListStyleLowerLatin, 52, "az."},
        {kRyListStyleUpperLatin, 703, "AAA."},
        {kRyListStyleLowerRoman, 4, "iv."},
        {kRyListStyleUpperRoman, 1994, "MCMXCIV."},
        {kRyListStyleUpperRoman, 5000, "MMMM."},
        {kRyListStyleDisc, 1, ""},
    };
    for (const Case &each : cases)
        EXPECT_EQ(RyListLabelText(each.style, each.number), each.label) << each.number;
    // With true the bullet is a Unicode character, with false a single-byte one, so 0x2022 and
    // 0x95 answer for the same disc style.
    EXPECT_EQ(RyListBulletChar(kRyListStyleDisc, true), 0x2022);
    EXPECT_EQ(RyListBulletChar(kRyListStyleCircle, true), 0x25E6);
    EXPECT_EQ(RyListBulletChar(kRyListStyleSquare, true), 0x25AA);
    EXPECT_EQ(RyListBulletChar(kRyListStyleDisc, false), 0x95);
}

TEST(ParagraphStyle, RecordsOfSetAttributesReloadEqual)
{
    RyParagraph paragraph;
    const uint32_t stops[] = {30, 90};
    // The first indent is set after the list indent, so the shared field holds -8 while both flags
    // are set. False for no-wrap is set as well, since a false that is set must be recorded as
    // present.
    ASSERT_TRUE(paragraph.SetListStyle(kRyListStyleUpperRoman) && paragraph.SetListDepth(4u) &&
                paragraph.SetListIndent(24) && paragraph.SetFirstIndent(-8) &&
                paragraph.SetLeftIndent(5) && paragraph.SetRightIndent(-3) &&
                paragraph.SetSpaceAbove(7u) && paragraph.SetSpaceBelow(9u) &&
                paragraph.SetTabStops(stops, 2) && paragraph.SetBorderWidth(uint8_t(2)) &&
                paragraph.SetPadding(uint8_t(4)) && paragraph.SetHGrid(true) &&
                paragraph.SetDontWrap(false) && paragraph.SetHidden(true) &&
                paragraph.SetListIndex(12u) && paragraph.SetTextAlign(0x600u));
    const uint8_t alignments[] = {kRyTabAlignCenter, kRyTabAlignRight};
    RyOwned<RyString> metadata;
    ASSERT_TRUE(RyStringCreateWithCString("note", metadata.out()));
    ASSERT_TRUE(paragraph.SetTabAlignments(alignments, 2) &&
                paragraph.SetBackgroundColor(0x123456u) && paragraph.SetBorderColor(0xABCDEFu) &&
                paragraph.SetMetadata(metadata));
    // The colour is set without an alpha byte and read back opaque, with 0xFF on top.
    EXPECT_EQ(paragraph.GetBackgroundColor(), 0xFF123456u);
    // Only two alignments are set, so tab 5 takes the last of them.
    EXPECT_EQ(paragraph.GetTabAlignment(5), kRyTabAlignRight);
    for (uint32_t version : {7000u, 8100u})
    {
        // The record depends on the version, so it is written and loaded with the same one.
        std::string bytes = Written([&](RyIOHandle *handle)
                                    { return paragraph.GetAttributes()->Save(handle, version); });
        RyParagraphAttributes read;
        ReadHandle handle(bytes);
        ASSERT_EQ(read.Load(handle, version), kRyIOStatusNormal) << version;
        // The flags show that the same attributes are present. Writing the loaded record again and
        // comparing bytes then covers their values, without a comparison for each member.
        EXPECT_EQ(read.flags, paragraph.GetAttributes()->flags) << version;
        EXPECT_EQ(HexOf(Written([&](RyIOHandle *out) { return read.Save(out, version); })),
                  HexOf(bytes))
            << version;
    }
}

TEST(ParagraphStyle, MetadataIsKeptUniqueAndTheImportersFormUnsetsOnEmpty)
{
    RyParagraph paragraph;
    // Two strings made separately with equal text. The getters' pointers are compared below, so
    // they match only if both paragraphs hold one shared string.
    RyOwned<RyString> one, two;
    ASSERT_TRUE(RyStringCreateWithCString("same", one.out()));
    ASSERT_TRUE(RyStringCreateWithCString("same", two.out()));
    RyParagraph other;
    ASSERT_TRUE(paragraph.SetMetadata(one) && other.SetMetadata(two));
    EXPECT_EQ(paragraph.GetMetadata(), other.GetMetadata()) << "one unique value";
    ASSERT_TRUE(paragraph.SetMetadata(kRyEmptyString));
    EXPECT_NE(paragraph.GetAttributes()->flags & kRyParagraphMetadata, 0u) << "empty is a value";
    // The same empty string that SetMetadata keeps as a value clears the flag in this form.
    ASSERT_TRUE(paragraph.SetMetadataUnlessEmpty(kRyEmptyString));
    EXPECT_EQ(paragraph.GetAttributes()->flags & kRyParagraphMetadata, 0u);
    // The raw setter accepts 0 as well as 7.
    ASSERT_TRUE(paragraph.SetListIndexRaw(0) && paragraph.SetListIndexRaw(7));
    EXPECT_EQ(paragraph.GetListIndex(), 7u);
    // An empty list of alignments succeeds and leaves no flag set, so the paragraph does not count
    // as having any.
    ASSERT_TRUE(paragraph.SetTabAlignments(nullptr, 0));
    EXPECT_EQ(paragraph.GetAttributes()->flags & kRyParagraphTabAlign, 0u);
}

TEST(ParagraphStyle, AStyleArraySetsWhatItHoldsInKeyOrder)
{
    RyArrayRef array = nullptr;
    ASSERT_TRUE(RyArrayCreateMutable(array));
    // An assertion that fails in this lambda leaves only the lambda, and the test runs on to the
    // checks below.
    auto store = [&](const char *key, RyValueRef value)
    {
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreateWithNativeChars(key, uint32_t(strlen(key)), name.out()));
        ASSERT_TRUE(RyArrayStoreValue(array, false, name, value));
    };
    // The string made here is released when the lambda ends, so the array needs its own hold on
    // the value. The number lambda relies on the same.
    auto text = [&](const char *key, const char *value)
    {
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithCString(value, string.out()));
        store(key, RyValueOf(string.get()));
    };
    auto number = [&](const char *key, int32_t value)
    {
        RyOwned<RyNumber> made;
        ASSERT_TRUE(RyNumberCreateWithInteger(value, made.out()));
        store(key, RyValueOf(made.get()));
    };
    // The first indent is stored before the list indent, yet -5 is what the shared field ends
    // with. The order of storing therefore does not decide; applied in that order, the field would
    // hold 10.
    number("firstIndent", -5);
    number("listIndent", 10);
    text("textAlign", "Center");
    text("listStyle", "decimal");
    number("listDepth", 17);
    text("spaceAbove", "lots");
    text("spaceBelow", "4");
    text("tabStops", "50,100");
    text("tabAlign", "left,RIGHT");
    text("borderWidth", "300");
    store("hidden", RyValueOf(kRyTrue));
    store("dontWrap", RyValueOf(kRyFalse));
    RyParagraph paragraph;
    // The array has no key for the right indent, so this value shows whether attributes that are
    // not named survive.
    ASSERT_TRUE(paragraph.SetRightIndent(int16_t(7)));
    paragraph.SetAttributesFromArray(array);
    RyValueRelease(array);
    // The flags are read from the record itself, because a getter can't tell an attribute that is
    // unset from one set to its default.
    const RyParagraphAttributes *a = paragraph.GetAttributes();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->flags & kRyParagraphListIndent, 0u) << "both bits set";
    EXPECT_NE(a->flags & kRyParagraphFirstIndent, 0u);
    EXPECT_EQ(a->first_indent, -5) << "the first indent came last into the shared field";
    EXPECT_EQ(paragraph.GetTextAlign(), 0x200u);
    EXPECT_EQ(paragraph.GetListStyle(), kRyListStyleDecimal);
    EXPECT_EQ(paragraph.GetListDepth(), 0u) << "depth 17 is refused and passed over";
    EXPECT_EQ(a->flags & kRyParagraphSpaceAbove, 0u) << "a value that does not convert";
    EXPECT_EQ(paragraph.GetSpaceBelow(), 4u);
    uint16_t count = 0;
    const uint16_t *stops = paragraph.GetTabStops(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(stops[1], 100);
    EXPECT_EQ(paragraph.GetTabAlignment(1), kRyTabAlignRight);
    EXPECT_EQ(a->flags & kRyParagraphBorderWidth, 0u) << "past 8 bits";
    EXPECT_TRUE(paragraph.IsHidden());
    EXPECT_NE(a->flags & kRyParagraphDontWrap, 0u);
    EXPECT_FALSE(paragraph.GetDontWrap());
    EXPECT_EQ(paragraph.GetRightIndent(), 7) << "nothing is cleared";
    // The refused depth, the text that is no number and the width of 300 are passed over without
    // leaving an error for the caller.
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(ParagraphStyle, TheExchangeRecordCarriesEveryAttributeThereAndBack)
{
    RyParagraph source;
    const uint32_t stops[] = {25, 75};
    // vGrid is set to false on purpose: the exchange record has to tell a switch that is set to
    // off from one that is not set.
    ASSERT_TRUE(source.SetListStyle(kRyListStyleLowerLatin) && source.SetListDepth(2u) &&
                source.SetListIndent(30) && source.SetFirstIndent(-6) && source.SetLeftIndent(4) &&
                source.SetSpaceBelow(3u) && source.SetTabStops(stops, 2) &&
                source.SetVGrid(false) && source.SetDontWrap(true) && source.SetHidden(true) &&
                source.SetListIndex(9u) && source.SetTextAlign(0x400u) &&
                source.SetPadding(uint8_t(2)));
    RyParagraphStyle style;
    source.GetParagraphStyle(style);
    // The first indent of -6 was set after the list indent of 30 and replaced it in the shared
    // field, so 6 is carried and not 30.
    EXPECT_EQ(style.list_indent, 6) << "the shared field's magnitude";
    EXPECT_NE(style.switches & kRyParagraphSwitchHidden, 0);
    RyParagraph copy;
    ASSERT_TRUE(copy.SetParagraphStyle(style));
    ASSERT_TRUE(copy.HasAttributes());
    // Equal flags show that nothing was lost or added on the way; the saved bytes below compare
    // the values.
    EXPECT_EQ(copy.GetAttributes()->flags, source.GetAttributes()->flags);
    std::string saved =
        Written([&](RyIOHandle *handle) { return source.GetAttributes()->Save(handle, 8100); });
    EXPECT_EQ(HexOf(Written([&](RyIOHandle *handle)
                            { return copy.GetAttributes()->Save(handle, 8100); })),
              HexOf(saved));

    // Nothing present sets nothing, and replaces what was there.
    ASSERT_TRUE(copy.SetParagraphStyle(RyParagraphStyle{}));
    EXPECT_FALSE(copy.HasAttributes());
}

TEST(ParagraphStyle, BoxOffsetsAndLineWidths)
{
    struct Case
    {
        const char *label;
        bool field_vgrid;
        bool (*set)(RyParagraph &);
        int32_t padding, left, right, others, first;
    };
    // The field is 300 wide. With -20 and 10 the other lines get 300 - 10 = 290 and the first 290
    // + 20 = 310, starting at 10 - 20 = -10. At depth 3 the text starts at 2 * 36 = 72, but the
    // lines lose all 3 * 36 = 108, leaving 192. Padding of 5 on both sides leaves 290. A border of
    // 2 counts on each side, so the right offset is 6 + 2 = 8.
    const Case cases[] = {
        {"first indent -20, left indent 10", false,
         [](RyParagraph &p) { return p.SetFirstIndent(-20) && p.SetLeftIndent(10); }, 0, -10, 0,
         290, 310},
        {"a depth-3 list of the default indent", false,
         [](RyParagraph &p) { return p.SetListDepth(3u); }, 0, 72, 0, 192, 192},
        {"the field's vGrid and margin 8", true, [](RyParagraph &) { return true; }, 5, 5, 5, 290,
         290},
        {"its own vGrid setting keeps the padding off", true,
         [](RyParagraph &p) { return p.SetVGrid(true); }, 0, 0, 0, 300, 300},
        {"a border and a right indent", false,
         [](RyParagraph &p) { return p.SetBorderWidth(uint8_t(2)) && p.SetRightIndent(6); }, 0, 2,
         8, 290, 290},
    };
    for (const Case &each : cases)
    {
        FieldStandIn field;
        field.vgrid = each.field_vgrid;
        field.first_indent = 0;
        RyParagraph paragraph(&field);
        ASSERT_TRUE(each.set(paragraph)) << each.label;
        EXPECT_EQ(paragraph.GetLayoutPadding(), each.padding) << each.label;
        EXPECT_EQ(paragraph.GetLeftOffset(), each.left) << each.label;
        EXPECT_EQ(paragraph.GetRightOffset(), each.right) << each.label;
        int32_t others = 0, first = 0;
        paragraph.GetLineWidths(others, first);
        EXPECT_EQ(others, each.others) << each.label;
        EXPECT_EQ(first, each.first) << each.label;
    }
    // Lines keep at least a pixel, however far they are set in.
    FieldStandIn narrow;
    // The left indent of 50 is far more than the width of 1, so the subtraction falls below zero
    // for both kinds of line and each is raised to 1.
    narrow.text_width = 1;
    RyParagraph paragraph(&narrow);
    ASSERT_TRUE(paragraph.SetLeftIndent(50));
    int32_t others = 0, first = 0;
    paragraph.GetLineWidths(others, first);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(first, 1);
}

TEST(ParagraphStyle, AGridRowEndsAtItsRepeatedLastStop)
{
    FieldStandIn field;
    field.vgrid = true;
    RyParagraph paragraph(&field);
    // The third stop repeats the second and so marks the end of the row at 100; the width comes
    // out one less, 99.
    const uint32_t stops[] = {50, 100, 100};
    ASSERT_TRUE(paragraph.SetTabStops(stops, 3));
    EXPECT_EQ(paragraph.GetGridRowWidth(), 99);
    ASSERT_TRUE(paragraph.SetListStyle(kRyListStyleDisc));
    EXPECT_EQ(paragraph.GetGridRowWidth(), 0) << "a list is no grid";
}

} // namespace
