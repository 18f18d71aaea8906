// The player's controller bar: the geometry of its parts from the bar's rectangle and the
// movie's times, the hit test, its drawing, and the presses on the play, step and well parts.
#include <algorithm>
#include <iterator>

#include "controls/player/player.h"
#include "controls/player/player_popup.h"
#include "foundation/strings/strings.h"
#include "platform/interface/screen_context.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/context.h"
#include "stack/drawing/gradient_fill.h"

namespace
{

// The bits of the modifier state.
constexpr uint16_t kShiftModifier = 1;
constexpr uint16_t kControlModifier = 2;
constexpr uint16_t kOptionModifier = 4;

// Side of the square buttons and height of the parts in the bar, so the widths below are multiples
// of it: six buttons make 156 and three make 78.
constexpr int32_t kButton = 26;
// The playhead's width, and the widths below which the step buttons and the well go.
constexpr int32_t kPlayheadWidth = 13;
// At 156 the four buttons take 104 and leave the well 52. One pixel narrower the step buttons go
// and the well takes their room, 103 pixels.
constexpr int32_t kStepButtonsWidth = 156;
// At 78 the well is 26 wide, twice the playhead, so the playhead still has a positive distance to
// travel.
constexpr int32_t kWellWidth = 78;
// The volume popup's top above the bar's: it ends a pixel above the bar.
constexpr int32_t kVolumeAbove = 107 - kButton;
constexpr RyColor kBackground = {0x2222, 0x2222, 0x2222};
constexpr RyColor kDefaultBack = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RyColor kDefaultHilite = {0, 0, 0x8080};
constexpr RyColor kDefaultFore = {0, 0, 0};
constexpr RyColor kWellColor = {0, 0, 0};
constexpr RyColor kWellShine = {0x3838, 0x3838, 0x3838};
constexpr RyColor kLoadedColor = {0x3D9D, 0x3D9D, 0x3D9D};
// The knob's shine: grey at its top and bottom, white across its middle.
constexpr RyGradientStop kKnobRamp[] = {{0, 0xFFB7B7B7}, {32768, 0xFFFFFFFF}, {65535, 0xFFB7B7B7}};

// A negative size becomes zero instead of wrapping to a huge unsigned one; GetPartRect relies on
// this when a range would end left of its start. The position is narrowed without a clamp.
RyRectangle Rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {int16_t(x), int16_t(y), uint16_t(std::max(0, w)), uint16_t(std::max(0, h))};
}

// The left and top edges count and the right and bottom do not, so neighbouring buttons share no
// point. GetPartRect returns an empty rectangle for an absent part, and that contains nothing.
bool Contains(const RyRectangle &r, int16_t x, int16_t y)
{
    return r.width != 0 && r.height != 0 && x >= r.x && y >= r.y && x < r.x + r.width &&
           y < r.y + r.height;
}

// (width - playhead) × time / duration, 0 when there is no duration.
int32_t Along(int32_t width, uint64_t time, uint64_t duration)
{
    if (duration == 0) return 0;
    // The time is capped at the duration, so the result stays within the width, and the product is
    // taken in 64 bits. Width 183, time 250 and duration 1000 give 45, the fraction cut off.
    // Callers take the playhead's width off beforehand.
    return int32_t(int64_t(width) * int64_t(std::min(time, duration)) / int64_t(duration));
}

// A polygon of fractions of the box.
void FillShape(RyContext &context, const RyRectangle &box,
               std::initializer_list<std::pair<double, double>> fractions)
{
    // Holds at most eight corners, so a longer shape needs a larger array; the longest drawn here,
    // on the volume button, has six.
    RyPoint points[8];
    uint16_t count = 0;
    for (const auto &[fx, fy] : fractions)
        points[count++] = {int16_t(box.x + fx * box.width), int16_t(box.y + fy * box.height)};
    context.FillPolygon(points, count);
}

