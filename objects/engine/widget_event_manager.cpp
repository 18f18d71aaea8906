// The widget the pointer is over, held by handle since a widget may go at any time.
#include "objects/engine/widget_event_manager.h"

RyWidgetEventManager *RyWidgetEvents = nullptr;

RyWidgetEventManager::~RyWidgetEventManager()
{
    RyObjectHandle::AssignFromObject(m_mouse_widget, nullptr);
}

void RyWidgetEventManager::SetMouseWidget(RyObject *widget)
{
    RyObjectHandle::AssignFromObject(m_mouse_widget, widget);
}

void RyWidgetEventManager::NotifyDragStart(RyObject *widget)
{
    if (widget != nullptr && GetMouseWidget() == widget) SetMouseWidget(nullptr);
}
