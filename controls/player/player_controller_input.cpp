// The controller bar's drags, Shift presses and keys: the volume knob, the held step buttons, the
// playhead and the selection's ends follow the mouse; Shift on the playhead or the well edits the
// selection and on the play button plays it; Space or Return toggles play (Shift+Space plays the
// selection) and the arrows step a frame.
#include <algorithm>

#include "controls/player/player.h"
#include "controls/player/player_popup.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"

namespace
{

enum : uint32_t
{
    kKeySpace = 32,
    kKeyReturn = 0xFF0D,
    kKeyLeft = 0xFF51,
    kKeyRight = 0xFF53,
};

// The Shift bit of the modifier state.
constexpr uint16_t kShiftModifier = 1;

bool Inside(const RyRectangle &rect, int16_t x, int16_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

} // namespace

uint64_t RyPlayer::TimeAtWellX(int16_t x)
{
    RyRectangle well = GetPartRect(kRyPlayerPartWell);
    if (well.width <= 0) return 0;
    int32_t offset = std::clamp<int32_t>(x - well.x, 0, well.width);
    return GetDuration() * uint64_t(offset) / uint64_t(well.width);
}

void RyPlayer::DragController(int16_t x, int16_t y)
{
    switch (m_pressed_part)
    {
    case kRyPlayerPartVolumeKnob:
    {
        RyRectangle bar = GetPartRect(kRyPlayerPartVolumeBar);
        if (bar.height <= 0) return;
        int32_t level = (bar.y + bar.height - y) * 100 / bar.height;
        SetLoudness(uint16_t(std::clamp(level, 0, 100)));
        ApplyLoudness();
        RedrawIfVisible();
        return;
    }
    case kRyPlayerPartStepBack:
    case kRyPlayerPartStepForward:
        // The held button steps on only while the mouse is over it.
        if (Inside(GetPartRect(m_pressed_part), x, y))
            m_controller_flags |= kRyPlayerControllerMouseInside;
        else
            m_controller_flags &= uint8_t(~kRyPlayerControllerMouseInside);
        return;
    case kRyPlayerPartPlayhead:
        SetCurrentTime(TimeAtWellX(x), true);
        RedrawIfVisible();
        return;
    case kRyPlayerPartSelectionStart:
    case kRyPlayerPartSelectionEnd:
    {
        uint64_t duration = GetDuration();
        uint64_t time = TimeAtWellX(x);
        if (!HasSelection()) m_start_time = m_end_time = time;
        if (m_pressed_part == kRyPlayerPartSelectionStart)
            m_start_time = std::min({time, m_end_time, duration});
        else
            m_end_time = std::min(std::max(time, m_start_time), duration);
        SyncSelection(true);
        return;
    }
    default:
        return;
    }
}

void RyPlayer::RepeatHeldStep()
{
    if (m_pressed_part == kRyPlayerPartStepBack || m_pressed_part == kRyPlayerPartStepForward)
        if (!RyStringIsEmpty(m_file_name) && m_platform_player != nullptr)
        {
            // Held over its button a step button runs the movie at twice its speed; moved off
            // it, the movie holds still.
            double fast = m_pressed_part == kRyPlayerPartStepBack ? -2.0 : 2.0;
            bool inside = (m_controller_flags & kRyPlayerControllerMouseInside) != 0;
            SendPlatform(kRyPlatformPlayerPlayRate, kRyPlatformPropertyTypeDouble,
                         inside ? fast : 0.0);
        }
    // Only a held press repeats, so a player left alone queues nothing.
    if (HasState(kRyControlStatePressed) &&
        !RyScreenContextGet().DelayMessage(GetHandle(), kRyInternalName, RyBlinkRate))
        RyErrorReset();
}

void RyPlayer::PlaySelection()
{
    m_controller_flags |= kRyPlayerControllerSelecting;
    uint64_t now = GetCurrentTime();
    if (!HasSelection() || m_start_time == m_end_time) m_start_time = m_end_time = now;
    if (RyStringIsEmpty(m_file_name)) return;
    if (!IsPrepared() || IsStopped()) m_play_rate = 1.0;
    if (IsPrepared())
        (void)PlayPause(!IsStopped());
    else
        (void)PlayStart();
    RedrawController();
    if (IsStopped()) m_end_time = GetCurrentTime();
    SyncSelection(true);
}

void RyPlayer::EditSelectionAt(uint32_t part, int16_t x)
{
    uint64_t now = GetCurrentTime();
    bool empty = !HasSelection() || m_start_time == m_end_time;
    if (empty) m_start_time = m_end_time = now;
    bool start;
    if (part == kRyPlayerPartPlayhead)
    {
        RyRectangle head = GetPartRect(kRyPlayerPartPlayhead);
        start = x < head.x + head.width / 2;
    }
    else
    {
        // The end nearer the press moves to it.
        uint64_t at = TimeAtWellX(x);
        start = at <= m_start_time + (m_end_time - m_start_time) / 2;
        (start ? m_start_time : m_end_time) = at;
    }
    m_pressed_part = start ? kRyPlayerPartSelectionStart : kRyPlayerPartSelectionEnd;
    if (empty) (start ? m_end_time : m_start_time) = now;
    if (!RyStringIsEmpty(m_file_name)) SyncSelection(true);
    RedrawController();
}

bool RyPlayer::MouseMove(int16_t x, int16_t y)
{
    // While a popup of the bar is open the player hears points of the screen for it.
    if (RyPlayerPopup *popup = RyPlayerPopupServing(this))
    {
        popup->ScreenMove(x, y);
        return true;
    }
    bool handled = RyControl::MouseMove(x, y);
    if (handled && HasState(kRyControlStatePressed) && m_pressed_part != kRyPlayerPartNone)
        DragController(x, y);
    return handled;
}

bool RyPlayer::KeyDown(const char *text, uint32_t key)
{
    if (RyPlayerPopup *popup = RyPlayerPopupServing(this)) return popup->Key(key);
    if (!IsPrepared()) return RyControl::KeyDown(text, key);
    if ((RyScreenContextGet().GetModifierState() & kShiftModifier) != 0)
    {
        if (key != kKeySpace) return RyControl::KeyDown(text, key);
        PlaySelection();
        RedrawController();
        return true;
    }
    switch (key)
    {
    case kKeySpace:
    case kKeyReturn:
        if (IsStopped()) m_play_rate = 1.0;
        (void)PlayPause(!IsStopped());
        break;
    case kKeyLeft:
    case kKeyRight:
    {
        bool was_playing = !IsStopped();
        if (key == kKeyLeft)
            StepBackward();
        else
            StepForward();
        if (was_playing) (void)PlayPause(true);
        break;
    }
    default:
        return RyControl::KeyDown(text, key);
    }
    RedrawController();
    return RyControl::KeyDown(text, key);
}

void RyPlayer::CloseMenu(bool unfocus, bool release)
{
    RyPlayerPopupsCloseFor(this);
    RyControl::CloseMenu(unfocus, release);
}
