// The stack record through the file writer and reader: a whole stack of cards, shared and nested
// groups, per-card hilites and a substack in every format; the body's fields by version; shared
// groups flagged after loading; damaged files; files of the first formats and of a tag between
// the formats, made by hand.
#include "foundation/values/owned.h"
#include "group_test_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/primitives.h"
#include "objects/io/stack_file_format.h"
#include "objects/tests/stream_bytes.h"

namespace
{

// Shared set-up for the tests that go through the global dispatcher. Both registered kinds are
// built as TestControl, so a button made by the fixture and one made by the reader can be cast
// alike in Control below.
class StackRecordTest : public GroupFixture
{
  protected:
    // The byte order setting outlives a test, so its former value is kept here until TearDown puts
    // it back.
    bool m_was_swapped = false;

    void SetUp() override
    {
        GroupFixture::SetUp();
        // The setting must be read before the next call changes it, or TearDown would restore the
        // file order instead of the order that was in force.
        m_was_swapped = RyIOByteOrderGetSwap();
        RyEngineSetStackFileByteOrder();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestControl; });
        RyControlKindRegister(kRyKindField,
                              []() -> RyControl * { return new TestControl(kRyTypeField); });
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindButton, nullptr);
        RyControlKindRegister(kRyKindField, nullptr);
        delete RyDispatcher;
        // The global is cleared so that nothing after the test reaches the deleted dispatcher
        // through it.
        RyDispatcher = nullptr;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        (void)RyIOByteOrderSwitch(m_was_swapped);
        // Legacy files begin their body with a byte for Mac characters. The setting is put back
        // here so that it does not reach the next test.
        RyIOSetMacCharacters(false);
        GroupFixture::TearDown();
    }

    static std::string Saved(RyStack *of, uint32_t version)
    {
        return Written([&](RyIOHandle *h)
                       { return RyDispatcher->WriteStackStream(of, h, version); });
    }
    // The stack a file holds, null (with the corruption message) when it does not read.
    static RyStack *Read(const std::string &bytes)
    {
        ReadHandle handle(bytes);
        RyStack *read = nullptr;
        const char *message = nullptr;
        RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, read, message);
        // Checks the reader's contract on each read: a message is given exactly when the status is
        // not normal. The damaged files rely on this check, since their loop looks at nothing else
        // when a file fails.
        EXPECT_EQ(status == kRyIOStatusNormal, message == nullptr);
        if (status != kRyIOStatusNormal)
        {
            EXPECT_STREQ(message, "stack is corrupted, check for ~ backup file");
        }
        // On failure this is the null set above, unless the reader changed it. A stack that is
        // returned belongs to the caller, which hands it to DestroyStack.
        return read;
    }

    // Each card with its controls in layer order, groups with their children in brackets, a
    // control's id, name, flags and rectangle, and a button's hilite on that card.
    static std::string Describe(RyStack *of)
    {
        std::string text;
        RyCard *first = of->GetCards();
        // Cards, card entries and group children are circular lists, so each loop runs its body
        // first and stops when it is back at the first element. The test in front covers the empty
        // list, whose first element is null.
        if (RyCard *on = first) do
            {
                text += "card " + std::to_string(on->GetId()) + " " + Name(on) + ":";
                if (RyCardControlRef *entry = on->GetControls()) do
                    {
                        // An entry without a control is passed over and adds nothing to the text.
                        if (RyControl *control = entry->GetControl())
                            text += " " + Control(control, on->GetId());
                        entry = entry->GetNext();
                    } while (entry != on->GetControls());
                text += "\n";
                on = static_cast<RyCard *>(on->Next());
            } while (on != first);
        return text;
    }
    static std::string Name(RyObject *object)
    {
        return Utf8(TextOf(RyNameGetString(object->GetName())));
    }
    // Calls itself for the children of a group. The card id is handed down unchanged, because one
    // shared button can be lit on one card and dark on another, so its sign depends on the card
    // being described.
    static std::string Control(RyControl *control, uint32_t card_id)
    {
        char flags[16];
        // The flags are printed as bare hexadecimal: 0x960 gives "960". Eight digits and the
        // terminator fit easily in the buffer.
        snprintf(flags, sizeof flags, "%x", control->GetFlags());
        std::string text = std::to_string(control->GetId()) + "/" + Name(control) + "/" + flags +
                           "/" + Show(control->GetRect());
        if (RyGroup *group = RyObjectAsGroup(control))
        {
            text += "[";
            if (RyControl *child = group->GetControls()) do
                {
                    text += " " + Control(child, card_id);
                    child = static_cast<RyControl *>(child->Next());
                } while (child != group->GetControls());
            return text + " ]";
        }
        // Only buttons get a sign. A field ends after its rectangle, as in
        // "1007/notes/960/100,20,50,20".
        if (control->GetType() == kRyTypeButton)
            text += static_cast<TestControl *>(control)->GetHilite(card_id) ? "+" : "-";
        return text;
    }

    // Two cards sharing a background group that holds a nested group, a card's own locked
    // group, buttons with a hilite on each card, and a substack; the body's fields all set.
    void BuildFixture()
    {
        // The order of the id requests fixes the ids in the expected text. The fixture's card
        // holds 1002, this card takes 1003 although it joins the stack much later, and the groups
        // and controls follow from 1004 to 1010.
        RyCard *second = new RyCard;
        second->SetId(stack->NextObjectId());
        second->SetName(MakeName("second"));
        card->SetName(MakeName("first"));
        RyGroup *background = AddGroup();
        background->SetName(MakeName("bg"));
        // This rectangle does not last: an unlocked group is fitted around its children with a
        // margin of 4. "inner" holds 22,22,30,20 and becomes 18,18,38,28. "bg" holds that and
        // 100,20,50,20, which together span 18,18 to 150,46, and so becomes 14,14,140,36.
        background->SetRect({10, 10, 200, 100});
        background->SetFlag(true, kRyGroupFlagSharedBehavior);
        RyGroup *nested = AddNestedGroup(background);
        nested->SetName(MakeName("inner"));
        nested->SetRect({20, 20, 60, 40});
        TestControl *shared_button = AddChild(nested, {22, 22, 30, 20});
        shared_button->SetName(MakeName("check"));
        AddChild(background, {100, 20, 50, 20}, kRyTypeField)->SetName(MakeName("notes"));
        RyGroup *locked = AddGroup();
        locked->SetName(MakeName("locked"));
        locked->SetRect({0, 150, 80, 80});
        // The lock keeps the rectangle as set. The group stays at 0,150,80,80, although fitting it
        // around its only child at 5,155,40,20 would make it much smaller.
        locked->SetFlag(true, kRyGroupFlagLockLocation);
        AddChild(locked, {5, 155, 40, 20})->SetName(MakeName("in locked"));
        TestControl *own = Add();
        own->SetName(MakeName("own"));
        own->SetRect({300, 10, 40, 20});
        stack->AddCard(second);
        // The group is not copied: both cards refer to the same object, so id 1004 appears under
        // each of them in the description.
        ASSERT_NE(second->AddControlOnTop(background), nullptr);
        // One button gets opposite hilites on the two cards, so a reader that kept a single hilite
        // for each button would show the same sign twice and fail.
        shared_button->SetHilite(card->GetId(), true);
        shared_button->SetHilite(second->GetId(), false);
        own->SetHilite(card->GetId(), true);

        stack->SetTitle(MakeString("Home window"));
        stack->SetIconId(77);
        stack->SetDecorations(0x23);
        stack->SetWindowShapeId(1234);
        // Two minimums, width and height, then the two maximums in the same order.
        const uint16_t limits[4] = {100, 80, 1600, 1200};
        stack->SetSizeLimits(limits);
        stack->SetExternals(MakeString("ext.dll"));
        ASSERT_TRUE(stack->SetStackFiles(MakeString("Lib,lib.rev\nTools,tools/t.rev")));
        stack->SetMenubar(MakeName("bg"));
        stack->SetLinkColor(kRyLinkColor, {0, 0, 0xFFFF}, MakeString("blue"));
        // A colour without a name must come back with a null name. The link colour above has the
        // name "blue", so the format has to keep the two cases apart.
        stack->SetLinkColor(kRyLinkVisitedColor, {0x8000, 0, 0x8000}, nullptr);

        RyStack *substack = new RyStack;
        substack->SetName(MakeName("Sub"));
        RyCard *sub_card = new RyCard;
        // Each stack counts its own ids. A new stack starts at 1001, so this card gets 1002, the
        // same id as the main stack's first card.
        sub_card->SetId(substack->NextObjectId());
        substack->AddCard(sub_card);
        stack->AppendSubstack(substack);
    }
};

