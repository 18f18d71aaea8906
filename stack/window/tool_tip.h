// The tool-tip stack: the engine's own stack that shows an object's tool tip after the
// pointer rests on it. It sits among the dispatch root's internal stacks, so no script finds it
// by name, and lives from start-up to shut-down.
#pragma once

#include <cstdint>

#include "objects/appearance/font_cache.h"
#include "stack/core/stack.h"

// Milliseconds the pointer must rest on an object before its tip shows (the "toolTipDelay"
// global); 0 shows no tips at all.
extern uint16_t RyToolTipDelay;
// Milliseconds an open tip stays after the pointer last moved.
inline constexpr uint32_t kRyToolTipDisplayTime = 5000;
// The tip's face and size, and the colour it is filled with.
inline constexpr char kRyToolTipFontName[] = "Helvetica";
inline constexpr uint16_t kRyToolTipFontSize = 12;
inline constexpr RyColor kRyToolTipBackground = {255 * 257, 255 * 257, 207 * 257};

class RyToolTip : public RyStack
{
  public:
    RyToolTip() = default;
    ~RyToolTip() override;
    // The pointer is at (x, y) over the object. A new object with a tool tip clears the old
    // tip; then it is a move over the tip's object (MouseMove).
    void TrackMouse(int16_t x, int16_t y, RyObject *object);
    // The pointer moved to (x, y) over the tip's object: an open tip hides the display time
    // after the last move, a closed one not yet shown for its text shows after the delay.
    void MouseMove(int16_t x, int16_t y);
    // Replaces the text of the tip: an open tip opens again at once at the new text's size,
    // otherwise the delay starts again. An empty text clears the tip.
    void SetText(RyStringRef text);
    // Closes the tip and cancels its pending messages, so that no tip opens over a stack about
    // to go; the tracked object is forgotten.
    void Clear();
    // Clears the tip when it belongs to the object or to something the object holds.
    void ForgetObject(RyObject *object);
    // The delay has run out: the tip opens as a window of its own below the pointer, sized to
    // its lines, when its object is still there, under the pointer, on a palette or on the
    // stack with the keyboard focus.
    void Show();
    // Closes the tip's window; its text stays, so it shows again only for a new text.
    void CloseTip();

    // What the tip is about: the tracked object (null when none), its text, whether it shows
    // and the point it shows at.
    RyObject *GetTarget() const { return RyObjectHandle::Get(m_target); }
    RyStringRef GetText() const { return m_text != nullptr ? m_text.get() : kRyEmptyString; }
    bool IsShowing() const { return GetOpenCount() != 0; }
    int16_t GetTipX() const { return m_x; }
    int16_t GetTipY() const { return m_y; }
    // The height of one line of the open tip, its font's ascent and descent.
    uint16_t GetLineHeight() const { return m_line_height; }

    // Takes the timing's own messages: "internal" shows the tip, "internal2" hides it;
    // everything else goes the stack's way.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override;
    // The background and the lines at x 4, each line below the last by its height and 3.
    void DrawContent(RyContext &context, const RyRectangle &dirty) override;

  private:
    // The class the look knows the tip by: its own, else the look's tool tip.
    uint32_t ThemeClass() const;
    // The look's background over rect; false without a look or when it draws none.
    bool DrawThemeBackground(RyContext &context, const RyRectangle &rect);
    void Schedule(const char *message, uint32_t delay_ms);
    void CancelTimers();
    void ReleaseFont();

    RyObjectHandle *m_target = nullptr;
    RyOwned<RyString> m_text;
    RyFontRef m_font = nullptr;
    // Set once the tip has been shown for the current text.
    bool m_shown = false;
    int16_t m_x = 0;
    int16_t m_y = 0;
    uint16_t m_line_height = 0;
};

// The engine's tool-tip stack, null before start-up and after shut-down.
extern RyObjectHandle *RyToolTipStack;
// Makes the tool-tip stack and puts it among the root's internal stacks; false when it cannot
// be had.
[[nodiscard]] bool RyToolTipCreate();
// The engine's tool-tip stack, or null.
RyToolTip *RyToolTipGet();
// Clears the tip of the engine's tool-tip stack, when there is one.
void RyToolTipClearCurrent();
// Takes the tool-tip stack off the root's internal stacks and deletes it.
void RyToolTipFree();
