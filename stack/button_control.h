// What scripts ask of a button: its text (the lines of its menu), which chunk expressions
// read and put into. The button class lives with the other controls, which build on this
// library; stack files get buttons from the kind table (kind byte 8).
#pragma once

#include "foundation/values/value.h"
#include "stack/control.h"

class RyButtonControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }

    // Never null: a button without text answers the empty string.
    virtual RyStringRef GetText() const = 0;
    virtual void SetText(RyStringRef text) = 0;

  protected:
    RyButtonControl() = default;
    RyButtonControl(const RyButtonControl &source) : RyControl(source) {}
};

// The object as a button with text, or null for any other object.
inline RyButtonControl *RyButtonControlOf(RyObject *object)
{
    return dynamic_cast<RyButtonControl *>(object);
}