TEST_F(StackRecordTest, AWholeStackSavesLoadsAndSavesTheSameBytesInEveryFormat)
{
    BuildFixture();
    std::string expected = Describe(stack);
    // The description is pinned as text before anything is saved. Otherwise two descriptions that
    // were wrong in the same way, or both empty, would still compare equal.
    EXPECT_EQ(expected,
              "card 1002 first: 1004/bg/41006900/14,14,140,36[ 1005/inner/1006900/18,18,38,28["
              " 1006/check/960/22,22,30,20+ ] 1007/notes/960/100,20,50,20 ]"
              " 1008/locked/9006900/0,150,80,80[ 1009/in locked/960/5,155,40,20- ]"
              " 1010/own/960/300,10,40,20+\n"
              "card 1003 second: 1004/bg/41006900/14,14,140,36[ 1005/inner/1006900/18,18,38,28["
              " 1006/check/960/22,22,30,20- ] 1007/notes/960/100,20,50,20 ]\n");
    // The list has formats on both sides of two changes: objects that may be other than opaque,
    // from 2700, and UTF-8 titles, from 5500.
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8000u, 8100u})
    {
        SCOPED_TRACE(version);
        std::string bytes = Saved(stack, version);
        RyStack *read = Read(bytes);
        ASSERT_NE(read, nullptr);
        // Saving what was read must give the same bytes, which also covers fields that have no
        // check of their own below. Hex keeps a difference readable in the failure message.
        EXPECT_EQ(HexOf(Saved(read, version)), HexOf(bytes));
        std::string described = Describe(read);
        if (version < 2700)
        {
            // Older formats know only opaque objects.
            EXPECT_EQ(read->GetCards()->GetFlags() & kRyObjectFlagOpaque, kRyObjectFlagOpaque);
        }
        else
            EXPECT_EQ(described, expected);
        // The first card is made current by loading, without a separate step by the caller.
        EXPECT_EQ(read->GetCurrentCard(), read->GetCards());
        EXPECT_EQ(TextOf(read->GetTitle()), u"Home window");
        EXPECT_EQ(read->GetIconId(), 77u);
        EXPECT_EQ(read->GetDecorations(), 0x23);
        EXPECT_EQ(read->GetWindowShapeId(), 1234u);
        uint16_t limits[4];
        read->GetSizeLimits(limits);
        EXPECT_EQ(limits[2], 1600);
        EXPECT_EQ(limits[3], 1200);
        EXPECT_EQ(TextOf(read->GetExternals()), u"ext.dll");
        EXPECT_EQ(TextOf(read->GetStackFiles()), u"Lib,lib.rev\nTools,tools/t.rev");
        EXPECT_EQ(read->GetStackFileCount(), 2u);
        EXPECT_EQ(Name(read).size(), 4u);
        EXPECT_EQ(TextOf(RyNameGetString(read->GetMenubar())), u"bg");
        const RyStackLinkAttributes *links = read->GetLinkAttributes();
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(TextOf(links->entries[kRyLinkColor].name.get()), u"blue");
        EXPECT_EQ(links->entries[kRyLinkVisitedColor].color.red, 0x8000);
        EXPECT_EQ(links->entries[kRyLinkVisitedColor].name.get(), nullptr);
        ASSERT_EQ(read->GetSubstackCount(), 1u);
        RyStack *substack = read->GetFirstSubstack();
        EXPECT_EQ(Name(substack), "Sub");
        ASSERT_NE(substack->GetCards(), nullptr);
        // The id repeats that of the main stack's first card, so a reader must not mix the ids of
        // the two stacks.
        EXPECT_EQ(substack->GetCards()->GetId(), 1002u);
        RyDispatcher->DestroyStack(read);
    }
}

