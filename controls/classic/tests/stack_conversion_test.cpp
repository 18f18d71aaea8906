// Converting classic stacks: a file written by the tests' writer is imported and the stack it
// gives is checked object by object: cards in page order, backgrounds as groups on their cards,
// buttons and fields numbered above the file's ids with their part ids kept, and the flags,
// styles and per-card texts and hilites of the parts.
#include <gtest/gtest.h>

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "controls/classic/stack_builder.h"
#include "controls/field/block.h"
#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/image/bitmap.h"
#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_export.h"
#include "controls/image/image_rep.h"
#include "objects/io/hypercard_import.h"
#include "objects/tests/classic_stack_writer.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

using classic::Bytes;

// Each test writes a classic file in memory, imports it through the fixture and inspects the live
// objects of the stack that comes back. The fixture owns that stack, one at a time, and keeps the
// engine's templates in place around it, so tests hold borrowed pointers and free nothing they get
// from Import.
class StackConversionTest : public testing::Test
{
  protected:
    void SetUp() override { RyTemplatesCreate(); }
    void TearDown() override
    {
        // The stack goes before the templates it was built under. A test that imported nothing
        // leaves null here, which delete accepts.
        delete m_stack;
        RyTemplatesFree();
    }

    // The result is borrowed and lives until the next Import or the end of the test. A failed
    // import is reported here without ending the test, so callers check the pointer themselves.
    // The default path matters too: its last part, "Home Stack", becomes the stack's name when the
    // bytes are a bare data fork.
    RyStack *Import(const Bytes &file, const char *path = "/some/folder/Home Stack")
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateWithData(file.data(), file.size(), handle));
        RyOwned<RyString> name;
        EXPECT_TRUE(RyStringCreateWithCString(path, name.out()));
        RyStack *stack = nullptr;
        EXPECT_EQ(RyHyperCardImport(name.get(), handle, stack), kRyIOStatusNormal);
        RyIOHandleClose(handle);
        // Replacing the held stack frees the one before, so cards and controls fetched from an
        // earlier import must not be used after this point. Tests that import in a loop rely on
        // this to keep one stack at a time.
        delete m_stack;
        m_stack = stack;
        return stack;
    }

    // A stack of one background and two cards, the parts as given.
    static Bytes Stack(const std::vector<classic::Part> &card_parts,
                       const std::vector<classic::Content> &contents = {},
                       const std::vector<classic::PageEntry> &pages = {{101, 0x10}, {100, 0}})
    {
        // The numbers after the card flag are the layer's id, its picture, its background and its
        // flags. Here that is background 10 with no picture, so its group will hold the one field
        // added below.
        classic::Layer background{false, 10, 0, 0, 0, {}, {}, "Back", ""};
        classic::Part notes;
        notes.id = 1;
        notes.type = 2;
        notes.name = "Notes";
        background.parts.push_back(notes);
        // Card 100 takes the caller's parts and texts. In the contents a negative number is a part
        // of the card itself and a positive one a part of the background, so -2 gives the text of
        // card part 2.
        classic::Layer first{
            true,     100,     0,
            10,       0,       card_parts,
            contents, "First", "on openCard\r  if x \xAD 1 then beep\rend openCard"};
        // Card 101 has no parts of its own, and a text for part 1 of the background. Its id is the
        // largest in this file, so new controls are numbered from 102.
        classic::Layer second{true, 101, 0, 10, 0, {}, {{1, "Second\rtext", {}}}, "Caf\x8E", ""};
        Bytes file;
        // An empty page list yields an empty block, which appends nothing: the file then has no
        // page block at all, rather than one without entries. The default pages name the cards in
        // the reverse of their block order, so the two orders can be told apart.
        for (const Bytes &block :
             {classic::Stak(2, 640, 480, "on openStack\rend openStack"), classic::List(2, 8),
              pages.empty() ? Bytes{} : classic::Page(1, 8, pages),
              classic::LayerBlock(background, 2), classic::LayerBlock(first, 2),
              classic::LayerBlock(second, 2), classic::Tail()})
            classic::Append(file, block);
        return file;
    }

    static std::string NameOf(RyObject *object)
    {
        return Utf8(TextOf(RyNameGetString(object->GetName())));
    }

    // Follows the ring of cards from the first one back to itself. The test comes after the body
    // because the first card is also the end mark; an empty ring has no head and gives an empty
    // list.
    static std::vector<RyCard *> Cards(RyStack *stack)
    {
        std::vector<RyCard *> cards;
        RyCard *card = stack->GetCards();
        if (card != nullptr) do
            {
                cards.push_back(card);
                card = static_cast<RyCard *>(card->Next());
            } while (card != stack->GetCards());
        return cards;
    }

    // Owned; null until the first import.
    RyStack *m_stack = nullptr;
};

