// The widget module's handlers as the builtin call shims reach them. The module works on widgets
// hosted in stacks, floors above the VM, so the widget library fills this table once at start-up
// (RyScriptInstallWidgetModuleHooks) and the shims call through it. Left unset, the module starts
// and stops with nothing to do, its widget type is the null type and every handler throws
// "widget module not installed".
#pragma once

#include "foundation/values/value.h"

struct RyWidgetModuleHooks
{
    bool (*initialize)(void);
    void (*finalize)(void);
    RyTypeInfoRef (*type_info)(void);
    bool (*exec_redraw_all)(void);
    bool (*exec_schedule_timer_in)(double);
    bool (*exec_cancel_timer)(void);
    bool (*eval_in_edit_mode)(bool &);
    bool (*exec_trigger_all)(void);
    bool (*exec_trigger_all_in_widget)(RyCustomValueRef);
    bool (*get_my_script_object)(RyCustomValueRef &);
    bool (*get_my_name)(RyStringRef &);
    bool (*get_my_rectangle)(RyCustomValueRef &);
    bool (*get_my_bounds)(RyCustomValueRef &);
    bool (*get_my_width)(RyNumberRef &);
    bool (*get_my_height)(RyNumberRef &);
    bool (*get_my_font)(RyCustomValueRef &);
    bool (*get_my_enabled)(bool &);
    bool (*get_my_disabled)(bool &);
    bool (*get_my_paint)(uint32_t, RyCustomValueRef &);
    bool (*get_my_pixel_scale)(float &);
    bool (*get_mouse_position)(bool, RyCustomValueRef &);
    bool (*get_click_position)(bool, RyCustomValueRef &);
    bool (*get_click_button)(bool, uint32_t &);
    bool (*get_click_count)(bool, uint32_t &);
    bool (*get_mouse_button_state)(uint32_t, bool &);
    bool (*get_touch_id)(RyValueRef &);
    bool (*get_touch_position)(RyValueRef &);
    bool (*get_number_of_touches)(uint32_t &);
    bool (*get_position_of_touch)(RyNumberRef, RyValueRef &);
    bool (*get_touch_ids)(RyValueRef &);
    bool (*eval_is_point_within_rect)(RyCustomValueRef, RyCustomValueRef, bool &);
    bool (*eval_is_point_not_within_rect)(RyCustomValueRef, RyCustomValueRef, bool &);
    RyValueRef (*exec_popup_menu_at_location)(RyStringRef, RyValueRef);
    RyValueRef (*exec_popup_at_location)(RyStringRef, RyValueRef);
    RyValueRef (*exec_popup_at_location_with_properties)(RyStringRef, RyValueRef, RyArrayRef);
    bool (*eval_is_popup)(bool &);
    bool (*exec_close_popup)(void);
    bool (*exec_close_popup_with_result)(RyValueRef);
    bool (*eval_this_widget)(RyValueRef &);
    bool (*eval_the_target)(RyValueRef &);
    bool (*eval_my_children)(RyProperListRef &);
    bool (*eval_a_new_widget)(RyStringRef, RyCustomValueRef &);
    bool (*exec_place_widget)(RyCustomValueRef);
    bool (*exec_place_widget_at)(RyCustomValueRef, bool);
    bool (*exec_place_widget_relative)(RyCustomValueRef, bool, RyCustomValueRef);
    bool (*exec_unplace_widget)(RyCustomValueRef);
    bool (*get_property_of_widget)(RyStringRef, RyCustomValueRef, RyValueRef &);
    bool (*set_property_of_widget)(RyValueRef, RyStringRef, RyCustomValueRef);
    bool (*get_rectangle_of_widget)(RyCustomValueRef, RyCustomValueRef &);
    bool (*set_rectangle_of_widget)(RyCustomValueRef, RyCustomValueRef);
    bool (*get_width_of_widget)(RyCustomValueRef, float &);
    bool (*set_width_of_widget)(float, RyCustomValueRef);
    bool (*get_height_of_widget)(RyCustomValueRef, float &);
    bool (*set_height_of_widget)(float, RyCustomValueRef);
    bool (*get_location_of_widget)(RyCustomValueRef, RyCustomValueRef &);
    bool (*set_location_of_widget)(RyCustomValueRef, RyCustomValueRef);
    bool (*get_enabled_of_widget)(RyCustomValueRef, bool &);
    bool (*set_enabled_of_widget)(bool, RyCustomValueRef);
    bool (*get_disabled_of_widget)(RyCustomValueRef, bool &);
    bool (*set_disabled_of_widget)(bool, RyCustomValueRef);
    bool (*get_annotation_of_widget)(RyStringRef, RyCustomValueRef, RyValueRef &);
    bool (*set_annotation_of_widget)(RyValueRef, RyStringRef, RyCustomValueRef);
    bool (*get_native_layer_of_widget)(RyCustomValueRef, void *&);
    bool (*set_native_layer_of_widget)(void *, RyCustomValueRef);
    bool (*get_stack_native_view_of_widget)(RyCustomValueRef, void *&);
    bool (*get_stack_native_display_of_widget)(RyCustomValueRef, void *&);
    bool (*get_my_native_layer)(void *&);
    bool (*set_my_native_layer)(void *);
    bool (*get_my_stack_native_view)(void *&);
    bool (*get_my_stack_native_display)(void *&);
    bool (*get_native_layer_can_render_to_context)(RyCustomValueRef, bool &);
    bool (*set_native_layer_can_render_to_context)(bool, RyCustomValueRef);
    bool (*get_my_native_layer_can_render_to_context)(bool &);
    bool (*set_my_native_layer_can_render_to_context)(bool);
};

extern RyWidgetModuleHooks RyWidgetModuleLayer;

// Fills the table; once, before the VM starts.
void RyScriptInstallWidgetModuleHooks(const RyWidgetModuleHooks &hooks);
// The builtin module's initialiser and finaliser, which call through the table.
bool RyScriptWidgetModuleInitialize(void);
void RyScriptWidgetModuleFinalize(void);