TEST_F(StackRecordTest, EveryCutAndEveryChangedByteLoadsOrFailsCleanly)
{
    BuildFixture();
    std::string bytes = Saved(stack, 8100);
    // The bound leaves out the whole file: every shorter beginning must fail, even the one that
    // lacks just the last byte. The whole file is read again for each length, so the fixture
    // should stay small.
    for (size_t size = 0; size < bytes.size(); size++)
        EXPECT_EQ(Read(bytes.substr(0, size)), nullptr) << size;
    for (size_t at = 0; at < bytes.size(); at++)
    {
        std::string changed = bytes;
        // The exclusive or flips four bits and thus changes every byte value: 0x00 becomes 0x1B
        // and 0x1B becomes 0x00. The cast to an unsigned byte keeps the sign of a char out of the
        // arithmetic.
        changed[at] = char(uint8_t(changed[at]) ^ 0x1B);
        // A changed byte may still give a readable file, for example when it lies in a name, so
        // either outcome is accepted. What is checked is that reading comes to an end and that
        // Read finds status and message in agreement.
        if (RyStack *read = Read(changed)) RyDispatcher->DestroyStack(read);
    }
}

TEST_F(StackRecordTest, AGroupIsSharedUnlessExactlyOneCardPlacesIt)
{
    RyCard *second = new RyCard;
    second->SetId(stack->NextObjectId());
    stack->AddCard(second);
    RyGroup *on_none = new RyGroup;
    on_none->SetId(stack->NextObjectId());
    // Appended to the stack alone, so no card has an entry for it.
    stack->AppendControl(on_none);
    RyGroup *on_one = AddGroup(card);
    RyGroup *on_two = AddGroup(card);
    ASSERT_NE(second->AddControlOnTop(on_two), nullptr);
    // The flags are cleared before saving, so that an "S" after loading must come from counting
    // the cards that place the group and not from a flag in the file.
    for (RyGroup *group : {on_none, on_one, on_two})
        group->SetFlag(false, kRyGroupFlagSharedBehavior);
    RyStack *read = Read(Saved(stack, 8100));
    ASSERT_NE(read, nullptr);
    std::string shared;
    RyControl *first = read->GetControls();
    // The null test matters only for an empty list. A list with elements is circular and is left
    // by the break when the walk returns to the first one. The cast holds because this stack's
    // controls are all groups.
    for (RyControl *control = first; control != nullptr;)
    {
        shared += static_cast<RyGroup *>(control)->IsShared() ? "S" : "-";
        control = static_cast<RyControl *>(control->Next());
        if (control == first) break;
    }
    EXPECT_EQ(shared, "S-S");
    RyDispatcher->DestroyStack(read);

    // The same rule in place, through the sorted table and group by group.
    struct Way
    {
        const char *label;
        void (RyStack::*flag)();
    } ways[] = {{"table", &RyStack::FlagSharedGroups}, {"scan", &RyStack::FlagSharedGroupsByScan}};
    for (const Way &way : ways)
    {
        // Cleared again for each way, or the second would find the flags that the first had set
        // and pass without doing anything.
        for (RyGroup *group : {on_none, on_one, on_two})
            group->SetFlag(false, kRyGroupFlagSharedBehavior);
        (stack->*way.flag)();
        std::string flags;
        for (RyGroup *group : {on_none, on_one, on_two})
            flags += group->IsShared() ? "S" : "-";
        EXPECT_EQ(flags, "S-S") << way.label;
    }
}

