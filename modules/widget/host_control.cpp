// The widget host control as the card sees it: binding its widget, opening and closing it with
// the card, routing input under the browse tool to the event router and under the other tools
// to the ordinary control handling, drawing the widget (or a stippled placeholder without one),
// copying, deleting with undo, and forwarding custom properties of the unnamed set to the
// widget's own properties.
#include "modules/widget/host_control.h"

#include <cstdlib>
#include <memory>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "modules/widget/kernel.h"
#include "objects/appearance/geometry.h"
#include "objects/object/visitor.h"
#include "objects/system/clipboard.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/drawing/image_descriptor.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"

namespace
{

// The first format that holds widgets.
constexpr uint32_t kWidgetFormat = 8000;

// For a context that hands out no graphics context: the widget painted into zeroed pixels over
// the area, which are then drawn as an image at scale 1.
void PaintThroughRaster(RyContext &context, RyCustomValueRef widget, const RyRectangle &area)
{
    // An area that misses the widget altogether leaves nothing to paint and no raster to make.
    if (area.width == 0 || area.height == 0) return;
    // Each pixel takes 4 bytes, so an area 100 wide and 50 high has a stride of 400 and a buffer
    // of 20000 bytes. The buffer must outlive the raster, the graphics context and the image made
    // from it, so it is freed on return, after all of them.
    uint32_t stride = uint32_t(area.width) * 4;
    std::unique_ptr<void, decltype(&std::free)> pixels(std::calloc(size_t{stride} * area.height, 1),
                                                       &std::free);
    if (pixels == nullptr) return;
    RyGRaster raster = {kRyGRasterFormatARGB, area.width, area.height, stride, pixels.get()};
    RyGContextRef graphics = nullptr;
    if (!RyGContextCreateWithRaster(raster, graphics))
    {
        RyErrorReset();
        return;
    }
    // Shifts the area's top left corner to the first pixel. With the area at (30, 40), what the
    // widget paints at (35, 42) lands on pixel (5, 2); the final draw puts the image back at the
    // area's own place.
    RyGContextTranslateCTM(graphics, -float(area.x), -float(area.y));
    RyGContextSave(graphics);
    // A failed paint clears its error, and whatever was painted before the failure is still drawn.
    if (!RyWidgetRef::Paint(widget, graphics)) RyErrorReset();
    RyGContextRestore(graphics);
    RyGContextRelease(graphics);
    RyGImageRef image = nullptr;
    if (!RyGImageCreateWithRaster(raster, image))
    {
        RyErrorReset();
        return;
    }
    RyImageDescriptor descriptor = {};
    descriptor.image = image;
    descriptor.x_scale = descriptor.y_scale = 1;
    context.DrawImage(descriptor, 0, 0, area.width, area.height, area.x, area.y);
    RyGImageRelease(image);
}

} // namespace

RyWidget::RyWidget() = default;

// Copies the ordinary control part alone. Kind, held state and widget start empty, because a
// widget belongs to one host; Clone gives the copy its own through Bind.
RyWidget::RyWidget(const RyWidget &source) : RyControl(source) {}

RyWidget::~RyWidget()
{
    // The widget goes first ("OnDestroy"), while the control is still whole.
    m_widget.reset(nullptr);
}

bool RyWidget::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnWidget(this);
}

uint32_t RyWidget::GetRequiredFileVersion() const
{
    return kWidgetFormat;
}

RyNameRef RyWidget::GetKind() const
{
    return m_kind ? m_kind.get() : kRyEmptyName;
}

