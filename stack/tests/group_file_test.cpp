// The group's record: written and read back at each format, unscrolled; cut short, nested too
// deep, ended by a kind byte of another record, or holding a kind no class reads; and its bytes
// as written in two formats.
#include <string>
#include <vector>

#include "group_test_support.h"
#include "objects/engine/startup.h"
#include "objects/tests/stream_bytes.h"

namespace
{

// Saves groups to bytes, loads the bytes into new groups and compares the two, or alters the bytes
// first to see the load fail or stop early. SaveGroup gives a whole record with its leading kind
// byte, and LoadGroup takes that byte off again before the group reads the rest. Child records
// need a factory for their kind, and numbers need the byte order of stack files, so SetUp puts
// both in place and TearDown undoes them. A group that LoadGroup hands out belongs to the test,
// which deletes it.
class GroupFileTest : public GroupFixture
{
  protected:
    bool m_was_swapped = false;

    void SetUp() override
    {
        GroupFixture::SetUp();
        // Read before the stack file order is set; read later, it would make TearDown keep that
        // order instead of the one found here.
        m_was_swapped = RyIOByteOrderGetSwap();
        RyEngineSetStackFileByteOrder();
        // The reader makes each child from its kind byte through these factories. A kind without
        // one fails the whole load, as the image row of TheKindBytesAfterTheChildren shows.
        RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new TestControl; });
        RyControlKindRegister(kRyKindField,
                              []() -> RyControl * { return new TestControl(kRyTypeField); });
    }
    void TearDown() override
    {
        // The registry is not part of the fixture object, so the factories have to be taken out by
        // hand or they would stay for later tests.
        RyControlKindRegister(kRyKindButton, nullptr);
        RyControlKindRegister(kRyKindField, nullptr);
        (void)RyIOByteOrderSwitch(m_was_swapped);
        GroupFixture::TearDown();
    }
    // Returns the record from the group's kind byte to its end byte, both included; several tests
    // cut off one or both by position.
    static std::string SaveGroup(RyGroup &group, uint32_t version)
    {
        // The offset is global. Each save starts from zero, so that two saves of equal groups can
        // be compared byte for byte.
        RySaveOffset = {0, 0};
        return Written([&](RyIOHandle *handle) { return group.Save(handle, 0, false, version); });
    }
    // Reads a group record past its kind byte; the group is null unless the read succeeded.
    static RyIOStatus LoadGroup(const std::string &bytes, uint32_t version, RyGroup *&r_group,
                                std::string *r_rest = nullptr)
    {
        // Cleared first, so each early return below leaves the caller with null, which the failure
        // tests check and which can be deleted.
        r_group = nullptr;
        ReadHandle handle(bytes);
        uint8_t kind = 0;
        RyIOStatus status = RyIOReadUInt8(kind, handle);
        if (status != kRyIOStatusNormal) return status;
        // The kind byte is consumed here because Load starts at the byte after it.
        if (kind != kRyKindGroup) return kRyIOStatusError;
        RyGroup *group = new RyGroup;
        status = group->Load(handle, version);
        if (status != kRyIOStatusNormal)
        {
            // A group whose load failed is freed here and not handed out, so callers own one only
            // on success.
            delete group;
            return status;
        }
        r_group = group;
        uint8_t byte;
        // Collects what Load left unread, which shows whether a kind byte that belongs to the next
        // record was put back.
        if (r_rest != nullptr)
            while (RyIOReadUInt8(byte, handle) == kRyIOStatusNormal)
                *r_rest += char(byte);
        return status;
    }
    // A locked, scrolled group with a label, margins, a scrollbar and a nested group.
    RyGroup *Fixture()
    {
        RyGroup *group = AddGroup();
        group->SetName(MakeName("outer"));
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetGroupFlag(true, kRyGroupClipsToRect);
        group->SetRect({10, 10, 100, 100});
        group->SetLabel(MakeString("Label"));
        // Index 0 is the left margin; the other three stay at 4, as the bytes in
        // TheRecordAsWrittenIn5500And8100 show.
        group->SetMargin(0, 6);
        // The child is 300 wide in a group of 100, which gives the scroll by 50 below room to take
        // effect.
        AddChild(group, {10, 10, 300, 40});
        RyGroup *nested = AddNestedGroup(group);
        nested->SetName(MakeName("inner"));
        AddChild(nested, {20, 60, 30, 20});
        AddChild(nested, {60, 60, 30, 20}, kRyTypeField);
        group->SetScrollbarShown(true, true);
        (void)group->ScrollHorizontally(50, false);
        return group;
    }
};