TEST_F(StackRecordTest, AFullScreenStackStoresTheRectangleItHadBefore)
{
    stack->SetRect({10, 20, 300, 200});
    stack->SetFullScreen(true, {0, 0, 1920, 1080});
    std::string bytes = Saved(stack, 8100);
    // Saving must not take the live stack out of full screen: the earlier rectangle goes into the
    // file while the stack keeps the one that covers the screen.
    EXPECT_EQ(Show(stack->GetRect()), "0,0,1920,1080");
    RyStack *read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Show(read->GetRect()), "10,20,300,200");
    // The saved rectangle is filled in on loading too, and equals the normal one, since the loaded
    // stack is not in full screen.
    EXPECT_EQ(Show(read->GetSavedRect()), "10,20,300,200");
    RyDispatcher->DestroyStack(read);
}

// A larger generated stack: three background groups placed on overlapping runs of cards, one
// card's own group, and on every card buttons and fields with fonts in an order that fixes the
// font table's order, hilites on some cards, one control left on no card. Its bytes at three
// formats are pinned by a digest (64-bit FNV-1a) taken when the writer was last changed, so that
// work on the writer's speed cannot move a byte.
uint64_t Digest(const std::string &bytes)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    // The byte is mixed in before the multiplication, which is what sets FNV-1a apart from FNV-1.
    // Without the unsigned cast a byte from 0x80 up could be widened with its sign and change the
    // upper bits too. The product wraps modulo 2^64, as the hash intends.
    for (char byte : bytes)
        hash = (hash ^ uint8_t(byte)) * 0x100000001B3ull;
    return hash;
}

