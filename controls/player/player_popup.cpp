// The rate and volume popups of the controller bar: their making, opening over the bar and
// closing, their parts, the input their player hands on, and their drawing.
#include "controls/player/player_popup.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "controls/player/player.h"
#include "foundation/values/name.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/screen_context.h"
#include "stack/core/object_messages.h"
#include "stack/drawing/context.h"
#include "stack/window/view.h"

namespace
{

constexpr uint32_t kKeyEscape = 0xFF1B;
// Both popups are laid out from these constants in their own coordinates, with the origin at the
// top left, so part rectangles don't depend on where the window opens.
constexpr RyRectangle kRateRect = {0, 0, 52, 26};
constexpr RyRectangle kVolumeRect = {0, 0, 26, 80};
constexpr double kRateLimit = 3.0;

constexpr RyColor kBarBackground = {0x2222, 0x2222, 0x2222};
constexpr RyColor kTrackColor = {0, 0, 0};
constexpr RyColor kTrackShine = {0x3838, 0x3838, 0x3838};

// PartAt takes the first part that contains the point, so the order matters: the knob lies over
// the track, and the whole popup comes last because it covers both.
const uint32_t kRateOrder[] = {kRyPlayerPopupRateKnob, kRyPlayerPopupRateTrack,
                               kRyPlayerPopupRateWhole};
const uint32_t kVolumeOrder[] = {kRyPlayerPopupVolumeKnob, kRyPlayerPopupVolumeBar,
                                 kRyPlayerPopupVolumeWhole};

// One popup of each kind serves all players in turn. Each is made on first request and stays until
// RyPlayerPopupsFree.
RyPlayerRatePopup *s_rate = nullptr;
RyPlayerVolumePopup *s_volume = nullptr;

// A negative size becomes 0 before the unsigned cast; without the clamp a width of -2 would turn
// into 65534.
RyRectangle Rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {int16_t(x), int16_t(y), uint16_t(std::max(0, w)), uint16_t(std::max(0, h))};
}

// The right and bottom edges are outside: in a popup 52 wide, x 51 is a hit and x 52 is not. An
// empty rectangle holds no point.
bool Contains(const RyRectangle &r, int16_t x, int16_t y)
{
    return r.width != 0 && r.height != 0 && x >= r.x && y >= r.y && x < r.x + r.width &&
           y < r.y + r.height;
}

int32_t Bottom(const RyRectangle &r)
{
    return r.y + r.height;
}

// The knob: an ellipse of 0.7 of the popup's short side across, centred on its part.
void DrawKnob(RyContext &context, const RyRectangle &knob, int32_t side)
{
    // With a side of 26 the ellipse is 18 across, while the knob part is 13 square, so a press on
    // the drawn rim can land on the part beneath it.
    int32_t diameter = int32_t(0.7 * side);
    int32_t cx = knob.x + knob.width / 2, cy = knob.y + knob.height / 2;
    RyPlayerFillKnob(context, knob, Rect(cx - diameter / 2, cy - diameter / 2, diameter, diameter));
}

// Returns the popup already in the slot or makes it. On failure the slot stays null, so a later
// call tries again, and callers must be ready for null.
template <typename Popup> Popup *Make(Popup *&slot)
{
    if (slot != nullptr) return slot;
    auto *popup = new (std::nothrow) Popup;
    // A popup whose constructor got no card is of no use, so it counts as a failed allocation.
    if (popup == nullptr || popup->GetCurrentCard() == nullptr)
    {
        delete popup;
        return nullptr;
    }
    if (RyDispatcher != nullptr) RyDispatcher->AppendInternalStack(popup);
    slot = popup;
    return popup;
}

// Undoes Make. The slot is emptied first, so RyPlayerPopupServing can't find the popup while it is
// going away, and closing comes before the delete because the destructor gives back neither the
// pointer nor the dispatch's menu state.
template <typename Popup> void Free(Popup *&slot)
{
    Popup *popup = slot;
    slot = nullptr;
    if (popup == nullptr) return;
    popup->ClosePopup();
    if (RyDispatcher != nullptr && RyDispatcher->IsInternalStack(popup))
        RyDispatcher->RemoveInternalStack(popup);
    delete popup;
}

} // namespace

