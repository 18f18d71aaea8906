// What scripts ask of the pointer, the keys and the displays. Each answer is read from the
// screen when asked; the default stack gives the coordinates a script sees, and with no default
// stack the screen's own are used.
#include <cmath>

#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "objects/object/handle.h"
#include "objects/object/lookups.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// The modifier bits the key functions read.
constexpr uint16_t kShiftBit = 1 << 0;
constexpr uint16_t kControlBit = 1 << 1;
constexpr uint16_t kAltBit = 1 << 2;
constexpr uint16_t kCapsLockBit = 1 << 7;

RyStack *DefaultStack()
{
    RyObject *object = RyObjectHandle::Get(RyDefaultStack);
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

RyNameRef KeyState(uint16_t modifiers, uint16_t bit)
{
    return RyNAME((modifiers & bit) != 0 ? "down" : "up");
}

RyPoint ToStack(RyPoint screen_point)
{
    RyStack *stack = DefaultStack();
    return stack != nullptr ? stack->GlobalToStackLoc(screen_point) : screen_point;
}

RyPoint ToScreen(RyPoint stack_point)
{
    RyStack *stack = DefaultStack();
    return stack != nullptr ? stack->StackToGlobalLoc(stack_point) : stack_point;
}

RyPoint MouseInStack()
{
    int16_t x, y;
    RyScreenContextGet().QueryMouse(x, y);
    return ToStack({x, y});
}

void FormatPoint(RyExecContext &context, RyPoint point, RyStringRef &r_text)
{
    if (!RyStringFormat(r_text, "%d,%d", int(point.x), int(point.y)))
        context.SetStatus(kRyExecStatusError);
}

bool AppendRect(RyStringRef &x_text, const RyRectangle &rect, bool first)
{
    RyStringRef line = nullptr;
    if (!RyStringFormat(line, "%@%s%d,%d,%d,%d", x_text, first ? "" : "\n", int(rect.x),
                        int(rect.y), int(rect.x) + int(rect.width), int(rect.y) + int(rect.height)))
        return false;
    RyValueRelease(x_text);
    x_text = line;
    return true;
}

} // namespace

void RyExecInterface::EvalMouse(RyExecContext &context, uint32_t button, RyNameRef &r_state)
{
    bool abort = false;
    bool down = RyScreenContextGet().GetMouseButtonState(button <= 3 ? button : 0, abort);
    if (abort)
    {
        context.Throw(kRyExecErrorWaitAborted);
        down = false;
    }
    r_state = RyNAME(down ? "down" : "up");
}

void RyExecInterface::EvalMouseClick(RyExecContext &context, bool &r_clicked)
{
    bool abort = false;
    r_clicked = RyScreenContextGet().TakeMouseClick(0, abort);
    if (abort)
    {
        context.Throw(kRyExecErrorWaitAborted);
        r_clicked = false;
    }
}

void RyExecInterface::EvalMouseH(RyExecContext &, int32_t &r_x)
{
    r_x = MouseInStack().x;
}

void RyExecInterface::EvalMouseV(RyExecContext &, int32_t &r_y)
{
    r_y = MouseInStack().y;
}

void RyExecInterface::EvalMouseLoc(RyExecContext &context, RyStringRef &r_loc)
{
    FormatPoint(context, MouseInStack(), r_loc);
}

void RyExecInterface::EvalShiftKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyScreenContextGet().GetModifierState(), kShiftBit);
}

void RyExecInterface::EvalCommandKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyScreenContextGet().GetModifierState(), kControlBit);
}

void RyExecInterface::EvalControlKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyScreenContextGet().GetModifierState(), kControlBit);
}

void RyExecInterface::EvalOptionKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyScreenContextGet().GetModifierState(), kAltBit);
}

void RyExecInterface::EvalCapsLockKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyScreenContextGet().GetModifierState(), kCapsLockBit);
}

void RyExecInterface::EvalEventShiftKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyInputState.modifiers, kShiftBit);
}

void RyExecInterface::EvalEventCommandKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyInputState.modifiers, kControlBit);
}

void RyExecInterface::EvalEventControlKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyInputState.modifiers, kControlBit);
}

void RyExecInterface::EvalEventOptionKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyInputState.modifiers, kAltBit);
}

void RyExecInterface::EvalEventCapsLockKey(RyExecContext &, RyNameRef &r_state)
{
    r_state = KeyState(RyInputState.modifiers, kCapsLockBit);
}

void RyExecInterface::EvalKeysDown(RyExecContext &, RyStringRef &r_keys)
{
    if (!RyScreenContextGet().GetKeysDown(r_keys)) r_keys = RyValueRetain(kRyEmptyString);
}

void RyExecInterface::EvalScreenDepth(RyExecContext &, int32_t &r_depth)
{
    r_depth = RyScreenContextGet().GetDepth();
}

void RyExecInterface::EvalScreenColors(RyExecContext &, double &r_colors)
{
    r_colors = std::pow(2.0, double(RyScreenContextGet().GetDepth()));
}

void RyExecInterface::EvalScreenName(RyExecContext &, RyNameRef &r_name)
{
    r_name = RyValueRetain(RyScreenContextGet().GetDisplayName());
}