TEST_F(StackRecordTest, AGeneratedStackOfSharedGroupsAndManyCardsKeepsItsBytes)
{
    const char *fonts[] = {"Courier", "Times", "Arial", "Symbol"};
    RyGroup *backgrounds[3];
    for (uint32_t i = 0; i < 3; i++)
    {
        backgrounds[i] = AddGroup();
        backgrounds[i]->SetFlag(true, kRyGroupFlagSharedBehavior);
        backgrounds[i]->SetRect({int16_t(10 * i), 0, 120, 40});
        TestControl *inside = AddChild(backgrounds[i], {int16_t(10 * i + 2), 2, 30, 20});
        // The index runs backwards, so the three groups use Symbol, Arial and Times. They are on
        // the first card before its own controls, which makes Symbol come ahead of Courier, first
        // used by a control of that card.
        inside->SetFontAttributes(7, MakeName(fonts[3 - i]), uint16_t(10 + i), uint16_t(i));
        AddChild(AddNestedGroup(backgrounds[i]), {int16_t(10 * i + 4), 4, 20, 10}, kRyTypeField);
    }
    RyGroup *own_group = AddGroup();
    AddChild(own_group, {0, 50, 20, 20});
    RyGroup *unplaced = new RyGroup;
    unplaced->SetId(stack->NextObjectId());
    stack->AppendControl(unplaced);
    // A group on no card reads back shared; it is saved so, so that a second save matches.
    unplaced->SetFlag(true, kRyGroupFlagSharedBehavior);
    for (uint32_t c = 0; c < 60; c++)
    {
        RyCard *on = card;
        // AddGroup has already put the backgrounds on the fixture's card, so only the cards made
        // here choose theirs.
        if (c > 0)
        {
            on = new RyCard;
            on->SetId(stack->NextObjectId());
            stack->AddCard(on);
            // Group i is on for i + 2 cards, then off for as many. Group 0 is on cards 0 and 1,
            // off 2 and 3, on again from 4. Group 1 changes every three cards and group 2 every
            // four, so the runs overlap in changing combinations.
            for (uint32_t i = 0; i < 3; i++)
                if ((c / (i + 2)) % 2 == 0)
                {
                    ASSERT_NE(on->AddControlOnTop(backgrounds[i]), nullptr);
                }
        }
        on->SetName(MakeName(("card " + std::to_string(c)).c_str()));
        for (uint32_t i = 0; i < 12; i++)
        {
            TestControl *control = Add(i % 3 == 0 ? kRyTypeField : kRyTypeButton, on);
            control->SetRect({int16_t(i * 25), int16_t(100 + c), 24, 18});
            // Every fifth control along c + i gets its own font. On card 0 these are controls 0, 5
            // and 10, with Courier at size 9, Times at 10 and Arial at 11.
            if ((c + i) % 5 == 0)
                control->SetFontAttributes(7, MakeName(fonts[(c + i) % 4]), uint16_t(9 + i % 4),
                                           uint16_t(c % 3));
            // Only buttons are lit, so the multiples of 3, which are fields, are left out. On card
            // 0 the lit ones are 2, 4, 8 and 10.
            if (i % 3 != 0 && (c + i) % 2 == 0) control->SetHilite(on->GetId(), true);
        }
    }
    struct Row
    {
        uint32_t version;
        size_t size;
        // The digest depends on everything built above, so a change to the loops, names or fonts
        // moves it just as a change to the writer does. The size beside it tells whether bytes
        // were added or only altered.
        uint64_t digest;
    } rows[] = {
        {8100, 28259, 0x2F11E4EE0D9CB09Dull},
        {5500, 28468, 0xD08AE48486110AD9ull},
        {2400, 27909, 0x01037BDCD66181C1ull},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.version);
        std::string bytes = Saved(stack, row.version);
        EXPECT_EQ(bytes.size(), row.size);
        EXPECT_EQ(Digest(bytes), row.digest);
        // The font table lists the fonts in the order the cards first show them.
        EXPECT_LT(bytes.find("Symbol"), bytes.find("Courier"));
        RyStack *read = Read(bytes);
        ASSERT_NE(read, nullptr);
        // The bytes are compared with those of the first save and not with the table, so this
        // check still tells something when the pinned values no longer match.
        EXPECT_EQ(Digest(Saved(read, row.version)), Digest(bytes));
        RyDispatcher->DestroyStack(read);
    }
}

// The body of a stack record, read into a stack with the given flag word.
class StackBodyTest : public StackRecordTest
{
  protected:
    // One stack takes several loads in a test, each over the results of the last. As a member of
    // the fixture it is constructed before SetUp runs and destroyed after TearDown.
    RyStack body;

    RyIOStatus LoadBody(uint32_t flags, uint32_t version, const char *hex)
    {
        // The flag word decides which optional fields the body is expected to hold, so it is set
        // before reading. Setting it anew also removes bits left by an earlier load.
        body.SetFlags(flags);
        ReadHandle handle(BytesOfHex(hex));
        return body.LoadBody(handle, version);
    }
};

// The bits as they stand in a file's flag word, written out by hand: the title is 0x02000000, the
// decorations 0x00200000, the size limits 0x01000000 and the stack files 0x80000000.
constexpr uint32_t kTitle = 1u << 25, kDecorations = 1u << 21, kLimits = 1u << 24,
                   kStackFiles = 1u << 31, kOpaque = 0x40;

TEST_F(StackBodyTest, TheTitleIsUTF8From5500AndNativeBefore)
{
    const char *bytes = R"(
        00000000             # icon
        0006 436166c3a9 00   # title, "Caf" and two more bytes
        0000                 # externals
        0000                 # font table
        00                   # no objects
    )";
    // The bytes c3 a9 are one character in UTF-8, so the title has four.
    ASSERT_EQ(LoadBody(kTitle, 6000, bytes), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(body.GetTitle()), u"Caf\u00e9");
    // The same bytes read one by one give U+00C3 and U+00A9, so the title has five characters. The
    // length prefix of 6 counts bytes and the terminator in both cases.
    ASSERT_EQ(LoadBody(kTitle, 5400, bytes), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(body.GetTitle()), u"Caf\u00c3\u00a9");
}

TEST_F(StackBodyTest, TheFirstFormatHasNoTitleDecorationsOrFontTable)
{
    // The flags promise a title and decorations, but the bytes hold neither. The reader must go by
    // the version, skip both fields and clear both bits, so that the flags agree with what was
    // read.
    ASSERT_EQ(LoadBody(kTitle | kDecorations, 1000, R"(
        00000007   # icon
        0000       # externals
        00         # no objects
    )"),
              kRyIOStatusNormal);
    EXPECT_EQ(body.GetIconId(), 7u);
    EXPECT_EQ(body.GetFlags() & (kTitle | kDecorations), 0u);
    EXPECT_EQ(body.GetTitle(), nullptr);
}

