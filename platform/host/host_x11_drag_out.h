// A drag out of the engine as its source sees it, apart from Xlib so that a fuzz target can feed
// it any replies: the target it is over and the version spoken there, whether a position waits
// for its status (the protocol sends no other until then), and what the target's last status
// said. Replies count only from the target the drag is over.
#pragma once

#include <cstdint>

// The newest version of the drag protocol the engine speaks.
inline constexpr int64_t kHostX11DragVersion = 5;

class HostX11DragOut
{
  public:
    // The version spoken to a window whose XdndAware property holds the one given: the older of
    // the two; 0 for a window that cannot be spoken to.
    static int64_t VersionFor(int64_t aware);
    // The action a position asks for among the allowed ones (move 1, copy 2, link 4): copy while
    // Control is held, else move, copy, then link; 0 when none is allowed.
    static uint32_t Preferred(uint32_t allowed, bool control);

    // The drag moves over a new target (0: none): the last one's answers are forgotten.
    void Over(uint64_t target, int64_t version);
    uint64_t Target() const { return m_target; }
    int64_t Version() const { return m_version; }
    // A position was sent to the target; its status is awaited.
    void Sent() { m_waiting = true; }
    bool Waiting() const { return m_waiting; }
    // A status's items: false when it is not the target's. Its second item's low bit accepts,
    // its fifth is the action's atom.
    bool ReadStatus(const int64_t (&items)[5]);
    bool Accepted() const { return m_accepted; }
    uint64_t ActionAtom() const { return m_action; }
    // A finish's items: false when it is not the target's. From version 5 on it tells whether
    // the drop was taken and its action; before that, the last status's word holds.
    bool ReadFinished(const int64_t (&items)[5], bool &r_accepted, uint64_t &r_action) const;

  private:
    uint64_t m_target = 0;
    int64_t m_version = 0;
    bool m_waiting = false;
    bool m_accepted = false;
    uint64_t m_action = 0;
};