// Retains the kind before anything can fail, so a control whose widget cannot be made still saves
// and copies under it. Afterwards the state has a single holder: the live widget on success,
// m_saved_state on failure.
void RyWidget::Bind(RyNameRef kind, RyValueRef state)
{
    RyScriptSetWidgetHooks(RyWidgetRef::EnterHook, RyWidgetRef::LeaveHook);
    m_kind.reset(RyValueRetain(kind));
    RyOwned<RyCustomValue> widget;
    bool ok = RyWidgetRef::CreateRoot(*this, kind, widget.out());
    if (ok)
    {
        m_widget.reset(widget.take());
        // A null pointer means no state and skips the load, while the null value is a state and is
        // loaded.
        if (state != nullptr) ok = RyWidgetRef::Load(m_widget, state);
    }
    if (!ok)
    {
        // A widget that was made but failed to load its state is dropped too. The state passed in
        // is held instead, so CaptureState gives back what was read.
        RyErrorReset();
        m_widget.reset(nullptr);
        if (state != nullptr) m_saved_state.reset(RyValueRetain(state));
        return;
    }
    // The live widget now answers for its state. A copy left here would go stale, and Delete would
    // take it for the current state and skip the capture.
    m_saved_state.reset(nullptr);
    // Open reports a host only if it already has its widget, so a widget bound while the control
    // is open must be reported here.
    if (IsOpenHost() && RyWidgetRouter != nullptr) RyWidgetRouter->HostOpened(*this);
}

// The caller owns the reference it receives. This can fail only while a live widget is saving
// itself; without one the held state is returned, or the null value when none is held.
bool RyWidget::CaptureState(RyValueRef &r_state)
{
    if (m_widget) return RyWidgetRef::Save(m_widget, r_state);
    r_state = RyValueRetain(m_saved_state ? m_saved_state.get() : RyValueOf(kRyNull));
    return true;
}

bool RyWidget::IsInteractive()
{
    uint32_t tool = GetEffectiveTool();
    return tool == kRyToolBrowse || tool == kRyToolHelp;
}

void RyWidget::SetMouseControl(bool on)
{
    if (on)
        RyObjectHandle::AssignFromObject(RyMouseControl, this);
    else if (RyObjectHandle::Get(RyMouseControl) == this)
        RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
}

void RyWidget::RearmToolTip()
{
    TrackToolTip();
    if (RyToolTip *tip = RyToolTipGet()) tip->SetText(GetTooltip());
}

void RyWidget::ReportHandlerError()
{
    RyExecContext context(this);
    (void)RyExtensionCatchError(context);
    // An object already recorded for the error is kept; this control is named only when there is
    // none.
    if (!RyObjectHandle::IsValid(RyErrorObject))
        RyObjectHandle::AssignFromObject(RyErrorObject, this);
    SendErrorDialog();
}

void RyWidget::InheritedPropertyChanged()
{
    if (m_widget) (void)RyWidgetRef::ParentPropertyChanged(m_widget);
}

uint32_t RyWidget::Open()
{
    uint32_t count = RyControl::Open();
    // Only the first of several nested opens reaches the router. It follows the base call, so the
    // control already counts as open when the widget hears of it.
    if (count == 1 && m_widget && RyWidgetRouter != nullptr) RyWidgetRouter->HostOpened(*this);
    return count;
}

uint32_t RyWidget::Close()
{
    // Tested before the base call lowers the count: at 1 this is the last close, and the widget
    // hears of it while the control is still open.
    if (GetOpenCount() == 1 && m_widget && RyWidgetRouter != nullptr)
        RyWidgetRouter->HostClosed(*this);
    return RyControl::Close();
}

bool RyWidget::KeyDown(const char *text, uint32_t key)
{
    if (m_widget && GetEffectiveTool() == kRyToolBrowse && RyWidgetRouter != nullptr &&
        RyWidgetRouter->KeyDown(*this, key))
        return true;
    return RyControl::KeyDown(text, key);
}

bool RyWidget::MouseMove(int16_t x, int16_t y)
{
    // Being disabled shuts out the pointer under the browse tool only; under the other tools a
    // disabled control still gets its moves.
    if (!IsShown() ||
        ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse))
        return false;
    if (GetEffectiveTool() != kRyToolBrowse || RyDragging) return RyControl::MouseMove(x, y);
    SetLastMouse(x, y);
    // Under the browse tool, which the test above leaves, the host is interactive.
    return m_widget && RyWidgetRouter != nullptr &&
           RyWidgetRouter->MouseMoveInteractive(*this, x, y);
}