void FillBar(RyContext &context, const RyRectangle &box, double fx, double fy, double fw, double fh)
{
    // The corner is cut to a whole pixel while the size is rounded to the nearest: in a 26 pixel
    // button a width of 0.15 is 3.9 and gives 4, and 0.05 is 1.3 and gives 1.
    context.FillRect(Rect(int32_t(box.x + fx * box.width), int32_t(box.y + fy * box.height),
                          int32_t(fw * box.width + 0.5), int32_t(fh * box.height + 0.5)),
                     false);
}

} // namespace

// Works out a part afresh from the bar's rectangle, the movie's times and the loudness, with
// nothing cached, so that PartAt and DrawController agree on where it is. From the left the bar
// holds volume, play, the well, step back and step forward. A part that is not there has an empty
// rectangle.
RyRectangle RyPlayer::GetPartRect(uint32_t part)
{
    RyRectangle c = GetControllerRect();
    int32_t x = c.x, y = c.y, w = c.width;
    bool steps = w >= kStepButtonsWidth;
    // A bar 300 wide has a well of 196 starting 52 in; a bar 100 wide has no step buttons and a
    // well of 48.
    RyRectangle well = w >= kWellWidth ? Rect(x + 2 * kButton, y,
                                              steps ? w - 4 * kButton : w - 2 * kButton, kButton)
                                       : RyRectangle{};
    uint64_t duration = GetDuration();
    // The playhead's left edge travels the well's width less its own 13 pixels. In a well of 196
    // the travel is 183, so halfway through the movie it stands 2 + 91 pixels into the well.
    RyRectangle playhead =
        well.width != 0 && m_platform_player != nullptr
            ? Rect(well.x + 2 + Along(well.width - kPlayheadWidth, GetCurrentTime(), duration), y,
                   kPlayheadWidth, kButton)
            : RyRectangle{};
    // Ranges are measured over the same travel as the playhead and start half its width in, so
    // their edges follow its middle. Without a playhead they span the whole well.
    int32_t p = playhead.width != 0 ? kPlayheadWidth : 0;
    int32_t span = well.width - p;
    RyRectangle bar = Rect(x + 10, y - 68, 6, 58);
    int32_t bar_bottom = bar.y + bar.height;
    // The knob travels the bar's 58 pixels less its own 13. Loudness 0 rests it on the bar's
    // bottom, 100 brings its top level with the bar's, and 50 lifts it 22 pixels.
    RyRectangle knob = Rect(x + 6, bar_bottom - (bar.height - 13) * m_loudness / 100 - 13, 13, 13);
    switch (part)
    {
    case kRyPlayerPartVolumeButton:
        return Rect(x, y, kButton, kButton);
    case kRyPlayerPartVolumeArea:
        return Rect(x, y - 78, kButton, 78);
    case kRyPlayerPartVolumeBar:
        return bar;
    case kRyPlayerPartVolumeKnob:
        return knob;
    case kRyPlayerPartVolumeLevel:
        return Rect(bar.x, knob.y + 2, bar.width, bar_bottom - knob.y);
    case kRyPlayerPartPlay:
        return Rect(x + kButton, y, kButton, kButton);
    case kRyPlayerPartStepBack:
        return steps ? Rect(x + w - 2 * kButton, y, kButton, kButton) : RyRectangle{};
    case kRyPlayerPartStepForward:
        return steps ? Rect(x + w - kButton, y, kButton, kButton) : RyRectangle{};
    case kRyPlayerPartWell:
        return well;
    case kRyPlayerPartPlayhead:
        return playhead;
    default:
        break;
    }
    // The remaining parts lie inside the well, so without a well they are empty too.
    if (well.width == 0) return {};
    // An end time of kRyPlayerNoTime counts as no selection, which puts both ends at zero.
    bool selected = HasSelection() && m_end_time != kRyPlayerNoTime;
    uint64_t start = selected ? m_start_time : 0, end = selected ? m_end_time : 0;
    switch (part)
    {
    case kRyPlayerPartSelectionStart:
        return Rect(well.x + Along(span, start, duration), y, kPlayheadWidth, kButton);
    case kRyPlayerPartSelectionEnd:
        // Along gives 0 when there is no duration, which would drop the end onto the start; the
        // end goes to the far side of the well instead.
        return Rect(well.x + (duration == 0 ? span : Along(span, end, duration)), y, kPlayheadWidth,
                    kButton);
    case kRyPlayerPartSelection:
    {
        int32_t from = well.x + p / 2 + Along(span, start, duration);
        int32_t to = duration == 0 ? from + span : well.x + p / 2 + Along(span, end, duration);
        return Rect(from, y, to - from, kButton);
    }
    case kRyPlayerPartPlayed:
    {
        bool ranged = (GetFlags() & kRyPlayerFlagShowSelection) != 0 && selected && start != end;
        uint64_t r0 = ranged ? start : 0, r1 = ranged ? end : duration;
        uint64_t now = GetCurrentTime();
        if (now == 0) now = r0;
        // The current time is held between the range's ends. With a selection from 200 to 600, a
        // time of 800 fills up to 600, and a time of 100 gives an empty strip at 200.
        uint64_t e = std::max(r0, std::min(r1, now));
        int32_t from = well.x + p / 2 + Along(span, r0, duration);
        int32_t to = well.x + p / 2 + Along(span, e, duration);
        return Rect(from, y, to - from, kButton);
    }
    case kRyPlayerPartLoaded:
        return Rect(well.x + p / 2, y, Along(span, GetLoadedTime(), duration), kButton);
    default:
        return {};
    }
}

