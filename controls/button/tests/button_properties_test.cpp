// The button's properties as scripts read and set them: a new button's values, the styles and
// the flags they bring, and one table of the rows' edge cases; then the rows that send
// messages or reach other buttons: menuHistory's picks and the radio rules of the hilite.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Each test works on the fixture's stack and card. Read and Write go through text as a script
// would, while the button's own getters check the flags and records behind that text.
class ButtonPropertiesTest : public PropertyFixture
{
  protected:
    // Takes an id from the stack and sets the name before attaching. The button is left closed,
    // and it becomes the last control on the card, so a later test can find the newest one at the
    // end of the list.
    RyButton *Add(const char *name)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName(name));
        card->AttachControl(button, nullptr);
        return button;
    }
    // A script's empty, which optional rows take as no value.
    bool WriteEmpty(RyObject &object, uint32_t property)
    {
        // The context is shared by every call in a test, so a status left by an earlier failing
        // write is cleared before the setter runs.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // The value is turned into a string reference that holds the empty string, so the setter
        // meets text with nothing in it and not a value of the empty type.
        value.value = RyValueOf(kRyEmptyString);
        value.type = kRyExecValueTypeValueRef;
        return object.SetProperty(context, 0, property, nullptr, false, value);
    }
    // The messages that reached the root since the last call.
    static std::vector<std::string> Messages()
    {
        // The log is copied before it is cleared because MessageLog gives access to the one shared
        // list. Calling this and ignoring the result throws away whatever the setup sent.
        std::vector<std::string> log = MessageLog();
        MessageLog().clear();
        return log;
    }
};

// These are the values a button has with nothing set but its id and name. Other tests lean on
// them: sharedHilite starts true, and menuLines is 5 without being stored.
TEST_F(ButtonPropertiesTest, ANewButton)
{
    RyButton *button = Add("b");
    EXPECT_EQ(Read(*button, kRyPropertyStyle), "standard");
    EXPECT_EQ(Read(*button, kRyPropertyMenuHistory), "1");
    EXPECT_EQ(Read(*button, kRyPropertyMenuLines), "5");
    EXPECT_EQ(Read(*button, kRyPropertyMenuMouseButton), "1");
    EXPECT_EQ(Read(*button, kRyPropertyFamily), "0");
    EXPECT_EQ(Read(*button, kRyPropertyHilite), "false");
    EXPECT_EQ(Read(*button, kRyPropertySharedHilite), "true");
    EXPECT_EQ(Read(*button, kRyPropertyShowName), "true");
    EXPECT_EQ(Read(*button, kRyPropertyAcceleratorKey), "");
    EXPECT_EQ(Read(*button, kRyPropertyMenuMode), "");
    // No label was set, so the read with the extra true argument falls back to the name.
    EXPECT_EQ(Read(*button, kRyPropertyLabel, true), "b");
}

