// The widget module's start-up, its current widget and checks, and its handlers: the current
// widget and its host, the pointer, clicks and touches as the router saw them, point tests,
// children and their properties, and timers and redraws. Each answers false with one error
// pending on failure and delivers nothing then. Popups are in popup.cpp, native layers in
// native_layers.cpp.
#include "modules/widget/module.h"

#include "exec/interface/widget_hooks.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_font.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_image.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "modules/widget/popup.h"
#include "objects/appearance/patterns.h"
#include "objects/appearance/text_style.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/library_hooks.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "vm/widget_module_hooks.h"

// The widget whose handler hooks act on. The hooks below only read it, through RequireCurrent, and
// take no reference of their own, so one that hands the widget out must retain it first, as
// ThisWidget does.
RyCustomValueRef RyWidgetModule::s_current = nullptr;
// Both error types are made in Initialize and released in Finalize. NoCurrentWidget needs the
// first, so no hook that can throw it may run outside that span.
RyTypeInfoRef kRyWidgetNoCurrentWidgetErrorTypeInfo = nullptr;
RyTypeInfoRef kRyWidgetSizeFormatErrorTypeInfo = nullptr;

namespace
{

// The weight of plain text; heavier is bold.
constexpr uint16_t kNormalWeight = 5;

// The && chain stops at the first step that fails, and the owned string and names are released on
// either path. On success r_type holds a reference that Finalize gives back.
bool MakeError(const char *name, const char *message, RyTypeInfoRef &r_type)
{
    RyOwned<RyString> text;
    RyOwned<RyName> type_name, domain;
    return RyStringCreateWithCString(message, text.out()) &&
           RyNameCreate(RySTR(name), type_name.out()) &&
           RyNameCreate(RySTR("widget"), domain.out()) &&
           RyNamedErrorTypeInfoCreate(type_name, domain, text, r_type);
}

// Callers use this as their failing return value, so it both leaves the error pending and yields
// the false they pass on. The same error covers a missing host, a missing parent and a child that
// belongs to another widget.
bool NoCurrentWidget()
{
    return RyErrorCreateAndThrow(kRyWidgetNoCurrentWidgetErrorTypeInfo, nullptr);
}

// The current widget with a host; an unplaced child has none to read.
bool RequireHost(RyCustomValueRef &r_widget, RyWidget *&r_host)
{
    // r_widget may already be set when this fails for want of a host, so callers must go by the
    // result and not by the widget they got.
    if (!RyWidgetModule::RequireCurrent(r_widget)) return false;
    r_host = RyWidgetRef::Node(r_widget)->GetHost();
    return r_host != nullptr || NoCurrentWidget();
}

bool MakePoint(RyWidgetPoint point, RyCustomValueRef &r_point)
{
    return RyCanvasPointMake(point.x, point.y, r_point);
}

// The canvas wants edges while a frame holds an origin and a size: {10, 20, 30, 40} becomes left
// 10, top 20, right 40, bottom 60. ReadRect goes the other way by asking for the width and height.
bool MakeRect(const RyWidgetFrame &frame, RyCustomValueRef &r_rect)
{
    return RyCanvasRectangleMakeWithLTRB(frame.x, frame.y, frame.x + frame.width,
                                         frame.y + frame.height, r_rect);
}

// The parts are read in turn, so a failure can leave r_point half filled. Callers read into a
// local and drop it when this is false.
bool ReadPoint(RyCustomValueRef point, RyWidgetPoint &r_point)
{
    return RyCanvasPointGetX(point, r_point.x) && RyCanvasPointGetY(point, r_point.y);
}

bool ReadRect(RyCustomValueRef rect, RyWidgetFrame &r_frame)
{
    return RyCanvasRectangleGetLeft(rect, r_frame.x) && RyCanvasRectangleGetTop(rect, r_frame.y) &&
           RyCanvasRectangleGetWidth(rect, r_frame.width) &&
           RyCanvasRectangleGetHeight(rect, r_frame.height);
}

bool MakeReal(double value, RyNumberRef &r_number)
{
    return RyNumberCreateWithReal(value, r_number);
}

// The router and RyInputState give positions in global coordinates, and a widget's handler expects
// its own. Every position handed to a handler goes through here.
RyWidgetPoint Local(RyCustomValueRef widget, RyWidgetPoint global)
{
    return RyWidgetRef::MapPointFromGlobal(widget, global);
}

// Hooks: the current widget.

bool RedrawAll()
{
    RyCustomValueRef widget = nullptr;
    // The common shape of these hooks: without a current widget the error is already pending and
    // nothing else is done. The call that follows reports no result, so the hook then answers
    // true.
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    RyWidgetRef::RedrawAll(widget);
    return true;
}

bool ScheduleTimerIn(double seconds)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    RyWidgetRef::ScheduleTimer(widget, seconds);
    return true;
}

bool CancelTimer()
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    RyWidgetRef::CancelTimer(widget);
    return true;
}