void RyWidget::MouseUnfocus()
{
    // The same split as in MouseMove: whoever was getting the moves is told that the pointer has
    // left.
    if (GetEffectiveTool() == kRyToolBrowse && !RyDragging && m_widget && RyWidgetRouter != nullptr)
    {
        (void)RyWidgetRouter->MouseLeave(*this);
        return;
    }
    RyControl::MouseUnfocus();
}

bool RyWidget::MouseDown(uint32_t button)
{
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolBrowse)
        return m_widget && RyWidgetRouter != nullptr && RyWidgetRouter->MouseDown(*this, button);
    if (tool == kRyToolPointer)
    {
        // The pressed state lets one press through at a time: a second button is refused until
        // MouseUp clears the state.
        if (HasState(kRyControlStatePressed)) return false;
        ChangeState(true, kRyControlStatePressed);
        if (button == 1)
        {
            PointerMouseDown(true);
            return true;
        }
    }
    // Reached under the other tools, and under the pointer tool for buttons other than 1. Button 3
    // sends "mouseDown" with the parameter 3, and the press counts as handled whatever the message
    // did.
    RyOwned<RyName> message(RyNAME("mouseDown"));
    (void)MessageWithInteger(message, int32_t(button));
    return true;
}

bool RyWidget::MouseUp(uint32_t button, bool released_outside)
{
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolBrowse)
        return m_widget && RyWidgetRouter != nullptr &&
               RyWidgetRouter->MouseUp(*this, button, released_outside);
    if (tool == kRyToolPointer)
    {
        // A release with no press recorded here is refused, so PointerMouseUp does not run without
        // its press.
        if (!HasState(kRyControlStatePressed)) return false;
        ChangeState(false, kRyControlStatePressed);
        if (button == 1) PointerMouseUp(true, released_outside);
    }
    return true;
}

bool RyWidget::MouseDoubleDown(uint32_t button)
{
    return m_widget && RyWidgetRouter != nullptr && IsInteractive() &&
           RyWidgetRouter->MouseDoubleDown(*this, button);
}

bool RyWidget::MouseDoubleUp(uint32_t button)
{
    return m_widget && RyWidgetRouter != nullptr && IsInteractive() &&
           RyWidgetRouter->MouseDoubleUp(*this, button);
}

void RyWidget::DragStart()
{
    RyControl::DragStart();
    // The engine goes on with the drag only when the handler put something on the drag board.
    if (m_widget && RyWidgetRouter != nullptr && RyObjectHandle::Get(RyDragSource) == this &&
        RyDragBoard != nullptr && !RyDragBoard->IsEmpty())
        (void)RyWidgetRouter->MouseLeave(*this);
}

void RyWidget::SetRect(const RyRectangle &rect)
{
    // Compared before the base call, since the reference may show the new rectangle afterwards.
    // Setting the same rectangle again sends the widget no notice.
    const RyRectangle &now = GetRect();
    bool changed =
        rect.x != now.x || rect.y != now.y || rect.width != now.width || rect.height != now.height;
    RyControl::SetRect(rect);
    if (changed && m_widget && RyWidgetRouter != nullptr) RyWidgetRouter->GeometryChanged(*this);
}

void RyWidget::VisibilityChanged(bool visible)
{
    RyControl::VisibilityChanged(visible);
    if (m_widget && RyWidgetRouter != nullptr) RyWidgetRouter->VisibilityChanged(*this, visible);
}

void RyWidget::LayerChanged()
{
    RyControl::LayerChanged();
    if (m_widget && RyWidgetRouter != nullptr) RyWidgetRouter->LayerChanged(*this);
}

void RyWidget::Timer(RyNameRef message, RyParameter *parameters)
{
    RyOwned<RyName> timer(RyNAME("internal"));
    // This message is for the widgets alone. It ends here even with no widget or no parameter, so
    // it does not go on to the ordinary timer handling.
    if (RyNameIsEqualToCaseless(message, timer))
    {
        if (m_widget && RyWidgetRouter != nullptr && parameters != nullptr)
            RyWidgetRouter->Timer(*this, message, parameters->GetValueRef());
        return;
    }
    RyControl::Timer(message, parameters);
}