// The hit order is kept as a pointer, not copied, so the array must outlive the popup.
// opened_pressed is the pressed part that each opening starts from.
RyPlayerPopup::RyPlayerPopup(const char *name, const uint32_t *hit_order, uint32_t hit_count,
                             int32_t opened_pressed, bool volume)
    : m_pressed_part(opened_pressed), m_hit_order(hit_order), m_hit_count(hit_count),
      m_opened_pressed(opened_pressed), m_volume(volume)
{
    RyOwned<RyName> owned;
    if (RyNameCreateWithNativeChars(name, uint32_t(std::char_traits<char>::length(name)),
                                    owned.out()))
        SetName(owned);
    SetReceivesMessages(false);
    AddQuietCard();
}

RyPlayerPopup::~RyPlayerPopup()
{
    RyObjectHandle::Release(m_player);
}

// Null when no player is set or the handle no longer leads to one, so every user checks it. The
// cast holds because OpenFor stores nothing but players in the handle.
RyPlayer *RyPlayerPopup::GetPlayer() const
{
    return static_cast<RyPlayer *>(RyObjectHandle::Get(m_player));
}

// card_point is the popup's top left corner on the player's card. If the player has no stack or
// the window doesn't open, the popup is left closed and without a player.
void RyPlayerPopup::OpenFor(RyPlayer &player, RyPoint card_point)
{
    // The popup may be open for another player; a full close gives back that player's flag, the
    // pointer and the input before the new one is taken on.
    if (IsShowing()) ClosePopup();
    auto *stack = dynamic_cast<RyStack *>(player.GetStack());
    if (stack == nullptr) return;
    RyObjectHandle::AssignFromObject(m_player, &player);
    // The bare pointer is kept beside the handle so that ClosePopup can still compare it with the
    // dispatch's button once the handle gives nothing. It is not followed there.
    m_served = &player;
    m_pressed_part = m_opened_pressed;
    const RyRectangle &own = GetRect();
    // The place goes from card to window, then to the screen by adding the stack's origin: a stack
    // at 100,50 and a window position of 20,200 give 120,250.
    RyRectangle window =
        RyStackRectToWindow(stack, {card_point.x, card_point.y, own.width, own.height});
    const RyRectangle &origin = stack->GetRect();
    RyRectangle place = Rect(origin.x + window.x, origin.y + window.y, own.width, own.height);
    // Where the pointer is now, so that a press before any move lands where it was.
    RyObject *under = RyObjectHandle::Get(RyInputState.mouse_stack);
    RyRectangle from = under != nullptr ? under->GetRect() : RyRectangle{};
    m_mouse = {int16_t(from.x + RyInputState.mouse_x), int16_t(from.y + RyInputState.mouse_y)};
    SetRect({0, 0, own.width, own.height});
    // The old value is put back rather than false, so a lock already held by the caller outlasts
    // the opening.
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    int32_t opened = OpenWindow(place, kRyStackModePopup, nullptr, 1, 0);
    RyLockMessages = lock_messages;
    if (opened == 0 || !IsShowing())
    {
        RyObjectHandle::AssignFromObject(m_player, nullptr);
        m_served = nullptr;
        return;
    }
    // With the pointer grabbed, presses outside the popup reach it too, which is how PressAt can
    // close it.
    if (const RyPlatformWindow *own_window = GetWindow())
        RyScreenContextGet().GrabPointer(*own_window);
    if (RyDispatcher != nullptr) RyDispatcher->SetScreenMenuButton(&player);
}

// May be called when nothing is open, since each step checks its own state.
void RyPlayerPopup::ClosePopup()
{
    // Fetched before the handle is cleared below, as the volume flag still has to be taken off
    // this player.
    RyPlayer *player = GetPlayer();
    if (IsShowing())
    {
        CloseQuietly();
        RyScreenContextGet().ReleasePointer();
    }
    // The input comes back from the player, also one on its way out, whose record the
    // dispatch can no longer name; a button's menu shown meanwhile keeps its own.
    if (RyDispatcher != nullptr && m_served != nullptr)
    {
        const RyControl *button = RyDispatcher->GetScreenMenuButton();
        if (button == m_served || (button == nullptr && RyDispatcher->GetMenuStack() == nullptr))
            RyDispatcher->ClearMenuStack();
    }
    RyObjectHandle::AssignFromObject(m_player, nullptr);
    m_served = nullptr;
    m_pressed_part = 0;
    // Only the volume popup has an open flag in the player. Testing it first spares the player a
    // redraw when the popup wasn't marked open.
    if (player != nullptr && m_volume &&
        (player->GetControllerFlags() & kRyPlayerControllerVolumeOpen) != 0)
    {
        player->SetControllerFlags(
            uint8_t(player->GetControllerFlags() & ~kRyPlayerControllerVolumeOpen));
        player->RedrawIfVisible();
    }
}

