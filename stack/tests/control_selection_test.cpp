// One selection: the list marks what it holds and the selected property goes through it,
// selecting a control redraws its handles' area and takes its keyboard focus, emptying the
// selection ends every drag and resize, and a selected control shows its marquee and handles,
// as drawing operations and as pixels.
#include <string>
#include <vector>

#include "logging_context.h"
#include "objects/appearance/geometry.h"
#include "objects/properties/property_table.h"
#include "pointer_test_support.h"
#include "stack/drawing/graphics_context.h"

namespace
{

using Lines = std::vector<std::string>;

// Writes down the operations the handles are drawn with.
class HandleRecorder : public NullContext
{
  public:
    Lines log;
    void SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count) override
    {
        std::string line = "dashes " + std::to_string(offset);
        for (uint16_t i = 0; i < count; i++)
            line += " " + std::to_string(lengths[i]);
        log.push_back(line);
    }
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override
    {
        NullContext::SetLineAttributes(width, style, cap, join);
        log.push_back("line " + std::to_string(width) + " " + std::to_string(style));
    }
    void SetForeground(const RyColor &color) override
    {
        log.push_back("color " + std::to_string(color.red) + "," + std::to_string(color.green) +
                      "," + std::to_string(color.blue));
    }
    void SetFillStyle(uint16_t style, RyPattern *, int16_t, int16_t) override
    {
        log.push_back("fill style " + std::to_string(style));
    }
    void DrawRect(const RyRectangle &rect, bool) override
    {
        log.push_back("stroke " + ShowDrawn(rect));
    }
    void FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle, bool) override
    {
        log.push_back("ellipse " + ShowDrawn(rect) + " " + std::to_string(start) + " " +
                      std::to_string(angle));
    }
};

class ControlSelectionTest : public TwoControlsFixture
{
  protected:
    void TearDown() override
    {
        RySelectionHandleColor = {0, 0, 0};
        RyHideSelectionHandles = false;
        TwoControlsFixture::TearDown();
    }
    // The selected property set as a script sets it.
    static void SetSelected(RyControl *control, bool selected)
    {
        RyExecContext context;
        RyObjectPropertyAccessors::SetSelected(context, {control, 0, nullptr}, &selected);
    }
    static bool Listed(RyObject *object)
    {
        for (uint32_t i = 0; i < RySelection->Count(); i++)
            if (RySelection->At(i) == object) return true;
        return false;
    }
};

TEST_F(ControlSelectionTest, TheSelectedPropertyAndTheListAgree)
{
    ASSERT_TRUE(RySelection->Add(left, false));
    EXPECT_TRUE(left->HasState(kRyControlStateSelected));
    SetSelected(right, true);
    EXPECT_TRUE(right->HasState(kRyControlStateSelected));
    EXPECT_TRUE(Listed(right));
    EXPECT_TRUE(Listed(left)) << "controls of one stack are selected together";
    SetSelected(left, false);
    EXPECT_FALSE(left->HasState(kRyControlStateSelected));
    EXPECT_FALSE(Listed(left));
    EXPECT_EQ(RySelection->Count(), 1u);
    // Setting the state it has changes nothing.
    SetSelected(right, true);
    EXPECT_EQ(RySelection->Count(), 1u);
}

TEST_F(ControlSelectionTest, SelectingRedrawsTheHandlesAreaAndTakesTheFocus)
{
    left->SetState(true, kRyControlStateFocused);
    stack->ClearPendingUpdate();
    ASSERT_TRUE(RySelection->Add(left, false));
    // Grown by half a handle and a pixel for the handles' edges.
    EXPECT_EQ(ShowDrawn(stack->GetPendingUpdate()), "95,95,50,30");
    EXPECT_FALSE(left->HasState(kRyControlStateFocused));
    EXPECT_EQ(MessageLog(), (Lines{"focusOut"}));
    stack->ClearPendingUpdate();
    RySelection->Clear(false);
    EXPECT_EQ(ShowDrawn(stack->GetPendingUpdate()), "95,95,50,30");
}

TEST_F(ControlSelectionTest, APastedControlJoinsOnlyAWindowBeingEdited)
{
    const RyRectangle &area = card->GetRect();
    const struct
    {
        const char *label;
        RyRectangle rect;
        std::string placed;
    } rows[] = {
        {"its middle on the card", {10, 10, 40, 20}, "10,10,40,20"},
        {"its middle off the card",
         {-100, -100, 40, 20},
         ShowDrawn({int16_t((area.width - 40) / 2), int16_t((area.height - 20) / 2), 40, 20})},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(RySelection->Add(left, false));
        auto *pasted = new PointerControl;
        pasted->SetId(left->GetId());
        pasted->SetRect(row.rect);
        MessageLog().clear();
        ASSERT_TRUE(pasted->AttachAfterPaste());
        EXPECT_EQ(pasted->GetOwner(), card);
        EXPECT_GT(pasted->GetId(), right->GetId()) << "a new id";
        EXPECT_EQ(ShowDrawn(pasted->GetRect()), row.placed);
        // Alone in the selection, announced.
        EXPECT_FALSE(left->HasState(kRyControlStateSelected));
        ASSERT_EQ(RySelection->Count(), 1u);
        EXPECT_EQ(RySelection->At(0), pasted);
        EXPECT_EQ(MessageLog(), (Lines{"selectedObjectChanged"}));
        RySelection->Clear(false);
    }

    // Under the browse tool it is placed but not selected.
    RyCurrentTool = kRyToolBrowse;
    auto *browsed = new PointerControl;
    browsed->SetRect({10, 10, 40, 20});
    ASSERT_TRUE(browsed->AttachAfterPaste());
    EXPECT_EQ(RySelection->Count(), 0u);

    // A closed stack, or one not being edited, takes nothing: the control stays with the
    // caller.
    for (RyStackWindowMode mode : {kRyStackModeClosed, kRyStackModeTopLevel, kRyStackModePalette})
    {
        stack->CloseWindow();
        if (mode != kRyStackModeClosed) stack->OpenWindow(mode);
        PointerControl loose;
        loose.SetRect({10, 10, 40, 20});
        EXPECT_FALSE(loose.AttachAfterPaste()) << mode;
        EXPECT_EQ(loose.GetOwner(), nullptr) << mode;
    }
}