// The style number sits in the low three bits, but several styles share number 0 and differ only
// in other flags. Shadow is 0 with border, opaque and the shadow bit, while transparent is 0 with
// the centred bit alone, so reading a style back depends on these flags being set exactly.
TEST_F(ButtonPropertiesTest, EachStyleSetsItsFlagsAndReadsBack)
{
    constexpr uint32_t kBorder = kRyObjectFlagShowBorder, kOpaque = kRyObjectFlagOpaque,
                       kShadow = 0x80, kCentred = 0x200, kArmBorder = kRyButtonFlagArmBorder,
                       kFill = kRyButtonFlagHiliteFill, kHiliteBorder = kRyButtonFlagHiliteBorder;
    struct Row
    {
        const char *set;
        const char *read;
        // The whole expected value under kWatched, so a flag the style should have left off fails
        // the row as surely as one it forgot.
        uint32_t flags; // of the style word, border, opaque, shadow, alignment and the four arms
    };
    const Row rows[] = {
        {"standard", "standard", kBorder | kOpaque | kCentred | kArmBorder | kFill | kHiliteBorder},
        {"roundrect", "roundrect", 1 | kBorder | kOpaque | kCentred | kFill},
        {"checkbox", "checkbox", 3},
        {"radiobutton", "radiobutton", 4},
        {"menu", "menu", 5 | kBorder | kOpaque | kCentred | kArmBorder},
        {"popup", "menu", 5 | kBorder | kOpaque | kCentred | kArmBorder},
        {"oval", "oval", 6 | kFill},
        {"rectangle", "rectangle",
         7 | kBorder | kOpaque | kCentred | kArmBorder | kFill | kHiliteBorder},
        {"transparent", "transparent", kCentred},
        {"shadow", "shadow",
         kBorder | kOpaque | kShadow | kCentred | kArmBorder | kFill | kHiliteBorder},
        {"opaque", "opaque", kOpaque | kCentred | kFill | kArmBorder},
    };
    // The mask takes both alignment bits, 0x600, though the rows use only 0x200. It also holds
    // kRyButtonFlagArmFill, which no row expects, so a style that turned it on would fail.
    constexpr uint32_t kWatched = 0x7 | kBorder | kOpaque | kShadow | 0x600 | kArmBorder | kFill |
                                  kHiliteBorder | kRyButtonFlagArmFill;
    for (const Row &row : rows)
    {
        RyButton *button = Add(row.set);
        // Start from a button whose arm settings are all off, so that only the style adds them.
        button->SetFlags(button->GetFlags() & ~kWatched);
        ASSERT_TRUE(Write(*button, kRyPropertyStyle, row.set)) << row.set;
        EXPECT_EQ(Read(*button, kRyPropertyStyle), row.read) << row.set;
        EXPECT_EQ(button->GetFlags() & kWatched, row.flags) << row.set;
    }
    RyButton *radio = Add("r");
    ASSERT_TRUE(Write(*radio, kRyPropertyStyle, "radiobutton"));
    // A new button shares its hilite. Choosing the radiobutton style alone switches that off, with
    // no write to sharedHilite.
    EXPECT_EQ(Read(*radio, kRyPropertySharedHilite), "false");
    RyButton *popup = Add("p");
    ASSERT_TRUE(Write(*popup, kRyPropertyStyle, "popup"));
    // The stored style does not change here. The same button that reads "menu" in the table above
    // reads "popup" once the stack uses HyperCard addressing.
    stack->SetHyperCardAddressing(true);
    EXPECT_EQ(Read(*popup, kRyPropertyStyle), "popup");
}

// Each row writes to a button of its own, so no row sees what another stored. Where set and read
// differ, the setter has brought the text to one form: "pgup" becomes "page_up", "ab" keeps only
// "a", and "command,option" comes back as "control,alt".
TEST_F(ButtonPropertiesTest, EdgeCasesOfTheButtonTable)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *set;
        const char *read;
    };
    const Row rows[] = {
        {"menulines stored", kRyPropertyMenuLines, "8", "8"},
        {"a key name", kRyPropertyAcceleratorKey, "f5", "f5"},
        {"a key name in capitals", kRyPropertyAcceleratorKey, "PAGE_UP", "page_up"},
        {"an alias reads as its key's name", kRyPropertyAcceleratorKey, "pgup", "page_up"},
        {"a longer text is its first character", kRyPropertyAcceleratorKey, "ab", "a"},
        {"no key", kRyPropertyAcceleratorKey, "", ""},
        {"command and option", kRyPropertyAcceleratorModifiers, "command,option", "control,alt"},
        {"shift", kRyPropertyAcceleratorModifiers, "shift", "shift"},
        {"hilite true", kRyPropertyHilite, "true", "true"},
        {"hilite mixed reads true", kRyPropertyHilite, "Mixed", "true"},
        {"hilite false", kRyPropertyHilite, "false", "false"},
        {"an icon id", kRyPropertyIcon, "1003", "1003"},
        {"an icon name that names nothing", kRyPropertyHoverIcon, "nothing here", "0"},
        {"gravity", kRyPropertyIconGravity, "bottomRight", "bottomRight"},
        {"menu mode", kRyPropertyMenuMode, "combobox", "combobox"},
        {"label width", kRyPropertyLabelWidth, "40", "40"},
        {"accelerator text", kRyPropertyAcceleratorText, "Ctrl+N", "Ctrl+N"},
        {"menu name", kRyPropertyMenuName, "Choices", "Choices"},
        {"armed", kRyPropertyArmed, "true", "true"},
        {"visited", kRyPropertyVisited, "true", "true"},
        {"mnemonic", kRyPropertyMnemonic, "2", "2"},
    };
    for (const Row &row : rows)
    {
        RyButton *button = Add("Go");
        ASSERT_TRUE(Write(*button, row.property, row.set)) << row.name;
        // A row must be accepted without an error as well as read back. The icon name that matches
        // nothing is therefore no error; it is stored as 0.
        EXPECT_EQ(Errors(), "") << row.name;
        EXPECT_EQ(Read(*button, row.property), row.read) << row.name;
    }
}

