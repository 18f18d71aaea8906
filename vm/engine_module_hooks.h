// The engine module's handlers as the builtin call shims reach them. The module works on the
// script world (objects, messages, the wait loop), floors above the VM, so its library fills
// this table once at start-up (RyScriptInstallEngineModuleHooks) and the shims call through it.
// Left unset, the module starts and stops with nothing to do, its script-object type is the
// null type and every handler throws "engine module not installed".
#pragma once

#include "foundation/values/value.h"

struct RyEngineModuleHooks
{
    bool (*initialize)(void);
    void (*finalize)(void);
    RyTypeInfoRef (*script_object_type_info)(void);
    RyValueRef (*resolve_script_object)(RyStringRef text);
    bool (*script_object_exists)(RyCustomValueRef object, bool &r_exists);
    bool (*script_object_does_not_exist)(RyCustomValueRef object, bool &r_not);
    bool (*get_property)(RyStringRef property, RyCustomValueRef object, RyValueRef &r_value);
    bool (*set_property)(RyValueRef value, RyStringRef property, RyCustomValueRef object);
    bool (*owner)(RyCustomValueRef object, RyCustomValueRef &r_owner);
    bool (*children)(RyCustomValueRef object, RyProperListRef &r_children);
    RyValueRef (*send_to_script_object)(bool is_function, RyStringRef message,
                                        RyCustomValueRef target);
    RyValueRef (*send_to_script_object_with_arguments)(bool is_function, RyStringRef message,
                                                       RyCustomValueRef target,
                                                       RyValueRef arguments);
    bool (*post_to_script_object)(RyStringRef message, RyCustomValueRef target);
    bool (*post_to_script_object_with_arguments)(RyStringRef message, RyCustomValueRef target,
                                                 RyValueRef arguments);
    RyValueRef (*send)(bool is_function, RyStringRef message);
    RyValueRef (*send_with_arguments)(bool is_function, RyStringRef message, RyValueRef arguments);
    bool (*post)(RyStringRef message);
    bool (*post_with_arguments)(RyStringRef message, RyValueRef arguments);
    bool (*caller)(RyCustomValueRef &r_caller);
    bool (*message_was_handled)(bool &r_handled);
    bool (*message_was_not_handled)(bool &r_not);
    RyValueRef (*execute_script)(RyStringRef script);
    RyValueRef (*execute_script_with_arguments)(RyStringRef script, RyProperListRef arguments);
    RyValueRef (*execute_script_in_script_object)(RyStringRef script, RyCustomValueRef target);
    RyValueRef (*execute_script_in_script_object_with_arguments)(RyStringRef script,
                                                                 RyCustomValueRef target,
                                                                 RyProperListRef arguments);
    bool (*log)(RyValueRef message);
    bool (*log_with_values)(RyStringRef format, RyProperListRef values);
    bool (*add_runloop_action)(void *callback, void *context, void *&r_action);
    bool (*remove_runloop_action)(void *action);
    bool (*runloop_wait)(void);
    bool (*runloop_break_wait)(void);
    bool (*column_delimiter)(RyStringRef &r_delimiter);
    bool (*row_delimiter)(RyStringRef &r_delimiter);
    bool (*line_delimiter)(RyStringRef &r_delimiter);
    bool (*item_delimiter)(RyStringRef &r_delimiter);
    bool (*my_resources_folder)(RyStringRef &r_folder);
    bool (*key_is_down)(uint8_t key, bool event, bool &r_down);
    RyValueRef (*resolve_file_path)(RyStringRef path);
    RyValueRef (*resolve_file_path_relative_to_object)(RyStringRef path, RyCustomValueRef object);
};

extern RyEngineModuleHooks RyEngineModuleLayer;

// Fills the table; once, before the VM starts.
void RyScriptInstallEngineModuleHooks(const RyEngineModuleHooks &hooks);
// The builtin module's initialiser and finaliser, which call through the table.
bool RyScriptEngineModuleInitialize(void);
void RyScriptEngineModuleFinalize(void);
