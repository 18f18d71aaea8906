// The player control: plays a movie or sound from a file or URL through the platform player it
// owns, keeps what scripts see of it (the file name, the selection, rate, loudness, callbacks
// and flags), sends the play messages, draws offscreen frames into the card and saves itself in
// stack files. Every player is in the engine-wide player list, newest first, through which the
// platform's reports find their player.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/player/platform_player.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "stack/control/control.h"

// Player bits of the object flags word.
enum : uint32_t
{
    kRyPlayerFlagAlwaysBuffer = 0x8000,
    kRyPlayerFlagDontRefresh = 0x10000,
    kRyPlayerFlagShowController = 0x20000,
    kRyPlayerFlagShowBadge = 0x40000,
    kRyPlayerFlagLooping = 0x80000,
    kRyPlayerFlagPlaySelection = 0x100000,
    kRyPlayerFlagShowSelection = 0x200000,
    kRyPlayerFlagMirrored = 0x800000,
};

// Player bits of the run-time state word.
enum : uint32_t
{
    kRyPlayerStatePrepared = 0x2000,
    kRyPlayerStatePaused = 0x8000,
    kRyPlayerStateClosing = 0x10000,
    kRyPlayerStateTimePending = 0x40000,
};

// Bits of the controller flags.
enum : uint8_t
{
    kRyPlayerControllerWasStopped = 1u << 0,
    kRyPlayerControllerMouseInside = 1u << 1,
    kRyPlayerControllerVolumeOpen = 1u << 2,
    kRyPlayerControllerStepBackHeld = 1u << 3,
    kRyPlayerControllerStepForwardHeld = 1u << 4,
    kRyPlayerControllerSelecting = 1u << 5,
};

// The height of the controller bar.
constexpr int16_t kRyPlayerControllerHeight = 26;

// The player's colours the controller bar and its popups draw with.
enum : uint32_t
{
    kRyPlayerColorFore = 0,
    kRyPlayerColorBack = 1,
    kRyPlayerColorHilite = 2,
};
// The selection end that means there is no selection.
constexpr uint64_t kRyPlayerNoTime = 0xFFFFFFFFu;

// The parts of the controller bar, as hit testing names them.
enum RyPlayerControllerPart : uint32_t
{
    kRyPlayerPartNone = 0,
    kRyPlayerPartVolumeButton = 1,
    kRyPlayerPartVolumeArea = 2,
    kRyPlayerPartVolumeBar = 3,
    kRyPlayerPartVolumeKnob = 4,
    kRyPlayerPartPlay = 8,
    kRyPlayerPartStepBack = 9,
    kRyPlayerPartStepForward = 10,
    kRyPlayerPartPlayhead = 11,
    kRyPlayerPartWell = 12,
    kRyPlayerPartSelectionStart = 13,
    kRyPlayerPartSelectionEnd = 14,
    kRyPlayerPartSelection = 15,
    kRyPlayerPartVolumeLevel = 16,
    kRyPlayerPartPlayed = 17,
    kRyPlayerPartLoaded = 18,
};

// One parsed line of the callbacks text.
struct RyPlayerCallback
{
    RyOwned<RyName> message;
    RyOwned<RyName> parameter;
    uint64_t time;
};

class RyPlayer : public RyControl
{
  public:
    // 128 × 128, traversable, loudness 100, rate 1, no selection; joins the player list.
    RyPlayer();
    ~RyPlayer() override;

    uint32_t GetType() const override { return kRyTypePlayer; }
    const char *GetTypeName() const override { return "player"; }
    bool Accept(RyObjectVisitor &visitor) override;
    const RyPropertyTable *GetPropertyTable() const override;