// Gives 0 for a point outside every part, which PressAt treats as a press outside the popup.
uint32_t RyPlayerPopup::PartAt(int16_t x, int16_t y) const
{
    for (uint32_t i = 0; i < m_hit_count; i++)
        if (Contains(GetPartRect(m_hit_order[i]), x, y)) return m_hit_order[i];
    return 0;
}

// Returns true if the key was used. Escape doesn't bring back the former rate or loudness, because
// drags apply their value at once.
bool RyPlayerPopup::Key(uint32_t key)
{
    if (key != kKeyEscape) return false;
    ClosePopup();
    return true;
}

RyPoint RyPlayerPopup::ToPopup(RyPoint screen) const
{
    const RyRectangle &at = GetRect();
    return {int16_t(screen.x - at.x), int16_t(screen.y - at.y)};
}

// The position is kept in screen coordinates because ScreenPress brings none of its own and uses
// the last one.
void RyPlayerPopup::ScreenMove(int16_t x, int16_t y)
{
    m_mouse = {x, y};
    RyPoint at = ToPopup(m_mouse);
    DragTo(at.x, at.y);
}

void RyPlayerPopup::ScreenPress()
{
    RyPoint at = ToPopup(m_mouse);
    PressAt(at.x, at.y);
}

void RyPlayerPopup::ScreenRelease()
{
    Release();
}

// The knobs are placed from the player's values, so the popup must be repainted along with the
// player after each change.
void RyPlayerPopup::RedrawPlayerAndPopup()
{
    if (RyPlayer *player = GetPlayer()) player->RedrawIfVisible();
    if (IsShowing()) DirtyAll();
}

RyPlayerRatePopup::RyPlayerRatePopup()
    : RyPlayerPopup("Player Rate", kRateOrder, uint32_t(std::size(kRateOrder)),
                    kRyPlayerPopupNeverPressed, false)
{
    SetRect(kRateRect);
}

RyRectangle RyPlayerRatePopup::GetPartRect(uint32_t part) const
{
    const RyRectangle &r = kRateRect;
    RyRectangle track = Rect(r.x + 5, r.y + 10, r.width - 10, r.height - 20);
    switch (part)
    {
    case kRyPlayerPopupRateTrack:
        return track;
    case kRyPlayerPopupRateKnob:
    {
        RyPlayer *player = GetPlayer();
        // A rate beyond the limit pins the knob at the end of the track without changing the
        // player; with no player the knob sits in the middle.
        double rate =
            std::clamp(player != nullptr ? player->GetPlayRate() : 0.0, -kRateLimit, kRateLimit);
        // The travel is 21 - 3 = 18 to either side, so the knob's left edge is at 20 for rate 0,
        // 29 for 1.5, 38 for 3 and 2 for -3.
        int32_t travel = track.width / 2 - r.height / 8;
        int32_t x = track.x + track.width / 2 - r.height / 4 + int32_t(travel * rate / kRateLimit);
        return Rect(x, r.height / 4, r.height / 2, r.height / 2);
    }
    case kRyPlayerPopupRateWhole:
        return r;
    default:
        return {};
    }
}

// The middle of the track, x 26, gives 0 and its end, x 47, gives 3; x 36 gives 10 * 3 / 21, about
// 1.43. Points further out are clamped.
double RyPlayerRatePopup::RateAtX(int16_t x)
{
    const RyRectangle &r = kRateRect;
    double rate = (double(x) - (r.width - 10) / 2 - (r.x + 5)) * kRateLimit / (r.width / 2 - 5);
    return std::clamp(rate, -kRateLimit, kRateLimit);
}

