// The tool-tip stack: the engine's own stack that shows an object's tool tip after the
// pointer rests on it. It sits among the dispatch root's internal stacks, so no script finds it
// by name, and lives from start-up to shut-down.
#pragma once

#include <cstdint>

#include "stack/core/stack.h"

// Milliseconds the pointer must rest on an object before its tip shows (the "toolTipDelay"
// global); 0 shows no tips at all.
extern uint16_t RyToolTipDelay;

class RyToolTip : public RyStack
{
  public:
    RyToolTip() = default;
    ~RyToolTip() override;
    // The pointer is at (x, y) over the object. A new object with a tool tip clears the old
    // tip and starts the delay; the same object only moves the place the tip will show at.
    void TrackMouse(int16_t x, int16_t y, RyObject *object);
    // Replaces the text of the tip: a showing tip shows it at once, otherwise the delay starts
    // again. An empty text clears the tip.
    void SetText(RyStringRef text);
    // Closes the tip and cancels its pending messages, so that no tip opens over a stack about
    // to go; the tracked object is forgotten.
    void Clear();
    // Clears the tip when it belongs to the object or to something the object holds.
    void ForgetObject(RyObject *object);
    // The delay has run out: the tip shows its text, when its object is still there.
    void Show();

    // What the tip is about: the tracked object (null when none), its text, whether it shows
    // and the point it shows at.
    RyObject *GetTarget() const { return RyObjectHandle::Get(m_target); }
    RyStringRef GetText() const { return m_text != nullptr ? m_text.get() : kRyEmptyString; }
    bool IsShowing() const { return m_showing; }
    int16_t GetTipX() const { return m_x; }
    int16_t GetTipY() const { return m_y; }

    // Takes the delay's own message; everything else goes the stack's way.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override;

  private:
    void StartDelay();

    RyObjectHandle *m_target = nullptr;
    RyOwned<RyString> m_text;
    bool m_showing = false;
    int16_t m_x = 0;
    int16_t m_y = 0;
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
