// What the engine module's handlers do before its library fills the table: the module starts
// and stops cleanly, so that programs without the script world still start the VM, and every
// handler fails with a clear error.
#include "vm/engine_module_hooks.h"

#include "vm/module_hooks_unset.h"

namespace
{

// A named array with static storage, because a string literal cannot itself be a template
// argument.
constexpr char kNotInstalled[] = "engine module not installed";

} // namespace

// The field's own pointer type selects the stub's signature, so RY_UNSET(post) needs a Call that
// fits bool (*)(RyStringRef), and a changed signature in the struct carries through here.
#define RY_UNSET(field)                                                                            \
    .field = RyUnsetModuleHook<kNotInstalled, decltype(RyEngineModuleHooks::field)>::Call

// Entries must keep the struct's declaration order, as C++ designated initialisers require. A
// field left out would be a null pointer, and calling it would crash instead of throwing the
// error.
RyEngineModuleHooks RyEngineModuleLayer = {
    .initialize = RyUnsetModuleStart,
    .finalize = RyUnsetModuleStop,
    .script_object_type_info = RyUnsetModuleType,
    RY_UNSET(resolve_script_object),
    RY_UNSET(script_object_exists),
    RY_UNSET(script_object_does_not_exist),
    RY_UNSET(get_property),
    RY_UNSET(set_property),
    RY_UNSET(owner),
    RY_UNSET(children),
    RY_UNSET(send_to_script_object),
    RY_UNSET(send_to_script_object_with_arguments),
    RY_UNSET(post_to_script_object),
    RY_UNSET(post_to_script_object_with_arguments),
    RY_UNSET(send),
    RY_UNSET(send_with_arguments),
    RY_UNSET(post),
    RY_UNSET(post_with_arguments),
    RY_UNSET(caller),
    RY_UNSET(message_was_handled),
    RY_UNSET(message_was_not_handled),
    RY_UNSET(execute_script),
    RY_UNSET(execute_script_with_arguments),
    RY_UNSET(execute_script_in_script_object),
    RY_UNSET(execute_script_in_script_object_with_arguments),
    RY_UNSET(log),
    RY_UNSET(log_with_values),
    RY_UNSET(add_runloop_action),
    RY_UNSET(remove_runloop_action),
    RY_UNSET(runloop_wait),
    RY_UNSET(runloop_break_wait),
    RY_UNSET(column_delimiter),
    RY_UNSET(row_delimiter),
    RY_UNSET(line_delimiter),
    RY_UNSET(item_delimiter),
    RY_UNSET(my_resources_folder),
    RY_UNSET(key_is_down),
    RY_UNSET(resolve_file_path),
    RY_UNSET(resolve_file_path_relative_to_object),
};
#undef RY_UNSET

// Replaces the whole table by copy, so the argument need not outlive the call. Nothing is merged:
// a null field in it overwrites the stub that stood there.
void RyScriptInstallEngineModuleHooks(const RyEngineModuleHooks &hooks)
{
    RyEngineModuleLayer = hooks;
}

bool RyScriptEngineModuleInitialize(void)
{
    return RyEngineModuleLayer.initialize();
}

// Looks the hook up at call time, so a table installed after initialisation would have its
// finalize run without its own initialize.
void RyScriptEngineModuleFinalize(void)
{
    RyEngineModuleLayer.finalize();
}