// Returns the first part that holds the point, so the order of the tests decides between parts
// that overlap. PressController acts on the answer.
uint32_t RyPlayer::PartAt(int16_t x, int16_t y)
{
    RyRectangle playhead = GetPartRect(kRyPlayerPartPlayhead);
    if (Contains(playhead, x, y))
        for (uint32_t handle : {kRyPlayerPartSelectionStart, kRyPlayerPartSelectionEnd})
            if (Contains(GetPartRect(handle), x, y))
            {
                // Where the playhead and an end of the selection overlap, only this small grip
                // counts as the playhead, so the end can still be caught above or below it.
                RyRectangle grip = Rect(playhead.x, playhead.y + 7, 8, 11);
                return Contains(grip, x, y) ? uint32_t(kRyPlayerPartPlayhead) : handle;
            }
    // The playhead and the ends come before the well they lie on, and the knob before the bar and
    // the area around it. The other way round the larger part would hide the smaller.
    for (uint32_t part : {kRyPlayerPartPlay, kRyPlayerPartVolumeButton, kRyPlayerPartStepBack,
                          kRyPlayerPartStepForward, kRyPlayerPartPlayhead,
                          kRyPlayerPartSelectionStart, kRyPlayerPartSelectionEnd, kRyPlayerPartWell,
                          kRyPlayerPartVolumeKnob, kRyPlayerPartVolumeBar, kRyPlayerPartVolumeArea})
    {
        // The volume parts above the bar count only while its popup is open.
        bool volume = part == kRyPlayerPartVolumeKnob || part == kRyPlayerPartVolumeBar ||
                      part == kRyPlayerPartVolumeArea;
        if (volume && (m_controller_flags & kRyPlayerControllerVolumeOpen) == 0) continue;
        // GetPartRect gives the ends a place even when the selection is not shown, so the flag has
        // to be checked here.
        if ((part == kRyPlayerPartSelectionStart || part == kRyPlayerPartSelectionEnd) &&
            (GetFlags() & kRyPlayerFlagShowSelection) == 0)
            continue;
        if (Contains(GetPartRect(part), x, y)) return part;
    }
    return kRyPlayerPartNone;
}

