// New main stacks are copies of the template stack, so that what a script set on the template
// carries over. A template left at (0, 0) has no place of its own: the copy comes up beside the
// stack the user works in, moved as new objects are so that it does not hide it exactly.
#include "objects/dispatch/dispatch.h"
#include "objects/modes/variant_factories.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/window/engine_view.h"

RyStack *RyStack::CreateFromTemplate()
{
    SetEditingGroup(nullptr);
    RyStack *made = nullptr;
    if (RyDispatcher == nullptr || !RyModeCopyStack(*this, made)) return nullptr;
    RyStack *first = RyDispatcher->GetStacks();
    made->SetOwner(first != nullptr ? static_cast<RyObject *>(first) : RyDispatcher);
    RyDispatcher->AppendStack(made);
    RyRectangle rect = made->GetRect();
    bool placed = this == RyTemplateGet(kRyTemplateStack) && (rect.x != 0 || rect.y != 0);
    auto *around = dynamic_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (!placed && around != nullptr)
    {
        const RyRectangle &area = around->GetRect();
        int32_t x = area.x + (int32_t(area.width) - rect.width) / 2 + RyNewObjectOffset;
        int32_t y = area.y + (int32_t(area.height) - rect.height) / 2 + RyNewObjectOffset;
        rect.x = int16_t(x < -32768 ? -32768 : x > 32767 ? 32767 : x);
        rect.y = int16_t(y < -32768 ? -32768 : y > 32767 ? 32767 : y);
        made->SetRect(rect);
    }
    (void)RyObjectSend(*made, "newStack");
    return made;
}