TEST_F(StackConversionTest, StackCardsAndBackgrounds)
{
    classic::Part go;
    go.id = 2;
    go.name = "Go";
    RyStack *stack = Import(Stack({go}));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(NameOf(stack), "Home Stack");
    EXPECT_TRUE(stack->UsesHyperCardAddressing());
    EXPECT_EQ(stack->GetRect().width, 640);
    EXPECT_EQ(stack->GetRect().height, 480);
    EXPECT_EQ(stack->GetTextHeight(), 16);
    std::vector<RyCard *> cards = Cards(stack);
    ASSERT_EQ(cards.size(), 2u);
    // Page order, not block order; the page's mark flag marks the card.
    EXPECT_EQ(cards[0]->GetId(), 101u);
    // The file's byte 0x8E is e-acute in Mac Roman, so this also shows that names are converted to
    // Unicode and not copied byte for byte.
    EXPECT_EQ(NameOf(cards[0]), "Caf\u00e9");
    EXPECT_TRUE(cards[0]->GetFlags() & kRyCardFlagMarked);
    EXPECT_EQ(cards[1]->GetId(), 100u);
    EXPECT_FALSE(cards[1]->GetFlags() & kRyCardFlagMarked);
    // Byte 0xAD is the Mac Roman not-equal sign, spelled <> in the imported script, and the file's
    // carriage returns become newlines.
    EXPECT_EQ(Utf8(TextOf(cards[1]->GetScript())),
              "on openCard\n  if x <> 1 then beep\nend openCard");
    // The background group, then the button, on the first card of the file.
    RyControl *group = stack->FindControlById(kRyTypeGroup, 10, false);
    ASSERT_NE(group, nullptr);
    // Both card layers name background 10, so a single group object is placed on the two cards.
    EXPECT_TRUE(cards[1]->HasControlId(10));
    EXPECT_TRUE(cards[0]->HasControlId(10));
    // Buttons and fields numbered from the largest id plus one, the cards' parts first.
    RyControl *button = stack->FindControlById(kRyTypeButton, 102, false);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetAltId(), 2);
    EXPECT_TRUE(cards[1]->HasControlId(102));
    // The button came from the layer of card 100, and sharing a background does not share it.
    EXPECT_FALSE(cards[0]->HasControlId(102));
    // The background's field after the cards' parts, inside its group.
    auto *notes = dynamic_cast<RyField *>(static_cast<RyGroup *>(group)->GetControls());
    // The background has no picture, so the first control of its group is the field. The cast also
    // gives null for another kind of control, which this check catches.
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetId(), 103u);
    EXPECT_EQ(notes->GetAltId(), 1);
    // The stack's own id doubles as the id counter. It rests on the last number handed out, the
    // field's 103.
    EXPECT_EQ(stack->GetId(), 103u);
}

TEST_F(StackConversionTest, WithoutPagesCardsKeepBlockOrderAndAPageMayLeaveOneOut)
{
    std::vector<RyCard *> cards = Cards(Import(Stack({}, {}, {})));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->GetId(), 100u);
    // Once there are pages, they decide which cards exist in the new stack: 101 is in no entry and
    // is dropped, and 999 matches no card block and adds nothing.
    cards = Cards(Import(Stack({}, {}, {{100, 0}, {999, 0}})));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->GetId(), 100u);
}

// The parts go in as eleven buttons on card 100 and come out as ids 102 to 112 in the same order,
// whatever their part ids are, so row i is found at 102 + i.
TEST_F(StackConversionTest, ButtonStylesGiveTheirFlags)
{
    const struct
    {
        uint8_t style;
        uint32_t flags;
    } rows[] = {
        {0, 0x107},       {1, 0x40000147},  {2, 0xE0000167},
        {3, 0x40000061},  {4, 0xC00000E7},  {5, 0x103},
        {6, 0x104},       {8, 0xE0000160},  {9, 0xE0000160 | kRyButtonFlagDefault},
        {10, 0x40000006}, {11, 0x20000365},
    };
    std::vector<classic::Part> parts;
    for (size_t i = 0; i < std::size(rows); i++)
    {
        classic::Part part;
        // Part ids run from 10 to 20 and stay below 101, the largest id in the file.
        part.id = uint16_t(10 + i);
        part.style = rows[i].style;
        // Not shared, so that only the style bits are set.
        part.low = 0x10;
        parts.push_back(part);
    }
    // The pop-up's title width and its selected item.
    parts.back().title_width = 57;
    // This relies on the pop-up being the last row of the table; a row added after it would
    // receive the title width and selection instead. For style 11 the icon word holds the selected
    // line, here 3.
    parts.back().icon = 3;
    RyStack *stack = Import(Stack(parts));
    for (size_t i = 0; i < std::size(rows); i++)
    {
        RyControl *button = stack->FindControlById(kRyTypeButton, uint32_t(102 + i), false);
        ASSERT_NE(button, nullptr);
        // The listed bits must all be set, but further bits in the control's flags go unnoticed. A
        // row therefore states the least a style gives, not its whole flag word.
        EXPECT_EQ(button->GetFlags() & rows[i].flags, rows[i].flags) << int(rows[i].style);
    }
    auto *popup = dynamic_cast<RyButton *>(
        stack->FindControlById(kRyTypeButton, uint32_t(102 + std::size(rows) - 1), false));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuMode(), kRyMenuModeOption);
    EXPECT_EQ(popup->GetLabelWidth(), 57);
    EXPECT_TRUE(popup->GetFlags() & kRyButtonFlagLabelWidth);
    EXPECT_EQ(popup->GetMenuHistory(), 3);
    // No icon for a pop-up, though the word that holds one is non-zero.
    EXPECT_EQ(popup->GetIcons(), nullptr);
}

