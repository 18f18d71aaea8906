// Drops from other programs: the drag messages of an engine window turned into the dispatch
// root's drag operations, with the drag board holding what the drag offers (read from the drag's
// selection when a handler asks) and each move and the drop answered to the drag's source.
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "objects/dispatch/dispatch.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_x11.h"
#include "platform/host/host_x11_selection.h"
#include "platform/interface/input_state.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"

namespace
{

constexpr uint32_t kActionNone = 0, kActionMove = 1, kActionCopy = 2, kActionLink = 4;
constexpr uint16_t kDragModifiers = 7;

// The modifiers a drag message carries, as the modifier state while one call runs.
class DragModifiers
{
  public:
    DragModifiers(RyWindowsScreen &screen, uint64_t modifiers)
        : m_screen(screen), m_synthetic(screen.IsSyntheticInput()), m_snapshot(RyModifierSnapshot)
    {
        RyModifierSnapshot = uint16_t(modifiers & kDragModifiers);
        screen.SetSyntheticInput(true);
    }
    ~DragModifiers()
    {
        RyModifierSnapshot = m_snapshot;
        m_screen.SetSyntheticInput(m_synthetic);
    }
    DragModifiers(const DragModifiers &) = delete;
    DragModifiers &operator=(const DragModifiers &) = delete;

  private:
    RyWindowsScreen &m_screen;
    bool m_synthetic;
    uint16_t m_snapshot;
};

uint64_t IdOf(void *window)
{
    return uint64_t(reinterpret_cast<uintptr_t>(window));
}

// What a move shows: an action the source does not offer shows as copy.
uint32_t MoveAnswer(uint32_t action, uint32_t offered)
{
    switch (action)
    {
    case kActionMove:
    case kActionLink:
        return (offered & action) != 0 ? action : kActionCopy;
    case kActionCopy:
        return kActionCopy;
    default:
        return kActionNone;
    }
}

// What the drop reports: the action taken, offered or not.
uint32_t DropAnswer(uint32_t action)
{
    return action == kActionMove || action == kActionCopy || action == kActionLink ? action
                                                                                   : kActionNone;
}

bool FetchDropped(const std::string &type, RyDataRef &r_data)
{
    std::vector<uint8_t> bytes;
    if (!HostX11SelectionFetch("XdndSelection", type.c_str(), bytes)) return false;
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
}

RyPoint PointOf(RyWindowsScreen &screen, int64_t lparam)
{
    return screen.ScreenToLogicalPoint(
        {int16_t(lparam & 0xFFFF), int16_t((lparam >> 16) & 0xFFFF)});
}

} // namespace

bool RyWindowProcDrag(RyWindowsScreen &screen, void *window, uint32_t message, uint64_t wparam,
                      int64_t lparam)
{
    if (message < kHostMessageDragEnter || message > kHostMessageDrop) return false;
    if (RyDispatcher == nullptr) return true;
    RyPlatformWindow platform = {0, window};
    std::vector<std::string> types;
    uint32_t offered = 0;
    // A move or drop whose drag has gone (a leave came first) has nobody to answer.
    bool live = HostX11DragOffer(IdOf(window), types, offered);
    DragModifiers modifiers(screen, wparam);
    switch (message)
    {
    case kHostMessageDragEnter:
        if (!live) break;
        if (RyDragBoard != nullptr) (void)RyDragBoard->TakeIncomingDrag(types, FetchDropped);
        RyDispatcher->DragEnter(platform);
        break;
    case kHostMessageDragOver:
    {
        if (!live) break;
        RyPoint point = PointOf(screen, lparam);
        uint32_t action = RyDispatcher->DragMove(platform, point.x, point.y);
        HostX11DragStatus(IdOf(window), MoveAnswer(action, offered));
        break;
    }
    case kHostMessageDragLeave:
        RyDispatcher->DragLeave(platform);
        if (RyDragBoard != nullptr) RyDragBoard->DropIncomingDrag();
        break;
    default:
    {
        if (!live) break;
        RyPoint point = PointOf(screen, lparam);
        (void)RyDispatcher->DragMove(platform, point.x, point.y);
        uint32_t action = RyDispatcher->DragDrop(platform);
        if (RyDragBoard != nullptr) RyDragBoard->DropIncomingDrag();
        HostX11DragFinish(IdOf(window), DropAnswer(action));
        break;
    }
    }
    return true;
}

uint32_t RyWindowOwnDrag(RyWindowsScreen &screen, void *window, uint32_t message,
                         uint64_t modifiers, int32_t x, int32_t y)
{
    if (RyDispatcher == nullptr) return kActionNone;
    RyPlatformWindow platform = {0, window};
    DragModifiers held(screen, modifiers);
    RyPoint point = screen.ScreenToLogicalPoint({int16_t(x), int16_t(y)});
    switch (message)
    {
    case kHostMessageDragEnter:
        RyDispatcher->DragEnter(platform);
        return kActionNone;
    case kHostMessageDragOver:
        return RyDispatcher->DragMove(platform, point.x, point.y);
    case kHostMessageDragLeave:
        RyDispatcher->DragLeave(platform);
        return kActionNone;
    default:
        (void)RyDispatcher->DragMove(platform, point.x, point.y);
        return DropAnswer(RyDispatcher->DragDrop(platform));
    }
}
