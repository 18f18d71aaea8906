// The controller bar's two popups: small stacks of the engine's own that open over the bar, one
// for the play rate (Shift on a step button) and one for the volume (the volume button). Each is
// made once, on first use, among the dispatch root's internal stacks, and serves one player at a
// time. While one is open its player is the dispatch's screen menu button, so every move, press,
// release and key comes to the player, which hands them on to the popup in screen coordinates.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"
#include "stack/core/stack.h"

class RyPlayer;

// The popups' parts, in the popup's own coordinates.
enum : uint32_t
{
    kRyPlayerPopupVolumeWhole = 2,
    kRyPlayerPopupVolumeBar = 3,
    kRyPlayerPopupVolumeKnob = 4,
    kRyPlayerPopupRateTrack = 5,
    kRyPlayerPopupRateWhole = 6,
    kRyPlayerPopupRateKnob = 7,
    kRyPlayerPopupVolumeLevel = 16,
};

// The rate popup's pressed part before any press: its first release sends nothing.
constexpr int32_t kRyPlayerPopupNeverPressed = -1;

class RyPlayerPopup : public RyStack
{
  public:
    ~RyPlayerPopup() override;
    // The player served while open; null once it has gone or the popup closed.
    RyPlayer *GetPlayer() const;
    // Whether the popup is open for the player, alive or on its way out.
    bool IsServing(const RyPlayer *player) const { return IsShowing() && m_served == player; }
    int32_t GetPressedPart() const { return m_pressed_part; }
    bool IsShowing() const { return GetOpenCount() != 0; }
    // Opens for the player with its top left at the card point of the player's stack, the
    // pointer grabbed, the player hearing the input.
    void OpenFor(RyPlayer &player, RyPoint card_point);
    // Closes the window and lets the input go; a player whose volume popup was open shows it
    // closed.
    void ClosePopup();

    // The part's rectangle, empty for a part the popup does not have, and the part at a point.
    virtual RyRectangle GetPartRect(uint32_t part) const = 0;
    uint32_t PartAt(int16_t x, int16_t y) const;
    // Input at points of the popup: a press, a move while held, the release; each redraws what
    // it changed.
    virtual void PressAt(int16_t x, int16_t y) = 0;
    virtual void DragTo(int16_t x, int16_t y) = 0;
    virtual void Release() = 0;
    // Escape closes the popup and is taken; no other key is.
    bool Key(uint32_t key);

    // The input as the player hears it while the popup is open: points of the screen.
    void ScreenMove(int16_t x, int16_t y);
    void ScreenPress();
    void ScreenRelease();

  protected:
    // The pressed part each opening starts with; the volume popup's closing shows the player's
    // volume button up again.
    RyPlayerPopup(const char *name, const uint32_t *hit_order, uint32_t hit_count,
                  int32_t opened_pressed, bool volume);
    // The loudness or rate the popup shows, changed from the popup.
    void RedrawPlayerAndPopup();

    RyObjectHandle *m_player = nullptr;
    // The player opened for, compared only: it may be going.
    const RyPlayer *m_served = nullptr;
    int32_t m_pressed_part = 0;

  private:
    RyPoint ToPopup(RyPoint screen) const;

    const uint32_t *m_hit_order;
    uint32_t m_hit_count;
    int32_t m_opened_pressed;
    bool m_volume;
    RyPoint m_mouse = {0, 0};
};

class RyPlayerRatePopup final : public RyPlayerPopup
{
  public:
    RyPlayerRatePopup();
    RyRectangle GetPartRect(uint32_t part) const override;
    void PressAt(int16_t x, int16_t y) override;
    void DragTo(int16_t x, int16_t y) override;
    // "playRateChanged" to the player at once, unless the popup was never pressed since it
    // opened (the release of the press that opened it).
    void Release() override;
    void DrawContent(RyContext &context, const RyRectangle &dirty) override;
    // The rate at a point across the track: 0 at its centre, -3 and 3 at its ends.
    static double RateAtX(int16_t x);

  private:
    void SetRateAt(int16_t x);
};

class RyPlayerVolumePopup final : public RyPlayerPopup
{
  public:
    RyPlayerVolumePopup();
    RyRectangle GetPartRect(uint32_t part) const override;
    // On the bar or the popup the loudness follows the point; outside it the popup closes.
    void PressAt(int16_t x, int16_t y) override;
    void DragTo(int16_t x, int16_t y) override;
    void Release() override;
    void DrawContent(RyContext &context, const RyRectangle &dirty) override;

  private:
    void SetLoudnessAt(int16_t y);
};

// The popups, made on first use; null when one cannot be made.
RyPlayerRatePopup *RyPlayerRatePopupGet();
RyPlayerVolumePopup *RyPlayerVolumePopupGet();
// The open popup serving the player, or null.
RyPlayerPopup *RyPlayerPopupServing(const RyPlayer *player);
// Closes whichever popup serves the player.
void RyPlayerPopupsCloseFor(const RyPlayer *player);
// Deletes both popups; the last player to go does so.
void RyPlayerPopupsFree();