bool InEditMode(bool &r_editing)
{
    // Needs no current widget and cannot fail. Any tool other than browse counts as editing.
    r_editing = RyCurrentTool != kRyToolBrowse;
    return true;
}

bool TriggerAll()
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    RyWidgetRef::TriggerAll(widget);
    return true;
}

bool TriggerAllInWidget(RyCustomValueRef widget)
{
    // Acts on the widget it is given, so unlike TriggerAll it asks for no current widget, and it
    // makes no CheckOwner test either.
    RyWidgetRef::TriggerAll(widget);
    return true;
}

bool MyScriptObject(RyCustomValueRef &r_object)
{
    RyCustomValueRef widget = nullptr;
    RyWidget *host = nullptr;
    if (!RequireHost(widget, host)) return false;
    // A child also has a host once placed, but that object stands for the root widget and not for
    // the child. Without this test a child would be handed its host's script object as its own.
    if (!RyWidgetRef::Node(widget)->IsRoot()) return NoCurrentWidget();
    return RyEngineScriptObject::Create(host, 0, r_object);
}

bool MyName(RyStringRef &r_name)
{
    RyCustomValueRef widget = nullptr;
    RyWidget *host = nullptr;
    if (!RequireHost(widget, host)) return false;
    // The name is the host's, also when a child asks. The string belongs to the name, so the
    // caller gets a reference of its own.
    r_name = RyValueRetain(RyNameGetString(host->GetName()));
    return true;
}

bool MyRectangle(RyCustomValueRef &r_rect)
{
    RyCustomValueRef widget = nullptr;
    // Only the frame is read, so this asks for a current widget and not for a host: an unplaced
    // child can still answer, as it can for its bounds, width and height.
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    return MakeRect(RyWidgetRef::Node(widget)->GetFrame(), r_rect);
}

bool MyBounds(RyCustomValueRef &r_rect)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    RyWidgetFrame frame = RyWidgetRef::Node(widget)->GetFrame();
    // The same size as MyRectangle with the origin moved to zero, which puts it in the coordinates
    // that Local gives for pointer positions.
    return MakeRect({0, 0, frame.width, frame.height}, r_rect);
}

bool MyWidth(RyNumberRef &r_width)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) &&
           MakeReal(RyWidgetRef::Node(widget)->GetFrame().width, r_width);
}

bool MyHeight(RyNumberRef &r_height)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) &&
           MakeReal(RyWidgetRef::Node(widget)->GetFrame().height, r_height);
}

// The host's effective text font, size and style, as a canvas font; a child, which has no font
// of its own, answers its host's.
bool MyFont(RyCustomValueRef &r_font)
{
    RyCustomValueRef widget = nullptr;
    RyWidget *host = nullptr;
    if (!RequireHost(widget, host)) return false;
    // The name can stay null, in which case the canvas font is made with the empty name and not
    // with a null string.
    RyNameRef name = nullptr;
    uint16_t size = 0, style = 0;
    (void)host->GetEffectiveFontAttrs(name, size, style);
    // The comparison is strict: a weight of 5 is plain and 6 is bold. Italic and oblique are
    // separate style bits, but the canvas font has one italic flag, so either sets it.
    bool bold = RyTextStyleGetWeight(style) > kNormalWeight;
    bool italic = (style & (kRyTextStyleItalic | kRyTextStyleOblique)) != 0;
    return RyCanvasFontMakeWithSize(RyNameGetString(name != nullptr ? name : kRyEmptyName), bold,
                                    italic, size, r_font);
}

bool MyEnabled(bool &r_enabled)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    r_enabled = !RyWidgetRef::Node(widget)->IsDisabled();
    return true;
}

bool MyDisabled(bool &r_disabled)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    r_disabled = RyWidgetRef::Node(widget)->IsDisabled();
    return true;
}

// The host's pattern of that number as a pattern paint over its image, placed where the
// object that sets it would tile it (the host's own pattern starts at the host's top-left, an
// owner's at its own origin, so a widget's paint lines up with the card around it).
bool PatternPaint(RyWidget &host, uint32_t id, int16_t origin_x, int16_t origin_y, bool &r_made,
                  RyCustomValueRef &r_paint)
{
    // Three outcomes: false means an error is pending; true with r_made false means there is no
    // usable pattern and the caller must pick another paint; true with r_made true means r_paint
    // is filled.
    r_made = false;
    RyPatternRef shared = RyPatternCacheAcquire(id, &host);
    if (shared == nullptr) return true;
    RyImageRep *rep = RyPatternGetImageRep(shared);
    // Moves the tiling origin into the host's coordinates. With an owner's origin at x 10 and the
    // host at x 110 the shift is -100, so tiling starts 100 to the left of the host and meets the
    // owner's pattern at the edge. For the host's own pattern the difference is 0.
    RyGAffineTransform transform = RyGAffineTransformPostTranslate(
        RyPatternGetTransform(shared), float(origin_x - host.GetRect().x),
        float(origin_y - host.GetRect().y));
    RyOwned<RyCustomValue> image, canvas_transform;
    // A pattern without an image is not an error: ok stays true, r_paint is left alone and r_made
    // stays false.
    bool ok = rep == nullptr ||
              (RyCanvasImageCreateWithImageRep(rep, image.out()) &&
               RyCanvasTransformCreateWithGTransform(transform, canvas_transform.out()) &&
               RyCanvasPatternCreateWithImage(image, canvas_transform, r_paint));
    r_made = ok && rep != nullptr;
    // Pairs with the acquire above. It comes after the paint is built because rep and the
    // transform are read from the shared pattern, and it must be reached on failure too, so no
    // step between may return early.
    RyPatternCacheRelease(shared);
    return ok;
}

