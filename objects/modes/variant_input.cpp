// This build drives its own windows, so the screen places and cancels the composition itself.
#include "objects/modes/variant_input.h"

#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"

void RyModeSetImeComposition(RyStack *stack, bool set, int16_t x, int16_t y)
{
    RyScreenContext &screen = RyScreenContextGet();
    if (set)
    {
        screen.SetCompositionPosition(x, y);
        return;
    }
    if (stack == nullptr) return;
    if (const RyPlatformWindow *window = stack->GetWindow()) screen.CancelComposition(*window);
}