TEST_F(ButtonPropertiesTest, StoredFormsBehindTheRows)
{
    RyButton *button = Add("Go");
    // The written value sets kRyButtonFlagMenuLines. Writing empty clears the flag, and the read
    // then gives the default 5 and not the earlier 8.
    ASSERT_TRUE(Write(*button, kRyPropertyMenuLines, "8"));
    EXPECT_NE(button->GetFlags() & kRyButtonFlagMenuLines, 0u);
    ASSERT_TRUE(WriteEmpty(*button, kRyPropertyMenuLines));
    EXPECT_EQ(Read(*button, kRyPropertyMenuLines), "5");
    // So the record leaves it out again.
    EXPECT_EQ(button->GetFlags() & kRyButtonFlagMenuLines, 0u);

    ASSERT_TRUE(Write(*button, kRyPropertyAcceleratorKey, "f5"));
    // The key is held as a number and turned into a name only when read. 0 means no key, which is
    // what an empty write must leave.
    EXPECT_EQ(button->GetAcceleratorKey(), 65474);
    ASSERT_TRUE(WriteEmpty(*button, kRyPropertyAcceleratorKey));
    EXPECT_EQ(button->GetAcceleratorKey(), 0);
    ASSERT_TRUE(Write(*button, kRyPropertyAcceleratorModifiers, "command,option"));
    // The modifiers are bits, one for each name. These two are the ones that read back as
    // "control,alt" in the table above.
    EXPECT_EQ(button->GetAcceleratorModifiers(), 2 | 4);

    // The label equal to the name is a label of its own; an empty one shows the name again.
    ASSERT_TRUE(Write(*button, kRyPropertyLabel, "Go"));
    // The flag, not a comparison with the name, records that the button has a label, so it must be
    // set even though both texts are "Go".
    EXPECT_NE(button->GetFlags() & kRyButtonFlagLabel, 0u);
    ASSERT_TRUE(Write(*button, kRyPropertyLabel, ""));
    EXPECT_EQ(button->GetFlags() & kRyButtonFlagLabel, 0u);
    EXPECT_EQ(Read(*button, kRyPropertyLabel, true), "Go");

    // Any icon turns showIcon on; all of them back at 0 turn it off and drop the record.
    ASSERT_TRUE(Write(*button, kRyPropertyIcon, "7"));
    ASSERT_TRUE(Write(*button, kRyPropertyHoverIcon, "8"));
    EXPECT_EQ(Read(*button, kRyPropertyShowIcon), "true");
    ASSERT_TRUE(Write(*button, kRyPropertyIcon, "0"));
    // The hover icon is still 8, so clearing the plain icon is not enough to turn showIcon off.
    EXPECT_EQ(Read(*button, kRyPropertyShowIcon), "true");
    ASSERT_TRUE(Write(*button, kRyPropertyHoverIcon, "0"));
    EXPECT_EQ(Read(*button, kRyPropertyShowIcon), "false");
    // With the last icon at 0 the icon record itself is gone, so code that calls GetIcons must
    // expect null.
    EXPECT_EQ(button->GetIcons(), nullptr);
}

// Mixed is a state apart from hilited, yet as a hilite it counts as true. Setting true must
// therefore clear the mixed state, or the button would hold both at once.
TEST_F(ButtonPropertiesTest, MixedShowsItsOwnStateAndABadHiliteChangesNothing)
{
    RyButton *button = Add("b");
    ASSERT_TRUE(Write(*button, kRyPropertyHilite, "mixed"));
    EXPECT_TRUE(button->HasState(kRyButtonStateMixed));
    EXPECT_FALSE(button->HasState(kRyButtonStateHilited));
    EXPECT_TRUE(button->GetHiliteForCard(0));
    ASSERT_TRUE(Write(*button, kRyPropertyHilite, "true"));
    EXPECT_FALSE(button->HasState(kRyButtonStateMixed));
    EXPECT_TRUE(button->HasState(kRyButtonStateHilited));
    // The result of the write is left unchecked. The error list is what matters: its first four
    // characters are the error number and the comma, and the old hilite must survive.
    Write(*button, kRyPropertyHilite, "maybe");
    EXPECT_EQ(Errors().substr(0, 4), "352,");
    EXPECT_EQ(Read(*button, kRyPropertyHilite), "true");
}

