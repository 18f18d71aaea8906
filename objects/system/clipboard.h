// The clipboards: the clipboard, the selection clipboard and the drag board. This build has no
// system clipboard to talk to, so each keeps its contents in the process: what one script puts
// there, another reads back, and nothing crosses to other programs. Contents are kept by
// format name ("text", "objects", "image" and the like); changes made while the board is
// locked stay pending and become visible together at the last unlock.
#pragma once

#include <cstdint>

#include "foundation/collections/array.h"
#include "foundation/values/name.h"

class RyClipboard
{
  public:
    RyClipboard() = default;
    ~RyClipboard();
    RyClipboard(const RyClipboard &) = delete;
    RyClipboard &operator=(const RyClipboard &) = delete;

    // Locks nest; false when the pending copy cannot be made.
    [[nodiscard]] bool Lock();
    // Drops one lock; the last one makes the pending changes the contents.
    void Unlock();
    // Empties the board (the pending contents while locked).
    void Clear();
    // Stores a value under a format, replacing what the format held; false when out of memory.
    [[nodiscard]] bool Store(RyNameRef format, RyValueRef value);
    // The value of a format, false when the board holds none.
    [[nodiscard]] bool Fetch(RyNameRef format, RyValueRef &r_value) const;
    // Whether the board holds copied objects.
    bool HasObjects() const;
    bool IsEmpty() const;
    bool IsLocked() const { return m_lock_count != 0; }

  private:
    RyArrayRef Current() const { return m_pending != nullptr ? m_pending : m_contents; }

    RyArrayRef m_contents = nullptr;
    RyArrayRef m_pending = nullptr;
    uint32_t m_lock_count = 0;
};

// The format under which copied objects are kept.
inline constexpr const char *kRyClipboardObjectsFormat = "objects";

// The three boards, made by start-up; null before it and after shut-down.
extern RyClipboard *RyMainClipboard;
extern RyClipboard *RySelectionClipboard;
extern RyClipboard *RyDragBoard;
// Drags begun since start-up.
extern uint32_t RyDragCount;
// Makes the three boards; false, none kept, when one cannot be had.
[[nodiscard]] bool RyClipboardsCreate();
// Empties every board: shut-down does it before messages stop mattering.
void RyClipboardsClear();
void RyClipboardsFree();
