// Windows' input contexts: the X input method's context of a window, or one a test installed
// for it, which goes first.
#include "platform/linux/input_method.h"

#include <cstring>
#include <string>

#include "platform/host/host_x11.h"
#include "platform/interface/screen_context.h"

namespace
{

void *s_window = nullptr;
RyInputContext *s_context = nullptr;

uint64_t WindowId(void *window)
{
    return uint64_t(reinterpret_cast<uintptr_t>(window));
}

// The window's XIM context. Without inline input the method draws the composition over the
// spot, so its candidates show where the caret is and their place is the spot.
class RyX11InputContext : public RyInputContext
{
  public:
    void *window = nullptr;

    int32_t GetCompositionString(uint32_t which, char16_t *buffer, uint32_t buffer_bytes) override
    {
        std::u16string text;
        uint32_t caret = 0;
        uint32_t part = which == kRyInputResultString ? 1 : 0;
        if (!HostX11GetComposition(WindowId(window), part, text, caret)) return -1;
        if (which == kRyInputCursorPosition) return int32_t(caret);
        if (which != kRyInputCompositionString && which != kRyInputResultString) return -1;
        uint32_t bytes = uint32_t(text.size() * 2);
        if (buffer_bytes == 0) return int32_t(bytes);
        uint32_t copied = buffer_bytes < bytes ? buffer_bytes & ~1u : bytes;
        memcpy(buffer, text.data(), copied);
        return int32_t(copied);
    }
    void CancelComposition() override { HostX11ResetComposition(WindowId(window)); }
    bool CandidatesAtCaret() override { return !HostX11CompositionIsInline(WindowId(window)); }
    void SetCandidateWindow(uint32_t, int16_t x, int16_t y) override { SetCompositionSpot(x, y); }
    void ResetCompositionWindow() override {}
    void SetCompositionSpot(int16_t x, int16_t y) override
    {
        double scale = RyPixelScale;
        (void)HostX11SetCompositionSpot(WindowId(window), int32_t(x * scale), int32_t(y * scale));
    }
};

RyX11InputContext s_x11_context;

} // namespace

RyInputContext *RyInputMethodGetContext(void *window)
{
    if (window == nullptr) return nullptr;
    if (window == s_window) return s_context;
    if (!HostX11IsOpen() || !HostX11HasInputContext(WindowId(window))) return nullptr;
    s_x11_context.window = window;
    return &s_x11_context;
}

void RyInputMethodReleaseContext(void *, RyInputContext *) {}

void RyInputMethodSetContext(void *window, RyInputContext *context)
{
    s_window = context != nullptr ? window : nullptr;
    s_context = context;
}
