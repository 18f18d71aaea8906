// The root's platform font list: font records borrow their platform fonts from it, so a flush
// first takes every borrowed font back from the records.
#include <new>

#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/font_list.h"
#include "stack/core/stack.h"

RyPlatformFont *RyDispatch::GetPlatformFont(RyNameRef name, const uint16_t *size, uint16_t style,
                                            uint8_t printer)
{
    if (m_platform_fonts == nullptr) m_platform_fonts = new (std::nothrow) RyFontList;
    if (m_platform_fonts == nullptr) return nullptr;
    return m_platform_fonts->Lookup(name, size, style, printer);
}

void RyDispatch::FlushPlatformFonts()
{
    if (m_platform_fonts == nullptr) return;
    RyFontForgetPlatformFonts();
    delete m_platform_fonts;
    m_platform_fonts = nullptr;
}

bool RyDispatch::ResolveFontOrAdopt(RyFont *font, bool force)
{
    (void)RyObject::ResolveFontOrAdopt(font, force);
    for (RyStack *stack = GetStacks(); stack != nullptr; stack = GetNextStack(stack))
        if (stack->GetOpenCount() != 0) (void)stack->ResolveFontOrAdopt(GetOpenFont(), force);
    return true;
}