    uint32_t Open() override;
    uint32_t Close() override;
    void RemoveReferences() override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    // With the button held on a part of the controller, the part follows the mouse.
    bool MouseMove(int16_t x, int16_t y) override;
    // While prepared, without Shift: Space and Return toggle play, the arrows step a frame (and
    // pause); the key then goes on as for any control.
    bool KeyDown(const char *text, uint32_t key) override;
    // A popup of the controller bar it has open closes.
    void CloseMenu(bool unfocus, bool release) override;
    void Timer(RyNameRef message, RyParameter *parameters) override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    // Kind 23 with its kind byte, read past it; a player made by the play command writes
    // nothing.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;

    // Playing.
    [[nodiscard]] bool Prepare();
    bool PlayStart();
    bool PlayPause(bool pause);
    void PlayStop();
    void StepForward();
    void StepBackward();
    void ApplyPlayRate();
    bool IsStopped();
    bool IsPrepared() const { return HasState(kRyPlayerStatePrepared); }
    // The platform's reports, from the notifications.
    void CallbackReached(uint64_t time);
    void CurrentTimeChanged();
    void Finished();

    // The file name and its resolution against the stack's folder and the current folder; an
    // absolute path or a URL is used as it is.
    RyStringRef GetFileName() const { return m_file_name; }
    void SetFileName(RyStringRef name);
    [[nodiscard]] bool ResolveFileName(RyStringRef name, RyStringRef &r_path);
    RyStringRef GetResolvedPath() const { return m_resolved_path; }
    // A player of the play command: plays the path and goes when play stops; a temporary file
    // is deleted then.
    void InitForPlayCommand(RyStringRef path, bool temporary);
    bool IsMadeByPlayCommand() const { return m_made_by_play_command; }

    // Movie times, 0 without a movie.
    uint64_t GetDuration();
    uint64_t GetTimeScale();
    uint64_t GetCurrentTime();
    uint64_t GetLoadedTime();
    void SetCurrentTime(uint64_t time, bool notify);
    uint64_t GetStartTime() const { return m_start_time; }
    uint64_t GetEndTime() const { return m_end_time; }
    bool HasSelection() const { return m_start_time != kRyPlayerNoTime; }
    void ClearSelection() { m_start_time = m_end_time = kRyPlayerNoTime; }
    // The property setters of the two ends (an unset other end follows).
    void SetStartTimeProperty(uint64_t time);
    void SetEndTimeProperty(uint64_t time);
    void SyncSelection(bool notify);
    void SetPlaySelection(bool on);
    void SetShowSelection(bool on);
    void SetLooping(bool on);
    void SetMirrored(bool on);

    double GetPlayRate() const { return m_play_rate; }
    void SetPlayRate(double rate) { m_play_rate = rate; }
    uint16_t GetLoudness();
    void SetLoudness(uint16_t loudness) { m_loudness = loudness; }
    void ApplyLoudness();
    // Balances and pan: the field is the cache, refreshed from and sent to a prepared movie.
    double GetAudioValue(uint32_t property);
    void SetAudioValue(uint32_t property, double value);
    bool GetDontUseQT() const { return m_dont_use_qt; }
    void SetDontUseQT(bool value) { m_dont_use_qt = value; }

    RyStringRef GetCallbacks() const { return m_callbacks; }
    void SetCallbacks(RyStringRef text);
    const std::vector<RyPlayerCallback> &GetCallbackEntries() const { return m_callback_entries; }

    uint32_t GetMediaTypes();
    RyRectangle GetNaturalRect();
    // Whether the frames are drawn into the card, worked out again and told to the platform; a
    // native view is shown or hidden to match (player_view.cpp).
    void SyncOffscreen(RyContext *context);
    bool IsOffscreen();
    // The platform player's native view taken on, unless alwaysBuffer is set or one is held, and
    // let go again; the alwaysBuffer flag's change applied.
    void AttachNativeView();
    void DetachNativeView();
    void AlwaysBufferChanged();
    // The native view follows the video rectangle, and selection changes where frames go.
    void SetRect(const RyRectangle &rect) override;
    void Select() override;
    void Deselect() override;
    void NativeViewClipChanged() override;
    void NativeViewVisibilityChanged() override;
    // Grows the height by the bar when shown, shrinks it when hidden, never below 0.
    void AdjustForController(bool shown);
    // The panorama and track values a platform may not support: the primed value stays.
    double GetPanoramaValue(uint32_t property);
    bool SetPanoramaValue(uint32_t property, double value);
    uint16_t GetCurrentNode();
    bool SetCurrentNode(uint16_t node);
    uint32_t CountTracks();
    [[nodiscard]] bool GetTracks(RyStringRef &r_text);
    RyPlatformConstraints GetConstraints();

