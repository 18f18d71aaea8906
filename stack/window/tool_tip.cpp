// The tool-tip stack's life: made once, cleared between events, deleted at shut-down; and the
// tip's timing: the pointer resting on an object starts a delay, the delay's message opens the
// tip's window below the pointer, and the display time after the last move closes it.
#include "stack/window/tool_tip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"

#include "objects/dispatch/dispatch.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

RyObjectHandle *RyToolTipStack = nullptr;
uint16_t RyToolTipDelay = 500;

namespace
{

// The timing's messages: they go to the tip stack only.
constexpr char kShowName[] = "internal";
constexpr char kHideName[] = "internal2";
// Room around the text: each line is 8 wider than its text, drawn from x 4, and 3 below the
// line before.
constexpr uint16_t kTextPadding = 8;
constexpr int16_t kTextLeft = 4;
constexpr uint16_t kLineGap = 3;
// The anchor the tip drops from: a square under the pointer as large as the pointer.
constexpr uint16_t kAnchorSize = 16;

bool IsMessage(RyNameRef message, const char *name)
{
    return RyStringIsEqualToCString(RyNameGetString(message), name, kRyStringOptionCaseless);
}

// Calls the function with the range of each line of the text, the lines split at line feeds.
template <typename Each> void ForEachLine(RyStringRef text, Each each)
{
    uint32_t length = RyStringGetLength(text), start = 0;
    for (uint32_t i = 0; i <= length; i++)
        if (i == length || RyStringGetCharAtIndex(text, i) == u'\n')
        {
            each(RyRange{start, i - start});
            start = i + 1;
        }
}

// The theme class of a tip that sets none: the look's tool tip.
constexpr uint32_t kToolTipThemeClass = 20;

uint16_t ClampToU16(double value)
{
    return uint16_t(std::clamp(value, 0.0, 65535.0));
}

} // namespace

RyToolTip::~RyToolTip()
{
    ReleaseFont();
    RyObjectHandle::Release(m_target);
}

void RyToolTip::TrackMouse(int16_t x, int16_t y, RyObject *object)
{
    if (object == nullptr || object != GetTarget())
    {
        Clear();
        m_x = x;
        m_y = y;
        if (object == nullptr || RyStringIsEmpty(object->GetTooltip()) || RyToolTipDelay == 0)
            return;
        RyObjectHandle::AssignFromObject(m_target, object);
        m_text.reset(RyValueRetain(object->GetTooltip()));
    }
    MouseMove(x, y);
}

void RyToolTip::MouseMove(int16_t x, int16_t y)
{
    CancelTimers();
    m_x = x;
    m_y = y;
    if (RyStringIsEmpty(GetText())) return;
    if (IsShowing())
        Schedule(kHideName, kRyToolTipDisplayTime);
    else if (!m_shown && RyToolTipDelay != 0)
        Schedule(kShowName, RyToolTipDelay);
}

void RyToolTip::SetText(RyStringRef text)
{
    if (text == nullptr || RyStringIsEmpty(text))
    {
        Clear();
        return;
    }
    if (m_text != nullptr && RyStringIsEqualTo(m_text.get(), text, kRyStringOptionExact)) return;
    m_text.reset(RyValueRetain(text));
    m_shown = false;
    if (IsShowing())
    {
        CloseTip();
        Show();
    }
    else if (GetTarget() != nullptr && RyToolTipDelay != 0)
        Schedule(kShowName, RyToolTipDelay);
}

void RyToolTip::Clear()
{
    CancelTimers();
    CloseTip();
    RyObjectHandle::AssignFromObject(m_target, nullptr);
    m_text.reset();
    m_shown = false;
}

void RyToolTip::ForgetObject(RyObject *object)
{
    if (object == nullptr) return;
    // A tip about something inside the object goes with it: a closing card takes the tips of
    // its controls along.
    for (RyObject *inside = GetTarget(); inside != nullptr; inside = inside->GetOwner())
        if (inside == object)
        {
            Clear();
            return;
        }
}

void RyToolTip::Show()
{
    RyObject *target = GetTarget();
    if (target == nullptr || RyStringIsEmpty(GetText()))
    {
        Clear();
        return;
    }
    const RyRectangle &area = target->GetRect();
    if (m_x < area.x || m_y < area.y || m_x >= int32_t(area.x) + area.width ||
        m_y >= int32_t(area.y) + area.height)
        return;
    auto *stack = static_cast<RyStack *>(target->GetStack());
    if (stack == nullptr) return;
    if (stack->GetMode() != kRyStackModePalette && RyObjectHandle::Get(RyFocusedStack) != stack)
        return;
    const RyRectangle &window = stack->GetRect();
    RyRectangle anchor = {int16_t(std::clamp(int32_t(window.x) + m_x, -32768, 32767)),
                          int16_t(std::clamp(int32_t(window.y) + m_y, -32768, 32767)), kAnchorSize,
                          kAnchorSize};

    ReleaseFont();
    bool themed = RyThemeEmulatedLook != 0;
    RyNativeTheme &theme = RyNativeThemeGet();
    RyNameRef theme_face = nullptr;
    uint16_t theme_size = 0, theme_style = 0;
    if (themed && theme.GetFont(ThemeClass(), theme_face, theme_size, theme_style) &&
        theme_face != nullptr)
    {
        if (!RyFontCreate(theme_face, 0, theme_size, m_font))
        {
            RyErrorReset();
            m_font = nullptr;
        }
    }
    if (m_font == nullptr)
    {
        RyOwned<RyName> face;
        if (!RyNameCreateWithNativeChars(kRyToolTipFontName, sizeof kRyToolTipFontName - 1,
                                         face.out()) ||
            !RyFontCreate(face, 0, kRyToolTipFontSize, m_font))
        {
            // Without a font the tip still opens, sized with no line metrics.
            RyErrorReset();
            m_font = nullptr;
        }
    }
    m_line_height = ClampToU16(std::trunc(RyFontGetAscent(m_font) + RyFontGetDescent(m_font)));
    RyGAffineTransform transform = GetDeviceTransform();
    // The look's tip keeps room above its first line.
    double width = 0, height = themed ? theme.GetToolTipPadding() : 0;
    RyStringRef text = GetText();
    ForEachLine(text,
                [&](RyRange line)
                {
                    width = std::max(
                        width, double(RyFontMeasureTextSubstring(m_font, text, line, transform)) +
                                   kTextPadding);
                    height += m_line_height + kLineGap;
                });
    SetRect({0, 0, std::max<uint16_t>(ClampToU16(width), 1),
             std::max<uint16_t>(ClampToU16(height), 1)});
    // The tip's own opening and closing are nothing a script hears of.
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    OpenWindow(anchor, kRyStackModeToolTip, nullptr, 0, 0);
    RyLockMessages = lock_messages;
    m_shown = true;
    // The look's tip may not be a rectangle: its window takes the tip's outline.
    if (themed && HasWindow())
    {
        const RyRectangle &rect = GetRect();
        (void)theme.ShapeToolTipWindow(GetWindow(), {0, 0, rect.width, rect.height});
    }
}