TEST_F(StackBodyTest, OldFormatsAreOpaqueUntil2300ClearsIt)
{
    // Icon, externals, font table and end byte, all zero: the smallest body for these three
    // versions.
    const char *bytes = "00000000 0000 0000 00";
    ASSERT_EQ(LoadBody(0, 2400, bytes), kRyIOStatusNormal);
    EXPECT_EQ(body.GetFlags() & kOpaque, kOpaque);
    // The flag word starts from zero each time, so the clear bit here is not a remnant of the load
    // before, which had set it.
    ASSERT_EQ(LoadBody(0, 2200, bytes), kRyIOStatusNormal);
    EXPECT_EQ(body.GetFlags() & kOpaque, 0u);
    ASSERT_EQ(LoadBody(0, 2700, bytes), kRyIOStatusNormal);
    EXPECT_EQ(body.GetFlags() & kOpaque, 0u);
}

TEST_F(StackBodyTest, AMaximumOfTheOldScreenMeansNone)
{
    // Both numbers must match for the maximum to be dropped. 0x0500 by 0x0400 is 1280 by 1024 and
    // becomes 65535, the largest value of the field. With 1023 or 1600 in one place the limits
    // stay as stored.
    struct Row
    {
        const char *name;
        const char *limits;
        uint16_t width, height;
    } rows[] = {
        {"1280 x 1024", "0020 0020 0500 0400", 65535, 65535},
        {"1280 x 1023", "0020 0020 0500 03ff", 1280, 1023},
        {"1600 x 1024", "0020 0020 0640 0400", 1600, 1024},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string hex = std::string("00000000 ") + row.limits + " 0000 0000 00";
        ASSERT_EQ(LoadBody(kLimits, 6000, hex.c_str()), kRyIOStatusNormal);
        uint16_t limits[4];
        body.GetSizeLimits(limits);
        EXPECT_EQ(limits[2], row.width);
        EXPECT_EQ(limits[3], row.height);
    }
}

