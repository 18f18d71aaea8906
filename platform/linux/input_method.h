// The input method's side of a window: what the window procedure asks of a window's input
// context while text is composed. The window system here has no input method, so no window has
// a context unless one is installed for it (the tests install one).
#pragma once

#include <cstdint>

// What a composition message's lParam says changed, and what a context is asked for.
enum : uint32_t
{
    kRyInputCompositionString = 0x0008,
    kRyInputCursorPosition = 0x0080,
    kRyInputResultString = 0x0800,
};

// The input-method notifications of kHostMessageImeNotify (wParam).
enum : uint32_t
{
    kRyInputNotifyOpenCandidate = 5,
    kRyInputNotifySetOpenStatus = 8,
};

class RyInputContext
{
  public:
    virtual ~RyInputContext() = default;
    // As the window system answers it: for the strings, their size in bytes (UTF-16), copied
    // into the buffer when its size in bytes is not 0; for the cursor, its position in code
    // units. Negative on failure.
    virtual int32_t GetCompositionString(uint32_t which, char16_t *buffer,
                                         uint32_t buffer_bytes) = 0;
    // Drops the composition string the input method holds.
    virtual void CancelComposition() = 0;
    // Whether the input method shows its candidates where the caret is.
    virtual bool CandidatesAtCaret() = 0;
    // Places candidate window 0 to 3 with its top-left corner at the point (screen pixels).
    virtual void SetCandidateWindow(uint32_t index, int16_t x, int16_t y) = 0;
    // The composition window goes back to where the input method puts it itself.
    virtual void ResetCompositionWindow() = 0;
    // Where a method that draws the composition itself puts it (window pixels, logical).
    virtual void SetCompositionSpot(int16_t, int16_t) {}
};

// Without inline input the method draws the composition over the spot: it goes below the
// selected field's composition point, when the field is in the window.
void RyInputMethodFollowCaret(void *window);

// The window's input context, or null when it has none; each context taken is released.
RyInputContext *RyInputMethodGetContext(void *window);
void RyInputMethodReleaseContext(void *window, RyInputContext *context);
// Gives the window the context (not owned), or takes it away with null.
void RyInputMethodSetContext(void *window, RyInputContext *context);