// The pop-up's three lines come from the content for part 2, and the icon word 2 selects the
// second of them. The menu is then opened under two looks, which present the same lines in
// different ways.
TEST_F(StackConversionTest, APopUpButtonShowsItsContentAsARealOptionMenu)
{
    classic::Part part;
    part.id = 2;
    part.style = 11;
    part.title_width = 40;
    part.icon = 2;
    part.low = 0x40; // shared hilite: the content is the button's own
    RyStack *stack = Import(Stack({part}, {{-2, "Red\rGreen\rBlue", {}}}));
    auto *popup = dynamic_cast<RyButton *>(stack->FindControlById(kRyTypeButton, 102, false));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Utf8(popup->GetText()), "Red\nGreen\nBlue");
    popup->UpdateLabelFromHistory();
    EXPECT_EQ(Utf8(popup->GetLabel()), "Green") << "the label is line menuHistory";
    // The look is a global of the engine, so it is saved here and put back at the end; otherwise
    // later tests would run under the last look tried.
    uint32_t look = RyLookAndFeel;
    for (uint32_t each : {uint32_t(kRyLookMotif), uint32_t(kRyLookWindows95)})
    {
        SCOPED_TRACE(each);
        RyLookAndFeel = each;
        // The menu is detached before it is looked up, so that what the rest of the pass inspects
        // belongs to the look just set and not to the pass before.
        popup->DetachMenu(true);
        ASSERT_TRUE(popup->FindMenu());
        RyCardControlRef *first = popup->GetMenuStack()->GetCurrentCard()->GetControls();
        std::vector<std::string> shown;
        RyCardControlRef *ref = first;
        do
        {
            // The card's control references form a ring, walked once around. Controls that are not
            // buttons give null from the cast and are passed over, so the list holds the labels of
            // the menu items alone.
            if (auto *item = dynamic_cast<RyButton *>(ref->GetControl()))
                shown.push_back(Utf8(item->GetDisplayLabel()));
            ref = ref->GetNext();
        } while (ref != first);
        // Under this look the lines are shown in a list field, so the collected labels are not
        // compared; under Motif there is one button per line, in the order of the text.
        if (each == kRyLookWindows95)
            EXPECT_NE(popup->GetListField(), nullptr) << "a list of the lines";
        else
            EXPECT_EQ(shown, (std::vector<std::string>{"Red", "Green", "Blue"}));
    }
    // The menu made under the last look is detached while that look is still in force, before the
    // saved one returns.
    popup->DetachMenu(true);
    RyLookAndFeel = look;
}

// The low flag byte decides what a content means for a button. Without 0x10 the hilite is shared
// and comes from bit 0x40, while the content is the button's text. With 0x10 the hilite belongs to
// the card, and the content "1" turns it on there.
TEST_F(StackConversionTest, ButtonHilitesAndIcons)
{
    classic::Part shared, own, builtin, unknown;
    shared.id = 2;
    shared.low = 0x40; // shared hilite, hilited
    own.id = 3;
    own.low = 0x10; // hilite per card
    builtin.id = 4;
    builtin.icon = 2002;
    unknown.id = 5;
    unknown.icon = 4242;
    RyStack *stack =
        Import(Stack({shared, own, builtin, unknown}, {{-2, "Label", {}}, {-3, "1", {}}}));
    auto button = [&](uint32_t id)
    { return dynamic_cast<RyButton *>(stack->FindControlById(kRyTypeButton, id, false)); };
    ASSERT_NE(button(102), nullptr);
    EXPECT_TRUE(button(102)->GetFlags() & kRyButtonFlagSharedHilite);
    // Card id 0 asks for the shared state, which belongs to no particular card.
    EXPECT_TRUE(button(102)->GetHiliteForCard(0));
    EXPECT_EQ(Utf8(TextOf(button(102)->GetText())), "Label");
    EXPECT_FALSE(button(103)->GetFlags() & kRyButtonFlagSharedHilite);
    EXPECT_TRUE(button(103)->GetHiliteForCard(100));
    // Card 101 has no content for this button, so its hilite is off there although it is on for
    // card 100.
    EXPECT_FALSE(button(103)->GetHiliteForCard(101));
    ASSERT_NE(button(104)->GetIcons(), nullptr);
    // Icon 2002 has an entry in the engine's mapping and gives 361. The 4242 of the next button
    // has neither an entry nor an icon in the file, and falls back to 330.
    EXPECT_EQ(button(104)->GetIcons()->icon, 361u);
    EXPECT_EQ(button(105)->GetIcons()->icon, 330u);
}