RyColor RyPlayer::GetControllerColor(uint32_t index) const
{
    // The default goes in first and GetColor's outcome is ignored, so the default stands unless
    // GetColor replaces it. An index other than back or hilite starts from the fore default.
    RyColor color = index == kRyPlayerColorBack     ? kDefaultBack
                    : index == kRyPlayerColorHilite ? kDefaultHilite
                                                    : kDefaultFore;
    RyStringRef name = nullptr;
    (void)GetColor(index, color, name);
    return color;
}

// Paints from back to front: background, buttons, groove, loaded strip, selection, played strip,
// the selection's ends and last the playhead. Moving a step changes what covers what.
void RyPlayer::DrawController(RyContext &context)
{
    RyColor back = GetControllerColor(kRyPlayerColorBack);
    RyColor hilite = GetControllerColor(kRyPlayerColorHilite);
    RyColor fore = GetControllerColor(kRyPlayerColorFore);
    RyRectangle c = GetControllerRect();
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetForeground(kBackground);
    // Starts one pixel left of the bar and one above it, and ends level with the bar's right edge.
    context.FillRect(Rect(c.x - 1, c.y - 1, c.width + 1, kButton + 1), false);

    RyRectangle volume = GetPartRect(kRyPlayerPartVolumeButton);
    if ((m_controller_flags & kRyPlayerControllerVolumeOpen) != 0)
    {
        context.SetForeground(hilite);
        context.FillRect(volume, false);
    }
    context.SetForeground(back);
    FillShape(context, volume,
              {{0.28, 0.4}, {0.28, 0.6}, {0.4, 0.6}, {0.5, 0.7}, {0.5, 0.3}, {0.4, 0.4}});
    uint16_t loudness = GetLoudness();
    const double lines[3][3] = {{0.6, 0.4, 0.6}, {0.7, 0.35, 0.65}, {0.8, 0.3, 0.7}};
    // A line is drawn when the loudness is above its step: 50 shows one, 70 shows two and 100
    // shows all three. The rows above hold the left, top and bottom of the lines as fractions of
    // the button.
    const uint16_t steps[3] = {30, 60, 95};
    for (int i = 0; i < 3; i++)
        if (loudness > steps[i])
            FillBar(context, volume, lines[i][0], lines[i][1], 0.05, lines[i][2] - lines[i][1]);

    RyRectangle play = GetPartRect(kRyPlayerPartPlay);
    // The button shows what a press would do: a triangle to play when stopped, two bars to pause
    // when running.
    if (IsStopped())
        FillShape(context, play, {{0.35, 0.3}, {0.35, 0.7}, {0.68, 0.5}});
    else
    {
        FillBar(context, play, 0.3, 0.3, 0.15, 0.4);
        FillBar(context, play, 0.55, 0.3, 0.15, 0.4);
    }

    RyRectangle well = GetPartRect(kRyPlayerPartWell);
    if (well.width != 0)
    {
        // The groove, its inner shadow cast a pixel upward.
        bool layered = RyPlayerBeginInnerShadow(context, well, 0x38383838, 270, 1);
        context.SetForeground(kWellColor);
        context.FillRoundRect(Rect(well.x + 4, well.y + 10, well.width - 10, 5), 10, false);
        context.SetForeground(kWellShine);
        context.FillRoundRect(Rect(well.x + 5, well.y + 13, well.width - 12, 2), 10, false);
        // End matches a layer that did begin. If it did not, the groove has been drawn straight
        // into the context and there is nothing to end.
        if (layered) context.End();
        RyRectangle loaded = GetPartRect(kRyPlayerPartLoaded);
        context.SetForeground(kLoadedColor);
        // The loaded, selection and played strips share the same three rows of the groove, so a
        // later one covers an earlier one.
        context.FillRoundRect(Rect(loaded.x - 1, loaded.y + 11, loaded.width, 3), 30, false);
        if ((GetFlags() & kRyPlayerFlagShowSelection) != 0 && m_start_time != m_end_time &&
            HasSelection())
        {
            RyRectangle range = GetPartRect(kRyPlayerPartSelection);
            // Drawn before the played strip, so the fore colour remains visible on the stretch of
            // the selection not yet played.
            context.SetForeground(fore);
            context.FillRect(Rect(range.x, range.y + 11, range.width, 3), false);
        }
    }
    for (uint32_t part : {kRyPlayerPartStepForward, kRyPlayerPartStepBack})
    {
        RyRectangle button = GetPartRect(part);
        if (button.width == 0) continue;
        // PressController sets these bits and ReleaseController clears them, which lights the
        // button for as long as it is held.
        uint8_t held = part == kRyPlayerPartStepForward ? kRyPlayerControllerStepForwardHeld
                                                        : kRyPlayerControllerStepBackHeld;
        if ((m_controller_flags & held) != 0)
        {
            context.SetForeground(hilite);
            context.FillRect(button, false);
        }
        context.SetForeground(back);
        if (part == kRyPlayerPartStepForward)
        {
            FillBar(context, button, 0.3, 0.3, 0.15, 0.4);
            FillShape(context, button, {{0.55, 0.3}, {0.55, 0.7}, {0.75, 0.5}});
        }
        else
        {
            FillShape(context, button, {{0.2, 0.5}, {0.4, 0.3}, {0.4, 0.7}});
            FillBar(context, button, 0.5, 0.3, 0.15, 0.4);
        }
    }
    if (well.width == 0) return;
    RyRectangle played = GetPartRect(kRyPlayerPartPlayed);
    context.SetForeground(hilite);
    context.FillRoundRect(Rect(played.x - 1, played.y + 11, played.width, 3), 30, false);
    if ((GetFlags() & kRyPlayerFlagShowSelection) != 0 && HasSelection() &&
        m_start_time != m_end_time)
    {
        context.SetForeground(back);
        for (uint32_t handle : {kRyPlayerPartSelectionStart, kRyPlayerPartSelectionEnd})
        {
            RyRectangle h = GetPartRect(handle);
            // The two pointed shapes sit at the top and the bottom and leave the middle open,
            // where the playhead's grip is.
            FillShape(context, h, {{0.3, 0.05}, {0.7, 0.05}, {0.7, 0.1}, {0.5, 0.25}, {0.3, 0.1}});
            FillShape(context, h,
                      {{0.3, 0.93}, {0.7, 0.93}, {0.7, 0.88}, {0.5, 0.73}, {0.3, 0.88}});
        }
    }
    RyRectangle playhead = GetPartRect(kRyPlayerPartPlayhead);
    if (playhead.width != 0)
    {
        // The knob, an ellipse a little larger than its grip, centred on it.
        RyRectangle grip = Rect(playhead.x, playhead.y + 7, 8, 11);
        RyPlayerFillKnob(context, grip, Rect(grip.x + 4 - 10, grip.y + 5 - 9, 19, 18));
    }
}

