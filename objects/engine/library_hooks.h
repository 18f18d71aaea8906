// What the engine's life cycle and the message path ask of the libraries above the object model
// that keep engine-wide state of their own: the runtime library (its settings, the font files
// it loaded, its interface state and its date formats) and the extension module (its registry
// of loaded libraries). Each installs its part once, before start-up; a part left null does
// nothing, so that an engine without that library starts, runs and stops as if it had nothing
// to say.
#pragma once

#include "script/exec_context.h"

class RyObject;
class RyParameter;

// Installed by the runtime library (RyExecInstallEngineHooks). Each runs at its fixed place in
// RyEngineResetDefaults and RyEngineShutdown.
struct RyEngineRuntimeHooks
{
    // The last step of every reset to the defaults: the date and file settings back to theirs.
    void (*reset_defaults)();
    // Shut-down's first step, before the screen goes, since the screen unloads them: every
    // font file loaded by script.
    void (*finalize_fonts)();
    // Right after the engine variables go: the interface state the runtime kept.
    void (*finalize_interface)();
    // After the event hooks are cleared: the date format tables.
    void (*finalize_formats)();
};
extern RyEngineRuntimeHooks RyEngineRuntime;

// Installed by the widget library (RyWidgetModuleInstall): the one router of widget events,
// made after the engine's defaults are set (it copies the double-click limits) and deleted at
// shut-down, and what compiled code asks of the widget whose handler runs. Null makes no router
// and leaves no widget current.
struct RyEngineWidgetHooks
{
    // False fails start-up.
    bool (*create_router)();
    void (*destroy_router)();
    // True while a widget's handler runs, with its host control (null for an unplaced child).
    bool (*current_host)(RyObject *&r_host);
    // True while a child widget's handler runs: its posts go to its parent at once.
    bool (*current_is_child)();
    // "On" + the message to the current child's parent, the child being its target.
    bool (*post_to_parent)(RyStringRef message, RyProperListRef arguments);
    // The engine's tool changed (after the native views heard it).
    void (*tool_changed)();
};
extern RyEngineWidgetHooks RyEngineWidgets;

// Installed by the extension module (RyExtensionInstallEngineHooks).
struct RyEngineExtensionHooks
{
    // Initialisation, after the widget router exists; false fails start-up. Null succeeds.
    bool (*initialize)();
    // Shut-down, after the open stacks closed and the screen ran its last actions.
    void (*finalize)();
    // The last step of the message path for commands and functions nothing else took: the
    // status of the loaded library's handler, kRyExecStatusNotHandled when none has one. Null
    // handles nothing.
    RyExecStatus (*handle_message)(RyExecContext &context, RyNameRef name, RyParameter *parameters);
};
extern RyEngineExtensionHooks RyEngineExtensions;
