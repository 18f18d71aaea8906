// The engine module: what compiled extension code may do in the script world. Script objects
// are values that refer to engine objects; the module sends, posts and executes messages for
// them, reads and writes their properties, logs to the default stack's card and runs the
// engine's wait. While the script-access counter is above 0 (a widget painting, being made or
// destroyed), every operation that reaches scripts is refused.
#pragma once

#include "foundation/values/value.h"
#include "script/exec_context.h"

class RyObject;
class RyParameter;

// Fills the VM's engine-module table; once, before the VM starts.
void RyEngineModuleInstall();

// The named type "com.vantrel.engine.ScriptObject", null until the module starts.
extern RyTypeInfoRef kRyEngineScriptObjectTypeInfo;
extern RyTypeInfoRef kRyEngineScriptObjectDoesNotExistErrorTypeInfo;
extern RyTypeInfoRef kRyEngineScriptObjectNoContextErrorTypeInfo;

struct RyEngineScriptObject
{
    // A script object of the object (none for a script object of nothing) and the part.
    [[nodiscard]] static bool Create(RyObject *object, uint32_t part, RyCustomValueRef &r_value);
    // The object while it lives, else null; the part in either case.
    static RyObject *Resolve(RyCustomValueRef value, uint32_t &r_part);
};

struct RyEngineModule
{
    [[nodiscard]] static bool Initialize();
    static void Finalize();

    static void BlockScriptAccess();
    static void UnblockScriptAccess();
    // Throws "script access not allowed" while the counter is above 0.
    [[nodiscard]] static bool CheckAccess();
    // The script object's live object, else "object does not exist".
    [[nodiscard]] static bool CheckExists(RyCustomValueRef value, RyObject *&r_object,
                                          uint32_t &r_part);

    // The host control of the widget whose handler runs, else the current card of the default
    // stack; "no default stack" when there is none (an unplaced child widget has no host).
    [[nodiscard]] static bool GetDefaultTarget(RyObject *&r_target);

    // One property word, optionally after short, abbreviated or long before name, id or owner,
    // gives its id; anything else the custom property.
    static uint32_t PropertyIdFromName(RyStringRef name);
    // Null for a read that gave nothing.
    [[nodiscard]] static bool GetPropertyOfObject(RyExecContext &context, RyStringRef name,
                                                  RyObject &object, uint32_t part,
                                                  RyValueRef &r_value);
    [[nodiscard]] static bool SetPropertyOfObject(RyExecContext &context, RyStringRef name,
                                                  RyObject &object, uint32_t part,
                                                  RyValueRef value);

    // The arguments (a proper list, or null for none) as a chain of script parameters.
    [[nodiscard]] static bool MakeParameters(RyExecContext &context, RyValueRef arguments,
                                             RyParameter *&r_first);
    // Each answers the result as an extension value, null for nothing; null with an error
    // pending on failure.
    static RyValueRef SendMessage(bool is_function, RyStringRef message, RyObject &object,
                                  RyValueRef arguments);
    [[nodiscard]] static bool PostMessage(RyStringRef message, RyObject &object,
                                          RyValueRef arguments);
    static RyValueRef ExecuteScript(RyStringRef text, RyObject *object, RyValueRef arguments);
    // Unchanged when absolute; else beside the stack's file (the default target's stack without
    // one), else as the system resolves it, else unchanged.
    static RyValueRef ResolvePath(RyStringRef path, RyObject *stack);

    // The outcome of the last send.
    static bool s_message_handled;
};

// Appends the value's description to the log buffer, a line feed between entries, and queues one
// flush that sends "logChanged" with the whole buffer to the default stack's current card.
[[nodiscard]] bool RyEngineExecLog(RyValueRef message);
// "%@" takes the next element's description ("<overflow>" past the last).
[[nodiscard]] bool RyEngineExecLogWithValues(RyStringRef format, RyProperListRef values);
// Empties the log buffer made by the module's start-up.
[[nodiscard]] bool RyEngineLogInitialize();
void RyEngineLogFinalize();

// The script's description: "valid" alone when it does not compile; null with the error
// pending for a script object whose object is gone.
RyValueRef RyEngineExecDescribeScriptOfScriptObject(RyCustomValueRef object, bool detailed);

// The module's remaining handlers, as the VM's table names them.
void RyEngineFillServiceHooks(struct RyEngineModuleHooks &x_hooks);
void RyEngineFillObjectHooks(struct RyEngineModuleHooks &x_hooks);
void RyEngineFillMessageHooks(struct RyEngineModuleHooks &x_hooks);
// Fills the tables of the browser and JavaScript-object modules.
void RyEngineWebModulesInstall();