    RyPlatformPlayer *GetPlatformPlayer() const { return m_platform_player; }
    RyPlayer *GetNextPlayer() const { return m_next_player; }
    // Alive for lookups: not deleted (its handle still names it).
    bool IsLive() const { return RyObjectHandle::IsValid(GetHandle()); }
    uint16_t GetNaturalWidth() const { return m_natural_width; }
    uint16_t GetNaturalHeight() const { return m_natural_height; }
    uint64_t GetLastTime() const { return m_last_time; }
    uint8_t GetControllerFlags() const { return m_controller_flags; }
    void SetControllerFlags(uint8_t flags) { m_controller_flags = flags; }

    // The bottom 26 pixels inside the border, and the rectangle the video takes.
    RyRectangle GetControllerRect() const;
    RyRectangle GetVideoRect() const;
    void RedrawController();
    void RedrawIfVisible();

    // The controller bar (player_controller.cpp): a part's rectangle, empty where the part does
    // not apply; the part under a point; the bar's drawing; a press and a release on it.
    RyRectangle GetPartRect(uint32_t part);
    uint32_t PartAt(int16_t x, int16_t y);
    void DrawController(RyContext &context);
    // The fore, back or hilite colour: the player's own, or the bar's default.
    RyColor GetControllerColor(uint32_t index) const;
    void PressController(int16_t x, int16_t y);
    void ReleaseController();
    void DragController(int16_t x, int16_t y);
    // The volume button: its popup opens above the bar, or closes again.
    void ToggleVolumePopup();
    // Shift on a step button: the rate popup opens over the two step buttons.
    void OpenRatePopup();
    // A Shift press on a part; false leaves it to the press without Shift.
    bool PressControllerWithShift(uint32_t part, int16_t x);
    // Plays the selection, an empty one starting at the current time; while play advances the
    // selection stretches with it, until Shift is let go.
    void PlaySelection();
    // A Shift press on the playhead or the well: the selection's nearer end moves there and
    // follows the drag.
    void EditSelectionAt(uint32_t part, int16_t x);
    // The "internal" message of a held press: a held step button runs the movie fast while the
    // mouse is over it; the message comes again after the blink interval while the press lasts.
    void RepeatHeldStep();
    // The movie time at a point of the well, clamped to its ends.
    uint64_t TimeAtWellX(int16_t x);
    uint32_t GetPressedPart() const { return m_pressed_part; }

  private:
    RyPlayer(const RyPlayer &source);
    void JoinList();
    void LeaveList();
    // With a platform player and a file name.
    bool HasMovie() const;
    void FitToNaturalBounds(const RyRectangle &bounds);
    void ParseCallbacks();
    void SendCallbackTimes();
    void RemoveTemporaryFile();
    // The platform's get of a value of the type, with the primed value answered when it does not
    // answer.
    template <typename Value> Value Platform(uint32_t property, uint32_t type, Value primed)
    {
        if (m_platform_player != nullptr) m_platform_player->GetProperty(property, type, &primed);
        return primed;
    }
    template <typename Value> void SendPlatform(uint32_t property, uint32_t type, Value value)
    {
        if (m_platform_player != nullptr) m_platform_player->SetProperty(property, type, &value);
    }
    void PostToSelf(RyNameRef message, RyValueRef parameter);
    void DrawFrame(RyContext &context);
    // Whether the frames are drawn for the context (none: the window), a view or not; whether a
    // native view shows.
    bool DrawsFramesFor(const RyContext *context);
    bool ShowsNativeView();
    void SyncNativeView(RyNativeView &view) override;