// Opens a layer whose drawing gets an inner shadow. The caller must call End when this returns
// true and must not when it returns false.
bool RyPlayerBeginInnerShadow(RyContext &context, const RyRectangle &shape, uint32_t colour,
                              uint32_t angle, uint32_t distance)
{
    RyBitmapEffects effects;
    effects.mask = 1u << kRyEffectInnerShadow;
    RyBitmapEffect &shadow = effects.effects[kRyEffectInnerShadow];
    shadow.color = colour;
    // The angle sits in the top nine bits, which hold up to 511, so a full circle in degrees fits.
    // The lower bits stay zero.
    shadow.packed = angle << 23;
    shadow.distance = distance;
    return context.BeginWithEffects(effects, shape);
}

void RyPlayerFillKnob(RyContext &context, const RyRectangle &knob, const RyRectangle &ellipse)
{
    int16_t bottom = int16_t(knob.y + knob.height);
    // The gradient runs from the knob's bottom to its top and is measured on knob, not on the
    // larger ellipse that gets filled.
    RyGradientFill shine = {kRyGradientLinear,
                            0,
                            uint8_t(std::size(kKnobRamp)),
                            {knob.x, bottom},
                            {knob.x, knob.y},
                            {int16_t(knob.x + knob.width), bottom},
                            kKnobRamp};
    context.SetGradientFill(&shine);
    context.FillSegment(ellipse, 0, 360, false);
    // Later drawing must not pick up this gradient, and shine itself is a local that ends with
    // this call.
    context.SetGradientFill(nullptr);
}