bool RyWidget::Delete(bool undoable)
{
    RyOwned<RyValue> state;
    // The state is captured while the widget is still alive. A state already held means there is
    // no live widget to ask, and it is kept as it is.
    if (undoable && !m_saved_state)
    {
        if (!CaptureState(state.out()))
        {
            RyErrorReset();
            state.reset(RyValueRetain(kRyNull));
        }
    }
    // A refused delete leaves the widget running and the held state untouched.
    if (!RyControl::Delete(undoable)) return false;
    if (state) m_saved_state.reset(state.take());
    // The widget goes with the control ("OnDestroy"); undo makes it again from the kind and the
    // state kept.
    m_widget.reset(nullptr);
    return true;
}

void RyWidget::Undo(RyUndoRecord &x_record)
{
    RyControl::Undo(x_record);
    if (x_record.kind != kRyUndoRedoDelete || m_widget) return;
    // Both are held by references of their own, because Bind resets the members they come from. If
    // the widget cannot be made again, Bind puts the state back.
    RyOwned<RyName> kind(RyValueRetain(GetKind()));
    RyOwned<RyValue> state(m_saved_state.take());
    Bind(kind, state);
}

void RyWidget::SetNameProperty(RyExecContext &context, RyStringRef text)
{
    // Retained because the base call may release the old name. The comparison is exact, so
    // changing "go" to "Go" is passed on, but setting the same name is not.
    RyOwned<RyName> before(RyValueRetain(GetName()));
    RyControl::SetNameProperty(context, text);
    if (!RyNameIsEqualTo(before, GetName(), kRyStringOptionExact)) InheritedPropertyChanged();
}

RyControl *RyWidget::Clone(bool attach, uint32_t placement, bool invisible)
{
    auto *copy = new (std::nothrow) RyWidget(*this);
    if (copy == nullptr) return nullptr;
    // Placed before it is bound: should this open the copy, it has no widget to report yet, and
    // Bind reports it once the widget is made.
    if (attach) copy->Place(placement, invisible);
    RyOwned<RyValue> state;
    if (!CaptureState(state.out()))
    {
        RyErrorReset();
        state.reset(RyValueRetain(kRyNull));
    }
    // Unlike a load, the copy's "OnLoad" hears the state even when it is the null value.
    copy->Bind(GetKind(), state);
    return copy;
}

RyControl *RyWidget::FindAtPoint(int16_t x, int16_t y)
{
    if (!IsShown()) return nullptr;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return nullptr;
    if (!m_widget || RyWidgetRouter == nullptr) return nullptr;
    return RyWidgetRouter->HitTestHost(*this, x, y);
}

void RyWidget::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite)
{
    // An isolated draw leaves Begin and End to the caller, and a sprite also leaves opacity and
    // ink.
    if (!isolated)
    {
        if (!sprite)
        {
            // Scales percent to a byte, rounding down: 100 gives 255 and 50 gives 127.
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
            context.SetInk(GetInk());
        }
        if (!context.Begin(true)) return;
    }
    if (!m_widget)
    {
        // Without its module the widget shows where it is: its back colour, stippled.
        context.SetForeground(GetDrawingColor(kRyColorBack, false));
        context.SetBackground(RyContext::GetWhite());
        context.SetFillStyle(kRyFillOpaqueStippled, nullptr, 0, 0);
        context.FillRect(GetRect(), false);
        // Puts back a black background and solid fill, so that later drawing in this context is
        // not stippled.
        context.SetBackground(RyContext::GetBlack());
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    }
    else if (RyWidgetRouter != nullptr)
    {
        RyGContext *graphics = nullptr;
        if (context.LockGraphicsContext(graphics))
        {
            if (!RyWidgetRef::Paint(m_widget, graphics)) RyErrorReset();
            context.UnlockGraphicsContext(graphics);
        }
        else
            PaintThroughRaster(context, m_widget, RyRectangleIntersect(dirty, GetRect()));
    }
    if (!isolated) context.End();
}