void RyExecInterface::EvalScreenRects(RyExecContext &context, bool working_area, bool all_displays,
                                      bool effective, RyStringRef &r_rects)
{
    // The list stays the screen's.
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    if (!RyScreenContextGet().ListDisplays(effective, displays, count) || displays == nullptr)
        count = 0;
    RyStringRef text = RyValueRetain(kRyEmptyString);
    bool ok = true;
    if (count == 0) ok = AppendRect(text, {0, 0, 0, 0}, true);
    for (uint32_t i = 0; ok && i < count && (all_displays || i == 0); i++)
        ok = AppendRect(text, working_area ? displays[i].working_area : displays[i].viewport,
                        i == 0);
    if (!ok)
    {
        RyValueRelease(text);
        context.SetStatus(kRyExecStatusError);
        return;
    }
    r_rects = text;
}

void RyExecInterface::EvalScreenLoc(RyExecContext &context, RyStringRef &r_loc)
{
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    RyPoint centre = {0, 0};
    if (RyScreenContextGet().ListDisplays(false, displays, count) && displays != nullptr &&
        count != 0)
    {
        const RyRectangle &rect = displays[0].viewport;
        centre = {int16_t(rect.x + rect.width / 2), int16_t(rect.y + rect.height / 2)};
    }
    FormatPoint(context, centre, r_loc);
}

void RyExecInterface::EvalGlobalLoc(RyExecContext &, RyPoint point, RyPoint &r_global)
{
    r_global = ToScreen(point);
}

void RyExecInterface::EvalLocalLoc(RyExecContext &, RyPoint point, RyPoint &r_local)
{
    r_local = ToStack(point);
}

namespace
{

// The object's name property, empty when there is no object or the name cannot be made.
void NameOf(RyObject *object, uint32_t property, RyStringRef &r_name)
{
    if (object != nullptr && object->FormatNameProperty(property, 0, r_name)) return;
    if (object != nullptr) RyErrorReset();
    r_name = RyValueRetain(kRyEmptyString);
}

RyStack *MouseStack()
{
    RyObject *object = RyObjectHandle::Get(RyInputState.mouse_stack);
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

} // namespace

void RyExecInterface::EvalMouseStack(RyExecContext &, RyStringRef &r_name)
{
    NameOf(MouseStack(), kRyPropertyShortName, r_name);
}

void RyExecInterface::EvalMouseControl(RyExecContext &context, RyStringRef &r_control)
{
    RyStack *stack = MouseStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    RyObject *found = card != nullptr
                          ? card->GetControlAtPoint(RyInputState.mouse_x, RyInputState.mouse_y)
                          : nullptr;
    if (found == nullptr || found->GetType() == kRyTypeCard)
    {
        r_control = RyValueRetain(kRyEmptyString);
        return;
    }
    uint32_t layer = 0;
    found->GetLayer(context, 0, layer);
    if (!RyStringFormat(r_control, "control %u", layer)) context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::EvalMenuButton(RyExecContext &, RyStringRef &r_name)
{
    NameOf(RyLookupMenuObject(), kRyPropertyName, r_name);
}

void RyExecInterface::EvalMenus(RyExecContext &, RyStringRef &r_menus)
{
    r_menus = RyValueRetain(kRyEmptyString);
}

void RyExecInterface::EvalScreenType(RyExecContext &, RyNameRef &r_type)
{
    static const char *const kClasses[] = {"StaticGray",  "GrayScale", "StaticColor",
                                           "PseudoColor", "TrueColor", "DirectColor"};
    uint16_t visual = RyScreenContextGet().GetVisualClass();
    r_type = RyNAME(visual < 6 ? kClasses[visual] : "");
}

void RyExecInterface::EvalScreenVendor(RyExecContext &, RyNameRef &r_vendor)
{
    r_vendor = RyValueRetain(RyScreenContextGet().GetWindowingSystemName());
}

namespace
{

// The piece of the text of the field under the pointer at the pointer; empty when the control
// there is no field.
void LocatedUnderMouse(RyExecContext &context, RyFieldControl::LocatedPiece piece,
                       RyStringRef &r_text)
{
    RyStack *stack = MouseStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    RyPoint mouse = {RyInputState.mouse_x, RyInputState.mouse_y};
    RyObject *found = card != nullptr ? card->GetControlAtPoint(mouse.x, mouse.y) : nullptr;
    RyFieldControl *field =
        found != nullptr && found->GetType() == kRyTypeField ? RyFieldControlOf(found) : nullptr;
    if (field == nullptr)
    {
        r_text = RyValueRetain(kRyEmptyString);
        return;
    }
    field->LocateTextAt(context, piece, mouse, r_text);
}

} // namespace

void RyExecInterface::EvalMouseChar(RyExecContext &context, RyStringRef &r_text)
{
    LocatedUnderMouse(context, RyFieldControl::kLocatedChar, r_text);
}

void RyExecInterface::EvalMouseText(RyExecContext &context, RyStringRef &r_text)
{
    LocatedUnderMouse(context, RyFieldControl::kLocatedWord, r_text);
}

void RyExecInterface::EvalMouseCharChunk(RyExecContext &context, RyStringRef &r_text)
{
    LocatedUnderMouse(context, RyFieldControl::kLocatedCharChunk, r_text);
}

void RyExecInterface::EvalMouseChunk(RyExecContext &context, RyStringRef &r_text)
{
    LocatedUnderMouse(context, RyFieldControl::kLocatedWordChunk, r_text);
}

void RyExecInterface::EvalMouseLine(RyExecContext &context, RyStringRef &r_text)
{
    LocatedUnderMouse(context, RyFieldControl::kLocatedLine, r_text);
}

void RyExecInterface::EvalMouseColor(RyExecContext &, RyColor &r_color)
{
    r_color = RyColor{};
}