// The hilited state is taken from the card's record when the button opens, whether that record is
// shared or the card's own.
TEST_F(ButtonPropertiesTest, AnOpeningButtonShowsTheHiliteItsCardRecords)
{
    struct Row
    {
        const char *what;
        bool shared;
        bool hilite;
    };
    const Row rows[] = {
        {"a shared hilite, on", true, true},
        {"a shared hilite, off", true, false},
        {"the card's own hilite, on", false, true},
        {"the card's own hilite, off", false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyButton *button = Add("b");
        ASSERT_TRUE(Write(*button, kRyPropertySharedHilite, row.shared ? "true" : "false"));
        ASSERT_TRUE(Write(*button, kRyPropertyHilite, row.hilite ? "true" : "false"));
        // The second opening shows that closing does not lose or flip the recorded hilite.
        for (int opening = 0; opening < 2; opening++)
        {
            (void)button->Open();
            EXPECT_EQ(button->HasState(kRyButtonStateHilited), row.hilite) << "opening " << opening;
            // Closing goes on until the open count is 0, so the next pass opens a button that is
            // really closed.
            while (button->GetOpenCount() != 0)
                (void)button->Close();
        }
    }
}

// For these two modes menuHistory is a line number kept between 1 and the number of lines. The
// text has three lines, as the final newline does not begin a fourth, so 0 gives 1 and 9 gives 3.
// A message goes out only when the clamped value differs from the current one, and it names the
// new choice and then the old.
TEST_F(ButtonPropertiesTest, MenuHistoryOfTabsAndOptionsClampsAndReportsChanges)
{
    for (const char *mode : {"tabbed", "option"})
    {
        RyButton *button = Add(mode);
        ASSERT_TRUE(Write(*button, kRyPropertyStyle, "menu"));
        ASSERT_TRUE(Write(*button, kRyPropertyMenuMode, mode));
        ASSERT_TRUE(Write(*button, kRyPropertyText, "Alpha\nBeta\nGamma\n"));
        // Drops what the setup logged, as the next check expects no messages at all.
        Messages();
        ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "0"));
        EXPECT_EQ(Read(*button, kRyPropertyMenuHistory), "1") << mode;
        EXPECT_TRUE(Messages().empty()) << mode;
        ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "9"));
        EXPECT_EQ(Read(*button, kRyPropertyMenuHistory), "3") << mode;
        EXPECT_EQ(Messages(), std::vector<std::string>{"root menuPick Gamma Alpha"}) << mode;
        ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "3"));
        EXPECT_TRUE(Messages().empty()) << mode;
        ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "2"));
        EXPECT_EQ(Messages(), std::vector<std::string>{"root menuPick Beta Gamma"}) << mode;
    }
    // An option button's label follows its choice.
    RyButton *option = static_cast<RyButton *>(card->GetControls()->GetPrev()->GetControl());
    EXPECT_EQ(Read(*option, kRyPropertyLabel), "Beta");
}

TEST_F(ButtonPropertiesTest, MenuHistoryOfAPulldownPicksThePath)
{
    RyButton *button = Add("File");
    ASSERT_TRUE(Write(*button, kRyPropertyStyle, "menu"));
    ASSERT_TRUE(Write(*button, kRyPropertyMenuMode, "pulldown"));
    ASSERT_TRUE(Write(*button, kRyPropertyText, "File\n\tOpen\n\tSave\nEdit"));
    Messages();
    ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "3"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"root menuPick File|Save"});
    EXPECT_EQ(Read(*button, kRyPropertyMenuHistory), "3");
    // Past the last line: the last line, and the lines read are the history.
    ASSERT_TRUE(Write(*button, kRyPropertyMenuHistory, "40"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"root menuPick Edit"});
    EXPECT_EQ(Read(*button, kRyPropertyMenuHistory), "4");
}

