// The input method's messages. With inline input, composed text is typed into the selected field
// as the composition changes and the result replaces it when the input method delivers it; the
// candidate windows open below the field's composition point. A window without an input context
// gets none of this.
#include <memory>
#include <new>

#include "foundation/values/owned.h"
#include "platform/interface/input_state.h"
#include "platform/linux/input_method.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"

namespace
{

// The string the context holds, asked for its size first and then copied into a buffer of that
// many bytes; a context that answers an odd size or more than it said gives whole units only,
// and no more than it first said.
bool ReadString(RyInputContext &context, uint32_t which, RyOwned<RyString> &r_text)
{
    int32_t bytes = context.GetCompositionString(which, nullptr, 0);
    if (bytes < 0) return false;
    uint32_t units = uint32_t(bytes) / 2;
    if (units == 0) return RyStringCreateWithChars(nullptr, 0, r_text.out());
    std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[units]);
    if (buffer == nullptr) return false;
    int32_t copied = context.GetCompositionString(which, buffer.get(), units * 2);
    if (copied < 0) return false;
    uint32_t copied_units = uint32_t(copied) / 2;
    return RyStringCreateWithChars(buffer.get(), copied_units < units ? copied_units : units,
                                   r_text.out());
}

void TypeString(RyFieldControl &field, RyInputContext &context, uint32_t which)
{
    RyOwned<RyString> text;
    if (ReadString(context, which, text)) (void)field.TypeText(text);
}

void Compose(void *window, int64_t lparam)
{
    RyFieldControl *field = RyFieldGetSelected();
    if (field == nullptr) return;
    RyInputContext *context = RyInputMethodGetContext(window);
    if (context == nullptr) return;
    int32_t cursor = context->GetCompositionString(kRyInputCursorPosition, nullptr, 0);
    if (cursor >= 0) field->SetCompositionCursor(uint32_t(cursor));
    if ((lparam & kRyInputResultString) != 0)
    {
        field->StopComposition(true, false);
        TypeString(*field, *context, kRyInputResultString);
    }
    if ((lparam & kRyInputCompositionString) != 0)
    {
        field->StartComposition();
        // Ending the old composition forgot the cursor; it belongs to the new one.
        if (cursor >= 0) field->SetCompositionCursor(uint32_t(cursor));
        TypeString(*field, *context, kRyInputCompositionString);
    }
    RyInputMethodReleaseContext(window, context);
}

void Notify(void *window, uint64_t notification)
{
    if (notification != kRyInputNotifyOpenCandidate && notification != kRyInputNotifySetOpenStatus)
        return;
    RyInputContext *context = RyInputMethodGetContext(window);
    if (context == nullptr) return;
    if (notification == kRyInputNotifySetOpenStatus)
        context->ResetCompositionWindow();
    else if (RyFieldControl *field = RyFieldGetSelected();
             field != nullptr && context->CandidatesAtCaret())
    {
        RyRectangle point = {};
        if (field->GetCompositionPoint(point, -1))
            for (uint32_t index = 0; index < 4; index++)
                context->SetCandidateWindow(index, point.x, int16_t(point.y + point.height + 32));
    }
    RyInputMethodReleaseContext(window, context);
}

} // namespace

void RyInputMethodFollowCaret(void *window)
{
    if (RyAllowInlineInput) return;
    RyFieldControl *field = RyFieldGetSelected();
    if (field == nullptr) return;
    RyObject *stack = field->GetStack();
    const RyPlatformWindow *field_window = stack != nullptr && stack->GetType() == kRyTypeStack
                                               ? static_cast<RyStack *>(stack)->GetWindow()
                                               : nullptr;
    if (field_window == nullptr || field_window->handle != window) return;
    // No composition is the field's while the method draws it: the point is where one would
    // start, asked of a composition begun and ended at once, which types nothing.
    RyRectangle point = {};
    bool placed = field->GetCompositionPoint(point, -1);
    if (!placed)
    {
        field->StartComposition();
        placed = field->GetCompositionPoint(point, -1);
        field->StopComposition(false, false);
    }
    if (!placed) return;
    RyInputContext *context = RyInputMethodGetContext(window);
    if (context == nullptr) return;
    context->SetCompositionSpot(point.x, int16_t(point.y + point.height));
    RyInputMethodReleaseContext(window, context);
}

void RyWindowsScreen::SetCompositionPosition(int16_t x, int16_t y)
{
    RyFieldControl *field = RyFieldGetSelected();
    RyObject *stack = field != nullptr ? field->GetStack() : nullptr;
    if (stack == nullptr || stack->GetType() != kRyTypeStack) return;
    const RyPlatformWindow *window = static_cast<RyStack *>(stack)->GetWindow();
    if (window == nullptr || window->kind != 0) return;
    RyInputContext *context = RyInputMethodGetContext(window->handle);
    if (context == nullptr) return;
    context->SetCompositionSpot(x, y);
    RyInputMethodReleaseContext(window->handle, context);
}

bool RyWindowProcInputMethod(void *window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message)
    {
    case kHostMessageImeStartComposition:
    case kHostMessageImeEndComposition:
        // Without inline input the input method shows the composition itself.
        return true;
    case kHostMessageImeComposition:
        if (RyAllowInlineInput) Compose(window, lparam);
        return true;
    case kHostMessageImeNotify:
        Notify(window, wparam);
        return true;
    default:
        return false;
    }
}

void RyWindowsScreen::CancelComposition(const RyPlatformWindow &window)
{
    RyInputContext *context = RyInputMethodGetContext(window.handle);
    if (context == nullptr) return;
    context->CancelComposition();
    RyInputMethodReleaseContext(window.handle, context);
}
