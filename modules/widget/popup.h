// Popups of widget code: a menu at a point, and a widget of a kind shown in a window of its own
// (the popup, a stack of one card holding one widget control) until its widget closes it with a
// result or a press lands outside it. Popups nest: the current popup is saved and restored around
// each.
#pragma once

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"
#include "stack/core/stack.h"

class RyWidget;
struct RyWidgetModuleHooks;

class RyPopupWidget : public RyStack
{
  public:
    // Named "Popup Widget", hearing no messages, with one card of its own and no font.
    RyPopupWidget();
    ~RyPopupWidget() override;
    // A press inside the widget control goes to the card; any other closes the popup.
    bool MouseDown(uint32_t button) override;
    RyWidget *GetControl() const { return m_control; }
    // The popup shown now; null when none is.
    static RyPopupWidget *GetCurrent();
    // Keeps the result (retained) and closes the popup.
    void CloseWithResult(RyValueRef result);

  private:
    friend bool RyPopupWidgetRun(RyNameRef, RyPoint, RyArrayRef, RyValueRef &);
    RyWidget *m_control = nullptr;
    RyValueRef m_result = nullptr;
};

// Shows a widget of the kind with the properties set on it, its top left at the screen point, and
// waits, the engine dispatching, until it closes or the engine quits. True with the value it
// closed with (the null value when dismissed); false with the error pending when no popup could
// be shown.
bool RyPopupWidgetRun(RyNameRef kind, RyPoint at, RyArrayRef properties, RyValueRef &r_value);

void RyWidgetFillPopupHooks(RyWidgetModuleHooks &x_hooks);