// Acts on a press of the first button, called by MouseDown before the script hears of it. Play,
// the well and the volume parts are finished here; a step button, the knob, the playhead and the
// selection's ends are recorded in m_pressed_part for DragController and ReleaseController to
// carry on.
void RyPlayer::PressController(int16_t x, int16_t y)
{
    if ((GetFlags() & kRyPlayerFlagShowController) == 0) return;
    // A step button counts as held over until a drag moves off it; RepeatHeldStep reads this bit.
    m_controller_flags |= kRyPlayerControllerMouseInside;
    uint32_t part = PartAt(x, y);
    // When the Shift handler returns false the press goes on as a plain one.
    if ((RyScreenContextGet().GetModifierState() & kShiftModifier) != 0 &&
        PressControllerWithShift(part, x))
        return;
    switch (part)
    {
    case kRyPlayerPartVolumeButton:
        ToggleVolumePopup();
        return;
    case kRyPlayerPartVolumeArea:
    case kRyPlayerPartVolumeBar:
    {
        RyRectangle bar = GetPartRect(kRyPlayerPartVolumeBar);
        // Measured up from the bar's bottom: 29 of its 58 pixels give 50. The area reaches above
        // and below the bar, where the value passes 100 or drops under 0, hence the clamp.
        int32_t level = (bar.y + bar.height - y) * 100 / bar.height;
        SetLoudness(uint16_t(std::clamp(level, 0, 100)));
        ApplyLoudness();
        RedrawIfVisible();
        return;
    }
    case kRyPlayerPartPlay:
        // Pausing sets the rate to 0, so a fresh start needs a rate of its own again.
        if (!IsPrepared() || IsStopped()) m_play_rate = 1.0;
        if (IsPrepared())
            (void)PlayPause(!IsStopped());
        else
            (void)PlayStart();
        RedrawController();
        return;
    case kRyPlayerPartStepBack:
    case kRyPlayerPartStepForward:
    {
        bool forward = part == kRyPlayerPartStepForward;
        if (m_platform_player != nullptr)
            m_saved_rate = Platform<double>(kRyPlatformPlayerPlayRate,
                                            kRyPlatformPropertyTypeDouble, m_saved_rate);
        // Control sets the movie's own speed in the button's direction; Option jumps to the
        // start or the end.
        uint16_t modifiers = RyScreenContextGet().GetModifierState();
        bool file = !RyStringIsEmpty(m_file_name);
        // Returns before m_pressed_part is set, so the release does not put the saved rate back
        // over the new speed.
        if (file && m_platform_player != nullptr && (modifiers & kControlModifier) != 0)
        {
            SendPlatform(kRyPlatformPlayerPlayRate, kRyPlatformPropertyTypeDouble,
                         forward ? 1.0 : -1.0);
            return;
        }
        if (file && (modifiers & kOptionModifier) != 0)
        {
            SetCurrentTime(forward ? GetDuration() : 0, true);
            return;
        }
        m_controller_flags |=
            forward ? kRyPlayerControllerStepForwardHeld : kRyPlayerControllerStepBackHeld;
        bool stopped = IsStopped();
        // Taken before the step and the pause below, so ReleaseController can tell whether to
        // leave the movie paused or let it play on.
        m_controller_flags = uint8_t((m_controller_flags & ~kRyPlayerControllerWasStopped) |
                                     (stopped ? kRyPlayerControllerWasStopped : 0));
        if (forward)
            StepForward();
        else
            StepBackward();
        if (!stopped) (void)PlayPause(true);
        m_pressed_part = part;
        RedrawController();
        return;
    }
    case kRyPlayerPartWell:
    {
        RyRectangle well = GetPartRect(kRyPlayerPartWell);
        // A plain press in the well collapses the selection onto its start before the movie jumps.
        m_end_time = m_start_time;
        SyncSelection(true);
        uint64_t duration = GetDuration();
        // Testing x first keeps the difference from going negative before it becomes unsigned. A
        // press 49 pixels into a well of 196 with duration 1000 gives 250.
        uint64_t time =
            well.width != 0 && x > well.x ? duration * uint64_t(x - well.x) / well.width : 0;
        if (!IsStopped() && (GetFlags() & kRyPlayerFlagPlaySelection) != 0 && HasSelection() &&
            time < m_start_time)
            time = m_start_time;
        SetCurrentTime(time, true);
        RedrawIfVisible();
        return;
    }
    default:
        m_pressed_part = part;
        return;
    }
}

