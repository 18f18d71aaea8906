// The widget module's native layers: a root widget's host control may show a window another
// component made in place of the widget's drawing. The handlers on a given widget apply the
// owner check, the "My" forms need the current widget to be a root; without a native view a
// getter delivers the null pointer, never an unset value.
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "modules/widget/module.h"
#include "platform/interface/native_view.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"
#include "vm/widget_module_hooks.h"

namespace
{

// The host of a root widget the caller may reach; NoCurrentWidgetError for a child, which has
// no native layer, or an unplaced one.
bool RootHost(RyCustomValueRef widget, RyWidget *&r_host)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    RyWidgetBase *node = RyWidgetRef::Node(widget);
    r_host = node->IsRoot() ? node->GetHost() : nullptr;
    return r_host != nullptr || RyWidgetModule::ThrowNoCurrentWidget();
}

bool CurrentRootHost(RyWidget *&r_host)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) && RootHost(widget, r_host);
}

void *LayerOf(RyWidget &host)
{
    RyNativeView *view = host.GetNativeView();
    return view != nullptr ? reinterpret_cast<void *>(uintptr_t(view->GetNativeView())) : nullptr;
}

bool SetLayer(RyWidget &host, void *layer)
{
    return host.SetNativeView(uint64_t(uintptr_t(layer)));
}

void *StackViewOf(RyWidget &host)
{
    auto *stack = static_cast<RyStack *>(host.GetControlStack());
    const RyPlatformWindow *window = stack != nullptr ? stack->GetWindow() : nullptr;
    return window != nullptr ? window->handle : nullptr;
}

void *DisplayOf()
{
    void *display = nullptr;
    return RyScreenContextGet().GetNativeDisplay(display) ? display : nullptr;
}

bool GetLayerOfWidget(RyCustomValueRef widget, void *&r_layer)
{
    RyWidget *host = nullptr;
    if (!RootHost(widget, host)) return false;
    r_layer = LayerOf(*host);
    return true;
}

bool SetLayerOfWidget(void *layer, RyCustomValueRef widget)
{
    RyWidget *host = nullptr;
    return RootHost(widget, host) && SetLayer(*host, layer);
}

bool GetStackViewOfWidget(RyCustomValueRef widget, void *&r_view)
{
    RyWidget *host = nullptr;
    if (!RootHost(widget, host)) return false;
    r_view = StackViewOf(*host);
    return true;
}

bool GetDisplayOfWidget(RyCustomValueRef widget, void *&r_display)
{
    RyWidget *host = nullptr;
    if (!RootHost(widget, host)) return false;
    r_display = DisplayOf();
    return true;
}

bool GetMyLayer(void *&r_layer)
{
    RyWidget *host = nullptr;
    if (!CurrentRootHost(host)) return false;
    r_layer = LayerOf(*host);
    return true;
}

bool SetMyLayer(void *layer)
{
    RyWidget *host = nullptr;
    return CurrentRootHost(host) && SetLayer(*host, layer);
}

bool GetMyStackView(void *&r_view)
{
    RyWidget *host = nullptr;
    if (!CurrentRootHost(host)) return false;
    r_view = StackViewOf(*host);
    return true;
}

bool GetMyDisplay(void *&r_display)
{
    RyWidget *host = nullptr;
    if (!CurrentRootHost(host)) return false;
    r_display = DisplayOf();
    return true;
}

bool CanRender(RyWidget &host, bool &r_can)
{
    RyNativeView *view = host.GetNativeView();
    r_can = view != nullptr && view->GetCanRenderToContext();
    return true;
}

void SetCanRender(RyWidget &host, bool can)
{
    if (RyNativeView *view = host.GetNativeView()) view->SetCanRenderToContext(can);
}

bool GetCanRenderOfWidget(RyCustomValueRef widget, bool &r_can)
{
    RyWidget *host = nullptr;
    return RootHost(widget, host) && CanRender(*host, r_can);
}

bool SetCanRenderOfWidget(bool can, RyCustomValueRef widget)
{
    RyWidget *host = nullptr;
    if (!RootHost(widget, host)) return false;
    SetCanRender(*host, can);
    return true;
}

bool GetMyCanRender(bool &r_can)
{
    RyWidget *host = nullptr;
    return CurrentRootHost(host) && CanRender(*host, r_can);
}

bool SetMyCanRender(bool can)
{
    RyWidget *host = nullptr;
    if (!CurrentRootHost(host)) return false;
    SetCanRender(*host, can);
    return true;
}

} // namespace

void RyWidgetFillNativeLayerHooks(RyWidgetModuleHooks &x_hooks)
{
    x_hooks.get_native_layer_of_widget = GetLayerOfWidget;
    x_hooks.set_native_layer_of_widget = SetLayerOfWidget;
    x_hooks.get_stack_native_view_of_widget = GetStackViewOfWidget;
    x_hooks.get_stack_native_display_of_widget = GetDisplayOfWidget;
    x_hooks.get_my_native_layer = GetMyLayer;
    x_hooks.set_my_native_layer = SetMyLayer;
    x_hooks.get_my_stack_native_view = GetMyStackView;
    x_hooks.get_my_stack_native_display = GetMyDisplay;
    x_hooks.get_native_layer_can_render_to_context = GetCanRenderOfWidget;
    x_hooks.set_native_layer_can_render_to_context = SetCanRenderOfWidget;
    x_hooks.get_my_native_layer_can_render_to_context = GetMyCanRender;
    x_hooks.set_my_native_layer_can_render_to_context = SetMyCanRender;
}