// Turning on a button's hilite turns off the others of the same non-zero family on that card.
TEST_F(ButtonPropertiesTest, ARadioFamilyKeepsOneHiliteOnTheCard)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    // The hilite of a button that does not share it is kept per card, and the property writes
    // below go to the current card's record.
    stack->SetCurrentCard(card);
    RyButton *a = Add("a");
    RyButton *b = Add("b");
    RyButton *other = Add("other");
    // The order matters: a is turned on first, then b turns it off. The third button is in family
    // 3, so it neither affects them nor is affected.
    for (RyButton *button : {a, b, other})
    {
        ASSERT_TRUE(Write(*button, kRyPropertyStyle, "radiobutton"));
        ASSERT_TRUE(Write(*button, kRyPropertyFamily, button == other ? "3" : "2"));
        ASSERT_TRUE(Write(*button, kRyPropertyHilite, "true"));
    }
    EXPECT_EQ(Read(*a, kRyPropertyHilite), "false");
    EXPECT_EQ(Read(*b, kRyPropertyHilite), "true");
    EXPECT_EQ(Read(*other, kRyPropertyHilite), "true");
    // The other card keeps its own hilites.
    EXPECT_TRUE(a->SetHiliteForCard(second->GetId(), true));
    // Both writes change the first card only. On the second card a stays on, as set directly
    // above, and b stays off.
    ASSERT_TRUE(Write(*b, kRyPropertyHilite, "false"));
    ASSERT_TRUE(Write(*a, kRyPropertyHilite, "true"));
    EXPECT_TRUE(a->GetHiliteForCard(second->GetId()));
    EXPECT_FALSE(b->GetHiliteForCard(second->GetId()));

    // With a shared hilite the one record is changed for every card.
    RyButton *c = Add("c");
    // These two keep the standard style and its shared hilite, so the family number alone makes
    // them exclusive. Turning d on clears c's single record, which shows on the second card too.
    RyButton *d = Add("d");
    for (RyButton *button : {c, d})
    {
        ASSERT_TRUE(Write(*button, kRyPropertyFamily, "5"));
        ASSERT_TRUE(Write(*button, kRyPropertyHilite, "true"));
    }
    EXPECT_FALSE(c->GetHiliteForCard(second->GetId()));
    EXPECT_TRUE(d->GetHiliteForCard(second->GetId()));
}

TEST_F(ButtonPropertiesTest, ACopyOnAnotherCardKeepsOneHiliteThere)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    stack->SetCurrentCard(card);
    // Per card: the first record moves to the new card, the others go.
    RyButton *radio = Add("r");
    ASSERT_TRUE(Write(*radio, kRyPropertyStyle, "radiobutton"));
    ASSERT_TRUE(radio->SetHiliteForCard(card->GetId(), true));
    ASSERT_TRUE(radio->SetHiliteForCard(second->GetId(), false));
    // The first record, on for the first card, takes the second card's id, and the old record for
    // that card, which was off, is removed. The second card therefore reads on, and the first,
    // left with no record, reads off.
    radio->RekeyFirstCardData(second->GetId());
    EXPECT_TRUE(radio->GetHiliteForCard(second->GetId()));
    EXPECT_FALSE(radio->GetHiliteForCard(card->GetId()));
    // Shared: the one record stays every card's.
    RyButton *shared = Add("s");
    ASSERT_TRUE(shared->SetHilite(0, true));
    // A shared hilite lives in the record with id 0, which must keep that id or the other cards
    // would lose it.
    shared->RekeyFirstCardData(second->GetId());
    EXPECT_TRUE(shared->GetHiliteForCard(0));
    EXPECT_TRUE(shared->GetHiliteForCard(card->GetId()));
}

TEST_F(ButtonPropertiesTest, RefreshingDropsTheRecordsOfCardsThatNoLongerPlaceTheButton)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    RyCard *third = new RyCard;
    third->SetId(stack->NextObjectId());
    stack->AddCard(third);
    stack->SetCurrentCard(card);
    // Lists the ids of a button's card records in order. The records form a ring, so the walk ends
    // when it is back at the head, and a button without records gives an empty text.
    auto records = [](RyButton *button)
    {
        std::string ids;
        if (RyCardData *record = button->GetCardData()) do
            {
                ids += (ids.empty() ? "" : ",") + std::to_string(record->GetId());
                record = record->GetNext();
            } while (record != button->GetCardData());
        return ids;
    };
    // On the first and the third card, with records of all three.
    RyButton *own = Add("own");
    // Places the same button on a second card too, so two of the three cards hold it and only the
    // middle one does not.
    ASSERT_NE(third->AddControlOnTop(own), nullptr);
    // One whose hilite became shared keeps only the shared record.
    RyButton *shared = Add("shared");
    for (RyButton *button : {own, shared})
        ASSERT_TRUE(Write(*button, kRyPropertySharedHilite, "false"));
    // Every button gets a record for each of the three cards, on for the first and third and off
    // for the second.
    for (RyButton *button : {own, shared})
        for (RyCard *on : {card, second, third})
            ASSERT_TRUE(button->SetHiliteForCard(on->GetId(), on != second));
    ASSERT_TRUE(Write(*shared, kRyPropertySharedHilite, "true"));
    // The shared value goes under id 0, beside the per-card records written while the hilite was
    // not shared.
    ASSERT_TRUE(shared->SetHilite(0, true));
    EXPECT_EQ(records(own), std::to_string(card->GetId()) + "," + std::to_string(second->GetId()) +
                                "," + std::to_string(third->GetId()));
    // Kept only to be printed if the check after the refresh fails.
    std::string before = records(shared);
    stack->RefreshAllControls();
    // The second card does not place the button, so its record goes, while the other two keep
    // their order and their hilites.
    EXPECT_EQ(records(own), std::to_string(card->GetId()) + "," + std::to_string(third->GetId()));
    EXPECT_TRUE(own->GetHiliteForCard(third->GetId()));
    EXPECT_EQ(records(shared), "0") << before;
    EXPECT_TRUE(shared->GetHiliteForCard(card->GetId()));
    // Undoes the extra placement, leaving the button on the first card alone, as Add left it.
    third->DetachControl(own);
}

} // namespace

