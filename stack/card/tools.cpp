// The creation tools: a press with the button, field, graphic, image, scrollbar or player tool
// on the card's empty space makes a control of that kind from its template, on top of the card,
// and the held button draws it out from the press by its bottom-right handle. The release ends
// the creation, and the new control then hears its "new" message. The paint tools paint into an
// image the size of the card, made for them when the card holds none.
#include "objects/appearance/geometry.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/window/engine_view.h"

namespace
{

// A new control starts this many pixels square before the drag sizes it.
constexpr uint16_t kCreationUnit = 8;

// The template a creation tool copies; 0 for the other tools.
uint32_t TemplateOfTool(uint32_t tool)
{
    switch (tool)
    {
    case kRyToolButton:
        return kRyTemplateButton;
    case kRyToolField:
        return kRyTemplateField;
    case kRyToolGraphic:
        return kRyTemplateGraphic;
    case kRyToolImage:
        return kRyTemplateImage;
    case kRyToolScrollbar:
        return kRyTemplateScrollbar;
    case kRyToolPlayer:
        return kRyTemplatePlayer;
    default:
        return 0;
    }
}

} // namespace

bool RyCard::BeginCreationTool(uint32_t tool, int16_t x, int16_t y)
{
    uint32_t index = TemplateOfTool(tool);
    if (index == 0) return false;
    RyStack *stack = GetCardStack();
    auto *model = static_cast<RyControl *>(RyTemplateGet(index));
    // A kind this build has no control for takes the press and makes nothing.
    if (stack == nullptr || model == nullptr) return true;
    RyControl *control = model->Clone(false, 0, false);
    if (control == nullptr) return true;
    control->SetId(stack->NextObjectId());
    stack->AppendControl(control);
    m_mouse_entry = AddControlOnTop(control);
    control->BeginCreation(x, y);
    return true;
}

bool RyCard::BeginPaintTool(int16_t x, int16_t y)
{
    if (RyCardControlRef *entry = m_controls) do
        {
            RyControl *control = entry->GetControl();
            if (control != nullptr && control->GetType() == kRyTypeImage) return false;
            entry = entry->GetNext();
        } while (entry != m_controls);
    // Without images in this build the press is taken and nothing is painted.
    RyControl *image = GetPaintImage();
    if (image == nullptr) return true;
    (void)image->MouseMove(x, y);
    (void)image->MouseDown(1);
    return true;
}

RyControl *RyCard::GetPaintImage()
{
    RyStack *stack = GetCardStack();
    auto *model = static_cast<RyControl *>(RyTemplateGet(kRyTemplateImage));
    if (stack == nullptr || model == nullptr) return nullptr;
    // The template takes the card's rectangle, and the copy has it.
    model->SetRect(GetRect());
    RyControl *image = model->Clone(false, 0, false);
    if (image == nullptr) return nullptr;
    image->SetId(stack->NextObjectId());
    stack->AppendControl(image);
    m_mouse_entry = AddControlOnTop(image);
    return image;
}

void RyControl::BeginCreation(int16_t x, int16_t y)
{
    RySnapToGrid(x);
    RySnapToGrid(y);
    SetRect({x, y, kCreationUnit, kCreationUnit});
    m_mouse_x = int16_t(x + kCreationUnit - 1);
    m_mouse_y = int16_t(y + kCreationUnit - 1);
    ChangeState(true, kRyControlStateCreating | kRyControlStatePressed);
    PointerMouseDown(false);
    // The first step of the resize makes it a pixel square at the press; the drag goes on.
    (void)MouseMove(x, y);
}
