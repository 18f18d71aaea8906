// What an object answers about itself through its owners: whether it can be selected, what it
// contains, its theme and text attributes as inherited, and the bookkeeping of edits.
#include <cstring>

#include "foundation/values/error.h"
#include "objects/object/object.h"

namespace
{

enum : uint32_t
{
    kTypeGroup = 48,
    // Stacks and clips lie below this; the selectable walk stops there.
    kTypeFirstSelectableOwner = 45,
    // The values of the theme property: what an object without one inherits, and the older
    // look under which objects setting no font draw with their owner's.
    kThemeNative = 1,
    kThemeLegacy = 2,
    kPropertyCustomPropertySet = 363,
    kChangeBitsMask = 0x3F,
};

} // namespace

bool RySomethingEdited = false;

bool RyObject::GetShowInvisibles() const
{
    RyObject *stack = const_cast<RyObject *>(this)->GetStack();
    return stack != nullptr && stack != this && stack->GetShowInvisibles();
}

bool RyObject::IsSelectable(bool own_only) const
{
    if ((m_extra_flags & kRyObjectExtraCantSelect) != 0) return false;
    if (own_only) return true;
    for (const RyObject *owner = GetOwner();
         owner != nullptr && owner->GetType() >= kTypeFirstSelectableOwner;
         owner = owner->GetOwner())
        if ((owner->m_extra_flags & kRyObjectExtraCantSelect) != 0) return false;
    return true;
}

bool RyObject::IsOrContains(const RyObject *object) const
{
    if (object == this) return true;
    if (GetType() != kTypeGroup || object == nullptr) return false;
    for (const RyObject *owner = object->GetOwner(); owner != nullptr; owner = owner->GetOwner())
        if (owner == this) return true;
    return false;
}

bool RyObject::SetNameFromCString(const char *text)
{
    RyNameRef name;
    if (!RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name)) return false;
    SetName(name);
    RyValueRelease(name);
    return true;
}

bool RyObject::SetPropertyToString(uint32_t property, RyStringRef text)
{
    RyExecContext context(this, &m_handlers, nullptr);
    SetStringProp(context, 0, property, false, text);
    return context.Succeeded();
}

void RyObject::NoteEdited(uint32_t property)
{
    if ((m_change_flags & kChangeTracking) == 0 || property == kPropertyCustomPropertySet) return;
    m_change_flags |= kChangeEdited;
    RySomethingEdited = true;
}

void RyObject::NoteChanged(uint32_t bits)
{
    if ((m_change_flags & kChangeTracking) == 0) return;
    m_change_flags = uint8_t(m_change_flags | (bits & kChangeBitsMask) << 1);
    RySomethingEdited = true;
}

bool RyObject::HasTextAttributes() const
{
    if (HasFontAttributes() || (m_font_flags & kTextIsUnicode) != 0 || m_text_height != 0)
        return true;
    RyObject *owner = GetOwner();
    return owner != nullptr && (owner->m_font_flags & kTextIsUnicode) != 0;
}

uint32_t RyObject::GetEffectiveTheme() const
{
    for (const RyObject *object = this; object != nullptr; object = object->GetOwner())
        if (object->m_theme != 0) return object->m_theme;
    return kThemeNative;
}

bool RyObject::UsesOwnerFont() const
{
    return !HasFontAttributes() && m_theme == 0 && GetEffectiveTheme() == kThemeLegacy;
}

void RyObject::CopyFontAttributes(const RyObject &from)
{
    uint32_t mask = from.m_font_flags & kFontAttributeBits;
    m_font_flags &= uint8_t(~kFontAttributeBits);
    m_text_font.reset();
    m_text_size = m_text_style = 0;
    if (mask != 0) SetFontAttributes(mask, from.m_text_font, from.m_text_size, from.m_text_style);
}

uint16_t RyObject::GetEffectiveTextHeight()
{
    if (m_text_height != 0) return m_text_height;
    RyNameRef name;
    uint16_t size, style;
    (void)GetEffectiveFontAttrs(name, size, style);
    return uint16_t(uint32_t(size) * 4 / 3);
}