// The host's colour of that number through its owners as a solid paint, its pattern as a
// pattern paint; neither (a pattern whose image is gone) gives opaque black.
bool MyPaint(uint32_t which, RyCustomValueRef &r_paint)
{
    RyCustomValueRef widget = nullptr;
    RyWidget *host = nullptr;
    if (!RequireHost(widget, host)) return false;
    // kRyColorFocus is the highest number accepted. The test comes before the lookup, so a number
    // from a script never reaches the host out of range.
    if (which > kRyColorFocus) return RyErrorThrowGeneric(RySTR("no such paint"));
    RyColor color = {0, 0, 0};
    uint32_t pattern = 0;
    int16_t x = 0, y = 0;
    // A true result means a colour was found. On false a pattern number other than 0 names the
    // pattern to use, with x and y as the origin of the object that sets it; with 0 the colour is
    // used as it stands.
    if (!host->GetInheritedColorOrPattern(which, false, false, color, pattern, x, y, nullptr,
                                          false) &&
        pattern != 0)
    {
        bool made = false;
        if (!PatternPaint(*host, pattern, x, y, made, r_paint)) return false;
        if (made) return true;
        // The pattern had no image. The colour is set again because the lookup was given it to
        // write to, and the solid paint below must come out black.
        color = {0, 0, 0};
    }
    RyOwned<RyCustomValue> canvas_color;
    // Colour channels run from 0 to 65535 and the canvas wants 0 to 1, so 65535 gives 1.0 and
    // 32768 gives about 0.5. The last number is the alpha, always opaque here.
    return RyCanvasColorMakeRGBA(color.red / 65535.0f, color.green / 65535.0f,
                                 color.blue / 65535.0f, 1, canvas_color.out()) &&
           RyCanvasSolidPaintMakeWithColor(canvas_color, r_paint);
}

bool MyPixelScale(float &r_scale)
{
    RyCustomValueRef widget = nullptr;
    RyWidget *host = nullptr;
    if (!RequireHost(widget, host)) return false;
    auto *stack = static_cast<RyStack *>(host->GetControlStack());
    // A host that is on no stack has no scale to ask for and answers 1.
    r_scale = stack != nullptr ? float(stack->GetScaleFactorSetting()) : 1.0f;
    return true;
}

// Hooks: the pointer, clicks and touches.

bool MousePosition(bool current, RyCustomValueRef &r_location)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    // The current position is read live from RyInputState. The other is the one the router holds
    // for the event it is delivering, so it stays with that event even if the pointer has moved on
    // since.
    RyWidgetPoint global =
        current ? RyWidgetPoint{float(RyInputState.mouse_x), float(RyInputState.mouse_y)}
                : RyWidgetRouter->GetMousePosition();
    return MakePoint(Local(widget, global), r_location);
}

bool ClickPosition(bool current, RyCustomValueRef &r_location)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    // The same choice as in MousePosition: the engine's latest click, or the click as the router
    // recorded it.
    RyWidgetPoint global =
        current ? RyWidgetPoint{float(RyInputState.click_x), float(RyInputState.click_y)}
                : RyWidgetRouter->GetClickPosition();
    return MakePoint(Local(widget, global), r_location);
}

bool ClickButton(bool current, uint32_t &r_button)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    if (current)
        return RyErrorThrowGeneric(RySTR("'the current click button' is not implemented yet"));
    r_button = RyWidgetRouter->GetClickButton();
    return true;
}

bool ClickCount(bool current, uint32_t &r_count)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    if (current)
        return RyErrorThrowGeneric(RySTR("'the current click count' is not implemented yet"));
    r_count = RyWidgetRouter->GetClickCount();
    return true;
}

// Whether the button (counting from 1; 0 for any) is down as the engine knows it: from the
// presses and releases it has dispatched, not a poll of the device, which would wait and run
// other events in the middle of the widget's handler. A button past those it tracks is up.
bool MouseButtonState(uint32_t button, bool &r_down)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    uint32_t buttons = RyInputState.buttons;
    // Button n is bit n - 1. With buttons at 5, which is bits 0 and 2, buttons 1 and 3 are down
    // and 2 is up. The limit of 16 must stay ahead of the shift, since shifting a 32-bit value by
    // 32 or more is undefined.
    r_down = button == 0 ? buttons != 0 : button <= 16 && (buttons & (1u << (button - 1))) != 0;
    return true;
}

