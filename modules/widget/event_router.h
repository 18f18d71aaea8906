// The one engine-wide router of widget events: it turns what a widget host control receives into
// calls on the widgets of that control's tree. It tracks the widget under the pointer, the widget
// that took the press, click counts and the touches in progress, and which widget handlers see as
// "the target" while an event travels from a child up to its ancestors. The widgets it tracks are
// held by reference, so a handler may unplace or delete them mid-event.
#pragma once

#include <vector>

#include "foundation/values/owned.h"
#include "modules/widget/kernel.h"
#include "objects/object/owned_handle.h"

class RyWidget;

class RyWidgetEventRouter
{
  public:
    RyWidgetEventRouter(uint32_t double_click_interval, float double_click_distance);
    ~RyWidgetEventRouter();
    RyWidgetEventRouter(const RyWidgetEventRouter &) = delete;
    RyWidgetEventRouter &operator=(const RyWidgetEventRouter &) = delete;

    void HostOpened(RyWidget &host);
    void HostClosed(RyWidget &host);
    bool KeyDown(RyWidget &host, uint32_t key);
    bool MouseDown(RyWidget &host, uint32_t button);
    bool MouseUp(RyWidget &host, uint32_t button, bool released_outside);
    bool MouseDoubleDown(RyWidget &host, uint32_t button);
    bool MouseDoubleUp(RyWidget &host, uint32_t button);
    bool MouseMove(RyWidget &host, int16_t x, int16_t y);
    // The same for a host its caller has found interactive already.
    bool MouseMoveInteractive(RyWidget &host, int16_t x, int16_t y);
    bool MouseLeave(RyWidget &host);
    void Timer(RyWidget &host, RyNameRef name, RyValueRef parameter);
    void VisibilityChanged(RyWidget &host, bool visible);
    // Each sends its notice to the host's root widget.
    void GeometryChanged(RyWidget &host);
    void LayerChanged(RyWidget &host);
    // The engine's tool changed: every open host's tree hears it under the tool in effect
    // for the host's stack.
    void ToolChanged();
    // The host when the point lies in its root widget, else null.
    RyWidget *HitTestHost(RyWidget &host, int16_t x, int16_t y);
    // Phase 0 start, 1 move, 2 finish, 3 cancel.
    bool Touch(RyWidget &host, uint32_t engine_id, uint32_t phase, float x, float y);

    void WidgetPlaced(RyCustomValueRef child);
    void WidgetUnplaced(RyCustomValueRef child);

    // The target handlers see: null outside any dispatch, the null value where the event
    // started, else the child it came through.
    RyValueRef GetTarget() const { return m_target; }
    RyValueRef SetTarget(RyValueRef target);
    RyWidgetPoint GetMousePosition() const { return m_mouse; }
    RyWidgetPoint GetClickPosition() const { return m_click; }
    uint32_t GetClickButton() const { return m_click_button; }
    uint32_t GetClickCount() const { return m_click_count; }
    uint32_t GetNumberOfTouches() const { return m_active_touches; }
    bool GetCurrentTouchId(uint32_t &r_id) const;
    bool GetTouchPosition(uint32_t id, RyWidgetPoint &r_position) const;
    // Ascending.
    std::vector<uint32_t> GetTouchIds() const;

  private:
    struct TouchRecord
    {
        bool active;
        uint32_t engine_id;
        uint32_t widget_id;
        float x, y;
    };

    bool DispatchBubbling(RyCustomValueRef widget, RyWidgetEvent event, RyValueRef *arguments,
                          uint32_t count);
    bool DispatchToAncestors(RyCustomValueRef widget, RyWidgetEvent event);
    bool Press(RyCustomValueRef widget, uint32_t button);
    bool Release(RyCustomValueRef widget, uint32_t button);
    bool CancelPress(RyCustomValueRef widget);
    void MouseEnterWidget(RyCustomValueRef widget);
    void MouseLeaveWidget(RyCustomValueRef widget);
    void CancelTouches(RyCustomValueRef widget);
    // Null when no record could be made.
    TouchRecord *AllocateTouch();
    void EndTouch(TouchRecord &record);
    static bool BelongsTo(RyCustomValueRef widget, RyWidget &host);
    static void Assign(RyCustomValueRef &x_slot, RyCustomValueRef widget);

    RyWidgetPoint m_mouse;
    RyWidgetPoint m_click;
    uint32_t m_click_time = 0;
    uint32_t m_click_count = 0;
    uint32_t m_click_button = 0;
    uint32_t m_pressed_buttons = 0;
    RyCustomValueRef m_focus = nullptr;
    RyCustomValueRef m_pressed = nullptr;
    RyValueRef m_target = nullptr;
    uint32_t m_double_click_interval;
    float m_double_click_distance;
    std::vector<TouchRecord> m_touches;
    uint32_t m_active_touches = 0;
    uint32_t m_last_touch_id = 0;
    RyCustomValueRef m_touch_widget = nullptr;
    uint32_t m_dispatching_touch = 0;
    // The hosts opened and not closed since, which hear tool changes; held by handle, so a
    // host deleted while open is passed over.
    std::vector<RyOwnedHandle> m_open_hosts;
};

// Made by the widget library's start-up hook, deleted at shut-down; null outside.
extern RyWidgetEventRouter *RyWidgetRouter;