TEST_F(StackBodyTest, StackFilesKeepOnlyLinesWithAPath)
{
    // A line is kept when something follows its comma. "c" has no comma and "d," has no path, so
    // both go, while ",e" stays with an empty name. When no line is left the flag must be cleared
    // as well, although the load began with it set.
    struct Row
    {
        const char *name;
        const char *text; // hex, with the length prefix and terminator
        const char16_t *kept;
        bool flag;
    } rows[] = {
        // "a,b" "c" "d," ",e"
        {"mixed", "000c 612c62 0a 63 0a 642c 0a 2c65 00", u"a,b\n,e", true},
        {"no comma", "0004 63 0a 64 00", u"", false},
        {"empty", "0000", u"", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string hex = std::string("00000000 0000 0000 ") + row.text + " 00";
        ASSERT_EQ(LoadBody(kStackFiles, 6000, hex.c_str()), kRyIOStatusNormal);
        EXPECT_EQ(TextOf(body.GetStackFiles()), row.kept);
        EXPECT_EQ((body.GetFlags() & kStackFiles) != 0, row.flag);
    }
}

TEST_F(StackBodyTest, MoreStackFilesThanAFileCanCountAreADamagedFile)
{
    std::string lines;
    // 65536 pairs are one more than a 16-bit count can hold.
    for (uint32_t i = 0; i < 65536; i++)
        lines += "a,b\n";
    RyOwned<RyString> text = MakeString(lines.c_str());
    // Written with the writer's own primitives, because the text of 262144 bytes needs a length
    // prefix in the compact form. Each step runs only after the previous one succeeded, so the
    // first failure is the status returned.
    std::string bytes = Written(
        [&](RyIOHandle *h)
        {
            RyIOStatus status = RyIOWriteUInt32(0, h);
            if (status == kRyIOStatusNormal)
                status = RyIOWriteStringRef(kRyEmptyString, h, true, 2);
            if (status == kRyIOStatusNormal) status = RyIOWriteUInt16(0, h);
            if (status == kRyIOStatusNormal) status = RyIOWriteStringRef(text, h, true, 2);
            return status;
        });
    body.SetFlags(kStackFiles);
    // The added zero byte says that no objects follow. With it the body is complete, which leaves
    // the number of stack files as the reason for the error.
    ReadHandle handle(bytes + std::string(1, '\0'));
    EXPECT_EQ(body.LoadBody(handle, 8100), kRyIOStatusError);
    // One pair fewer is still a count.
    ASSERT_TRUE(body.SetStackFiles(MakeString(lines.substr(4).c_str())));
    // Dropping the first four characters removes one "a,b" line and leaves 65535 pairs, the
    // largest number accepted.
    EXPECT_EQ(body.GetStackFileCount(), 65535u);
}

TEST_F(StackRecordTest, A8100StackWithOnlyATitle)
{
    RyStack plain;
    plain.SetName(MakeName("S"));
    plain.SetFlags(uint32_t(kRyObjectFlagVisible) | kRyObjectFlagOpaque);
    plain.SetRect({0, 0, 400, 300});
    // The flags given above hold only visible and opaque. The title bit in the expected header,
    // 02000840, comes from this call.
    plain.SetTitle(MakeString("Home"));
    std::string bytes =
        Written([&](RyIOHandle *handle) { return plain.Save(handle, 0, true, 8100); });
    std::string head = BytesOfHex(R"(
        03                    # kind: stack
        000003e9              # id 1001, the id counter
        0001 53               # name "S", compact length and UTF-8
        02000840              # flags: title (bit 25), visible, opaque
        0000 0000             # no colours or patterns
        0010                  # additional flags: the extension block follows
        0000 0000 0190 012c   # rectangle 0, 0, 400, 300
        00000004              # extension block of four bytes
        00000000              #   the stack's own section: an empty tag word
    )");
    // A fatal check, because the comparison after the check byte starts at head.size() + 1, and
    // substr throws when the start lies beyond the end.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(HexOf(bytes.substr(0, head.size())), HexOf(head));
    // The check byte closing the object record is the writer's own.
    EXPECT_EQ(HexOf(bytes.substr(head.size() + 1)), HexOf(BytesOfHex(R"(
        00000000        # two empty strings
        00000000        # icon: none
        0004 486f6d65   # title "Home", compact length and UTF-8
        0000            # externals: empty
        0000            # font table: no entries
                        # custom property sets: none, and no cards or controls
    )")));
    // Save writes the record without the byte that ends the list of cards and controls, so the
    // test adds it. Without it the reader would run out of input.
    ReadHandle handle(bytes + std::string(1, '\0'));
    uint8_t kind = 0;
    // The kind byte is read by the caller and passed on, so LoadWithKind starts at the byte after
    // it.
    ASSERT_EQ(RyIOReadUInt8(kind, handle), kRyIOStatusNormal);
    RyStack read;
    ASSERT_EQ(read.LoadWithKind(handle, 8100, kind), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(read.GetTitle()), u"Home");
    EXPECT_EQ(read.GetCards(), nullptr);
}

// A file of an old format made by hand: the legacy header naming the version ("1.0"), then the
// body. Readers take the version from the header's digits.
std::string LegacyFile(const char *version, const std::string &body_hex)
{
    const char *bytes = nullptr;
    uint32_t length = 0;
    RyVersionHeader(2400, bytes, length);
    std::string header(bytes, length);
    // The digits are replaced in the current writer's 2400 header, so the rest of it stays as the
    // writer makes it. The version must have three characters, like "1.0", to keep the header's
    // length. If "2.4" were not there, replace would throw.
    size_t at = header.find("2.4");
    header.replace(at, 3, version);
    return header + BytesOfHex(body_hex);
}

std::string FontOf(RyObject *object, uint16_t &r_size, uint16_t &r_style)
{
    // Size and style come back through the references and the name as the result, so a caller must
    // make this call before it looks at the other two.
    RyNameRef name = nullptr;
    object->GetEffectiveFontAttrs(name, r_size, r_style);
    return Utf8(TextOf(RyNameGetString(name)));
}

TEST_F(StackRecordTest, AHandMadeFileOfVersion1)
{
    RyStack *read = Read(LegacyFile("1.0", R"(
        00 02 0000            # no Mac characters, the format byte, an empty string
        03                    # kind: stack
        000003eb              # id counter 1003
        0005 486f6d6500       # name "Home", counted with its terminator
        02000818              # flags: title (no title this early), visible, script, font
        0008 436f757269657200 # the font entry of the first format: "Courier",
        0010 000c 0055        #   text height 16, size 12, style plain
        000b 6f6e20610a656e64206100  # script "on a\nend a"
        0000 0000 0000        # no colours, patterns or optional fields
        0000 0000 0190 012c   # rectangle 0, 0, 400, 300
        00000000              # two empty strings
        00000000              # icon: none
        0000                  # externals: empty; no font table yet
        04                    # kind: card
        000003ea 0000         # id 1002, no name
        00000800 0000 0000 0000
        0000 0000 0190 012c
        00                    # no more cards or controls, no substacks: the end byte
    )"));
    ASSERT_NE(read, nullptr);
    // The file's number is the id counter, 0x3eb, which becomes the stack's own id. The card with
    // 1002 lies below it.
    EXPECT_EQ(read->GetId(), 1003u);
    EXPECT_EQ(TextOf(RyNameGetString(read->GetName())), u"Home");
    EXPECT_EQ(TextOf(read->GetScript()), u"on a\nend a");
    uint16_t size = 0, style = 0;
    EXPECT_EQ(FontOf(read, size, style), "Courier");
    EXPECT_EQ(size, 12);
    // In this format the font stands in the object record itself, with height 0x10, size 0x0c and
    // style 0x55, so these values are there without a font table.
    EXPECT_EQ(style, 0x55);
    EXPECT_EQ(read->GetTextHeight(), 16);
    // Opaque and the title flag are cleared; a card of the time is opaque and copies.
    EXPECT_EQ(read->GetFlags() & (kRyObjectFlagOpaque | 0x02000000u), 0u);
    EXPECT_TRUE(RyStringIsEmpty(read->GetTitle()));
    ASSERT_NE(read->GetCurrentCard(), nullptr);
    EXPECT_EQ(read->GetCurrentCard()->GetId(), 1002u);
    EXPECT_NE(read->GetCurrentCard()->GetFlags() & kRyObjectFlagOpaque, 0u);
    EXPECT_EQ(read->GetCurrentCard()->GetInk(), uint8_t(kRyInkSrcCopy));
    RyDispatcher->DestroyStack(read);
}

TEST_F(StackRecordTest, AHandMadeFileOfVersion2Point2)
{
    RyStack *read = Read(LegacyFile("2.2", R"(
        00 02 0000 03
        000003ea
        0005 486f6d6500       # "Home"
        03200828              # flags: title, size limits, decorations, visible, font, and
                              #   bit 5, which names link colours only from 2300
        0000 0010             # font index 0, text height 16
        0000 0000 0000
        000a 0014 0190 012c   # rectangle 10, 20, 400, 300
        00000000
        00000000              # icon
        0005 436166e900       # title "Café" in native characters
        0021                  # decorations: title and a window shape
        000003f0              # window shape 1008
        0020 0020 0500 0400   # size limits; a maximum of 1280 × 1024 is none
        0000                  # externals
        0001                  # the font table: one entry,
        000c 0055 0008 436f757269657200  # size 12, style plain, "Courier"
        04
        000003eb 0000 00000800 0000 0000 0000 0000 0000 0190 012c
        00
    )"));
    ASSERT_NE(read, nullptr);
    uint16_t size = 0, style = 0;
    // The object record holds only index 0, and the table that gives the index a meaning comes
    // later, in the body. The name and size are therefore right only if the index is looked up
    // once the table has been read.
    EXPECT_EQ(FontOf(read, size, style), "Courier");
    EXPECT_EQ(size, 12);
    EXPECT_EQ(read->GetTextHeight(), 16);
    EXPECT_EQ(TextOf(read->GetTitle()), u"Café");
    EXPECT_EQ(read->GetDecorations(), 0x21);
    EXPECT_EQ(read->GetWindowShapeId(), 1008u);
    uint16_t limits[4];
    read->GetSizeLimits(limits);
    // The minimum of 0x20 is kept although the maximum beside it, 0x0500 by 0x0400, is replaced by
    // 65535: the rule for the old screen touches only the maximum.
    EXPECT_EQ(limits[0], 32);
    EXPECT_EQ(limits[2], 65535);
    EXPECT_EQ(limits[3], 65535);
    // Before 2300 there are neither link colours nor a stack that is not opaque.
    EXPECT_EQ(read->GetLinkAttributes(), nullptr);
    // The file sets bit 5, which is 0x20, on purpose. In this version it must be cleared and not
    // taken for link colours, or the reader would look for colour data that is not there.
    EXPECT_EQ(read->GetFlags() & (0x20u | kRyObjectFlagOpaque), 0u);
    EXPECT_EQ(read->GetRect().x, 10);
    RyDispatcher->DestroyStack(read);
}

TEST_F(StackRecordTest, AHandMadeTaggedFileBetweenTheFormats)
{
    // "5A00" is 5 × 1000 + 10 × 100: 6000, which takes its title as UTF-8.
    RyStack *read = Read(BytesOfHex(HexOf("VURA5A00")) + BytesOfHex(R"(
        00 02 0000 03
        000003ea
        0002 5300             # "S"
        02000800              # flags: title, visible
        0000 0000
        0030                  # additional flags: extension block and blend byte
        0000 0000 0064 0064
        00000006              # the extension block: six bytes,
        00                    #   the empty script,
        00000000              #   the stack's empty section, no common sections,
        00                    #   and the closing zero byte
        32                    # blend byte: blend level 50
        5a                    # check byte, ignored
        00000000
        00000000
        0006 436166c3a900     # title "Café" as UTF-8
        0000                  # externals
        0000                  # an empty font table
        00
    )"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(read->GetTitle()), u"Café");
    // The additional flags 0x30 are 0x10 for the extension block and 0x20 for the blend byte,
    // whose value 0x32 is 50. It comes out right only if the block's six bytes, 1 + 4 + 1, are
    // passed over exactly.
    EXPECT_EQ(read->GetOpacity(), 50);
    EXPECT_EQ(read->GetCards(), nullptr);
    RyDispatcher->DestroyStack(read);
}

} // namespace