bool TouchId(RyValueRef &r_id)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    uint32_t id = 0;
    // Outside a touch the answer is the null value and not an error, so a handler can test for it.
    if (!RyWidgetRouter->GetCurrentTouchId(id))
    {
        r_id = RyValueRetain(kRyNull);
        return true;
    }
    RyNumberRef number = nullptr;
    if (!RyNumberCreateWithUnsignedInteger(id, number)) return false;
    // The new number's reference passes to the caller, so it is not retained again as kRyNull is
    // above.
    r_id = RyValueOf(number);
    return true;
}

bool TouchAt(RyCustomValueRef widget, uint32_t id, bool found, RyValueRef &r_location)
{
    RyWidgetPoint position = {0, 0};
    // When found is false the id means nothing, and the order of the test keeps it from being
    // looked up. A touch the router doesn't know gives null in the same way, with no error.
    if (!found || !RyWidgetRouter->GetTouchPosition(id, position))
    {
        r_location = RyValueRetain(kRyNull);
        return true;
    }
    RyCustomValueRef point = nullptr;
    if (!MakePoint(Local(widget, position), point)) return false;
    r_location = RyValueOf(point);
    return true;
}

bool TouchPosition(RyValueRef &r_location)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    uint32_t id = 0;
    // The result is handed on and not tested here, so that being outside a touch and having a
    // touch with no position end alike, as null from TouchAt.
    bool found = RyWidgetRouter->GetCurrentTouchId(id);
    return TouchAt(widget, id, found, r_location);
}

bool PositionOfTouch(RyNumberRef id, RyValueRef &r_location)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    double value = RyNumberFetchAsReal(id);
    return TouchAt(widget, uint32_t(value), value >= 0, r_location);
}

bool NumberOfTouches(uint32_t &r_count)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    r_count = RyWidgetRouter->GetNumberOfTouches();
    return true;
}

bool TouchIDs(RyValueRef &r_ids)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    std::vector<uint32_t> ids = RyWidgetRouter->GetTouchIds();
    // No touches gives the null value, not an empty list, so callers must not expect a list every
    // time.
    if (ids.empty())
    {
        r_ids = RyValueRetain(kRyNull);
        return true;
    }
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    for (uint32_t id : ids)
    {
        // Owned inside the loop, so each number's local reference goes at the end of its turn. An
        // early return also releases the list, and r_ids is then left unset.
        RyOwned<RyNumber> number;
        if (!RyNumberCreateWithUnsignedInteger(id, number.out()) ||
            !RyProperListPushElementOntoBack(list, RyValueOf(number.get())))
            return false;
    }
    // take() gives up the local ownership; otherwise the list would be released on return while
    // the caller still held it.
    r_ids = RyValueOf(list.take());
    return true;
}

// Hooks: point tests, which need no current widget.

bool PointWithin(RyCustomValueRef point, RyCustomValueRef rect, bool &r_within)
{
    RyWidgetPoint at = {0, 0};
    RyWidgetFrame frame = {0, 0, 0, 0};
    if (!ReadPoint(point, at) || !ReadRect(rect, frame)) return false;
    // The left and top edges are inside, the right and bottom are not. For a rectangle from 0 to
    // 10, x 0 is within and x 10 is not, so two rectangles that share an edge never both claim a
    // point, and one of zero width or height holds none.
    r_within = at.x >= frame.x && at.x < frame.x + frame.width && at.y >= frame.y &&
               at.y < frame.y + frame.height;
    return true;
}

bool PointNotWithin(RyCustomValueRef point, RyCustomValueRef rect, bool &r_not)
{
    bool within = false;
    // A failed read must come back as a failure and not turn into "not within", so r_not is
    // written only after the test has succeeded.
    if (!PointWithin(point, rect, within)) return false;
    r_not = !within;
    return true;
}

// Hooks: widgets and children.

bool ThisWidget(RyValueRef &r_widget)
{
    RyCustomValueRef widget = nullptr;
    if (!RyWidgetModule::RequireCurrent(widget)) return false;
    // RequireCurrent lends the widget without a reference, so one is added for the caller.
    r_widget = RyValueRetain(RyValueOf(widget));
    return true;
}

bool TheTarget(RyValueRef &r_widget)
{
    // Outside any dispatch there is no target: the null value.
    RyValueRef target = RyWidgetRouter != nullptr ? RyWidgetRouter->GetTarget() : nullptr;
    // The router's target is only lent and PostToParent swaps it as posts nest, so the caller gets
    // its own reference. This hook needs no current widget.
    r_widget = RyValueRetain(target != nullptr ? target : RyValueOf(kRyNull));
    return true;
}