TEST_F(StackConversionTest, FieldFlagsAndTexts)
{
    classic::Part locked, scrolling;
    locked.id = 2;
    locked.type = 2;
    locked.high = 0x01 | 0x20; // lockText, dontWrap
    locked.low = 0x40;         // showLines
    locked.align = 1;
    scrolling.id = 3;
    scrolling.type = 2;
    scrolling.low = 0x40;
    scrolling.style = 7;
    RyStack *stack = Import(Stack({locked, scrolling}, {{-2, "One\rTwo", {}}}));
    RyControl *first = stack->FindControlById(kRyTypeField, 102, false);
    RyControl *second = stack->FindControlById(kRyTypeField, 103, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // In order: locked text, don't wrap, show lines and centred text. The locked field's two flag
    // bytes and its alignment produce all four together.
    uint32_t expected = 0x40000 | uint32_t(kRyFieldFlagDontWrap) | 0x80000 | 0x200;
    EXPECT_EQ(first->GetFlags() & expected, expected);
    // A locked field without auto select does not take the focus.
    EXPECT_FALSE(first->GetFlags() & kRyObjectFlagTraversalOn);
    // Both fields carry the show-lines bit 0x40, but for a scrolling field it is dropped.
    EXPECT_FALSE(second->GetFlags() & 0x80000);
    // A scrolling field gets the same border and opacity bits as a rectangle field.
    EXPECT_EQ(second->GetFlags() & 0x160, 0x160u);
    // The scrolling field's own vertical bar, over the inner pixel of its right border,
    // leaving messages and the focus to the field; the other field has none.
    EXPECT_EQ(static_cast<RyField *>(first)->GetVScrollbar(), nullptr);
    auto *field = static_cast<RyField *>(second);
    EXPECT_TRUE(field->GetFlags() & kRyFieldFlagVScrollbar);
    RyScrollbarControl *bar = field->GetVScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetOwner(), field);
    EXPECT_TRUE(bar->GetState() & kRyObjectStateNoMessages);
    EXPECT_FALSE(bar->GetFlags() & kRyObjectFlagTraversalOn);
    RyRectangle inner = field->GetRect();
    // One pixel less than the border, so the bar covers the border's innermost pixel. With a
    // border of 2 the inset is 1, and the bar's right edge lies one pixel inside the field's.
    int inset = field->GetBorderWidth() - 1;
    EXPECT_EQ(bar->GetRect().x + bar->GetRect().width, inner.x + inner.width - inset);
    EXPECT_EQ(bar->GetRect().width, field->GetScrollbarWidth());
    EXPECT_EQ(bar->GetRect().y, inner.y + inset);
    // Grown by the focus border on every side.
    EXPECT_EQ(first->GetRect().x, 20 - 2);
}

// Each flag of the format's parts, alone, and the engine flags it sets and clears; the part's
// type 1 is a button, 2 a field.
TEST_F(StackConversionTest, EveryPartFlagGivesItsEngineFlags)
{
    constexpr uint32_t kVisible = kRyObjectFlagVisible, kTraversal = kRyObjectFlagTraversalOn;
    const struct
    {
        const char *name;
        // High and low are the two bytes of the part's flags, and the same bit differs by type:
        // high 0x01 locks a field but disables a button, low 0x80 is auto select on a field and
        // show name on a button. The low four bits of a button are its family, so 0x13 is family 3
        // with per-card hilite. Alignment 1 is centred and 255, which is -1 as a signed byte, is
        // right.
        uint8_t type, high, low, style, align;
        // All bits of the first must be present and all bits of the second absent. Bits in neither
        // are not looked at, and a zero checks nothing.
        uint32_t set, cleared;
    } rows[] = {
        {"multiple hilites", 2, 0, 0x10, 0, 0, 0x1000000, 0},
        {"auto select", 2, 0, 0x80, 0, 0, uint32_t(kRyFieldFlagListBehavior) | kTraversal, 0},
        {"show lines", 2, 0, 0x40, 0, 0, 0x80000, 0},
        {"locked", 2, 0x01, 0, 0, 0, 0x40000, kTraversal},
        {"locked, auto select", 2, 0x01, 0x80, 0, 0, 0x40000 | kTraversal, 0},
        {"auto tab", 2, 0x02, 0, 0, 0, 0x4000, 0},
        {"fixed line height", 2, 0x04, 0, 0, 0, 0, kRyFieldFlagFixedLineHeight},
        {"shared text", 2, 0x08, 0, 0, 0, 0x40000 | uint32_t(kRyFieldFlagSharedText), 0},
        {"field don't search", 2, 0x10, 0, 0, 0, kRyFieldFlagDontSearch, 0},
        {"don't wrap", 2, 0x20, 0, 0, 0, kRyFieldFlagDontWrap, 0},
        {"hidden field", 2, 0x80, 0, 0, 0, 0, kVisible},
        {"field centred", 2, 0, 0, 0, 1, 0x200, 0x400},
        {"field right", 2, 0, 0, 0, 255, 0x400, 0x200},
        {"opaque field", 2, 0, 0, 1, 0, 0x140, 0},
        {"rectangle field", 2, 0, 0, 2, 0, 0x160, 0},
        {"shadow field", 2, 0, 0, 4, 0, 0xE0, 0},
        {"shared hilite", 1, 0, 0, 0, 0, kRyButtonFlagSharedHilite, 0},
        {"hilite per card", 1, 0, 0x10, 0, 0, 0, kRyButtonFlagSharedHilite},
        {"show name", 1, 0, 0x90, 0, 0, 0x40000, 0},
        {"auto hilite", 1, 0, 0x30, 0, 0, kRyButtonFlagAutoHilite, 0},
        {"a family hilites itself", 1, 0, 0x13, 0, 0, kRyButtonFlagAutoHilite, 0},
        {"hidden button", 1, 0x80, 0x10, 0, 0, 0, kVisible},
        {"disabled", 1, 0x01, 0x10, 0, 0, kRyObjectFlagDisabled, 0},
        {"button centred", 1, 0, 0x10, 0, 1, 0x200, 0},
        {"button right", 1, 0, 0x10, 0, 255, 0x400, 0},
        {"a check box drops its alignment", 1, 0, 0x10, 5, 1, 0x103, 0x200},
    };
    for (const auto &row : rows)
    {
        classic::Part part;
        part.id = 2;
        part.type = row.type;
        part.high = row.high;
        part.low = row.low;
        part.style = row.style;
        part.align = row.align;
        // The import drops the previous row's stack, and the lone part is the first to be
        // numbered, so it has id 102 in every row.
        RyStack *stack = Import(Stack({part}));
        ASSERT_NE(stack, nullptr);
        RyControl *control =
            stack->FindControlById(row.type == 1 ? kRyTypeButton : kRyTypeField, 102, false);
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(control->GetFlags() & row.set, row.set) << row.name;
        EXPECT_EQ(control->GetFlags() & row.cleared, 0u) << row.name;
    }
}

