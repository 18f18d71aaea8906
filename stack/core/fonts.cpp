// Which metrics a stack's text is measured with. A stack laid out for print, or scaled to fill
// the screen, measures with printer metrics so that its text keeps its layout at any scale; the
// fonts are made again whenever an open stack switches.
#include "stack/core/stack.h"

bool RyStack::UsesPrinterMetrics() const
{
    if (GetFormatForPrinting()) return true;
    return m_full_screen && m_fullscreen_mode != kRyFullscreenFit &&
           m_fullscreen_mode != kRyFullscreenNoScale;
}

void RyStack::RecomputeFonts()
{
    RyObject *owner = GetOwner();
    (void)ResolveFontOrAdopt(owner != nullptr ? owner->GetOpenFont() : nullptr, true);
    if (HasWindow()) DirtyWindowRect({0, 0, GetWindowRect().width, GetWindowRect().height});
}

void RyStack::SetFormatForPrinting(bool on)
{
    bool printer = UsesPrinterMetrics();
    SetFlags(on ? GetFlags() | kRyStackFlagFormatForPrinting
                : GetFlags() & ~uint32_t(kRyStackFlagFormatForPrinting));
    if (printer != UsesPrinterMetrics() && GetOpenCount() > 0) RecomputeFonts();
}