TEST_F(GroupFileTest, ARecordReadsBackUnscrolledAndWritesTheSameBytes)
{
    for (uint32_t version : {2700u, 5500u, 7000u, 8100u})
    {
        SCOPED_TRACE(version);
        RyGroup *group = Fixture();
        // With no offset here, the checks for an unscrolled copy would pass without proving
        // anything.
        ASSERT_GT(group->GetHScroll(), 0);
        RyRectangle scrolled = group->GetControls()->GetRect();
        std::string bytes = SaveGroup(*group, version);
        RyGroup *loaded = nullptr;
        ASSERT_EQ(LoadGroup(bytes, version, loaded), kRyIOStatusNormal);
        EXPECT_EQ(loaded->GetId(), group->GetId());
        EXPECT_EQ(Text(RyNameGetString(loaded->GetName())), "outer");
        EXPECT_EQ(Text(loaded->GetLabel()), "Label");
        EXPECT_EQ(loaded->GetMargins()[0], 6);
        EXPECT_NE(loaded->GetFlags() & kRyGroupFlagMargins, 0u);
        EXPECT_EQ(loaded->GetGroupFlags() & kRyGroupClipsToRect, kRyGroupClipsToRect);
        EXPECT_EQ(loaded->GetFlags(), group->GetFlags());
        EXPECT_EQ(loaded->GetHScroll(), 0);
        ASSERT_NE(loaded->GetHScrollbar(), nullptr);
        EXPECT_TRUE(static_cast<TestScrollbar *>(loaded->GetHScrollbar())->embedded);
        RyControl *first = loaded->GetControls();
        ASSERT_NE(first, nullptr);
        // The scrolled child lies left of its own place by the offset, so adding the offset gives
        // the place the record must hold.
        EXPECT_EQ(first->GetRect().x, scrolled.x + group->GetHScroll());
        RyGroup *inner =
            RyObjectAsGroup(loaded->FindControlByOrdinal(kRyOrdinalLast, kRyTypeGroup));
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(Text(RyNameGetString(inner->GetName())), "inner");
        EXPECT_EQ(inner->GetOwner(), loaded);
        // The field sits in the nested group, yet it is found from the outer one: the search goes
        // down into nested groups, and the owner tells which level it came from.
        EXPECT_EQ(loaded->FindControlByOrdinal(kRyOrdinalLast, kRyTypeField)->GetOwner(), inner);
        // The first group is still scrolled and the loaded one is not, so equal bytes also show
        // that the record does not depend on the scroll position.
        EXPECT_EQ(SaveGroup(*loaded, version), bytes);
        delete loaded;
    }
}

TEST_F(GroupFileTest, ARecordCutShortFailsAtEveryByte)
{
    std::string bytes = SaveGroup(*Fixture(), 8100);
    // Runs from no bytes at all, where reading the kind byte already fails, up to a record that
    // lacks just its end byte.
    for (size_t size = 0; size < bytes.size(); size++)
    {
        RyGroup *loaded = nullptr;
        EXPECT_NE(LoadGroup(bytes.substr(0, size), 8100, loaded), kRyIOStatusNormal) << size;
        EXPECT_EQ(loaded, nullptr);
    }
}

TEST_F(GroupFileTest, NestingIsLimitedInTheWriterAndTheReader)
{
    // An empty group gives the shortest record, from which deeper nesting can be put together as
    // text.
    RyGroup empty;
    std::string record = SaveGroup(empty, 8100);
    // Between the kind byte and the end byte.
    std::string body = record.substr(1, record.size() - 2);
    // Puts each record inside the one before it. A depth of 2 gives 05, body, 05, body, 06, 06:
    // the kind bytes open the levels and all end bytes come last.
    auto nested = [&](uint32_t depth)
    {
        std::string bytes;
        for (uint32_t i = 0; i < depth; i++)
            bytes += char(kRyKindGroup) + body;
        return bytes + std::string(depth, char(kRyKindGroupEnd));
    };
    RyGroup *loaded = nullptr;
    // The outermost group counts as a level, so exactly the limit still loads and one more is
    // refused.
    EXPECT_EQ(LoadGroup(nested(kRyGroupNestingLimit), 8100, loaded), kRyIOStatusNormal);
    delete loaded;
    EXPECT_EQ(LoadGroup(nested(kRyGroupNestingLimit + 1), 8100, loaded), kRyIOStatusError);
    EXPECT_EQ(loaded, nullptr);

    RyGroup *deep = new RyGroup;
    RyGroup *level = deep;
    // Adds as many groups as the limit allows below deep, which is itself a level, so the chain is
    // one level too long for the writer.
    for (uint32_t i = 0; i < kRyGroupNestingLimit; i++)
    {
        RyGroup *inner = new RyGroup;
        level->AppendControl(inner);
        level = inner;
    }
    RyIOHandle *handle = nullptr;
    // Saves to a handle of its own rather than through SaveGroup, since the status is wanted here
    // and not the bytes.
    ASSERT_TRUE(RyIOHandleCreateMemory(handle));
    EXPECT_EQ(deep->Save(handle, 0, false, 8100), kRyIOStatusError);
    RyIOHandleClose(handle);
    delete deep;
}