void RyPlayerRatePopup::SetRateAt(int16_t x)
{
    RyPlayer *player = GetPlayer();
    if (player == nullptr) return;
    player->SetPlayRate(RateAtX(x));
    player->ApplyPlayRate();
    RedrawPlayerAndPopup();
}

void RyPlayerRatePopup::PressAt(int16_t x, int16_t y)
{
    switch (PartAt(x, y))
    {
    // Taking hold of the knob leaves the rate alone until the pointer moves.
    case kRyPlayerPopupRateKnob:
        m_pressed_part = kRyPlayerPopupRateKnob;
        return;
    case kRyPlayerPopupRateTrack:
    case kRyPlayerPopupRateWhole:
        // A press here changes the rate, so its release reports it.
        m_pressed_part = 0;
        SetRateAt(x);
        return;
    default:
        // The popup takes every press while it is open: one outside it lets it go.
        ClosePopup();
        return;
    }
}

// The height is ignored, so a drag goes on when the pointer slips above or below the popup.
void RyPlayerRatePopup::DragTo(int16_t x, int16_t)
{
    if (m_pressed_part == kRyPlayerPopupRateKnob) SetRateAt(x);
}

void RyPlayerRatePopup::Release()
{
    // Read before the reset below. A release that comes before any press in the popup, such as
    // that of the click that opened it, must not report a rate change; later ones do.
    bool report = m_pressed_part != kRyPlayerPopupNeverPressed;
    m_pressed_part = 0;
    if (RyPlayer *player = GetPlayer(); report && player != nullptr)
        (void)RyObjectSend(*player, "playRateChanged");
}

void RyPlayerRatePopup::DrawContent(RyContext &context, const RyRectangle &)
{
    const RyRectangle &r = kRateRect;
    RyPlayer *player = GetPlayer();
    if (player == nullptr) return;
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetForeground(player->GetControllerColor(kRyPlayerColorHilite));
    context.FillRect(r, false);
    int32_t distance = std::max((r.width - 10) / 5, 1);
    // End may be called only if a layer was begun, so the result is kept. The knob is drawn after
    // End to stay out of the shadow.
    bool layered = RyPlayerBeginInnerShadow(context, r, 0x38000000, 235, uint32_t(distance));
    context.SetForeground(kTrackColor);
    context.FillRoundRect(GetPartRect(kRyPlayerPopupRateTrack), 30, false);
    context.SetForeground(kTrackShine);
    // The strip covers rows 14 and 15, the lowest two of the track, one pixel in from each end.
    context.FillRoundRect(Rect(r.x + 6, r.y + r.height - 12, r.width - 12, 2), 10, false);
    if (layered) context.End();
    DrawKnob(context, GetPartRect(kRyPlayerPopupRateKnob), r.height);
}

RyPlayerVolumePopup::RyPlayerVolumePopup()
    : RyPlayerPopup("Player Volume", kVolumeOrder, uint32_t(std::size(kVolumeOrder)), 0, true)
{
    SetRect(kVolumeRect);
}

RyRectangle RyPlayerVolumePopup::GetPartRect(uint32_t part) const
{
    const RyRectangle &r = kVolumeRect;
    // The edge is 10, so the bar starts at 10,10 and is 5 wide and 60 high, ending at row 70.
    int32_t edge = (r.width - 5) / 2;
    RyRectangle bar = Rect(r.x + edge, r.y + edge, 5, r.height - 2 * edge);
    RyPlayer *player = GetPlayer();
    int32_t loudness = player != nullptr ? player->GetLoudness() : 0;
    int32_t side = r.width / 2;
    // The knob stays within the bar's height: its top is at 57 for loudness 0, at 34 for 50 and at
    // 10 for 100.
    RyRectangle knob = Rect(r.x + r.width / 4,
                            Bottom(bar) - loudness * (bar.height - side) / 100 - side, side, side);
    switch (part)
    {
    case kRyPlayerPopupVolumeBar:
        return bar;
    case kRyPlayerPopupVolumeKnob:
        return knob;
    case kRyPlayerPopupVolumeLevel:
        // The level runs from just below the knob's top to two pixels above the bar's end: at
        // loudness 50 it starts at 36 and is 32 high.
        return Rect(bar.x, knob.y + 2, bar.width, Bottom(bar) - knob.y - 4);
    case kRyPlayerPopupVolumeWhole:
        return r;
    default:
        return {};
    }
}

