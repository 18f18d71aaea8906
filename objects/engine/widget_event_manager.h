// The widget event router: remembers which widget the pointer is over, so that a widget hears
// that the pointer left it when a drag starts from it or the widget goes.
#pragma once

#include "objects/object/handle.h"

class RyObject;

class RyWidgetEventManager
{
  public:
    RyWidgetEventManager() = default;
    ~RyWidgetEventManager();
    RyWidgetEventManager(const RyWidgetEventManager &) = delete;
    RyWidgetEventManager &operator=(const RyWidgetEventManager &) = delete;

    // The widget the pointer is now over (null for none).
    void SetMouseWidget(RyObject *widget);
    // The widget the pointer is over, null for none or when it has gone.
    RyObject *GetMouseWidget() const { return RyObjectHandle::Get(m_mouse_widget); }
    // A drag starts from the widget: the pointer counts as having left it.
    void NotifyDragStart(RyObject *widget);

  private:
    RyObjectHandle *m_mouse_widget = nullptr;
};

// Made by start-up, deleted by shut-down; null outside.
extern RyWidgetEventManager *RyWidgetEvents;
