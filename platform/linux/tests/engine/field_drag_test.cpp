// Text dragged out of a field and dropped, through the root's drag as a platform runs it: within
// its field the text moves (Control copies it), back into its own selection nothing changes,
// into another field it is copied or, moved, leaves the first; a "dragDrop" handler takes the
// drop over; and the drag functions name the source, the control under the drag and the empty
// chunk where the text would go.
#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "graphics/library.h"
#include "objects/system/clipboard.h"
#include "stack/window/engine_view.h"
#include "statements/tests/stack/card_stack_fixture.h"
#include "statements/tests/stack/drag_screen.h"

namespace
{

constexpr uint16_t kControlKey = 2;

class FieldDragTest : public CardStackTest
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        CardStackTest::SetUp();
        RyParagraphRegisterOperations();
        ASSERT_TRUE(RyClipboardsCreate());
        RyScreenContextSet(&screen);
        RyOwned<RyName> face;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetRect({0, 0, 400, 200});
        left = AddField("Left", {10, 10, 300, 30}, "one two three");
        right = AddField("Right", {10, 100, 300, 30}, "xy");
        stack->OpenWindow(kRyStackModeTopLevel);
        ASSERT_NE(left->GetOpenFont(), nullptr);
        RyAllowableDragActions = 2;
    }
    void TearDown() override
    {
        stack->CloseWindow();
        RyScreenContextSet(nullptr);
        RyClipboardsFree();
        RyAllowableDragActions = 0;
        RyDragAction = 0;
        RyParagraphOperationsRegister(nullptr);
        CardStackTest::TearDown();
    }
    RyField *AddField(const char *name, const RyRectangle &rect, const char *text)
    {
        auto *field = new RyField;
        field->SetId(stack->NextObjectId());
        field->SetName(MakeName(name));
        field->SetRect(rect);
        a->AttachControl(field, nullptr);
        EXPECT_TRUE(field->SetText(0, TestString(text), false));
        return field;
    }
    static std::string TextOf(RyField *field)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Utf8(::TextOf(text));
    }
    // A point on the field's first line just right of the start of the character at offset.
    static RyPoint PointAt(RyField *field, uint32_t offset)
    {
        RyRectangle rect = field->GetRect();
        int16_t y = int16_t(rect.y + rect.height / 2);
        for (int16_t x = rect.x; x < rect.x + rect.width; x++)
        {
            uint32_t start = 0, end = 0;
            if (field->LocateCharAtPoint({x, y}, false, false, true, false, start, end) &&
                start == offset)
                return {int16_t(x + 1), y};
        }
        ADD_FAILURE() << "no character " << offset;
        return {0, 0};
    }
    // Presses inside the word selected in the left field and drags it to the point, where it
    // is dropped; answers the drop's action.
    uint32_t DragWord(uint32_t start, uint32_t end, RyField *onto, RyPoint drop)
    {
        const RyPlatformWindow &window = *stack->GetWindow();
        left->SelectRange(0, start, end);
        RyPoint press = PointAt(left, start + 1);
        RyDispatcher->MouseMove(window, press.x, press.y);
        RyDispatcher->MouseDown(window, 1);
        EXPECT_TRUE(left->IsDragPending());
        uint32_t action = 0;
        screen.during = [&]
        {
            RyDispatcher->DragEnter(window);
            RyDispatcher->DragMove(window, drop.x, drop.y);
            EXPECT_TRUE(onto->IsDropTarget());
            action = RyDispatcher->DragDrop(window);
        };
        RyDispatcher->DoDragSource(window);
        RyDispatcher->MouseUp(window, 1);
        return action;
    }

    DragScreen screen;
    RyField *left = nullptr, *right = nullptr;
};

TEST_F(FieldDragTest, AWordDraggedWithinItsFieldMovesAndStaysSelected)
{
    Script(left, "global gOut\non dragEnd\nput \"end;\" after gOut\nend dragEnd\n");
    EXPECT_EQ(DragWord(4, 7, left, PointAt(left, 12)), 1u);
    EXPECT_EQ(screen.offered, 3u);
    EXPECT_EQ(TextOf(left), "one  thretwoe");
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(left->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 9u);
    EXPECT_EQ(end, 12u);
    EXPECT_EQ(Global("gOut"), "end;");
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    EXPECT_FALSE(left->IsDraggingText());
}

