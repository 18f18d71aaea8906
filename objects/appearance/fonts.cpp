// The text attributes an object draws with: those it sets itself, then its owners', then the
// engine's default font; and the shared font record it holds while open. An object that sets
// nothing of its own under the native theme draws with its owner's record, so a card of such
// controls keeps one font however many controls it shows.
#include <algorithm>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "graphics/geometry.h"
#include "objects/appearance/font_cache.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "platform/interface/native_theme.h"
#include "stack/control/control.h"

namespace
{

enum : uint32_t
{
    kFontName = 1,
    kFontStyle = 2,
    kFontSize = 4,
    kFontAll = 7,
    kDefaultTextSize = 14,
    kTextStylePlain = 0x55,
    kThemeLegacy = 2,
};

// A font record for the attributes, or null when none can be made (the error is dropped: an
// object without a font measures 0 and draws no text, and opening it cannot fail).
RyFont *CreateFont(RyNameRef name, uint16_t size, uint16_t style, bool printer)
{
    if (name == nullptr) return nullptr;
    uint32_t flags = RyTextStyleToFontFlags(style != 0 ? style : uint16_t(kTextStylePlain));
    if (printer) flags |= kRyFontFlagPrinter;
    RyFont *font = nullptr;
    if (!RyFontCreate(name, flags, size, font)) RyErrorReset();
    return font;
}

bool IsDefaultFontName(RyNameRef name)
{
    return name != nullptr && kRyDefaultFontEntryName != nullptr &&
           RyNameIsEqualToCaseless(name, kRyDefaultFontEntryName);
}

// The look's font for the object's theme class; without one, the object's effective size and
// style in the engine's default face.
RyFont *ThemeFontOf(RyObject &object, bool printer)
{
    RyNameRef name = nullptr;
    uint16_t size = 0, style = 0;
    object.GetEffectiveFontAttrs(name, size, style);
    if (!RyNativeThemeGet().GetFont(object.GetThemeClass(), name, size, style) ||
        IsDefaultFontName(name))
        name = kRyHelveticaName;
    return CreateFont(name, size, style, printer);
}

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

bool RyObject::ResolveFont(bool for_owner)
{
    bool own = HasFontAttributes() || GetEffectiveTheme() != kThemeLegacy || m_theme != 0;
    if (m_font != nullptr && own) return true;
    RyObject *owner = GetOwner();
    bool owner_had_font = owner == nullptr || owner->m_font != nullptr;
    bool owner_answer = owner != nullptr && owner->ResolveFont(true);
    if (m_font != nullptr || GetType() == kRyTypeImage)
    {
        if (!owner_had_font) owner->ReleaseFont();
        return m_font != nullptr && owner_answer;
    }
    bool answer = false;
    if (own || UsesPrinterFonts())
    {
        RyNameRef name = nullptr;
        uint16_t size = 0, style = 0;
        (void)GetEffectiveFontAttrs(name, size, style);
        bool printer =
            UsesPrinterFonts() || (owner != nullptr && RyFontIsPrinterFont(owner->m_font));
        if (!IsDefaultFontName(name))
        {
            m_font = CreateFont(name, size, style, printer);
            answer = true;
        }
        else if (!for_owner)
        {
            m_font = ThemeFontOf(*this, printer);
            answer = true;
        }
    }
    else if (owner_answer && owner->m_font != nullptr)
    {
        m_font = RyFontRetain(owner->m_font);
        answer = true;
    }
    else if (!for_owner)
        m_font = ThemeFontOf(*this, false);
    // The owner is not open: its font was made only to be shared here.
    if (!owner_had_font) owner->ReleaseFont();
    return answer;
}

void RyObject::ReleaseFont()
{
    RyFontRelease(m_font);
    m_font = nullptr;
}

bool RyObject::ResolveFontOrAdopt(RyFont *font, bool force)
{
    RyFont *old = m_font;
    if (font == nullptr || !UsesOwnerFont())
    {
        m_font = nullptr;
        (void)ResolveFont(false);
        bool changed = m_font != old;
        RyFontRelease(old);
        return changed || force;
    }
    if (font == old) return force;
    m_font = RyFontRetain(font);
    RyFontRelease(old);
    return true;
}

RyFont *RyObject::GetFont()
{
    if (m_font != nullptr) return RyFontRetain(m_font);
    (void)ResolveFont(false);
    RyFont *font = m_font;
    // Made for this call only: a closed object holds no font.
    m_font = nullptr;
    return font;
}

RyRectangle RyObject::MeasureText(RyStringRef text)
{
    RyFont *font = GetFont();
    // Objects lay text out in whole pixels: the metrics and the width round down.
    int32_t ascent = int32_t(RyFontGetAscent(font));
    int32_t descent = int32_t(RyFontGetDescent(font));
    int32_t width = RyFontMeasureTextRounded(font, text, RyGAffineTransformMakeIdentity());
    RyFontRelease(font);
    auto clamp = [](int32_t value) { return uint16_t(std::clamp(value, 0, 65535)); };
    return {0, int16_t(std::clamp(-ascent, -32768, 0)), clamp(width), clamp(ascent + descent)};
}
