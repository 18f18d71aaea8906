// Following a drag by its messages: the enter read from its items, then one target and one
// source until the drag ends.
#include "platform/host/host_x11_drag_session.h"

bool HostX11DragSession::ReadEnter(const int64_t (&items)[5], HostX11DragEnter &r_enter)
{
    HostX11DragEnter enter;
    // The items are 32-bit on the wire, whatever Xlib widens them to.
    enter.source = uint32_t(items[0]);
    int64_t version = (items[1] >> 24) & 0xFF;
    if (enter.source == 0 || version < kHostX11DragOldestVersion) return false;
    enter.listed = (items[1] & 1) != 0;
    if (!enter.listed)
        for (int i = 0; i < 3; i++)
            enter.types[i] = uint32_t(items[2 + i]);
    r_enter = enter;
    return true;
}

void HostX11DragSession::ReadPoint(int64_t item, int32_t &r_x, int32_t &r_y)
{
    r_x = int16_t(uint16_t(uint64_t(item) >> 16));
    r_y = int16_t(uint16_t(uint64_t(item)));
}

uint64_t HostX11DragSession::Begin(uint64_t window, uint64_t source)
{
    uint64_t replaced = m_target;
    m_target = window;
    m_source = source;
    return replaced;
}

bool HostX11DragSession::Follows(uint64_t window, uint64_t source) const
{
    return m_target != 0 && window == m_target && source == m_source;
}
