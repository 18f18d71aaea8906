// A field's built-in scrollbars: made, attached and dropped with their flags, placed inside the
// field's border, and given the field's look. They never take messages of their own: the field
// routes the mouse to them and hears their drags as scrolls.
#include <algorithm>

#include "controls/field/field.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint8_t kBarBorder = 2;

} // namespace

void RyField::AdoptScrollbar(RyScrollbarControl *bar)
{
    bar->SetOwner(this);
    bar->SetReceivesMessages(false);
    bar->SetEmbedded(true);
    constexpr uint32_t kCopied = kRyObjectFlagThreeD | kRyObjectFlagOpaque | kRyObjectFlagDisabled;
    bar->SetFlag(false, kCopied);
    bar->SetFlag(true, GetFlags() & kCopied);
    if (GetOpenCount() != 0 && bar->GetOpenCount() == 0) (void)bar->Open();
}

void RyField::AttachVScrollbar(RyScrollbarControl *bar)
{
    delete m_v_scrollbar;
    m_v_scrollbar = bar;
    SetFlag(bar != nullptr, kRyFieldFlagVScrollbar);
    if (bar != nullptr) AdoptScrollbar(bar);
    LayoutScrollbars();
}

bool RyField::SetScrollbarShown(bool horizontal, bool shown)
{
    RyScrollbarControl *&bar = horizontal ? m_h_scrollbar : m_v_scrollbar;
    if ((bar != nullptr) == shown) return true;
    if (shown)
    {
        RyControl *made = RyControlKindCreate(kRyKindScrollbar);
        if (made == nullptr || made->GetType() != kRyTypeScrollbar)
        {
            delete made;
            return false;
        }
        bar = static_cast<RyScrollbarControl *>(made);
        AdoptScrollbar(bar);
    }
    else
    {
        while (bar->GetOpenCount() != 0)
            (void)bar->Close();
        delete bar;
        bar = nullptr;
        (horizontal ? m_h_scroll : m_v_scroll) = 0;
    }
    SetFlag(shown, horizontal ? kRyFieldFlagHScrollbar : kRyFieldFlagVScrollbar);
    LayoutScrollbars();
    Relayout(!horizontal);
    RedrawAll();
    return true;
}

void RyField::LayoutScrollbars()
{
    const RyRectangle &rect = GetRect();
    int32_t inset = GetBorderWidth() != 0 ? GetBorderWidth() - 1 : 0;
    int64_t x = int64_t(rect.x) + inset, y = int64_t(rect.y) + inset;
    int64_t width = std::max<int64_t>(0, int64_t(rect.width) - 2 * inset);
    int64_t height = std::max<int64_t>(0, int64_t(rect.height) - 2 * inset);
    bool both = m_h_scrollbar != nullptr && m_v_scrollbar != nullptr;
    for (RyScrollbarControl *bar : {m_h_scrollbar, m_v_scrollbar})
    {
        if (bar == nullptr) continue;
        bool horizontal = bar == m_h_scrollbar;
        // The flat look draws its bars without their own border.
        bar->SetBorderWidth(RyLookAndFeel == kRyLookWindows95 ? 0 : kBarBorder);
        uint16_t thickness = horizontal ? bar->GetRect().height : bar->GetRect().width;
        if ((m_scrollbar_width == 16 || m_scrollbar_width == 20) &&
            (thickness == 16 || thickness == 20))
            m_scrollbar_width = thickness;
        int64_t across = m_scrollbar_width;
        int64_t length = horizontal ? width : height;
        // Together they leave the corner square free.
        if (both) length = std::max<int64_t>(0, length - m_scrollbar_width + 1);
        int64_t bar_x = horizontal ? x : x + width - across;
        int64_t bar_y = horizontal ? y + height - across : y;
        auto clamp16 = [](int64_t v)
        { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); };
        auto clampu = [](int64_t v) { return uint16_t(std::clamp<int64_t>(v, 0, UINT16_MAX)); };
        bar->SetRect({clamp16(bar_x), clamp16(bar_y), clampu(horizontal ? length : across),
                      clampu(horizontal ? across : length)});
    }
    if (m_h_scrollbar != nullptr || m_v_scrollbar != nullptr) UpdateScrollbars(false);
}
