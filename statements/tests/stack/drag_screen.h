// A screen that runs a drag as a platform would: the test says what happens meanwhile (the
// enters, moves and drop the pointer would make) and which action the drag ends with.
#pragma once

#include <functional>

#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"

class DragScreen final : public RyScreenContext
{
  public:
    uint32_t DoDragDrop(uint32_t allowed, RyObject *image, RyPoint offset) override
    {
        drags += 1;
        offered = allowed;
        shown_image = image;
        image_offset = offset;
        board_locked = RyDragBoard->IsLocked();
        if (during) during();
        return answer;
    }
    uint16_t GetModifierState() override { return modifiers; }
    std::function<void()> during;
    uint32_t answer = 0, drags = 0, offered = 0;
    uint16_t modifiers = 0;
    RyObject *shown_image = nullptr;
    RyPoint image_offset = {0, 0};
    bool board_locked = false;
};
