// The buttons that show a stack as their menu. A button holds its menu stack through a handle,
// and the stack names its users the same way, so either may go first.
#pragma once

#include <vector>

#include "objects/object/handle.h"

class RyMenuButtons
{
  public:
    RyMenuButtons() = default;
    RyMenuButtons(const RyMenuButtons &) = delete;
    RyMenuButtons &operator=(const RyMenuButtons &) = delete;
    ~RyMenuButtons();
    // False when out of memory.
    [[nodiscard]] bool Add(RyObject *button);
    // The first entry of the button; the others keep their order.
    void Remove(RyObject *button);
    // The users still alive.
    size_t Count() const;
    // The first user still alive; null for none.
    RyObject *First() const;

  private:
    std::vector<RyObjectHandle *> m_buttons;
};
