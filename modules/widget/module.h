// The widget module as compiled widget code calls it, and the widget library's start-up: the
// current widget (set by the VM's hooks around every call into a widget module), the module's
// type and error types, the table of handlers the VM's shims reach, and the hooks by which the
// runtime library binds a new widget control and reaches a widget's handlers.
#pragma once

#include "foundation/values/value.h"

struct RyWidgetModuleHooks;

// Fills the VM's widget-module table, registers the control kind and installs the runtime
// library's widget hooks; once, before the VM starts.
void RyWidgetModuleInstall();

struct RyWidgetModule
{
    // Borrowed; null outside widget code.
    static RyCustomValueRef s_current;

    [[nodiscard]] static bool Initialize();
    static void Finalize();
    // The engine's one event router, with the engine's double-click limits.
    [[nodiscard]] static bool CreateRouter();
    static void DestroyRouter();
    // The current widget, else NoCurrentWidgetError.
    [[nodiscard]] static bool RequireCurrent(RyCustomValueRef &r_widget);
    // Throws NoCurrentWidgetError; answers false.
    static bool ThrowNoCurrentWidget();
    // A widget with a parent may be reached only by that parent.
    [[nodiscard]] static bool CheckOwner(RyCustomValueRef widget);
    // The engine module's post from a child: "On" + the message to the parent, at once, the
    // child being the target.
    [[nodiscard]] static bool PostToParent(RyStringRef message, RyProperListRef arguments);
};

extern RyTypeInfoRef kRyWidgetNoCurrentWidgetErrorTypeInfo;
extern RyTypeInfoRef kRyWidgetSizeFormatErrorTypeInfo;

// The module's handlers, as the VM's table names them.
void RyWidgetFillHandlerHooks(RyWidgetModuleHooks &x_hooks);
void RyWidgetFillNativeLayerHooks(RyWidgetModuleHooks &x_hooks);