// Numbering takes a card's fields first and its buttons after them. The button is third in the
// file, yet the fields get 102, 103 and 104 and the button 105.
TEST_F(StackConversionTest, MarginsFamiliesAndOutlines)
{
    classic::Part wide, narrow, member, outlined;
    wide.id = 2;
    wide.type = 2;
    wide.low = 0x20;
    narrow.id = 3;
    narrow.type = 2;
    member.id = 4;
    // 0x10 for a hilite per card, and family 5 in the low four bits.
    member.low = 0x15;
    outlined.id = 5;
    outlined.type = 2;
    // The outline bit of the text style. It has its own effect on the field beyond the style:
    // white is set as colour 0.
    outlined.text_style = 0x800;
    RyStack *stack = Import(Stack({wide, narrow, member, outlined}));
    auto control = [&](uint32_t type, uint32_t id)
    { return stack->FindControlById(type, id, false); };
    ASSERT_NE(control(kRyTypeField, 102), nullptr);
    // The wide-margins bit 0x20 raises the margin from 8 to 14.
    EXPECT_EQ(control(kRyTypeField, 102)->GetMargins()[0], 14);
    EXPECT_EQ(control(kRyTypeField, 102)->GetMargins()[3], 14);
    EXPECT_EQ(control(kRyTypeField, 103)->GetMargins()[2], 8);
    // Fields are numbered before buttons.
    auto *button = dynamic_cast<RyButton *>(control(kRyTypeButton, 105));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetFamily(), 5);
    RyColor color = {};
    RyStringRef name = nullptr;
    ASSERT_TRUE(control(kRyTypeField, 104)->GetColor(0, color, name));
    EXPECT_EQ(color.red, 0xFFFF);
    EXPECT_EQ(color.green, 0xFFFF);
    EXPECT_EQ(color.blue, 0xFFFF);
    // A field without the outline has no colour of its own at this index, so the call returns
    // false. The variables still hold white from the call above and are not read again.
    EXPECT_FALSE(control(kRyTypeField, 102)->GetColor(0, color, name));
}

TEST_F(StackConversionTest, StyleRunsCrossLineEnds)
{
    // "ab\ncd": style 5 (Geneva 14 bold) from 1 to 4, so over "b" and "c"; style 9 unknown.
    classic::Part notes;
    notes.id = 2;
    notes.type = 2;
    // A run is a start offset and a style number, and offsets count the carriage return: a is 0, b
    // is 1, the return is 2, c is 3 and d is 4. Style 5 thus covers b, the return and c, and has
    // to be cut into two paragraphs with offsets that begin again at 0.
    classic::Layer card{true, 100, 0, 0, 0, {notes}, {{-2, "ab\rcd", {{1, 5}, {4, 9}}}}, "", ""};
    Bytes file;
    for (const Bytes &block :
         {classic::Stak(2, 512, 342, ""), classic::Ftbl({{3, "Geneva"}}),
          classic::Stbl({{5, 3, 0x100, 14}}), classic::LayerBlock(card, 2), classic::Tail()})
        classic::Append(file, block);
    RyStack *stack = Import(file);
    auto *field = dynamic_cast<RyField *>(stack->FindControlById(kRyTypeField, 101, false));
    ASSERT_NE(field, nullptr);
    // A field keeps its text per card, so the paragraphs are reached through the data for card
    // 100.
    RyCardData *data = RyCardDataFind(field->GetCardData(), 100);
    ASSERT_NE(data, nullptr);
    auto *first = static_cast<RyParagraph *>(data->GetParagraphs(field));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Utf8(TextOf(first->GetText())), "ab");
    RyParagraph *second = first->GetNext();
    // Paragraphs form a ring; a lone paragraph would be its own next.
    ASSERT_NE(second, first);
    EXPECT_EQ(Utf8(TextOf(second->GetText())), "cd");
    RyBlock *run = first->GetBlocks();
    ASSERT_NE(run, nullptr);
    // The letter a precedes the first run and has no block, so the first block starts at 1.
    EXPECT_EQ(run->GetStart(), 1u);
    EXPECT_EQ(run->GetLength(), 1u);
    EXPECT_EQ(Utf8(TextOf(RyNameGetString(run->GetFontName()))), "Geneva");
    EXPECT_EQ(run->GetFontSize(), 14);
    // 0x57 is 87, the engine's plain 85 with the bold bit 2 added, as the conversion of 0x100
    // gives it.
    EXPECT_EQ(run->GetFontStyle(), 0x57);
    run = second->GetBlocks();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetStart(), 0u);
    EXPECT_EQ(run->GetLength(), 1u);
    // A block that is its own next is the only one in the ring. The run in style 9, which the
    // style table does not have, left no block on d.
    EXPECT_EQ(run->GetNext(), run);
}