void RyPlayerVolumePopup::SetLoudnessAt(int16_t y)
{
    RyPlayer *player = GetPlayer();
    if (player == nullptr) return;
    RyRectangle bar = GetPartRect(kRyPlayerPopupVolumeBar);
    // Height counts up from the bar's end: y 40 gives 30 * 100 / 60 = 50. Above or below the bar
    // the result leaves 0 to 100, so it is clamped before the cast to unsigned.
    int32_t level = (Bottom(bar) - y) * 100 / bar.height;
    player->SetLoudness(uint16_t(std::clamp(level, 0, 100)));
    player->ApplyLoudness();
    RedrawPlayerAndPopup();
}

void RyPlayerVolumePopup::PressAt(int16_t x, int16_t y)
{
    switch (PartAt(x, y))
    {
    case kRyPlayerPopupVolumeKnob:
        m_pressed_part = kRyPlayerPopupVolumeKnob;
        return;
    case kRyPlayerPopupVolumeBar:
    case kRyPlayerPopupVolumeWhole:
        // The level jumps to the press, but the knob isn't held, so moving on without a new press
        // changes nothing.
        SetLoudnessAt(y);
        return;
    default:
        ClosePopup();
        return;
    }
}

void RyPlayerVolumePopup::DragTo(int16_t, int16_t y)
{
    if (m_pressed_part == kRyPlayerPopupVolumeKnob) SetLoudnessAt(y);
}

// Unlike the rate popup, this one sends no message on release.
void RyPlayerVolumePopup::Release()
{
    m_pressed_part = 0;
}

void RyPlayerVolumePopup::DrawContent(RyContext &context, const RyRectangle &)
{
    const RyRectangle &r = kVolumeRect;
    RyPlayer *player = GetPlayer();
    if (player == nullptr) return;
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetForeground(kBarBackground);
    context.FillRect(r, false);
    RyRectangle bar = GetPartRect(kRyPlayerPopupVolumeBar);
    bool layered = RyPlayerBeginInnerShadow(context, r, 0x38000000, 235, 1);
    context.SetForeground(kTrackColor);
    context.FillRoundRect(bar, 30, false);
    context.SetForeground(kTrackShine);
    context.FillRoundRect(Rect(bar.x + 3, bar.y + 1, 2, bar.height - 2), 10, false);
    if (layered) context.End();
    // The level goes over the finished bar, outside the shadow layer, and one pixel in from each
    // side so the track shows around it.
    RyRectangle level = GetPartRect(kRyPlayerPopupVolumeLevel);
    context.SetForeground(player->GetControllerColor(kRyPlayerColorHilite));
    context.FillRoundRect(Rect(bar.x + 1, level.y, bar.width - 2, level.height), 30, false);
    DrawKnob(context, GetPartRect(kRyPlayerPopupVolumeKnob), r.width);
}

RyPlayerRatePopup *RyPlayerRatePopupGet()
{
    return Make(s_rate);
}

RyPlayerVolumePopup *RyPlayerVolumePopupGet()
{
    return Make(s_volume);
}

// Looks at the slots directly rather than through the getters, so asking never makes a popup.
RyPlayerPopup *RyPlayerPopupServing(const RyPlayer *player)
{
    if (player == nullptr) return nullptr;
    for (RyPlayerPopup *popup :
         {static_cast<RyPlayerPopup *>(s_rate), static_cast<RyPlayerPopup *>(s_volume)})
        if (popup != nullptr && popup->IsServing(player)) return popup;
    return nullptr;
}

void RyPlayerPopupsCloseFor(const RyPlayer *player)
{
    // A player can have both popups, hence the loop. It ends only because ClosePopup makes the
    // popup stop serving the player.
    while (RyPlayerPopup *popup = RyPlayerPopupServing(player))
        popup->ClosePopup();
}

// The slots are null afterwards, so a later call to a getter makes a new popup.
void RyPlayerPopupsFree()
{
    Free(s_rate);
    Free(s_volume);
}
