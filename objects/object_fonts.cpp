// The text attributes an object draws with: those it sets itself, then its owners', then the
// engine's default font.
#include "foundation/values/name.h"
#include "objects/object.h"
#include "objects/predefined_names.h"

namespace
{

enum : uint32_t
{
    kFontName = 1,
    kFontStyle = 2,
    kFontSize = 4,
    kFontAll = 7,
    kDefaultTextSize = 14,
};

} // namespace

void RyObject::SetFontAttributes(uint32_t mask, RyNameRef name, uint16_t size, uint16_t style)
{
    if (mask == 0)
    {
        m_font_flags &= uint8_t(~kFontAll);
        m_text_font.reset();
        m_text_size = m_text_style = 0;
        return;
    }
    auto store = [this](uint32_t bit, bool set)
    { m_font_flags = set ? uint8_t(m_font_flags | bit) : uint8_t(m_font_flags & ~bit); };
    if ((mask & kFontName) != 0)
    {
        bool set = name != nullptr && !RyNameIsEmpty(name);
        m_text_font.reset(set ? RyValueRetain(name) : nullptr);
        store(kFontName, set);
    }
    if ((mask & kFontSize) != 0)
    {
        m_text_size = size;
        store(kFontSize, size != 0);
    }
    if ((mask & kFontStyle) != 0)
    {
        m_text_style = style;
        store(kFontStyle, style != 0);
    }
}

uint32_t RyObject::GetEffectiveFontAttrs(RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style)
{
    uint32_t own = m_font_flags & kFontAll;
    uint32_t found = own;
    if (own != kFontAll)
    {
        RyObject *from = GetOwner();
        if (from == nullptr)
        {
            // The default stack lies under this object when this is the root of its owners:
            // asking it would come back here.
            RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
            for (RyObject *up = stack; up != nullptr && stack != nullptr; up = up->GetOwner())
                if (up == this) stack = nullptr;
            from = stack;
        }
        if (from != nullptr)
            found |= from->GetEffectiveFontAttrs(r_name, r_size, r_style);
        else
        {
            r_name = kRyHelveticaName;
            r_size = kDefaultTextSize;
            r_style = 0;
        }
    }
    if ((own & kFontName) != 0) r_name = m_text_font;
    if ((own & kFontSize) != 0) r_size = m_text_size;
    if ((own & kFontStyle) != 0) r_style = m_text_style;
    return found;
}
