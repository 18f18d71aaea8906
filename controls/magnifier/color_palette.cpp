// The colour palette control: the screen palette's grid, sized by the screen's colour depth,
// the picked colour drawn sunken, and a press under the browse tool picking the cell's colour.
#include <new>

#include "controls/magnifier/magnifier.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kRaisedBorder = 1;
constexpr uint32_t kSunkenBorder = 2;
// The bits of a control being moved or resized by the pointer tool.
constexpr uint32_t kMovingOrResizing = kRyControlStateDraggingSelection | kRyControlStateResizing;

// Buttons other than 2 and 3 are reported as "1".
const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

} // namespace

RyColorPalette::RyColorPalette(const RyColorPalette &source)
    : RyControl(source), m_selected_color(source.m_selected_color)
{
}

RyColorPalette::~RyColorPalette() = default;

// Gives a grid with one cell for each colour of the depth: depth 4 has 4 by 4 cells for 16
// colours. Depths not listed, such as 24, get the 16 by 16 grid. Draw and MouseDown both call it,
// so that cells are numbered alike when drawn and when picked.
void RyColorPalette::GetGridSize(uint16_t depth, uint32_t &r_columns, uint32_t &r_rows)
{
    switch (depth)
    {
    case 1:
        r_columns = 2, r_rows = 1;
        return;
    case 2:
        r_columns = r_rows = 2;
        return;
    case 4:
        r_columns = r_rows = 4;
        return;
    case 6:
        r_columns = r_rows = 8;
        return;
    default:
        r_columns = r_rows = 16;
        return;
    }
}

// Keeps the high byte of each component under an opaque top byte. Colours that differ in their low
// bytes alone become equal, which matters because the selection is compared in this form.
uint32_t RyColorPalette::Pack(const RyColor &color)
{
    return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

void RyColorPalette::Draw(RyContext &context, const RyRectangle &, bool, bool)
{
    RyScreenContext &screen = RyScreenContextGet();
    uint32_t columns = 0, rows = 0;
    GetGridSize(screen.GetDepth(), columns, rows);
    uint16_t border = GetBorderWidth();
    RyRectangle r = RyRectangleInset(GetRect(), int16_t(border));
    int32_t w = r.width, h = r.height;
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    for (uint32_t i = 0; i < rows; i++)
        for (uint32_t j = 0; j < columns; j++)
        {
            // Each edge is computed from the whole width, so the right edge of one cell is the
            // left edge of the next and no gap builds up. A width of 100 in 16 columns gives edges
            // at 0, 6, 12, 18 and 25.
            int32_t left = r.x + w * int32_t(j) / int32_t(columns);
            int32_t right = r.x + w * int32_t(j + 1) / int32_t(columns);
            int32_t top = r.y + h * int32_t(i) / int32_t(rows);
            int32_t bottom = r.y + h * int32_t(i + 1) / int32_t(rows);
            RyRectangle cell{int16_t(left), int16_t(top), uint16_t(right - left),
                             uint16_t(bottom - top)};
            RyColor color = screen.GetPaletteColor(i * columns + j);
            context.SetForeground(color);
            context.FillRect(cell, false);
            // The selection is a colour and not a position, so each cell that shows this colour is
            // drawn sunken.
            if (Pack(color) == m_selected_color)
                RyObject::Draw3DBorder(context, cell, kSunkenBorder, border);
        }
    // The control's own border is drawn last, after the cells.
    if ((GetFlags() & kRyObjectFlagShowBorder) == 0) return;
    if ((GetFlags() & kRyObjectFlagThreeD) != 0)
        RyObject::Draw3DBorder(context, GetRect(), kRaisedBorder, border);
    else
        DrawBorder(context, GetRect(), border);
}

bool RyColorPalette::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    // While the control is being moved or resized the base class has to receive the pointer, even
    // outside the rectangle.
    if (HasState(kMovingOrResizing)) return RyControl::MouseMove(x, y);
    // MouseDown gets no position of its own and uses the one stored here.
    SetLastMouse(x, y);
    if (!Intersects({x, y, 1, 1}))
    {
        bool abort = false;
        return RyScreenContextGet().GetMouseButtonState(0, abort);
    }
    uint32_t tool = GetEffectiveTool();
    return tool == kRyToolBrowse || tool == kRyToolPointer;
}

bool RyColorPalette::MouseDown(uint32_t button)
{
    if (HasState(kRyControlStatePressed)) return false;
    // Set before the tool is examined. It blocks a second press until MouseUp clears it, and
    // MouseUp ignores a release without it.
    ChangeState(true, kRyControlStatePressed);
    if (button == 1)
    {
        uint32_t tool = GetEffectiveTool();
        if (tool == kRyToolPointer)
        {
            // The pointer tool selects or moves the control, so no colour is picked and no message
            // is sent.
            PointerMouseDown(true);
            return true;
        }
        if (tool != kRyToolBrowse) return false;
        RyScreenContext &screen = RyScreenContextGet();
        uint32_t columns = 0, rows = 0;
        GetGridSize(screen.GetDepth(), columns, rows);
        const RyRectangle &rect = GetRect();
        // An empty rectangle has no cell to pick, and the divisions below would be by zero. The
        // press is still reported as handled.
        if (rect.width == 0 || rect.height == 0) return true;
        // A press on the last pixel row or column stays in the grid.
        int32_t row = (GetLastMouseY() - rect.y) * int32_t(rows) / rect.height;
        int32_t column = (GetLastMouseX() - rect.x) * int32_t(columns) / rect.width;
        // The stored position may lie outside the control. With a width of 160 and 16 columns, an
        // offset of 159 gives column 15, while 160 gives 16 and is refused.
        if (row >= 0 && column >= 0 && row < int32_t(rows) && column < int32_t(columns))
        {
            // The index counts along the rows, as in Draw, so the picked colour is the one shown
            // in that cell.
            m_selected_color = Pack(screen.GetPaletteColor(uint32_t(row) * columns + column));
            RedrawAll();
        }
    }
    (void)RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
    return true;
}

// Ends a press begun by MouseDown. Where the release happened matters to the pointer tool alone;
// otherwise "mouseUp" is sent even for a release outside.
bool RyColorPalette::MouseUp(uint32_t button, bool released_outside)
{
    if (!HasState(kRyControlStatePressed)) return false;
    ChangeState(false, kRyControlStatePressed);
    if (button == 1)
    {
        uint32_t tool = GetEffectiveTool();
        if (tool == kRyToolPointer)
        {
            PointerMouseUp(true, released_outside);
            return true;
        }
        if (tool != kRyToolBrowse) return false;
    }
    (void)RyObjectSendWithText(*this, "mouseUp", ButtonText(button));
    return true;
}

// Returns null when memory runs out, so callers must test the result. A copy made without attach
// is returned unplaced.
RyControl *RyColorPalette::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyColorPalette *copy = new (std::nothrow) RyColorPalette(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}
