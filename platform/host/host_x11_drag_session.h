// Which of other clients' drag messages the engine follows, apart from Xlib so that a fuzz
// target can feed it any: a drag that entered one of the engine's drop targets, from a source
// speaking a version the engine reads, followed for that window and that source alone until its
// leave, its finish or the next enter.
#pragma once

#include <cstdint>

// The oldest version of the drag protocol whose messages are read.
inline constexpr int64_t kHostX11DragOldestVersion = 3;

// An enter's items: its source, and its types (up to three, none being 0) or, when listed, a
// note that the source's type list holds them.
struct HostX11DragEnter
{
    uint64_t source = 0;
    bool listed = false;
    uint64_t types[3] = {0, 0, 0};
};

class HostX11DragSession
{
  public:
    // False for an enter to ignore: no source, or a protocol older than the oldest read.
    static bool ReadEnter(const int64_t (&items)[5], HostX11DragEnter &r_enter);
    // A position's point on the root, from its packed item.
    static void ReadPoint(int64_t item, int32_t &r_x, int32_t &r_y);

    // Follows a new drag over the window; answers the window of the drag it replaces, 0 for
    // none.
    uint64_t Begin(uint64_t window, uint64_t source);
    // Whether a message of the source to the window belongs to the drag followed.
    bool Follows(uint64_t window, uint64_t source) const;
    void End() { m_target = m_source = 0; }
    uint64_t Target() const { return m_target; }
    uint64_t Source() const { return m_source; }

  private:
    uint64_t m_target = 0;
    uint64_t m_source = 0;
};