bool MyChildren(RyProperListRef &r_children)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) && RyWidgetRef::GetChildren(widget, r_children);
}

bool ANewWidget(RyStringRef kind, RyCustomValueRef &r_widget)
{
    RyOwned<RyName> name;
    // The new child is given no parent here and no current widget is asked for. It joins a widget
    // only through one of the place hooks below.
    return RyNameCreate(kind, name.out()) && RyWidgetRef::CreateChild(name, r_widget);
}

bool PlaceWidget(RyCustomValueRef child)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) &&
           RyWidgetRef::PlaceChild(widget, child, nullptr, false);
}

bool PlaceWidgetAt(RyCustomValueRef child, bool bottom)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) &&
           RyWidgetRef::PlaceChild(widget, child, nullptr, bottom);
}

bool PlaceWidgetRelative(RyCustomValueRef child, bool below, RyCustomValueRef other)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) &&
           RyWidgetRef::PlaceChild(widget, child, other, below);
}

bool UnplaceWidget(RyCustomValueRef child)
{
    RyCustomValueRef widget = nullptr;
    return RyWidgetModule::RequireCurrent(widget) && RyWidgetRef::UnplaceChild(widget, child);
}

// Hooks: the properties of a child.

bool PropertyOfWidget(RyStringRef name, RyCustomValueRef widget, RyValueRef &r_value)
{
    RyOwned<RyName> property;
    // The ownership test comes first here and in the hooks that follow, so another widget's child
    // is refused before anything is read or changed.
    return RyWidgetModule::CheckOwner(widget) && RyNameCreate(name, property.out()) &&
           RyWidgetRef::GetProperty(widget, property, r_value);
}

bool SetPropertyOfWidget(RyValueRef value, RyStringRef name, RyCustomValueRef widget)
{
    RyOwned<RyName> property;
    return RyWidgetModule::CheckOwner(widget) && RyNameCreate(name, property.out()) &&
           RyWidgetRef::SetProperty(widget, property, value != nullptr ? value : kRyNull);
}

bool RectangleOfWidget(RyCustomValueRef widget, RyCustomValueRef &r_rect)
{
    return RyWidgetModule::CheckOwner(widget) &&
           MakeRect(RyWidgetRef::Node(widget)->GetFrame(), r_rect);
}

bool SetRectangleOfWidget(RyCustomValueRef rect, RyCustomValueRef widget)
{
    RyWidgetFrame frame = {0, 0, 0, 0};
    // The frame is filled by ReadRect before SetFrame runs, and a rectangle that can't be read
    // leaves the widget as it was.
    return RyWidgetModule::CheckOwner(widget) && ReadRect(rect, frame) &&
           RyWidgetRef::SetFrame(widget, frame);
}

bool WidthOfWidget(RyCustomValueRef widget, float &r_width)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    r_width = RyWidgetRef::Node(widget)->GetFrame().width;
    return true;
}

// A new width or height keeps the centre where it was.
bool SetWidthOfWidget(float width, RyCustomValueRef widget)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    RyWidgetFrame frame = RyWidgetRef::Node(widget)->GetFrame();
    // Must come before the width is overwritten, as it needs the old one. With x 10 and width 40
    // the centre is 30; a new width of 20 gives 10 + 20 - 10 = 20, and the centre is still 30.
    frame.x = frame.x + frame.width / 2 - width / 2;
    frame.width = width;
    return RyWidgetRef::SetFrame(widget, frame);
}

bool HeightOfWidget(RyCustomValueRef widget, float &r_height)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    r_height = RyWidgetRef::Node(widget)->GetFrame().height;
    return true;
}

bool SetHeightOfWidget(float height, RyCustomValueRef widget)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    RyWidgetFrame frame = RyWidgetRef::Node(widget)->GetFrame();
    // The same on the other axis: y 50 and height 10 put the centre at 55, and a new height of 30
    // gives 50 + 5 - 15 = 40.
    frame.y = frame.y + frame.height / 2 - height / 2;
    frame.height = height;
    return RyWidgetRef::SetFrame(widget, frame);
}

bool LocationOfWidget(RyCustomValueRef widget, RyCustomValueRef &r_location)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    RyWidgetFrame frame = RyWidgetRef::Node(widget)->GetFrame();
    // A widget's location is its centre, not its top-left corner. SetLocationOfWidget is the
    // inverse and must keep to the same rule.
    return MakePoint({frame.x + frame.width / 2, frame.y + frame.height / 2}, r_location);
}

bool SetLocationOfWidget(RyCustomValueRef location, RyCustomValueRef widget)
{
    RyWidgetPoint centre = {0, 0};
    if (!RyWidgetModule::CheckOwner(widget) || !ReadPoint(location, centre)) return false;
    RyWidgetFrame frame = RyWidgetRef::Node(widget)->GetFrame();
    // The size is kept and only the origin moves: a 40 by 20 widget centred on (100, 60) gets x 80
    // and y 50.
    frame.x = centre.x - frame.width / 2;
    frame.y = centre.y - frame.height / 2;
    return RyWidgetRef::SetFrame(widget, frame);
}

