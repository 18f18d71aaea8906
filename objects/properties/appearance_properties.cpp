// The text, appearance and geometry setters as scripts use them. A setter whose value does not
// change does nothing more; one that changes something redraws an open control, the shadow's
// offset form included.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

enum : uint32_t
{
    kFlagShadow = 0x80,
    kTextStylePlain = 85,
};

} // namespace

void RyObject::ChangeFlagAndRedraw(bool set, uint32_t bits)
{
    if (ChangeFlag(set, bits)) RedrawAllIfOpen();
}

void RyObject::SetTextFontProperty(RyExecContext &context, RyStringRef text)
{
    // A font name may carry a comma and a language after it: only the name is kept.
    uint32_t length = RyStringGetLength(text);
    uint32_t end = 0;
    while (end < length && RyStringGetCharAtIndex(text, end) != u',')
        end++;
    RyOwned<RyString> font;
    RyOwned<RyName> name;
    if (!RyStringCopySubstring(text, {0, end}, font.out()) || !RyNameCreate(font, name.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    SetFontAttributes(kRyObjectFontName, name, 0, 0);
    RedrawAllIfOpen();
}

void RyObject::SetTextStyleProperty(uint16_t style)
{
    SetFontAttributes(kRyObjectFontStyle, nullptr, 0, style);
    RedrawAllIfOpen();
}

uint16_t RyObject::GetEffectiveTextStyle() const
{
    for (const RyObject *object = this; object != nullptr; object = object->GetOwner())
        if ((object->m_font_flags & kRyObjectFontStyle) != 0) return object->m_text_style;
    return kTextStylePlain;
}

void RyObject::SetShadow(const RyShadowValue &shadow)
{
    if (shadow.is_flag != 0)
    {
        ChangeFlagAndRedraw(shadow.value != 0, kFlagShadow);
        return;
    }
    bool changed = ChangeFlag(true, kFlagShadow);
    int8_t offset = int8_t(shadow.value);
    changed = changed || offset != m_shadow_offset;
    m_shadow_offset = offset;
    // The offset moves the shadow as much as switching it does, so it redraws alike.
    if (changed) RedrawAllIfOpen();
}

void RyObject::SetVisibleProperty(bool visible)
{
    bool open_control = GetOpenCount() != 0 && GetType() >= kRyTypeGroup;
    RyRectangle before = GetRect();
    if (!ChangeFlag(visible, kRyObjectFlagVisible)) return;
    NoteEdited(273);
    VisibilityChanged(IsVisible(true));
    if (!open_control) return;
    RyStack *stack = static_cast<RyControl *>(this)->GetControlStack();
    if (stack != nullptr) stack->DirtyRect(before);
    RedrawAllIfOpen();
}

void RyObject::VisibilityChanged(bool)
{
    NativeViewVisibilityChanged();
}

void RyObject::SetDisabledProperty(bool disabled)
{
    if (!ChangeFlag(disabled, kRyObjectFlagDisabled)) return;
    // A disabled object cannot keep the keyboard focus.
    if (disabled && (m_state & kRyObjectStateFocused) != 0 && GetType() >= kRyTypeGroup)
    {
        RyCard *card = static_cast<RyControl *>(this)->GetCard();
        if (card != nullptr) card->KeyFocusOut();
    }
    RedrawAllIfOpen();
}

void RyObject::ChangeRect(const RyRectangle &rect)
{
    const RyRectangle &old = GetRect();
    if (old.x == rect.x && old.y == rect.y && old.width == rect.width && old.height == rect.height)
        return;
    if (GetType() < kRyTypeGroup || GetOpenCount() == 0)
    {
        SetRect(rect);
        return;
    }
    RyStack *stack = static_cast<RyControl *>(this)->GetControlStack();
    if (stack != nullptr) stack->DirtyRect(old);
    SetRect(rect);
    RedrawAllIfOpen();
}