    RyOwned<RyString> m_file_name{RyValueRetain(kRyEmptyString)};
    RyOwned<RyString> m_resolved_path{RyValueRetain(kRyEmptyString)};
    bool m_made_by_play_command = false;
    bool m_temporary_file = false;
    double m_play_rate = 1.0;
    uint64_t m_start_time = kRyPlayerNoTime;
    uint64_t m_end_time = kRyPlayerNoTime;
    RyOwned<RyString> m_callbacks{RyValueRetain(kRyEmptyString)};
    uint16_t m_natural_width = 0;
    uint16_t m_natural_height = 0;
    uint16_t m_loudness = 100;
    uint64_t m_last_time = 0;
    bool m_dont_use_qt = false;
    double m_left_balance = 100.0;
    double m_right_balance = 100.0;
    double m_audio_pan = 0.0;
    // The next older player of the list; the list holds every player from construction to
    // destruction, so no entry outlives its player.
    RyPlayer *m_next_player = nullptr;
    RyPlatformPlayer *m_platform_player = nullptr;
    std::vector<RyPlayerCallback> m_callback_entries;
    uint32_t m_pressed_part = 0;
    uint8_t m_controller_flags = kRyPlayerControllerWasStopped;
    double m_saved_rate = 0;
    // The offscreen decision last told to the platform, so that a change redraws the player.
    bool m_draws_frames = true;
};

// The head of the engine-wide player list, newest first; deleted players awaiting their
// destruction stay in it but are passed over by every lookup.
RyPlayer *RyPlayerListFirst();
// The player the play command made for a video clip of the name, caselessly, still playing;
// null for none.
RyObject *RyPlayersFindPlayingVideoClip(RyStringRef name);
// The live player that owns the platform player; dead entries are passed over.
RyPlayer *RyPlayerFindByPlatformPlayer(const RyPlatformPlayer *platform);
// A player by name, caselessly, and by its alternate id.
RyPlayer *RyPlayerFindByName(RyNameRef name);
RyPlayer *RyPlayerFindByAltId(uint16_t alt_id);
// Every player's, or the stack's players', offscreen decision worked out again.
void RyPlayersSync(RyObject *stack, RyContext *context);
// When a stack's window goes: stop its players.
void RyPlayersStopOfStack(RyObject *stack);
// A new tool: any but browse and help pauses every player; then every player is synchronised.
void RyPlayersToolChanged(uint32_t tool);
// The engine-wide default of the dontUseQT setting new players copy.
extern bool RyPlayerDontUseQTDefault;

// The callbacks text as entries: "time,message[ parameter]" a line; a line without a comma ends
// it. Without a parameter the entry's parameter is the time's text.
[[nodiscard]] bool RyPlayerParseCallbacks(RyStringRef text, std::vector<RyPlayerCallback> &r_list);

// Begins a layer over the shape whose drawing gets an inner shadow of the colour (0xAARRGGBB),
// cast at the angle in degrees and the distance in pixels; false when no layer began, and
// otherwise the caller ends it.
[[nodiscard]] bool RyPlayerBeginInnerShadow(RyContext &context, const RyRectangle &shape,
                                            uint32_t colour, uint32_t angle, uint32_t distance);
// The knob of the playhead and of the popups: the ellipse filled with the knob's shine, which
// runs from the knob rectangle's bottom edge up to its top.
void RyPlayerFillKnob(RyContext &context, const RyRectangle &knob, const RyRectangle &ellipse);

// Makes the stack-file readers build players for kind 23, and the stacks reach the players.
void RyPlayerRegisterKind();