bool EnabledOfWidget(RyCustomValueRef widget, bool &r_enabled)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    // There is one disabled flag. The enabled hooks read and write it inverted, so the two pairs
    // can't disagree.
    r_enabled = !RyWidgetRef::Node(widget)->IsDisabled();
    return true;
}

bool SetEnabledOfWidget(bool enabled, RyCustomValueRef widget)
{
    return RyWidgetModule::CheckOwner(widget) && RyWidgetRef::SetDisabled(widget, !enabled);
}

bool DisabledOfWidget(RyCustomValueRef widget, bool &r_disabled)
{
    if (!RyWidgetModule::CheckOwner(widget)) return false;
    r_disabled = RyWidgetRef::Node(widget)->IsDisabled();
    return true;
}

bool SetDisabledOfWidget(bool disabled, RyCustomValueRef widget)
{
    return RyWidgetModule::CheckOwner(widget) && RyWidgetRef::SetDisabled(widget, disabled);
}

bool AnnotationOfWidget(RyStringRef name, RyCustomValueRef widget, RyValueRef &r_value)
{
    RyOwned<RyName> key;
    if (!RyWidgetModule::CheckOwner(widget) || !RyNameCreate(name, key.out())) return false;
    // GetAnnotation only lends its value, so it is retained for the caller. PropertyOfWidget needs
    // no such step, as GetProperty fills the caller's reference itself.
    r_value = RyValueRetain(RyWidgetRef::GetAnnotation(widget, key));
    return true;
}

bool SetAnnotationOfWidget(RyValueRef value, RyStringRef name, RyCustomValueRef widget)
{
    RyOwned<RyName> key;
    return RyWidgetModule::CheckOwner(widget) && RyNameCreate(name, key.out()) &&
           RyWidgetRef::SetAnnotation(widget, key, value != nullptr ? value : kRyNull);
}

RyTypeInfoRef WidgetTypeInfo()
{
    // The type is made in Initialize and dropped in Finalize, so this is read at each call and
    // lent without a new reference.
    return RyWidgetRef::s_type;
}

bool Initialize()
{
    return RyWidgetModule::Initialize();
}

// The runtime library's widget commands.
void BindControl(RyObject &control, RyNameRef kind, RyValueRef state)
{
    // The library passes controls of every type. The type test is what makes the cast valid, here
    // and in the two commands below; other controls are passed over.
    if (control.GetType() == kRyTypeWidget) static_cast<RyWidget &>(control).Bind(kind, state);
}

bool SaveControl(RyExecContext &context, RyObject &control, RyNameRef &r_kind, RyValueRef &r_state)
{
    if (control.GetType() != kRyTypeWidget) return false;
    auto &widget = static_cast<RyWidget &>(control);
    RyValueRef state = nullptr;
    if (!widget.CaptureState(state)) return false;
    // The conversion works on state in place. From CaptureState on this function owns state, so a
    // failed conversion has to release it.
    if (!RyExtensionConvertToScriptType(context, state))
    {
        RyValueRelease(state);
        return false;
    }
    // The outputs are written only once nothing more can fail. The kind is lent by the widget and
    // retained, while state's reference simply passes on.
    r_kind = RyValueRetain(widget.GetKind());
    r_state = state;
    return true;
}

void SendToControl(RyObject &control, RyNameRef handler, RyStringRef text)
{
    if (control.GetType() != kRyTypeWidget) return;
    RyCustomValueRef widget = static_cast<RyWidget &>(control).GetWidget();
    // A control with no widget behind it has no handler to hear the message, so it is dropped.
    if (widget == nullptr) return;
    RyOwned<RyProperList> arguments;
    RyTypeInfoRef signature = nullptr;
    RyWidgetBase *node = RyWidgetRef::Node(widget);
    // A handler that takes the text gets it; one without parameters hears only the request.
    bool takes_text = text != nullptr && node->instance != nullptr &&
                      RyScriptQueryHandlerSignatureOfModule(
                          RyScriptGetModuleOfInstance(node->instance), handler, signature) &&
                      RyHandlerTypeInfoGetParameterCount(signature) == 1;
    RyValueRef element = RyValueOf(text);
    // The count is 0 or 1, and with 0 the element is not used, which covers the case of no text.
    if (!RyProperListCreate(&element, takes_text ? 1 : 0, arguments.out()) ||
        !RyWidgetRef::SendHandlerWithList(widget, handler, arguments))
        RyErrorReset();
}

bool CreateRouter()
{
    return RyWidgetModule::CreateRouter();
}

void DestroyRouter()
{
    RyWidgetModule::DestroyRouter();
}

