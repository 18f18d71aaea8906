// The one window with an input context, as the tests give it; the window system has none.
#include "platform/linux/input_method.h"

namespace
{

void *s_window = nullptr;
RyInputContext *s_context = nullptr;

} // namespace

RyInputContext *RyInputMethodGetContext(void *window)
{
    return window != nullptr && window == s_window ? s_context : nullptr;
}

void RyInputMethodReleaseContext(void *, RyInputContext *) {}

void RyInputMethodSetContext(void *window, RyInputContext *context)
{
    s_window = context != nullptr ? window : nullptr;
    s_context = context;
}
