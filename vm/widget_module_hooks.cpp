// What the widget module's handlers do before the widget library fills the table: the module
// starts and stops cleanly, so that programs without widgets still start the VM, and every
// handler fails with a clear error.
#include "vm/widget_module_hooks.h"

#include "vm/module_hooks_unset.h"

namespace
{

constexpr char kNotInstalled[] = "widget module not installed";

} // namespace

#define RY_UNSET(field)                                                                            \
    .field = RyUnsetModuleHook<kNotInstalled, decltype(RyWidgetModuleHooks::field)>::Call

RyWidgetModuleHooks RyWidgetModuleLayer = {
    .initialize = RyUnsetModuleStart,
    .finalize = RyUnsetModuleStop,
    .type_info = RyUnsetModuleType,
    RY_UNSET(exec_redraw_all),
    RY_UNSET(exec_schedule_timer_in),
    RY_UNSET(exec_cancel_timer),
    RY_UNSET(eval_in_edit_mode),
    RY_UNSET(exec_trigger_all),
    RY_UNSET(exec_trigger_all_in_widget),
    RY_UNSET(get_my_script_object),
    RY_UNSET(get_my_name),
    RY_UNSET(get_my_rectangle),
    RY_UNSET(get_my_bounds),
    RY_UNSET(get_my_width),
    RY_UNSET(get_my_height),
    RY_UNSET(get_my_font),
    RY_UNSET(get_my_enabled),
    RY_UNSET(get_my_disabled),
    RY_UNSET(get_my_paint),
    RY_UNSET(get_my_pixel_scale),
    RY_UNSET(get_mouse_position),
    RY_UNSET(get_click_position),
    RY_UNSET(get_click_button),
    RY_UNSET(get_click_count),
    RY_UNSET(get_mouse_button_state),
    RY_UNSET(get_touch_id),
    RY_UNSET(get_touch_position),
    RY_UNSET(get_number_of_touches),
    RY_UNSET(get_position_of_touch),
    RY_UNSET(get_touch_ids),
    RY_UNSET(eval_is_point_within_rect),
    RY_UNSET(eval_is_point_not_within_rect),
    RY_UNSET(exec_popup_menu_at_location),
    RY_UNSET(exec_popup_at_location),
    RY_UNSET(exec_popup_at_location_with_properties),
    RY_UNSET(eval_is_popup),
    RY_UNSET(exec_close_popup),
    RY_UNSET(exec_close_popup_with_result),
    RY_UNSET(eval_this_widget),
    RY_UNSET(eval_the_target),
    RY_UNSET(eval_my_children),
    RY_UNSET(eval_a_new_widget),
    RY_UNSET(exec_place_widget),
    RY_UNSET(exec_place_widget_at),
    RY_UNSET(exec_place_widget_relative),
    RY_UNSET(exec_unplace_widget),
    RY_UNSET(get_property_of_widget),
    RY_UNSET(set_property_of_widget),
    RY_UNSET(get_rectangle_of_widget),
    RY_UNSET(set_rectangle_of_widget),
    RY_UNSET(get_width_of_widget),
    RY_UNSET(set_width_of_widget),
    RY_UNSET(get_height_of_widget),
    RY_UNSET(set_height_of_widget),
    RY_UNSET(get_location_of_widget),
    RY_UNSET(set_location_of_widget),
    RY_UNSET(get_enabled_of_widget),
    RY_UNSET(set_enabled_of_widget),
    RY_UNSET(get_disabled_of_widget),
    RY_UNSET(set_disabled_of_widget),
    RY_UNSET(get_annotation_of_widget),
    RY_UNSET(set_annotation_of_widget),
    RY_UNSET(get_native_layer_of_widget),
    RY_UNSET(set_native_layer_of_widget),
    RY_UNSET(get_stack_native_view_of_widget),
    RY_UNSET(get_stack_native_display_of_widget),
    RY_UNSET(get_my_native_layer),
    RY_UNSET(set_my_native_layer),
    RY_UNSET(get_my_stack_native_view),
    RY_UNSET(get_my_stack_native_display),
    RY_UNSET(get_native_layer_can_render_to_context),
    RY_UNSET(set_native_layer_can_render_to_context),
    RY_UNSET(get_my_native_layer_can_render_to_context),
    RY_UNSET(set_my_native_layer_can_render_to_context),
};
#undef RY_UNSET

void RyScriptInstallWidgetModuleHooks(const RyWidgetModuleHooks &hooks)
{
    RyWidgetModuleLayer = hooks;
}

bool RyScriptWidgetModuleInitialize(void)
{
    return RyWidgetModuleLayer.initialize();
}

void RyScriptWidgetModuleFinalize(void)
{
    RyWidgetModuleLayer.finalize();
}