TEST_F(FieldDragTest, WithControlHeldTheWordIsCopied)
{
    screen.modifiers = kControlKey;
    EXPECT_EQ(DragWord(4, 7, left, PointAt(left, 0)), 2u);
    EXPECT_EQ(TextOf(left), "twoone two three");
}

TEST_F(FieldDragTest, DroppedBackIntoItsOwnSelectionNothingChanges)
{
    Script(left, "global gOut\non dragDrop\nput \"drop;\" after gOut\npass dragDrop\nend dragDrop\n"
                 "on dragEnd\nput \"end;\" after gOut\nend dragEnd\n");
    DragWord(4, 7, left, PointAt(left, 5));
    EXPECT_EQ(TextOf(left), "one two three");
    EXPECT_EQ(Global("gOut"), "drop;end;");
}

TEST_F(FieldDragTest, MovedIntoAnotherFieldTheWordLeavesTheFirst)
{
    EXPECT_EQ(DragWord(4, 7, right, PointAt(right, 1)), 1u);
    EXPECT_EQ(TextOf(right), "xtwoy");
    EXPECT_EQ(TextOf(left), "one  three");
    // The dropped text is the selection now.
    EXPECT_EQ(RyFieldGetSelected(), right);
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(right->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
}

TEST_F(FieldDragTest, ADragDropHandlerTakesTheDropOverAndSeesWhereItWouldGo)
{
    Script(right, "global gOut\non dragDrop\nput the dropChunk & \"|\" & "
                  "(the dragSource is the long id of field \"Left\") & \"|\" & "
                  "(the dragDestination is the long id of me) into gOut\nend dragDrop\n");
    screen.modifiers = kControlKey;
    EXPECT_EQ(DragWord(4, 7, right, PointAt(right, 1)), 2u);
    EXPECT_EQ(Global("gOut"), "char 2 to 1 of field 2|true|true");
    EXPECT_EQ(TextOf(right), "xy");
    EXPECT_EQ(TextOf(left), "one two three");
    // Once the drag is over no drag is named.
    RunTestHandlerIn(a, "put the dropChunk & the dragSource & the dragDestination into gOut");
    EXPECT_EQ(Global("gOut"), "");
}

TEST_F(FieldDragTest, ThePutIntoTheDropChunkGoesInAtTheDrop)
{
    const struct
    {
        const char *body;
        uint32_t drop_at;
        const char *expected;
    } rows[] = {
        {"put \"Z\" into the dropChunk", 1, "xZy"},
        {"put \"Z\" into the dropChunk", 0, "Zxy"},
        {"put \"Z\" after the dropChunk", 1, "xZy"},
        // An empty range holds no word.
        {"put \"Z\" into word 1 of the dropChunk", 1, "xZy"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.body);
        ASSERT_TRUE(right->SetText(0, TestString("xy"), false));
        Script(right, std::string("on dragDrop\n") + row.body + "\nend dragDrop\n");
        screen.modifiers = kControlKey;
        DragWord(4, 7, right, PointAt(right, row.drop_at));
        EXPECT_EQ(TextOf(right), row.expected);
        EXPECT_EQ(TextOf(left), "one two three");
    }
    // With no drop over it the chunk names nothing to put into.
    RunTestHandlerIn(right, "put \"Z\" into the dropChunk");
    EXPECT_EQ(TextOf(right), "xZy");
}

TEST_F(FieldDragTest, TheSourceOfADragThatWasDeletedIsNoneAndNoObject)
{
    RyObjectHandle::AssignFromObject(RyDragSource, right);
    RunTestHandlerIn(a, "put word 1 of the dragSource into gOut");
    EXPECT_EQ(Global("gOut"), "field");
    RunTestHandlerIn(a, "delete field \"Right\"\nput the dragSource into gOut\n"
                        "try\nget the name of the dragSource\ncatch tError\n"
                        "put \"|\" & item 1 of line 1 of tError after gOut\nend try");
    EXPECT_EQ(Global("gOut"), "|92");
}

} // namespace