void Finalize()
{
    RyWidgetModule::Finalize();
}

} // namespace

bool RyWidgetModule::Initialize()
{
    // A new start has no current widget. The error types are made before the widget type, and the
    // first failure ends the start-up.
    s_current = nullptr;
    return MakeError("com.vantrel.widget.NoCurrentWidgetError", "No current widget.",
                     kRyWidgetNoCurrentWidgetErrorTypeInfo) &&
           MakeError("com.vantrel.widget.WidgetSizeFormatError",
                     "Size must be a list of two numbers", kRyWidgetSizeFormatErrorTypeInfo) &&
           RyWidgetRef::MakeType();
}

void RyWidgetModule::Finalize()
{
    // Undoes Initialize in reverse order, the widget type first and then the errors. Clearing the
    // references afterwards keeps them from pointing at released types.
    RyWidgetRef::DropType();
    RyValueRelease(kRyWidgetSizeFormatErrorTypeInfo);
    RyValueRelease(kRyWidgetNoCurrentWidgetErrorTypeInfo);
    kRyWidgetSizeFormatErrorTypeInfo = kRyWidgetNoCurrentWidgetErrorTypeInfo = nullptr;
}

bool RyWidgetModule::ThrowNoCurrentWidget()
{
    return NoCurrentWidget();
}

bool RyWidgetModule::RequireCurrent(RyCustomValueRef &r_widget)
{
    if (s_current == nullptr) return NoCurrentWidget();
    // Lent, not retained: good for the length of the hook, but a caller that stores it or hands it
    // on needs its own reference.
    r_widget = s_current;
    return true;
}

bool RyWidgetModule::CheckOwner(RyCustomValueRef widget)
{
    RyCustomValueRef parent = RyWidgetRef::Node(widget)->GetParent();
    // Only the parent that is running may reach into a child. A widget without a parent passes
    // whatever is current, even when nothing is.
    if (parent != nullptr && parent != s_current) return NoCurrentWidget();
    return true;
}

bool RyWidgetModule::PostToParent(RyStringRef message, RyProperListRef arguments)
{
    RyCustomValueRef widget = nullptr;
    if (!RequireCurrent(widget)) return false;
    RyCustomValueRef parent = RyWidgetRef::Node(widget)->GetParent();
    // Only a child can post this way. The engine module can ask CurrentIsChild first to tell the
    // cases apart.
    if (parent == nullptr) return NoCurrentWidget();
    RyOwned<RyString> text;
    RyOwned<RyName> name;
    // The handler's name is the message with On in front, so Changed runs OnChanged in the parent.
    if (!RyStringFormat(text.out(), "On%@", message) || !RyNameCreate(text, name.out()))
        return false;
    // While the parent's handler runs, TheTarget answers the child that posted. The previous
    // target is put back before returning, whether or not the handler failed, so posts can nest: a
    // parent that posts on to its own parent gets its target back afterwards.
    RyValueRef previous = RyWidgetRouter->SetTarget(RyValueOf(widget));
    bool ok = RyWidgetRef::SendHandlerWithList(parent, name, arguments);
    RyWidgetRouter->SetTarget(previous);
    return ok;
}

