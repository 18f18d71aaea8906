// The image's side of magnifying: the "Magnify" palette opened on a point and sized to the
// picture, the magnified area kept inside the visible part of the image, its marching-ants
// frame and the "internal2" refresh that moves the ants and ends magnifying under a tool that
// cannot paint.
#include <algorithm>

#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/magnifier/magnifier.h"
#include "foundation/values/name.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint16_t kMostShown = 32;

RyStack *FindMagnifyStack(RyStack *from)
{
    if (from == nullptr) return nullptr;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("Magnify", 7, name.out())) return nullptr;
    return from->FindStackByName(name);
}

// The tools the magnifier serves: the paint tools, not the ones that make or edit objects.
bool MagnifiesUnder(uint32_t tool)
{
    if (tool < 1 || tool > 26) return false;
    switch (tool)
    {
    case kRyToolButton:
    case kRyToolField:
    case kRyToolGraphic:
    case kRyToolHelp:
    case kRyToolScrollbar:
    case kRyToolPlayer:
    case kRyToolBrowser:
        return false;
    default:
        return true;
    }
}

} // namespace

void RyImage::StartMagnify(int16_t x, int16_t y)
{
    RyStack *palette = FindMagnifyStack(GetControlStack());
    if (palette == nullptr) return;
    RyMagnifyState &state = RyMagnifyStateGet();
    auto *other = static_cast<RyImage *>(state.image.Resolve());
    if (other != nullptr && other != this) other->EndMagnify(false);
    state.image = RyOwnedHandle::Retaining(GetHandle());
    SetState(true, kRyImageStateMagnify);
    const RyRectangle &rect = GetRect();
    RyRectangle window = palette->GetRect();
    window.width = uint16_t(std::min(rect.width, kMostShown) * kRyMagnifyZoom);
    window.height = uint16_t(std::min(rect.height, kMostShown) * kRyMagnifyZoom);
    palette->SetRect(window);
    window = palette->GetRect();
    RyRectangle &area = state.area;
    area.width = uint16_t(window.width / kRyMagnifyZoom);
    area.height = uint16_t(window.height / kRyMagnifyZoom);
    area.x = int16_t(x - area.width / 2);
    area.y = int16_t(y - area.height / 2);
    RyRectangle visible = rect;
    if (RyStack *stack = GetControlStack())
        visible = RyRectangleIntersect(rect, stack->GetCardRect());
    area = RyRectangleMoveInside(area, int16_t(visible.x - rect.x), int16_t(visible.y - rect.y),
                                 visible.width, visible.height);
    RyStack *owner = GetControlStack();
    (void)palette->OpenWindow(owner != nullptr ? owner->GetRect() : rect, kRyStackModePalette,
                              nullptr, 0, 0);
    (void)RyScreenContextGet().DelayMessage(GetHandle(), kRyInternal2Name, RyMoveSpeed);
}

void RyImage::EndMagnify(bool close_palette)
{
    SetState(false, kRyImageStateMagnify);
    if (GetOwner() != nullptr) RedrawAll();
    RyMagnifyState &state = RyMagnifyStateGet();
    if (state.image.Resolve() == this) state.image.reset();
    if (!close_palette) return;
    if (RyStack *palette = FindMagnifyStack(GetControlStack()))
        if (palette->GetMode() != kRyStackModeClosed) palette->CloseWindow();
}

void RyImage::DrawMagnifyFrame(RyContext &context)
{
    const RyRectangle &area = RyMagnifyStateGet().area;
    RyMagnifyDrawAntsFrame(context, RyRectangleOffset(area, GetRect().x, GetRect().y),
                           RyPaintAntsPhase);
}

void RyImage::RedrawMagnifier(const RyRectangle &card_rect)
{
    RyMagnifyState &state = RyMagnifyStateGet();
    auto *magnifier = static_cast<RyControl *>(state.magnifier.Resolve());
    if (magnifier == nullptr || state.image.Resolve() != this) return;
    const RyRectangle &area = state.area;
    RyRectangle shown = RyRectangleOffset(card_rect, int16_t(-(GetRect().x + area.x)),
                                          int16_t(-(GetRect().y + area.y)));
    shown = RyRectangleClip(shown, 0, 0, area.width, area.height);
    if (shown.width == 0 || shown.height == 0) return;
    magnifier->RedrawRect(RyRectangleScale(shown, int16_t(kRyMagnifyZoom)));
}

void RyImage::MagnifyTimer()
{
    if (!HasState(kRyImageStateMagnify)) return;
    if (!MagnifiesUnder(GetEffectiveTool()))
    {
        EndMagnify(true);
        return;
    }
    // A shown paint selection's own timer already moves the ants.
    RyEditableImageRep *rep = GetEditableRep();
    if (rep == nullptr || !rep->HasSelection())
        RyPaintAntsPhase = uint8_t((RyPaintAntsPhase + 1) % 8);
    const RyRectangle &area = RyMagnifyStateGet().area;
    RyRectangle frame = RyRectangleOffset(area, GetRect().x, GetRect().y);
    if (GetOwner() != nullptr) RedrawRect(RyRectangleInset(frame, -kRyMagnifyZoom));
    (void)RyScreenContextGet().DelayMessage(GetHandle(), kRyInternal2Name, RyMoveSpeed);
}