// The pixel at x, y of an image's content.
uint32_t PixelOf(RyControl *control, uint32_t x, uint32_t y)
{
    auto *image = dynamic_cast<RyImage *>(control);
    EXPECT_NE(image, nullptr);
    // Expectations are used here because the fatal assertions cannot return a value from a
    // function. This result matches no colour the tests expect, so the caller's comparison fails
    // as well instead of reading through null.
    if (image == nullptr || image->GetRep() == nullptr) return 0x12345678;
    RyBitmap *bitmap = nullptr;
    EXPECT_TRUE(RyImageRepLockBitmapFrame(image->GetRep(), 0, 1.0f, bitmap));
    // The pixel is read while the frame is locked; the bitmap is not touched once it is unlocked.
    uint32_t pixel = RyBitmapGetPixel(bitmap, x, y);
    RyImageRepUnlockBitmapFrame(image->GetRep(), 0, bitmap);
    return pixel;
}

TEST_F(StackConversionTest, PicturesIconsAndCursors)
{
    // A card picture 32 wide and 2 high: a row of ones over a row of zeros, its mask the
    // first 8 pixels of both rows; and a background picture, hidden by its background.
    classic::Layer background{false, 10, 60, 0, 0x20, {}, {}, "", ""};
    classic::Layer card{true, 100, 50, 10, 0, {}, {}, "", ""};
    Bytes data;
    for (const Bytes &block :
         {classic::Stak(2, 512, 342, ""), classic::LayerBlock(background, 2),
          classic::LayerBlock(card, 2),
          classic::Bmap(2, 50, {0, 0, 2, 8}, {0, 0, 2, 32}, {0xA2, 0x84}, {0x82, 0x81}),
          classic::Bmap(2, 60, {0, 0, 0, 0}, {5, 40, 6, 60}, {}, {0x82}), classic::Tail()})
        classic::Append(data, block);
    Bytes cursor(68, 0xF0);
    // A cursor is 32 bytes of image, 32 of mask and then the hot spot, vertical word at 64 and
    // horizontal at 66: here 3 down and 5 across.
    classic::Put16(cursor, 64, 3);
    classic::Put16(cursor, 66, 5);
    Bytes resources = classic::ResourceFork(
        {{"ICON", 128, "Star", Bytes(128, 0x80)}, {"CURS", 300, "Hand", cursor}});
    // The container is needed to bring a resource fork along; its header also supplies the stack's
    // name.
    RyStack *stack = Import(classic::MacBinary("Pictures", data, resources));
    ASSERT_NE(stack, nullptr);
    RyControl *picture = stack->FindControlById(kRyTypeImage, 50, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(stack->GetCards()->HasControlId(50));
    EXPECT_EQ(picture->GetRect().width, 32);
    EXPECT_EQ(picture->GetRect().height, 2);
    // The mask's pattern rows are 0xAA then 0x55 over the first byte.
    EXPECT_EQ(PixelOf(picture, 0, 0), 0xFF000000u);
    // Pixel 20 lies outside the mask and is black all the same: a one in the image shows whatever
    // the mask holds.
    EXPECT_EQ(PixelOf(picture, 20, 0), 0xFF000000u);
    // In the second row the image is all zeros, so the mask decides. Its byte 0x55 is 01010101:
    // pixel 0 is clear, pixel 1 is opaque white, and pixel 20, beyond the mask's 8 pixels, is
    // clear.
    EXPECT_EQ(PixelOf(picture, 0, 1), 0u);
    EXPECT_EQ(PixelOf(picture, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(picture, 20, 1), 0u);
    auto *group = static_cast<RyGroup *>(stack->FindControlById(kRyTypeGroup, 10, false));
    ASSERT_NE(group, nullptr);
    RyControl *back_picture = group->GetControls();
    ASSERT_NE(back_picture, nullptr) << RyHyperCardGetStatus();
    EXPECT_EQ(back_picture->GetId(), 60u);
    EXPECT_FALSE(back_picture->GetFlags() & kRyObjectFlagVisible);
    // The picture's left edge is 40 in the file, but its rows begin on a 32-pixel boundary, and 40
    // rounds down to 32.
    EXPECT_EQ(back_picture->GetRect().x, 32);
    // The resource groups take the ids after the file's largest.
    auto *icons = static_cast<RyGroup *>(stack->FindControlById(kRyTypeGroup, 301, false));
    auto *cursors = static_cast<RyGroup *>(stack->FindControlById(kRyTypeGroup, 302, false));
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(cursors, nullptr);
    EXPECT_EQ(NameOf(icons), "HC Icons");
    EXPECT_EQ(NameOf(cursors), "HC cursors");
    RyControl *icon = icons->GetControls();
    ASSERT_NE(icon, nullptr);
    // Icons keep their resource ids, so a button's icon number can refer to them directly. The
    // largest id in this file is the cursor's 300, which is why the groups are 301 and 302.
    EXPECT_EQ(icon->GetId(), 128u);
    EXPECT_EQ(NameOf(icon), "Star");
    EXPECT_EQ(PixelOf(icon, 0, 0), 0xFF000000u);
    // Every byte of the icon is 0x80, which sets the first of each 8 pixels.
    EXPECT_EQ(PixelOf(icon, 1, 0), 0u);
    // The cursor's hot spot, stored vertical first.
    auto *cross = dynamic_cast<RyImage *>(cursors->GetControls());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetXHot(), 5);
    EXPECT_EQ(cross->GetYHot(), 3);
    EXPECT_EQ(stack->GetId(), 302u);
}

// A picture is stored exactly as the image compressor stores its pixels: the same palette in
// the same order, the same planes and the same mask, for pictures that begin clear, white or
// black, with and without a mask.
TEST_F(StackConversionTest, APictureIsStoredAsTheCompressorStoresItsPixels)
{
    const struct
    {
        const char *name;
        // The image covers columns 32 to 64 in each case, with rectangles given as top, left,
        // bottom, right. The first mask lies wholly to its left, the second spans both halves, and
        // the empty one means there is none.
        classic::Rect mask_rect;
        Bytes mask;
        Bytes image;
    } rows[] = {
        {"a mask beside the image", {0, 0, 2, 32}, {0xA2, 0x84}, {0x82, 0x81}},
        {"a mask over the image", {0, 0, 2, 64}, {0x84, 0xA2}, {0x81, 0x82}},
        {"no mask", {0, 0, 0, 0}, {}, {0x82, 0x81}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        classic::Layer card{true, 100, 50, 0, 0, {}, {}, "", ""};
        Bytes data;
        for (const Bytes &block :
             {classic::Stak(2, 512, 342, ""), classic::LayerBlock(card, 2),
              classic::Bmap(2, 50, row.mask_rect, {0, 32, 2, 64}, row.mask, row.image),
              classic::Tail()})
            classic::Append(data, block);
        RyStack *stack = Import(data);
        ASSERT_NE(stack, nullptr);
        auto *picture = dynamic_cast<RyImage *>(stack->FindControlById(kRyTypeImage, 50, false));
        ASSERT_NE(picture, nullptr);
        const RyCompressedBitmap *stored = nullptr;
        ASSERT_TRUE(RyImageRepGetCompressedRecord(picture->GetRep(), stored));
        RyBitmap *pixels = nullptr;
        // The expected record is made from the stored one: its pixels are decoded, then compressed
        // again by the engine. Equal bytes show that the importer's own encoding matches the
        // compressor's.
        ASSERT_TRUE(RyImageRepLockBitmapFrame(picture->GetRep(), 0, 1.0f, pixels));
        RyBitmapCheckTransparency(pixels);
        RyCompressedBitmap *expected = nullptr;
        ASSERT_TRUE(RyImageCompressBitmap(pixels, false, expected));
        RyImageRepUnlockBitmapFrame(picture->GetRep(), 0, pixels);
        // Comparing as strings checks the lengths along with the bytes.
        auto bytes = [](const uint8_t *from, uint32_t size)
        { return std::string(reinterpret_cast<const char *>(from), size); };
        EXPECT_EQ(stored->compression, expected->compression);
        // These two counts must be equal before going on, because they bound the loops that index
        // both records below.
        ASSERT_EQ(stored->color_count, expected->color_count);
        ASSERT_EQ(stored->colors_length, expected->colors_length);
        for (uint32_t i = 0; i < stored->colors_length; i++)
        {
            EXPECT_EQ(stored->colors[i].red, expected->colors[i].red) << i;
            EXPECT_EQ(stored->colors[i].blue, expected->colors[i].blue) << i;
        }
        EXPECT_EQ(bytes(stored->mask, stored->mask_size),
                  bytes(expected->mask, expected->mask_size));
        EXPECT_EQ(bytes(stored->data, stored->data_size),
                  bytes(expected->data, expected->data_size));
        // A record may have no planes, and the loop is then skipped.
        for (uint32_t i = 0; stored->planes != nullptr && i < stored->color_count; i++)
            EXPECT_EQ(bytes(stored->planes[i], stored->plane_sizes[i]),
                      bytes(expected->planes[i], expected->plane_sizes[i]))
                << i;
        // The compressed copy belongs to the test, while the stored record is borrowed from the
        // image and is left alone.
        RyCompressedBitmapDestroy(expected);
    }
}

TEST_F(StackConversionTest, SoundsBecomeClipsAfterTheLastId)
{
    classic::Layer card{true, 100, 0, 0, 0, {}, {}, "", ""};
    Bytes data;
    for (const Bytes &block :
         {classic::Stak(2, 512, 342, "on newAudioclip\r  beep\rend newAudioclip"),
          classic::LayerBlock(card, 2), classic::Tail()})
        classic::Append(data, block);
    Bytes resources = classic::ResourceFork({
        {"snd ", 500, "Beep", classic::Sound(1, {0x00, 0x80, 0xFF}, 22254, 60)},
        {"snd ", 501, "Packed", classic::Sound(2, {1, 2}, 22254, 60, 3)},
        {"snd ", 502, "Low", classic::Sound(2, {0x81}, 22254, 72)},
    });
    RyStack *stack = Import(classic::MacBinary("Sounds", data, resources));
    ASSERT_NE(stack, nullptr);
    std::vector<RyAudioClip *> clips;
    // The clips form a ring, so the first one is let through by the list still being empty; after
    // that, meeting the head again ends the walk.
    if (RyObject *head = stack->GetClips(kRyTypeAudioClip))
        for (RyObject *clip = head; clips.empty() || clip != head;
             clip = static_cast<RyObject *>(clip->Next()))
            clips.push_back(dynamic_cast<RyAudioClip *>(clip));
    // The compressed sound is left out.
    ASSERT_EQ(clips.size(), 2u);
    const struct
    {
        const char *name;
        // Taking 128 from 0x00, 0x80 and 0xFF gives -128, 0 and 127, stored as 0x80, 0x00 and
        // 0x7F.
        std::vector<uint8_t> samples;
        uint16_t rate;
        // The largest id in the file is the last sound's 502, so clips start at 503. The
        // compressed sound uses up no number, which makes the third sound 504.
        uint32_t id;
    } rows[] = {
        // Signed samples: each byte less 128.
        {"Beep", {0x80, 0x00, 0x7F}, 22254, 503},
        // Base note 72 is an octave up: half the rate plays it at its pitch.
        {"Low", {0x01}, 11127, 504},
    };
    for (size_t i = 0; i < std::size(rows); i++)
    {
        RyAudioClip *clip = clips[i];
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(NameOf(clip), rows[i].name);
        EXPECT_EQ(clip->GetOwner(), stack);
        EXPECT_EQ(clip->GetId(), rows[i].id);
        // Checked fatally, since the samples are then read up to this count.
        ASSERT_EQ(clip->GetByteCount(), rows[i].samples.size());
        EXPECT_EQ(
            std::vector<uint8_t>(clip->GetSamples(), clip->GetSamples() + clip->GetByteCount()),
            rows[i].samples);
        EXPECT_EQ(clip->GetRate(), rows[i].rate);
        EXPECT_EQ(clip->GetFormat(), kRyAudioFormatLinear);
        EXPECT_EQ(clip->GetChannels(), 1);
        EXPECT_EQ(clip->GetWidth(), 1);
    }
    // The counter ends at the last id given, and the stack's script is there after all.
    EXPECT_EQ(stack->GetId(), 504u);
    EXPECT_EQ(Utf8(TextOf(stack->GetScript())), "on newAudioclip\n  beep\nend newAudioclip");
}

// These conversions are plain functions of their arguments, so no templates or imported stack are
// needed.
TEST(ClassicConversionTest, StylesAndIcons)
{
    // All ones stands for no style given and yields plain text, 85, the same as 0.
    EXPECT_EQ(RyHyperCardConvertStyle(0xFFFF), 85);
    EXPECT_EQ(RyHyperCardConvertStyle(0), 85);
    EXPECT_EQ(RyHyperCardConvertStyle(0x100), 87);
    // Style bits add up independently on top of the plain 85.
    EXPECT_EQ(RyHyperCardConvertStyle(0x200 | 0x400 | 0x8000 | 0x1), 85 | 0x100 | 0x1000 | 0x4000);
    RyHyperCardStack record;
    record.icons.push_back({});
    // The id alone is enough for the lookup; the icon's pixels stay empty.
    record.icons.back().id = 5000;
    EXPECT_EQ(RyHyperCardMapIcon(record, 0), 0u);
    // An icon the file brings itself keeps its id. Only ids not found there go on to the built-in
    // mapping, and those it lacks, such as 7, give 330. Id 0 means no icon and stays 0.
    EXPECT_EQ(RyHyperCardMapIcon(record, 5000), 5000u);
    EXPECT_EQ(RyHyperCardMapIcon(record, 2002), 361u);
    EXPECT_EQ(RyHyperCardMapIcon(record, 1008), 336u);
    EXPECT_EQ(RyHyperCardMapIcon(record, 7), 330u);
}

} // namespace
