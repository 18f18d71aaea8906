// Text another client drags over the X drag protocol and drops into a field on the private
// server: it lands at the character under the drop point, selected, after the field heard the
// drag's messages; a "dragDrop" handler that keeps the message takes the drop over.
#include <string>

#include "graphics/library.h"
#include "objects/system/clipboard.h"
#include "platform/linux/tests/x11/field_window_fixture.h"
#include "platform/linux/tests/x11/xdnd_source.h"
#include "script/exec_context.h"
#include "script/variable.h"

namespace
{

// Each drag message the field hears goes into gLog, a move with its point; "dragDrop" is passed
// unless the handler is told to keep it.
std::string FieldScript(bool keep_drop)
{
    std::string script = "global gLog\n";
    for (const char *message : {"dragEnter", "dragMove", "dragLeave", "dragDrop", "dragEnd"})
    {
        std::string name = message;
        std::string point = name == "dragMove" ? " && x && y" : "";
        script += "on " + name + " x, y\nput \"" + name + "\"" + point + " & \";\" after gLog\n" +
                  (name == "dragDrop" && keep_drop ? "" : "pass " + name + "\n") + "end " + name +
                  "\n";
    }
    return script;
}

// How many characters the text holds, none of them outside the first plane.
uint32_t Characters(const std::string &utf8)
{
    uint32_t count = 0;
    for (char byte : utf8)
        if ((uint8_t(byte) & 0xC0) != 0x80) count++;
    return count;
}

class X11FieldDrop : public X11FieldWindow
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11FieldWindow::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        ASSERT_TRUE(field->SetText(0, MakeString("one two"), false));
        Settle();
    }
    void TearDown() override
    {
        RyClipboardsClear();
        RyClipboardsFree();
        RyDragging = false;
        X11FieldWindow::TearDown();
    }
    void Script(bool keep_drop)
    {
        field->SetScript(MakeString(FieldScript(keep_drop).c_str()));
        ASSERT_TRUE(field->ParseScript());
    }
    static std::string Log()
    {
        RyVariable *log = RyVariableFindGlobalWithCString("gLog");
        if (log == nullptr) return "";
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(log->GetValueRef(), text.out()));
        return Utf8(TextOf(text));
    }
    // A point in the window on the field's first line, just right of the start of the
    // character at the offset.
    RyPoint PointAt(uint32_t offset)
    {
        RyRectangle rect = field->GetRect();
        for (int16_t y = rect.y; y < rect.y + rect.height; y++)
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
};

// One drop: what the source holds under which type, whether the field's "dragDrop" handler
// keeps the message, and the field's text and inserted text after it.
struct DropRow
{
    const char *name;
    const char *type;
    std::string data;
    bool keep_drop;
    std::string text;
    std::string inserted;
};

void PrintTo(const DropRow &row, std::ostream *out)
{
    *out << row.name;
}

class X11FieldDropRows : public X11FieldDrop, public testing::WithParamInterface<DropRow>
{
};

TEST_P(X11FieldDropRows, DroppedTextLandsAtTheDropPointSelectedAfterTheDragMessages)
{
    const DropRow &row = GetParam();
    Script(row.keep_drop);
    DragSource source(display_name, {{row.type, row.data}}, {});
    int root_x = 0, root_y = 0;
    Window child = 0;
    XTranslateCoordinates(client, window, DefaultRootWindow(client), 0, 0, &root_x, &root_y,
                          &child);
    XdndMessages xdnd(client, window, root_x, root_y);
    RyPoint at = PointAt(4);
    xdnd.Enter(source, {row.type});
    xdnd.Position(source, at.x, at.y, "XdndActionCopy");
    ASSERT_TRUE(PumpUntil([&] { return source.CountReplies("XdndStatus") >= 1; }));
    EXPECT_TRUE(source.Last("XdndStatus").accepted);
    EXPECT_EQ(source.Last("XdndStatus").action, "XdndActionCopy");
    xdnd.Drop(source);
    ASSERT_TRUE(PumpUntil([&] { return source.CountReplies("XdndFinished") >= 1; }));
    EXPECT_TRUE(source.Last("XdndFinished").accepted);
    EXPECT_EQ(source.Last("XdndFinished").action, "XdndActionCopy");
    // No drag of the engine's own ends here, so the field hears no "dragEnd"; and a drop is no
    // leave.
    EXPECT_EQ(Log(), "dragEnter;dragMove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                         ";dragDrop;");
    EXPECT_EQ(FieldText(), row.text);
    if (!row.inserted.empty())
    {
        uint32_t start = 0, end = 0;
        EXPECT_EQ(RyFieldGetSelected(), field);
        ASSERT_TRUE(field->GetSelectionRange(false, start, end));
        EXPECT_EQ(start, 4u);
        EXPECT_EQ(end, 4u + Characters(row.inserted));
    }
    EXPECT_FALSE(RyDragging);
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    EXPECT_FALSE(field->IsDropTarget());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, X11FieldDropRows,
    testing::Values(DropRow{"Utf8Text", "UTF8_STRING", "d\xC3\xA9j\xC3\xA0 ", false,
                            "one d\xC3\xA9j\xC3\xA0 two", "d\xC3\xA9j\xC3\xA0 "},
                    DropRow{"FileList", "text/uri-list", "file:///tmp/a%20b.txt\r\n", false,
                            "one /tmp/a b.txttwo", "/tmp/a b.txt"},
                    DropRow{"HandlerKeepingTheDrop", "UTF8_STRING", "x", true, "one two", ""}),
    [](const testing::TestParamInfo<DropRow> &info) { return std::string(info.param.name); });

} // namespace