void RyWidgetFillHandlerHooks(RyWidgetModuleHooks &x_hooks)
{
    // Fills only the entries whose hooks are above and leaves the others as they were. A new hook
    // must be added here as well, or scripts won't reach it.
    x_hooks.initialize = Initialize;
    x_hooks.finalize = Finalize;
    x_hooks.type_info = WidgetTypeInfo;
    x_hooks.exec_redraw_all = RedrawAll;
    x_hooks.exec_schedule_timer_in = ScheduleTimerIn;
    x_hooks.exec_cancel_timer = CancelTimer;
    x_hooks.eval_in_edit_mode = InEditMode;
    x_hooks.exec_trigger_all = TriggerAll;
    x_hooks.exec_trigger_all_in_widget = TriggerAllInWidget;
    x_hooks.get_my_script_object = MyScriptObject;
    x_hooks.get_my_name = MyName;
    x_hooks.get_my_rectangle = MyRectangle;
    x_hooks.get_my_bounds = MyBounds;
    x_hooks.get_my_width = MyWidth;
    x_hooks.get_my_height = MyHeight;
    x_hooks.get_my_font = MyFont;
    x_hooks.get_my_enabled = MyEnabled;
    x_hooks.get_my_disabled = MyDisabled;
    x_hooks.get_my_paint = MyPaint;
    x_hooks.get_my_pixel_scale = MyPixelScale;
    x_hooks.get_mouse_position = MousePosition;
    x_hooks.get_click_position = ClickPosition;
    x_hooks.get_click_button = ClickButton;
    x_hooks.get_click_count = ClickCount;
    x_hooks.get_mouse_button_state = MouseButtonState;
    x_hooks.get_touch_id = TouchId;
    x_hooks.get_touch_position = TouchPosition;
    x_hooks.get_number_of_touches = NumberOfTouches;
    x_hooks.get_position_of_touch = PositionOfTouch;
    x_hooks.get_touch_ids = TouchIDs;
    x_hooks.eval_is_point_within_rect = PointWithin;
    x_hooks.eval_is_point_not_within_rect = PointNotWithin;
    x_hooks.eval_this_widget = ThisWidget;
    x_hooks.eval_the_target = TheTarget;
    x_hooks.eval_my_children = MyChildren;
    x_hooks.eval_a_new_widget = ANewWidget;
    x_hooks.exec_place_widget = PlaceWidget;
    x_hooks.exec_place_widget_at = PlaceWidgetAt;
    x_hooks.exec_place_widget_relative = PlaceWidgetRelative;
    x_hooks.exec_unplace_widget = UnplaceWidget;
    x_hooks.get_property_of_widget = PropertyOfWidget;
    x_hooks.set_property_of_widget = SetPropertyOfWidget;
    x_hooks.get_rectangle_of_widget = RectangleOfWidget;
    x_hooks.set_rectangle_of_widget = SetRectangleOfWidget;
    x_hooks.get_width_of_widget = WidthOfWidget;
    x_hooks.set_width_of_widget = SetWidthOfWidget;
    x_hooks.get_height_of_widget = HeightOfWidget;
    x_hooks.set_height_of_widget = SetHeightOfWidget;
    x_hooks.get_location_of_widget = LocationOfWidget;
    x_hooks.set_location_of_widget = SetLocationOfWidget;
    x_hooks.get_enabled_of_widget = EnabledOfWidget;
    x_hooks.set_enabled_of_widget = SetEnabledOfWidget;
    x_hooks.get_disabled_of_widget = DisabledOfWidget;
    x_hooks.set_disabled_of_widget = SetDisabledOfWidget;
    x_hooks.get_annotation_of_widget = AnnotationOfWidget;
    x_hooks.set_annotation_of_widget = SetAnnotationOfWidget;
}

namespace
{

// For the engine module: the current widget's host is its default target, and a child's post
// goes to its parent.
bool CurrentHost(RyObject *&r_host)
{
    // Raises no error, unlike RequireHost, since having no current widget is an ordinary answer
    // here. True says only that a widget is current: the host is null for a child that isn't
    // placed.
    if (RyWidgetModule::s_current == nullptr) return false;
    r_host = RyWidgetRef::Node(RyWidgetModule::s_current)->GetHost();
    return true;
}

void ToolChanged()
{
    // The tool can change while there is no router, and then there is nobody to tell.
    if (RyWidgetRouter != nullptr) RyWidgetRouter->ToolChanged();
}

bool CurrentIsChild()
{
    return RyWidgetModule::s_current != nullptr &&
           !RyWidgetRef::Node(RyWidgetModule::s_current)->IsRoot();
}

} // namespace

void RyWidgetModuleInstall()
{
    // Starts from a copy of RyWidgetModuleLayer, so an entry that none of the three fill functions
    // sets keeps its value from there. The table is installed only after all three have run.
    RyWidgetModuleHooks hooks = RyWidgetModuleLayer;
    RyWidgetFillHandlerHooks(hooks);
    RyWidgetFillNativeLayerHooks(hooks);
    RyWidgetFillPopupHooks(hooks);
    RyScriptInstallWidgetModuleHooks(hooks);
    RyWidgetRegisterKind();
    RyExecWidgets.bind = BindControl;
    RyExecWidgets.save = SaveControl;
    RyExecWidgets.send = SendToControl;
    // The engine module drives the router's life through these two, separately from the module's
    // own Initialize and Finalize.
    RyEngineWidgets.create_router = CreateRouter;
    RyEngineWidgets.destroy_router = DestroyRouter;
    RyEngineWidgets.current_host = CurrentHost;
    RyEngineWidgets.current_is_child = CurrentIsChild;
    RyEngineWidgets.post_to_parent = RyWidgetModule::PostToParent;
    RyEngineWidgets.tool_changed = ToolChanged;
}

bool RyWidgetModule::CreateRouter()
{
    // A second call replaces the router instead of leaking the first; deleting null does nothing.
    // The pointer, click and touch hooks go straight to the router, so this must have succeeded
    // before handlers use them.
    delete RyWidgetRouter;
    // The nothrow form gives null when memory runs out, which becomes the false result below and
    // not an exception. The double-click settings are those in force at this moment.
    RyWidgetRouter = new (std::nothrow)
        RyWidgetEventRouter(RyInputState.double_click_interval, RyInputState.double_click_delta);
    return RyWidgetRouter != nullptr;
}

void RyWidgetModule::DestroyRouter()
{
    delete RyWidgetRouter;
    // TheTarget and ToolChanged test this pointer, so it has to be cleared and not left pointing
    // at the deleted router.
    RyWidgetRouter = nullptr;
}
