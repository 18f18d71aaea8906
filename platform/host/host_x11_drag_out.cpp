// The rules of a drag out of the engine, from the target's replies.
#include "platform/host/host_x11_drag_out.h"

#include <initializer_list>

#include "platform/host/host_x11_drag_session.h"

int64_t HostX11DragOut::VersionFor(int64_t aware)
{
    if (aware < kHostX11DragOldestVersion) return 0;
    // With 3 as the oldest version read, an aware of 4 gives 4, 7 gives 5 and 2 gives 0.
    return aware < kHostX11DragVersion ? aware : kHostX11DragVersion;
}

uint32_t HostX11DragOut::Preferred(uint32_t allowed, bool control)
{
    constexpr uint32_t kMove = 1, kCopy = 2, kLink = 4;
    // Control with copy not allowed falls through to the usual order: allowed 5 still gives move.
    if (control && (allowed & kCopy) != 0) return kCopy;
    for (uint32_t action : {kMove, kCopy, kLink})
        if ((allowed & action) != 0) return action;
    return 0;
}

void HostX11DragOut::Over(uint64_t target, int64_t version)
{
    m_target = target;
    m_version = target != 0 ? version : 0;
    // A wait left set would hold back positions to the new target, since the old one's status no
    // longer matches.
    m_waiting = m_accepted = false;
    m_action = 0;
}

bool HostX11DragOut::ReadStatus(const int64_t (&items)[5])
{
    // The items are 32-bit on the wire, whatever Xlib widens them to.
    if (m_target == 0 || uint32_t(items[0]) != m_target) return false;
    m_waiting = false;
    m_accepted = (items[1] & 1) != 0;
    // A refusal also clears the action an earlier status named.
    m_action = m_accepted ? uint32_t(items[4]) : 0;
    return true;
}

bool HostX11DragOut::ReadFinished(const int64_t (&items)[5], bool &r_accepted,
                                  uint64_t &r_action) const
{
    // Without the zero test, an item of 0 would match when there is no target.
    if (m_target == 0 || uint32_t(items[0]) != m_target) return false;
    if (m_version >= 5)
    {
        r_accepted = (items[1] & 1) != 0;
        r_action = r_accepted ? uint32_t(items[2]) : 0;
    }
    else
    {
        r_accepted = m_accepted;
        r_action = m_action;
    }
    return true;
}
