// What the runtime library asks of widgets, which live floors above it: binding a new widget
// control to the module of its kind, and calling one of a widget's handlers for the commands
// that go back, go forward, launch a url or do script text in a widget, and showing a widget
// as a popup. The widget library
// fills the table at start-up (RyWidgetModuleInstall); unset, a new widget control stays
// unbound and the commands reach no handler.
#pragma once

#include "foundation/values/value.h"

class RyExecContext;
class RyObject;
struct RyPoint;

struct RyExecWidgetHooks
{
    // Makes the control's widget of the kind; a failure leaves the control without one.
    void (*bind)(RyObject &control, RyNameRef kind);
    // Calls the handler of the control's widget, with the text when the handler takes one
    // parameter (null for none).
    void (*send)(RyObject &control, RyNameRef handler, RyStringRef text);
    // Shows a widget of the kind with the properties at the point (in the coordinates of the
    // stack under the mouse; at the pointer when null) and waits until it closes: the value it
    // closed with as a script value, null when it was dismissed; false with the error pending
    // when none could be shown.
    bool (*popup)(RyExecContext &context, RyNameRef kind, const RyPoint *point,
                  RyArrayRef properties, RyValueRef &r_value);
};
extern RyExecWidgetHooks RyExecWidgets;
