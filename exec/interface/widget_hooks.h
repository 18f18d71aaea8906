// What the runtime library asks of widgets, which live floors above it: binding a new widget
// control to the module of its kind, with a state when it is imported, reading back a widget's
// kind and state for its export, calling one of a widget's handlers for the commands that go
// back, go forward, launch a url or do script text in a widget, and showing a widget as a popup.
// The widget library fills the table at start-up (RyWidgetModuleInstall); unset, a new widget
// control stays unbound, no object exports as a widget and the commands reach no handler.
#pragma once

#include "foundation/values/value.h"

class RyExecContext;
class RyObject;
struct RyPoint;

struct RyExecWidgetHooks
{
    // Makes the control's widget of the kind and hands it the state (null for none); a failure
    // leaves the control without a widget, keeping the kind and the state to save.
    void (*bind)(RyObject &control, RyNameRef kind, RyValueRef state);
    // The widget's kind and the state it would save now, as script values; false for an object
    // that is no widget, and then with an error pending only when the state could not be had.
    bool (*save)(RyExecContext &context, RyObject &control, RyNameRef &r_kind, RyValueRef &r_state);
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
