// A card draws itself: its background, its controls in layer order, its border and its
// selection overlay. The tile cache draws the same background, border and selection into the
// card's own layers, so each step stands alone and clips to what it is handed.
#include <new>
#include <vector>

#include "objects/appearance/patterns.h"
#include "platform/interface/native_theme.h"
#include "stack/card/card.h"
#include "stack/card/draw_index.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kBackColor = 1;
// The menu modes whose windows a "Macintosh" look frames: pulldown, popup, option, cascade.
constexpr uint32_t kFirstFramedMode = 7, kLastFramedMode = 10;

// One lookup of the back colour up the owners: whether it ended in a colour (rather than a
// pattern), the colour, and the pattern (a use of the engine's cache, or null) with its origin.
struct BackFill
{
    bool color = false;
    RyPatternRef pattern = nullptr;
    int16_t origin_x = 0, origin_y = 0;

    ~BackFill() { RyPatternCacheRelease(pattern); }
    bool Opaque() const { return RyPatternIsOpaque(pattern); }
};

void LookUp(RyObject &object, bool alternate, RyColor &x_color, BackFill &r_fill)
{
    uint32_t pattern_id = 0;
    r_fill.color =
        object.GetInheritedColorOrPattern(kBackColor, false, true, x_color, pattern_id,
                                          r_fill.origin_x, r_fill.origin_y, &object, alternate);
    if (pattern_id != 0) r_fill.pattern = RyPatternCacheAcquire(pattern_id, &object);
}

void Fill(RyContext &context, const RyRectangle &dirty, const BackFill &fill, const RyColor &color)
{
    if (fill.pattern != nullptr)
        context.SetFillStyle(kRyFillTiled, fill.pattern, fill.origin_x, fill.origin_y);
    else
    {
        context.SetForeground(color);
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    }
    context.FillRect(dirty, false);
}

} // namespace

void RyCard::Draw(RyContext &context, const RyRectangle &dirty)
{
    DrawUnderControls(context, dirty);
    DrawControls(context, dirty);
    context.SetOpacity(255);
    context.SetInk(kRyInkSrcCopy);
    DrawOverControls(context, dirty);
}

void RyCard::DrawUnderControls(RyContext &context, const RyRectangle &dirty)
{
    // A button's menu under the look is the look's pop-up menu, frame and all.
    m_look_drew_menu = DrawMenuBackground(context);
    if (!m_look_drew_menu) DrawBackground(context, dirty);
}

void RyCard::DrawOverControls(RyContext &context, const RyRectangle &dirty)
{
    if (!m_look_drew_menu) DrawBorder(context, dirty);
    DrawSelection(context, dirty);
}

bool RyCard::DrawMenuBackground(RyContext &context)
{
    RyStack *stack = GetCardStack();
    if (RyThemeEmulatedLook == 0 || stack == nullptr || !stack->IsMenu()) return false;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    bool drawn = RyNativeThemeGet().DrawMenuBackground(graphics, GetRect(), false);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

void RyCard::DrawControls(RyContext &context, const RyRectangle &dirty)
{
    RyCardControlRef *head = GetControls();
    if (head == nullptr) return;
    if (m_draw_index == nullptr) m_draw_index = new (std::nothrow) RyCardDrawIndex;
    // The entries are copied out: a control's drawing may draw this card again, which may make
    // the index afresh.
    std::vector<RyCardControlRef *> found;
    bool served = false;
    try
    {
        served = m_draw_index != nullptr && m_draw_index->Prepare(*this) &&
                 m_draw_index->Find(dirty, found);
    }
    catch (const std::bad_alloc &)
    {
        served = false;
    }
    if (served)
        for (RyCardControlRef *entry : found)
        {
            if (RyControl *control = entry->GetControl()) control->DrawIfVisible(context, dirty);
        }
    else
    {
        RyCardControlRef *entry = head;
        do
        {
            if (RyControl *control = entry->GetControl()) control->DrawIfVisible(context, dirty);
            entry = entry->GetNext();
        } while (entry != head);
    }
    if (m_draw_index != nullptr) m_draw_index->Finish(served);
}

// Up to three fills, bottom first: what shows through the holes of a card pattern is the
// stack's fill, and what shows through a stack pattern's holes is black.
void RyCard::DrawBackground(RyContext &context, const RyRectangle &dirty)
{
    RyStack *stack = GetCardStack();
    uint32_t mode = stack != nullptr ? stack->GetMode() : 0;
    bool alternate = RyLookAndFeel == kRyLookWindows95 && (mode == 9 || mode == 11);
    RyColor color = RyContext::GetBlack();
    BackFill card;
    LookUp(*this, alternate, color, card);
    if (!card.color && !card.Opaque() && stack != nullptr)
    {
        BackFill under;
        LookUp(*stack, alternate, color, under);
        if (!under.color && !under.Opaque())
        {
            BackFill black;
            Fill(context, dirty, black, RyContext::GetBlack());
        }
        Fill(context, dirty, under, color);
    }
    Fill(context, dirty, card, color);
}

void RyCard::DrawBorder(RyContext &context, const RyRectangle &dirty)
{
    RyStack *stack = GetCardStack();
    uint32_t mode = stack != nullptr ? stack->GetMode() : 0;
    bool framed =
        RyLookAndFeel == kRyLookMacintosh && mode >= kFirstFramedMode && mode <= kLastFramedMode;
    int32_t b = framed ? 3 : GetBorderWidth();
    if ((GetFlags() & kRyObjectFlagShowBorder) == 0 || context.GetType() == kRyContextTypePrinting)
        return;
    const RyRectangle &rect = GetRect();
    int32_t w = rect.width, h = rect.height;
    if (dirty.x >= b && dirty.y >= b && dirty.x + dirty.width < w - b &&
        dirty.y + dirty.height < h - b)
        return;
    context.Save();
    context.ClipToRect(dirty);
    if ((GetFlags() & kRyObjectFlagThreeD) != 0)
        Draw3DBorder(context, rect, 0, GetBorderWidth());
    else if (b == 3)
    {
        DrawBorder(context, {rect.x, rect.y, uint16_t(w - 1), uint16_t(h - 1)}, GetBorderWidth());
        auto polyline = [&context](RyColor color, RyPoint a, RyPoint m, RyPoint z)
        {
            RyPoint points[3] = {a, m, z};
            context.SetForeground(color);
            context.DrawLines(points, 3, false);
        };
        auto p = [](int32_t x, int32_t y) { return RyPoint{int16_t(x), int16_t(y)}; };
        polyline(RyContext::GetWhite(), p(1, h - 3), p(1, 1), p(w - 3, 1));
        polyline(RyContext::GetGray(), p(2, h - 3), p(w - 3, h - 3), p(w - 3, 2));
        polyline({0x7070, 0x7070, 0x7070}, p(2, h - 1), p(w - 1, h - 1), p(w - 1, 2));
    }
    else
        DrawBorder(context, rect, uint16_t(b));
    context.Restore();
}

void RyCard::DirtyRect(const RyRectangle &rect)
{
    if (RyStack *stack = GetCardStack()) stack->DirtyRect(rect);
}

void RyCard::Resize(uint16_t width, uint16_t height)
{
    RyRectangle old = GetRect();
    SetRect({0, 0, width, height});
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
    {
        DirtyRect(GetRect());
        return;
    }
    if (width > old.width) DirtyRect({int16_t(old.width), 0, uint16_t(width - old.width), height});
    if (height > old.height)
        DirtyRect({0, int16_t(old.height), width, uint16_t(height - old.height)});
}