TEST_F(ControlSelectionTest, EmptyingTheSelectionEndsEveryDragAndResize)
{
    constexpr uint32_t kEditing =
        kRyControlStateCreating | kRyControlStateDraggingSelection | kRyControlStateResizing;
    ASSERT_TRUE(RySelection->Add(left, false));
    ASSERT_TRUE(RySelection->Add(right, false));
    left->SetState(true, kEditing);
    right->SetState(true, kRyControlStateResizeLeft);
    RySelection->Clear(false);
    for (RyControl *control : {static_cast<RyControl *>(left), static_cast<RyControl *>(right)})
        EXPECT_FALSE(control->HasState(kEditing | kRyControlStateSelected));
    // A control that is not selected keeps what it has.
    right->SetState(true, kRyControlStateCreating);
    right->Deselect();
    EXPECT_TRUE(right->HasState(kRyControlStateCreating));
}

TEST_F(ControlSelectionTest, TheMarqueeAndHandlesAreDrawnInTheirOrder)
{
    RySelectionHandleColor = {65535, 0, 0};
    const Lines handles = {
        "ellipse 96,96,8,8 0 360",   "ellipse 116,96,8,8 0 360",  "ellipse 136,96,8,8 0 360",
        "ellipse 96,106,8,8 0 360",  "ellipse 136,106,8,8 0 360", "ellipse 96,116,8,8 0 360",
        "ellipse 116,116,8,8 0 360", "ellipse 136,116,8,8 0 360",
    };
    const Lines marquee = {
        "color 0,0,0",  "fill style 0",         "line 0 1",
        "dashes 0 4 4", "stroke 100,100,40,20", "color 65535,65535,65535",
        "fill style 0", "dashes 4 4 4",         "stroke 100,100,40,20",
        "line 0 0",
    };
    struct Row
    {
        const char *name;
        bool selected, locked, hidden;
        Lines drawn;
    };
    Lines plain = marquee;
    plain.push_back("color 65535,0,0");
    plain.insert(plain.end(), handles.begin(), handles.end());
    Lines stippled = marquee;
    stippled.push_back("fill style 2");
    stippled.push_back("color 65535,0,0");
    stippled.insert(stippled.end(), handles.begin(), handles.end());
    stippled.push_back("fill style 0");
    const Row rows[] = {
        {"selected", true, false, false, plain},
        {"a locked location stipples the handles", true, true, false, stippled},
        {"hidden while dragged by the drag command", true, false, true, {}},
        {"not selected", false, false, false, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        left->SetState(row.selected, kRyControlStateSelected);
        left->SetFlag(row.locked, kRyObjectFlagLockLocation);
        RyHideSelectionHandles = row.hidden;
        HandleRecorder context;
        left->DrawSelectionHandles(context);
        EXPECT_EQ(context.log, row.drawn);
    }
}

// A canvas whose pixels stay 0 until drawn.
class Canvas
{
  public:
    Canvas() : m_pixels(kWidth * kHeight, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(RyGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, m_pixels.data(), false,
                                               context));
        m_context = new RyGraphicsContext(context, 32);
        RyGContextRelease(context);
    }
    ~Canvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * kWidth + size_t(x)]; }

    static constexpr uint32_t kWidth = 180, kHeight = 120;

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

TEST_F(ControlSelectionTest, TheHandlesLandOnTheirSquares)
{
    constexpr uint32_t kRed = 0xFFFF0000;
    RySelectionHandleColor = {65535, 0, 0};
    left->SetRect({30, 30, 100, 60});
    left->SetState(true, kRyControlStateSelected);
    for (uint16_t size : {8, 7})
    {
        SCOPED_TRACE(size);
        RySelectionHandleSize = size;
        Canvas canvas;
        left->DrawSelectionHandles(canvas.Context());
        // The squares' columns and rows, worked out by hand for the 100 by 60 control at 30,30.
        const int columns[] = {30 - size / 2, 30 + (100 - size) / 2, 130 - size / 2};
        const int rows[] = {30 - size / 2, 30 + (60 - size) / 2, 90 - size / 2};
        for (int row = 0; row < 3; row++)
            for (int column = 0; column < 3; column++)
            {
                int x = columns[column], y = rows[row];
                int middle = size / 2;
                if (row == 1 && column == 1)
                {
                    EXPECT_EQ(canvas.At(x + middle, y + middle), 0u) << "no handle in the middle";
                    continue;
                }
                EXPECT_EQ(canvas.At(x + middle, y + middle), kRed) << x << "," << y;
                // Round: the square's corner stays clear, and so does the space beyond it.
                EXPECT_NE(canvas.At(x, y), kRed) << x << "," << y;
                EXPECT_EQ(canvas.At(x - 2, y - 2), 0u) << x << "," << y;
            }
        // The marquee runs along the edges between the handles, and the inside stays clear.
        EXPECT_NE(canvas.At(50, 30), 0u);
        EXPECT_NE(canvas.At(30, 45), 0u);
        EXPECT_EQ(canvas.At(80, 60), 0u);
    }
}

} // namespace