TEST_F(GroupFileTest, TheKindBytesAfterTheChildren)
{
    RyGroup empty;
    std::string record = SaveGroup(empty, 8100);
    // Drops just the end byte and keeps the kind byte, unlike the body in the nesting test, so
    // that each row can supply its own last byte.
    std::string body = record.substr(0, record.size() - 1);
    struct Row
    {
        const char *name;
        uint8_t kind;
        RyIOStatus status;
        const char *rest;
    };
    const Row rows[] = {
        {"a card reference ends the group and stays", kRyKindControlReference, kRyIOStatusNormal,
         "\x07"},
        {"an image without its class", kRyKindImage, kRyIOStatusError, ""},
        {"the data ends", 0, kRyIOStatusError, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A kind of 0 means that nothing is appended, so the data stops where the next kind byte
        // should be.
        std::string bytes = row.kind != 0 ? body + char(row.kind) : body;
        RyGroup *loaded = nullptr;
        std::string rest;
        EXPECT_EQ(LoadGroup(bytes, 8100, loaded, &rest), row.status);
        // For the failing rows the rest is empty because LoadGroup returns before it collects
        // anything.
        EXPECT_EQ(rest, row.rest);
        delete loaded;
    }
}

TEST_F(GroupFileTest, TheFirstFormatDropsTheBorderOfAGroupThatFitsItsChildren)
{
    for (uint32_t version : {1000u, 2400u})
    {
        SCOPED_TRACE(version);
        RyGroup *group = AddGroup();
        group->SetFlag(true, kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
        // The group is not locked, so it takes its rectangle from this child, which is the case
        // the first format treats differently.
        AddChild(group, {20, 20, 30, 30});
        std::string bytes = SaveGroup(*group, version);
        RyGroup *loaded = nullptr;
        ASSERT_EQ(LoadGroup(bytes, version, loaded), kRyIOStatusNormal);
        uint32_t kept = loaded->GetFlags() & (kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
        // The two flags go together: format 1000 leaves neither of them, format 2400 keeps both.
        EXPECT_EQ(kept, version == 1000 ? 0u : kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
        delete loaded;
    }
}

// A first-format group fits its content to its children however its record ends: at its own end
// byte or at the kind byte of the record after it.
TEST_F(GroupFileTest, TheFirstFormatFitsItsChildrenWhicheverWayTheRecordEnds)
{
    RyGroup *group = AddGroup();
    group->SetFlag(true, kRyObjectFlagShowBorder | kRyObjectFlagOpaque);
    AddChild(group, {20, 20, 30, 30});
    std::string record = SaveGroup(*group, 1000);
    // Swaps the end byte for the kind byte of a card reference, so the two records differ in their
    // last byte only.
    std::string ended_by_next = record.substr(0, record.size() - 1) + char(kRyKindControlReference);
    RyGroup *by_end = nullptr, *by_next = nullptr;
    ASSERT_EQ(LoadGroup(record, 1000, by_end), kRyIOStatusNormal);
    std::string rest;
    ASSERT_EQ(LoadGroup(ended_by_next, 1000, by_next, &rest), kRyIOStatusNormal);
    EXPECT_EQ(rest, "\x07");
    EXPECT_EQ(by_next->GetFlags(), by_end->GetFlags());
    // Comparing new saves covers the rectangle and the children as well as the flags, without
    // naming each field.
    EXPECT_EQ(SaveGroup(*by_next, 1000), SaveGroup(*by_end, 1000));
    delete by_end;
    delete by_next;
}

// A first-format group fits its content to its children only when it holds no bounding
// rectangle of its own: one it holds is read, kept and written back, whatever the children are.
TEST_F(GroupFileTest, TheFirstFormatKeepsABoundingRectangle)
{
    struct Row
    {
        const char *name;
        RyRectangle bounds;
        bool child;
    };
    const Row rows[] = {
        {"wider than the children", {0, 0, 300, 200}, true},
        {"away from the children", {19532, 25115, 6, 19553}, true},
        {"with no child", {-40, -30, 10, 10}, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({10, 10, 100, 100});
        if (row.child) AddChild(group, {20, 20, 30, 30});
        group->SetBoundingRect(&row.bounds);
        std::string bytes = SaveGroup(*group, 1000);
        RyGroup *loaded = nullptr;
        ASSERT_EQ(LoadGroup(bytes, 1000, loaded), kRyIOStatusNormal);
        EXPECT_NE(loaded->GetFlags() & kRyGroupFlagBoundingRect, 0u);
        // Fitting the child at 20, 20, 30 × 30 with margins of 4 would give 16, 16, 38 × 38, so
        // the rows with a child tell a kept rectangle from a fitted one.
        const RyRectangle &content = loaded->GetContentRect();
        EXPECT_EQ(content.x, row.bounds.x);
        EXPECT_EQ(content.y, row.bounds.y);
        EXPECT_EQ(content.width, row.bounds.width);
        EXPECT_EQ(content.height, row.bounds.height);
        EXPECT_EQ(SaveGroup(*loaded, 1000), bytes);
        delete loaded;
    }
}

// The record's bytes, checked part by part: between two parts lies one check byte closing an
// object record, which is the writer's own and which readers ignore.
void ExpectRecord(const std::string &bytes, const std::vector<std::string> &parts)
{
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); i++)
    {
        std::string part = BytesOfHex(parts[i]);
        // A failed ASSERT leaves this function only; the calling test still goes on to load the
        // bytes.
        ASSERT_LE(at + part.size(), bytes.size()) << "part " << i;
        EXPECT_EQ(HexOf(bytes.substr(at, part.size())), HexOf(part)) << "part " << i;
        // Steps over one check byte after each part but the last: parts of 10, 20 and 1 bytes need
        // a record of 33.
        at += part.size() + (i + 1 < parts.size() ? 1 : 0);
    }
    // Catches bytes left over after the last part, which the comparisons above would miss.
    EXPECT_EQ(at, bytes.size());
}

// A group with a label, its own left margin and one button, which it fits.
TEST_F(GroupFileTest, TheRecordAsWrittenIn5500And8100)
{
    RyGroup *group = AddGroup();
    group->SetName(MakeName("g"));
    group->SetLabel(MakeString("Lb"));
    group->SetMargin(0, 6);
    // The group follows this button: x is 30 − 6 = 24, y is 40 − 4 = 36, the width 6 + 20 + 4 = 30
    // and the height 4 + 10 + 4 = 18.
    TestControl *child = AddChild(group, {30, 40, 20, 10});
    child->SetName(MakeName("b"));
    // The ids are spelled out in the expected bytes: 1003 is 3eb for the group, and the button
    // takes the next one, 3ec.
    ASSERT_EQ(group->GetId(), 1003u);
    const char *flags = R"(
        01286900      # flags: not a background, label, margins, radio behaviour,
                      # traversal on, visible, 3-D
        0000 0000     # no colours
        0000          # additional flags: no patterns, nothing optional
        0018 0024 001e 0012  # 24, 36, 30 × 18: the button and the margins around it
    )";
    // The newline at the end closes the remark; without it the button's bytes, joined on below,
    // would become part of the remark.
    const char *margins = "0006 0004 0004 0004  # margins left, right, top, bottom\n";
    const char *button = R"(
        00000960      # the button's flags: visible, 3-D, opaque, border
        0000 0000 0000
        001e 0028 0014 000a  # 30, 40, 20 × 10
    )";
    // Only the name and label encodings differ between the two formats; the flags, rectangles and
    // margins are shared.
    const struct
    {
        uint32_t version;
        const char *name;
        const char *label;
        const char *button_name;
    } rows[] = {
        // Counted native strings, the terminator counted.
        {5500, "0002 6700", "0003 4c6200", "0002 6200"},
        // A compact length and UTF-8.
        {8100, "0001 67", "0002 4c62", "0001 62"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.version);
        std::string bytes = SaveGroup(*group, row.version);
        // The parts break where an object record closes: after the group's rectangle and after the
        // button's. The label and margins therefore open the second part, and the end byte stands
        // alone.
        ExpectRecord(bytes,
                     {std::string("05 000003eb") + row.name + flags,
                      std::string(row.label) + margins + "08 000003ec" + row.button_name + button,
                      "06  # the end of the group"});
        RyGroup *loaded = nullptr;
        ASSERT_EQ(LoadGroup(bytes, row.version, loaded), kRyIOStatusNormal);
        EXPECT_EQ(TextOf(loaded->GetLabel()), u"Lb");
        EXPECT_EQ(loaded->GetMargins()[0], 6);
        EXPECT_EQ(loaded->GetMargins()[1], 4);
        ASSERT_NE(loaded->GetControls(), nullptr);
        EXPECT_TRUE(Same(loaded->GetControls()->GetRect(), {30, 40, 20, 10}));
        // An only child is its own neighbour, since the children form a ring.
        EXPECT_EQ(loaded->GetControls()->Next(), loaded->GetControls());
        delete loaded;
    }
}

} // namespace