uint32_t RyToolTip::ThemeClass() const
{
    return GetThemeClass() != 0 ? GetThemeClass() : kToolTipThemeClass;
}

void RyToolTip::CloseTip()
{
    if (IsShowing()) CloseQuietly();
    ReleaseFont();
}

bool RyToolTip::DrawThemeBackground(RyContext &context, const RyRectangle &rect)
{
    if (RyThemeEmulatedLook == 0) return false;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    bool drawn = RyNativeThemeGet().DrawToolTipBackground(graphics, rect);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

void RyToolTip::DrawContent(RyContext &context, const RyRectangle &)
{
    if (!IsShowing()) return;
    const RyRectangle &size = GetRect();
    RyRectangle all = {0, 0, size.width, size.height};
    bool themed = DrawThemeBackground(context, all);
    RyColor text_color = RyScreenContextGet().GetBlack();
    if (themed)
        (void)RyNativeThemeGet().GetToolTipTextColor(text_color);
    else
    {
        context.SetForeground(kRyToolTipBackground);
        context.FillRect(all, false);
    }
    context.SetForeground(text_color);
    RyStringRef text = GetText();
    int32_t index = 0;
    ForEachLine(text,
                [&](RyRange line)
                {
                    index++;
                    int32_t baseline = index * m_line_height + (index - 1) * kLineGap;
                    context.DrawTextSubstring(kTextLeft, int16_t(std::min(baseline, 32767)), text,
                                              line, m_font, false, false, false, false);
                });
    // The look's background is the tip's frame.
    if (!themed) DrawBorder(context, all, GetBorderWidth());
}

RyExecStatus RyToolTip::HandleMessage(RyHandlerKind kind, RyNameRef message,
                                      RyParameter *parameters, RyObject *pass_from)
{
    if (kind == kRyHandlerKindCommand && (pass_from == nullptr || pass_from == this))
    {
        if (IsMessage(message, kShowName))
        {
            Show();
            return kRyExecStatusNormal;
        }
        if (IsMessage(message, kHideName))
        {
            CloseTip();
            return kRyExecStatusNormal;
        }
    }
    return RyStack::HandleMessage(kind, message, parameters, pass_from);
}

void RyToolTip::Schedule(const char *message, uint32_t delay_ms)
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars(message, strlen(message), name.out())) return RyErrorReset();
    // Without its message the tip never shows or stays, which loses nothing: the pointer
    // moving on starts it again.
    if (!RyScreenContextGet().DelayMessage(GetHandle(), name, delay_ms)) RyErrorReset();
}

void RyToolTip::CancelTimers()
{
    RyScreenContextGet().CancelMessages(GetHandle(), nullptr);
}

void RyToolTip::ReleaseFont()
{
    RyFontRelease(m_font);
    m_font = nullptr;
}

bool RyToolTipCreate()
{
    RyToolTipFree();
    auto *tip = new (std::nothrow) RyToolTip;
    if (tip == nullptr) return false;
    RyObjectHandle::AssignFromObject(RyToolTipStack, tip);
    if (RyToolTipStack == nullptr)
    {
        delete tip;
        return false;
    }
    auto *card = new (std::nothrow) RyCard;
    if (card == nullptr)
    {
        RyToolTipFree();
        return false;
    }
    card->SetId(tip->NextObjectId());
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    tip->AddCard(card);
    RyLockMessages = lock_messages;
    if (RyDispatcher != nullptr)
    {
        RyDispatcher->AppendInternalStack(tip);
        // The timing's messages reach only an object with an owner.
        tip->SetOwner(RyDispatcher);
    }
    return true;
}

RyToolTip *RyToolTipGet()
{
    return static_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack));
}

void RyToolTipClearCurrent()
{
    if (RyToolTip *tip = RyToolTipGet()) tip->Clear();
}

void RyToolTipFree()
{
    RyToolTip *tip = RyToolTipGet();
    RyObjectHandle::AssignFromObject(RyToolTipStack, nullptr);
    if (tip == nullptr) return;
    tip->Clear();
    if (RyDispatcher != nullptr && RyDispatcher->IsInternalStack(tip))
        RyDispatcher->RemoveInternalStack(tip);
    delete tip;
}
