// The graphic's side of its two gradients: the properties that read and set them, and the
// colour and pattern each stands in for. A gradient replaces the fill's background colour or
// the stroke's foreground colour while it is there, so setting the colour takes it away again.
#include "controls/graphic/graphic.h"
#include "objects/properties/custom_types.h"
#include "script/exec_context.h"
#include "stack/card/card.h"

namespace
{

// The colour and pattern numbers of the fill (background) and the stroke (foreground).
constexpr uint32_t kFillColor = 1;
constexpr uint32_t kStrokeColor = 0;

} // namespace

// A null or empty key reads the whole gradient as an array, any other key a single entry. The
// gradient passed on is null when none is set.
void RyGraphic::GetGradientProperty(RyExecContext &context, bool stroke, RyNameRef key,
                                    RyExecValue &r_value) const
{
    const RyGraphicGradient *gradient = stroke ? m_stroke_gradient.get() : m_fill_gradient.get();
    if (key == nullptr || RyNameIsEmpty(key))
        RyGraphicGradient::GetArray(context, gradient, r_value);
    else
        RyGraphicGradient::GetKey(context, gradient, key, r_value);
}

// Sets the whole gradient or one key of it. The slot goes by reference, so the call can create or
// remove the gradient, and the code below looks at the slot again afterwards.
bool RyGraphic::SetGradientProperty(RyExecContext &context, bool stroke, RyNameRef key,
                                    const RyExecValue &value)
{
    std::unique_ptr<RyGraphicGradient> &slot = stroke ? m_stroke_gradient : m_fill_gradient;
    uint32_t mode = stroke ? kRyGraphicEditStrokeGradient : kRyGraphicEditFillGradient;
    bool editing = GetEditMode() == mode;
    // Handles are redrawn on both sides of the change, since the new values may move them.
    if (editing) RedrawEditHandles();
    bool changed = false;
    bool ok = key == nullptr || RyNameIsEmpty(key)
                  ? RyGraphicGradient::SetArray(context, slot, GetRect(), value, changed)
                  : RyGraphicGradient::SetKey(context, slot, key, GetRect(), value, changed);
    if (editing) RedrawEditHandles();
    if (!ok)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // Without a gradient there is nothing left for its edit tool to work on.
    if (slot == nullptr) EndGradientTool(stroke);
    // The gradient takes over from the colour and pattern kept under the same number, 1 for the
    // fill and 0 for the stroke.
    if (slot != nullptr)
    {
        uint32_t n = stroke ? kStrokeColor : kFillColor;
        SetColor(context, n, RyNamedColor{nullptr, {0, 0, 0}, true});
        SetPatternValue(context, n, nullptr);
    }
    if (changed) RedrawAllIfOpen();
    return true;
}

// Moves the new value into the gradient already there, if any, so that the object keeps its
// address. Colour and pattern are left alone, unlike in SetGradientProperty.
void RyGraphic::SetGradient(bool stroke, RyGraphicGradient gradient)
{
    std::unique_ptr<RyGraphicGradient> &slot = stroke ? m_stroke_gradient : m_fill_gradient;
    if (slot == nullptr) slot = std::make_unique<RyGraphicGradient>();
    *slot = std::move(gradient);
    RedrawAllIfOpen();
}

void RyGraphic::RemoveGradient(bool stroke)
{
    std::unique_ptr<RyGraphicGradient> &slot = stroke ? m_stroke_gradient : m_fill_gradient;
    if (slot == nullptr) return;
    // The tool is closed first so that it does not outlive the gradient it edits.
    EndGradientTool(stroke);
    slot.reset();
    RedrawAllIfOpen();
}

// Closes the edit tool only if it belongs to this gradient; one for the other gradient or for the
// points stays.
void RyGraphic::EndGradientTool(bool stroke)
{
    if (GetEditMode() != (stroke ? kRyGraphicEditStrokeGradient : kRyGraphicEditFillGradient))
        return;
    // The redraw must come before the reset, because the area is taken from the tool's bounds.
    RedrawEditHandles();
    m_edit_tool.reset();
}

void RyGraphic::RedrawEditHandles()
{
    if (m_edit_tool == nullptr || GetOpenCount() == 0) return;
    if (RyCard *card = GetCard()) card->RedrawSelectionArea(m_edit_tool->GetBounds());
}

// Swaps the edit tool, redrawing the old handles before it goes and the new ones once it exists. A
// gradient mode asked for without that gradient leaves no tool.
void RyGraphic::SetEditMode(uint32_t mode)
{
    if (mode == GetEditMode()) return;
    RedrawEditHandles();
    m_edit_tool.reset();
    if ((mode == kRyGraphicEditFillGradient && m_fill_gradient != nullptr) ||
        (mode == kRyGraphicEditStrokeGradient && m_stroke_gradient != nullptr))
        m_edit_tool = std::make_unique<RyGradientEditTool>(*this, mode);
    else if (mode == kRyGraphicEditPolygon)
        m_edit_tool = std::make_unique<RyPointEditTool>(*this);
    RedrawEditHandles();
}