// Returns whether the press is used up. False, for play, playhead or well while the selection is
// not shown, lets PressController treat it as plain.
bool RyPlayer::PressControllerWithShift(uint32_t part, int16_t x)
{
    bool selecting = (GetFlags() & kRyPlayerFlagShowSelection) != 0;
    switch (part)
    {
    case kRyPlayerPartPlay:
        if (!selecting) return false;
        PlaySelection();
        return true;
    case kRyPlayerPartPlayhead:
    case kRyPlayerPartWell:
        if (!selecting) return false;
        // EditSelectionAt also records the end it moved as the pressed part, so a drag goes on
        // moving it.
        EditSelectionAt(part, x);
        return true;
    case kRyPlayerPartStepBack:
    case kRyPlayerPartStepForward:
        OpenRatePopup();
        RedrawController();
        return true;
    default:
        // Shift on other parts, the volume button among them, is swallowed and does nothing.
        return true;
    }
}

void RyPlayer::ToggleVolumePopup()
{
    // The bit flips first and its new value decides between opening and closing. It also lights
    // the button and lets PartAt find the volume parts.
    m_controller_flags ^= kRyPlayerControllerVolumeOpen;
    RyRectangle c = GetControllerRect();
    if ((m_controller_flags & kRyPlayerControllerVolumeOpen) != 0)
    {
        if (RyPlayerVolumePopup *popup = RyPlayerVolumePopupGet())
            popup->OpenFor(*this, {c.x, int16_t(c.y - kVolumeAbove)});
    }
    else if (RyPlayerPopup *popup = RyPlayerPopupServing(this))
        popup->ClosePopup();
    RedrawIfVisible();
}

void RyPlayer::OpenRatePopup()
{
    RyRectangle c = GetControllerRect();
    // The popup is placed from the left edge of the step back button, two buttons in from the
    // bar's right end.
    if (RyPlayerRatePopup *popup = RyPlayerRatePopupGet())
        popup->OpenFor(*this, {int16_t(c.x + c.width - 2 * kButton), c.y});
}

// Ends what PressController or EditSelectionAt began, and clears m_pressed_part in every case so
// that later drags and repeats find nothing held.
void RyPlayer::ReleaseController()
{
    if (m_pressed_part == kRyPlayerPartStepBack || m_pressed_part == kRyPlayerPartStepForward)
    {
        // The rate goes back before PlayPause below, which reads the platform's rate when it
        // starts the movie again.
        if (m_platform_player != nullptr)
            SendPlatform(kRyPlatformPlayerPlayRate, kRyPlatformPropertyTypeDouble, m_saved_rate);
        m_controller_flags &=
            uint8_t(~(kRyPlayerControllerStepBackHeld | kRyPlayerControllerStepForwardHeld));
        (void)PlayPause((m_controller_flags & kRyPlayerControllerWasStopped) != 0);
        RedrawIfVisible();
    }
    else if (m_pressed_part == kRyPlayerPartSelectionStart ||
             m_pressed_part == kRyPlayerPartSelectionEnd)
    {
        SyncSelection(true);
        RedrawController();
    }
    m_pressed_part = kRyPlayerPartNone;
}