// Expected sizes are built from MeasureText on an open button, not from fixed pixel counts, so the
// test holds whatever font is used. Only the added room, such as 13 for the indicator, is a fixed
// number.
TEST_F(ButtonPropertiesTest, FormattedSizesFollowTheLabelTheIndicatorAndTheMenu)
{
    RyButton *closed = Add("Go");
    EXPECT_EQ(Read(*closed, kRyPropertyFormattedWidth), "0") << "a closed button asks for none";
    EXPECT_EQ(Read(*closed, kRyPropertyFormattedHeight), "0");
    std::vector<RyButton *> opened;
    // Sets style, mode and text before opening, because formatted sizes are 0 on a closed button.
    // Each button is remembered so that it can be closed at the end.
    auto open = [&](uint32_t style, uint8_t mode, const char *text)
    {
        RyButton *button = Add("Go");
        button->SetStyle(style);
        button->SetMenuMode(mode);
        button->SetText(MakeString(text));
        (void)button->Open();
        opened.push_back(button);
        return button;
    };
    auto width = [&](RyButton *button)
    { return std::stoi(Read(*button, kRyPropertyFormattedWidth)); };
    auto height = [&](RyButton *button)
    { return std::stoi(Read(*button, kRyPropertyFormattedHeight)); };
    RyButton *push = open(kRyButtonStyleStandard, 0, "");
    // The first two margins add to the width and the last two to the height. This is a reference
    // into the button, so push has to outlive every use of it.
    const int16_t(&margins)[4] = push->GetMargins();
    int32_t go = push->MeasureText(MakeString("Go")).width;
    EXPECT_EQ(width(push), go + margins[0] + margins[1]);
    // Measuring an empty text still gives the height of one line, which is all that a one-line
    // label needs.
    EXPECT_EQ(height(push), push->MeasureText(MakeString("")).height + margins[2] + margins[3]);

    RyButton *check = open(kRyButtonStyleCheckbox, 0, "");
    EXPECT_EQ(width(check), width(push) + 13 + check->GetMargins()[0]) << "the indicator";
    // The indicator is 13 high as well as 13 wide, so it sets the height only when the text and
    // margins come to less.
    EXPECT_EQ(height(check), std::max(height(push), 13));
    EXPECT_EQ(width(open(kRyButtonStyleMenu, kRyMenuModeOption, "a\nb")), width(push) + 18);

    RyButton *two_lines = open(kRyButtonStyleStandard, 0, "");
    // A label replaces the name as the text measured, and its width is that of the longest line,
    // not of the lines together.
    two_lines->SetLabel(MakeString("Go\nGone away"));
    EXPECT_EQ(width(two_lines),
              push->MeasureText(MakeString("Gone away")).width + margins[0] + margins[1])
        << "the widest line";

    RyButton *tabs = open(kRyButtonStyleMenu, kRyMenuModeTabbed, "One\n(Two");
    // The leading parenthesis of "(Two" is measured as part of the text. Each of the two tabs adds
    // 12, so 24 goes on top of the text widths, and the margins are not counted.
    EXPECT_EQ(width(tabs), push->MeasureText(MakeString("One")).width +
                               push->MeasureText(MakeString("(Two")).width + 2 * 12)
        << "each tab's text and its room";
    EXPECT_EQ(height(tabs), height(push) + 8);
    for (RyButton *button : opened)
        (void)button->Close();
}
