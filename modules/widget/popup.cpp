// Popups of widget code. The menu is the engine's own popup menu at a point of the screen. The
// popup widget is an engine-internal stack of one card, recorded as the root's menu stack so that
// every press reaches it, opened as a popup window at the point at the widget's preferred size;
// its wait is a modal window's, and it goes between events once closed. The widget module's rows
// reach both through the current widget; `popup widget` of scripts through the runtime's hook.
#include "modules/widget/popup.h"

#include <algorithm>
#include <cmath>

#include "controls/button/popup_menu.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "modules/widget/module.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/run_state.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "vm/widget_module_hooks.h"

namespace
{

// Each wait's limit, in seconds: any event ends it sooner.
constexpr double kWaitStep = 10.0;

RyPopupWidget *s_popup = nullptr;

int16_t Clamp(double value)
{
    if (std::isnan(value)) return 0;
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

bool Inside(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

// The screen point of a location in the current widget's coordinates, the pointer when none is
// given; false with the error pending when a location is given to a widget with no host.
bool ScreenPointOf(RyCustomValueRef widget, RyValueRef location, RyPoint &r_point)
{
    if (location == nullptr || location == RyValueOf(kRyNull))
    {
        RyScreenContextGet().QueryMouse(r_point.x, r_point.y);
        return true;
    }
    RyWidget *host = RyWidgetRef::Node(widget)->GetHost();
    RyStack *stack = host != nullptr ? host->GetControlStack() : nullptr;
    if (stack == nullptr) return RyWidgetModule::ThrowNoCurrentWidget();
    auto point = reinterpret_cast<RyCustomValueRef>(location);
    RyWidgetPoint at = {};
    if (!RyCanvasPointGetX(point, at.x) || !RyCanvasPointGetY(point, at.y)) return false;
    RyWidgetPoint global = RyWidgetRef::MapPointToGlobal(widget, at);
    r_point = stack->StackToGlobalLoc({Clamp(global.x), Clamp(global.y)});
    return true;
}

// The size the widget asks for: its "preferredSize", two numbers, else the control's own.
bool PreferredSize(RyWidget &control, uint16_t &r_width, uint16_t &r_height)
{
    r_width = control.GetRect().width;
    r_height = control.GetRect().height;
    RyOwned<RyName> name(RyNAME("preferredSize"));
    RyCustomValueRef widget = control.GetWidget();
    if (!RyWidgetRef::HasProperty(widget, name)) return true;
    RyOwned<RyValue> value;
    if (!RyWidgetRef::GetProperty(widget, name, value.out()))
    {
        RyErrorReset();
        return true;
    }
    if (value == nullptr || value.get() == RyValueOf(kRyNull)) return true;
    auto *list = RyValueGetTypeCode(value) == kRyValueTypeCodeProperList
                     ? RyValueAs<RyProperList>(value.get())
                     : nullptr;
    if (list != nullptr && RyProperListGetLength(list) == 0) return true;
    RyValueRef sizes[2] = {};
    bool numbers = list != nullptr && RyProperListGetLength(list) == 2;
    for (uint32_t i = 0; numbers && i < 2; i++)
    {
        sizes[i] = RyProperListFetchElementAtIndex(list, i);
        numbers = RyValueGetTypeCode(sizes[i]) == kRyValueTypeCodeNumber;
    }
    if (!numbers) return RyErrorCreateAndThrow(kRyWidgetSizeFormatErrorTypeInfo, nullptr);
    auto size = [](RyValueRef number)
    {
        double real = RyNumberFetchAsReal(RyValueAs<RyNumber>(number));
        return uint16_t(std::isnan(real) ? 0 : std::clamp(real, 0.0, 32767.0));
    };
    r_width = size(sizes[0]);
    r_height = size(sizes[1]);
    return true;
}

// Each key and value of the array set on the widget as its property.
bool SetProperties(RyWidget &control, RyArrayRef properties)
{
    if (properties == nullptr) return true;
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef value = nullptr;
    while (RyArrayIterate(properties, cursor, key, value))
        if (!RyWidgetRef::SetProperty(control.GetWidget(), key, value)) return false;
    return true;
}

// Goes between events, as a stack deleted from a handler does.
void Discard(RyPopupWidget *popup)
{
    if (RyDispatcher != nullptr) RyDispatcher->RemoveInternalStack(popup);
    if (RyStacksToDelete == nullptr || !RyStacksToDelete->Add(popup))
    {
        RyErrorReset();
        delete popup;
    }
}

// The current widget's popup: the current popup when the widget is its control's.
RyPopupWidget *PopupOfCurrent(RyCustomValueRef widget)
{
    RyPopupWidget *popup = s_popup;
    if (popup == nullptr || popup->GetControl() == nullptr) return nullptr;
    return RyWidgetRef::Node(widget)->GetHost() == popup->GetControl() ? popup : nullptr;
}

RyValueRef PopupMenu(RyStringRef menu, RyValueRef location)
{
    RyCustomValueRef current = nullptr;
    RyPoint at = {};
    if (!RyWidgetModule::RequireCurrent(current) || !ScreenPointOf(current, location, at))
        return nullptr;
    RyOwned<RyString> pick;
    if (!RyPopupMenuRun(menu, at, pick.out())) return nullptr;
    return RyValueOf(pick.take());
}

RyValueRef PopupWithProperties(RyStringRef kind, RyValueRef location, RyArrayRef properties)
{
    RyCustomValueRef current = nullptr;
    RyPoint at = {};
    if (!RyWidgetModule::RequireCurrent(current)) return nullptr;
    RyWidget *host = RyWidgetRef::Node(current)->GetHost();
    RyStack *stack = host != nullptr ? host->GetControlStack() : nullptr;
    // Over a stack that is not shown, nothing pops up.
    if (stack == nullptr || stack->GetOpenCount() == 0 || !host->IsVisible(true)) return nullptr;
    if (!ScreenPointOf(current, location, at)) return nullptr;
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreate(kind, name.out()) || !RyPopupWidgetRun(name, at, properties, value))
        return nullptr;
    return value;
}

RyValueRef Popup(RyStringRef kind, RyValueRef location)
{
    return PopupWithProperties(kind, location, nullptr);
}

bool IsPopup(bool &r_popup)
{
    RyCustomValueRef current = nullptr;
    if (!RyWidgetModule::RequireCurrent(current)) return false;
    r_popup = PopupOfCurrent(current) != nullptr;
    return true;
}

bool ClosePopupWithResult(RyValueRef result)
{
    RyCustomValueRef current = nullptr;
    if (!RyWidgetModule::RequireCurrent(current)) return false;
    if (RyPopupWidget *popup = PopupOfCurrent(current))
        popup->CloseWithResult(result != nullptr ? result : RyValueOf(kRyNull));
    return true;
}

bool ClosePopup()
{
    return ClosePopupWithResult(RyValueOf(kRyNull));
}

// `popup widget` of scripts: the point in the coordinates of the stack under the mouse.
bool PopupForScripts(RyExecContext &context, RyNameRef kind, const RyPoint *point,
                     RyArrayRef properties, RyValueRef &r_value)
{
    RyPoint at = {};
    RyObject *under = RyObjectHandle::Get(RyMouseStack);
    if (point != nullptr && under != nullptr && under->GetType() == kRyTypeStack)
        at = static_cast<RyStack *>(under)->StackToGlobalLoc(*point);
    else if (point != nullptr)
        at = *point;
    else
        RyScreenContextGet().QueryMouse(at.x, at.y);
    RyValueRef value = nullptr;
    if (!RyPopupWidgetRun(kind, at, properties, value)) return false;
    if (value == RyValueOf(kRyNull))
    {
        RyValueRelease(value);
        r_value = nullptr;
        return true;
    }
    if (!RyExtensionConvertToScriptType(context, value))
    {
        RyValueRelease(value);
        return false;
    }
    r_value = value;
    return true;
}

} // namespace

RyPopupWidget::RyPopupWidget()
{
    RyOwned<RyName> name(RyNAME("Popup Widget"));
    SetName(name);
    SetReceivesMessages(false);
    AddQuietCard();
}

RyPopupWidget::~RyPopupWidget()
{
    RyValueRelease(m_result);
}

RyPopupWidget *RyPopupWidget::GetCurrent()
{
    return s_popup;
}

bool RyPopupWidget::MouseDown(uint32_t button)
{
    // Where the press is on the screen, whichever window it came to.
    RyObject *under = RyObjectHandle::Get(RyInputState.mouse_stack);
    RyRectangle from = under != nullptr ? under->GetRect() : RyRectangle{};
    int32_t x = from.x + RyInputState.mouse_x, y = from.y + RyInputState.mouse_y;
    RyRectangle control = m_control != nullptr ? m_control->GetRect() : RyRectangle{};
    control.x = int16_t(control.x + GetRect().x);
    control.y = int16_t(control.y + GetRect().y);
    if (m_control != nullptr && Inside(control, x, y)) return RyStack::MouseDown(button);
    CloseWithResult(RyValueOf(kRyNull));
    return true;
}

void RyPopupWidget::CloseWithResult(RyValueRef result)
{
    RyValueRef kept = RyValueRetain(result);
    RyValueRelease(m_result);
    m_result = kept;
    CloseWindow();
    if (RyDispatcher != nullptr && RyDispatcher->GetMenuStack() == this)
        RyDispatcher->ClearMenuStack();
}

bool RyPopupWidgetRun(RyNameRef kind, RyPoint at, RyArrayRef properties, RyValueRef &r_value)
{
    if (RyDispatcher == nullptr) return RyErrorThrowGeneric(RySTR("no engine to show a popup"));
    auto *popup = new (std::nothrow) RyPopupWidget;
    if (popup == nullptr || popup->GetCurrentCard() == nullptr)
    {
        delete popup;
        return RyErrorThrowOutOfMemory();
    }
    RyPopupWidget *previous = s_popup;
    s_popup = popup;
    popup->SetOwner(RyDispatcher);
    RyDispatcher->AppendInternalStack(popup);
    RyObjectHandle *self = nullptr;
    RyObjectHandle::AssignFromObject(self, popup);
    auto fail = [&]
    {
        // The error outlives the closing, which may run handlers of its own.
        RyErrorRef error = nullptr;
        bool caught = RyErrorCatch(error);
        s_popup = previous;
        if (RyObjectHandle::IsValid(self))
        {
            popup->CloseWindow();
            Discard(popup);
        }
        RyObjectHandle::Release(self);
        if (caught)
        {
            RyErrorReset();
            (void)RyErrorThrow(error);
            RyValueRelease(error);
        }
        return false;
    };
    auto *control = new (std::nothrow) RyWidget;
    if (control == nullptr) return RyErrorThrowOutOfMemory() || fail();
    if (!control->AttachAsNew(*popup->GetCurrentCard(), *popup, false))
    {
        delete control;
        return fail();
    }
    popup->m_control = control;
    control->Bind(kind, nullptr);
    uint16_t width = 0, height = 0;
    if (control->GetWidget() == nullptr)
    {
        if (!RyErrorIsPending())
            (void)RyErrorThrowGeneric(RySTR("the widget of the popup could not be made"));
        return fail();
    }
    if (!SetProperties(*control, properties) || !PreferredSize(*control, width, height))
        return fail();
    RyDispatcher->SetMenuStack(popup);
    control->SetRect({0, 0, width, height});
    popup->SetRect({at.x, at.y, width, height});
    if (popup->OpenWindow({at.x, at.y, width, height}, kRyStackModePopup, nullptr, 1, 0) == 0 ||
        !RyObjectHandle::IsValid(self))
    {
        if (RyDispatcher->GetMenuStack() == popup) RyDispatcher->ClearMenuStack();
        return fail();
    }
    RyScreenContext &screen = RyScreenContextGet();
    while (RyObjectHandle::IsValid(self) && popup->GetOpenCount() != 0 && RyQuitFlag == 0)
    {
        RyResetLockState(false);
        if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
            RyEngineDoPendingActions(kRyPendingScreenUpdate);
        screen.HandleSignals();
        if (screen.Wait(kWaitStep, true, true)) break;
    }
    RyValueRef result = nullptr;
    if (RyObjectHandle::IsValid(self))
    {
        if (popup->GetOpenCount() != 0) popup->CloseWithResult(RyValueOf(kRyNull));
        // Closed some other way, it is still the root's menu stack.
        if (RyDispatcher->GetMenuStack() == popup) RyDispatcher->ClearMenuStack();
        result = RyValueRetain(popup->m_result != nullptr ? popup->m_result : RyValueOf(kRyNull));
        Discard(popup);
    }
    else
        result = RyValueRetain(RyValueOf(kRyNull));
    RyObjectHandle::Release(self);
    s_popup = previous;
    r_value = result;
    return true;
}

void RyWidgetFillPopupHooks(RyWidgetModuleHooks &x_hooks)
{
    x_hooks.exec_popup_menu_at_location = PopupMenu;
    x_hooks.exec_popup_at_location = Popup;
    x_hooks.exec_popup_at_location_with_properties = PopupWithProperties;
    x_hooks.eval_is_popup = IsPopup;
    x_hooks.exec_close_popup = ClosePopup;
    x_hooks.exec_close_popup_with_result = ClosePopupWithResult;
    RyExecWidgets.popup = PopupForScripts;
}
