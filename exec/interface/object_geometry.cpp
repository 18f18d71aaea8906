// Where objects lie against each other and against points, as the geometry functions ask: the
// controls' rectangles and hit tests on the default stack's current card.
#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

RyControl *AsControl(RyObject *object)
{
    // Null for a null object and for stacks and cards alike, which EvalWithin uses to tell its two
    // cases apart.
    return dynamic_cast<RyControl *>(object);
}

// "control n" by the control's layer, or empty over the card itself.
void DescribeControl(RyExecContext &context, RyObject *found, RyStringRef &r_control)
{
    // A hit on nothing and a hit on the card give the same empty text. A control on layer 3 gives
    // "control 3".
    if (found == nullptr || found->GetType() == kRyTypeCard)
    {
        r_control = RyValueRetain(kRyEmptyString);
        return;
    }
    uint32_t layer = 0;
    found->GetLayer(context, 0, layer);
    if (!RyStringFormat(r_control, "control %u", layer)) context.SetStatus(kRyExecStatusError);
}

} // namespace

void RyExecInterface::EvalIntersect(RyExecContext &, RyObject *first, RyObject *second,
                                    bool &r_result)
{
    // Threshold 0 compares bounds alone. A missing object intersects nothing.
    r_result = first != nullptr && second != nullptr && first->Intersects(*second, 0);
}

void RyExecInterface::EvalIntersectWithThreshold(RyExecContext &context, RyObject *first,
                                                 RyObject *second, RyStringRef threshold,
                                                 bool &r_result)
{
    // Set first, so a threshold that is refused still leaves a defined answer beside the error.
    r_result = false;
    double number = 0;
    bool converted = false;
    uint32_t level;
    // A number is tried before the words. "12.7" becomes 12, "-5" becomes 0 and "300" becomes 256.
    // The test is written as not above 0 so that a value that is not a number also lands on 0; the
    // range is settled before the cast, which is undefined for values that do not fit.
    if (context.TryToConvertToReal(RyValueOf(threshold), converted, number) && converted)
        // Below 0 is bounds alone; 256 and above never intersect.
        level = !(number > 0) ? 0 : number >= 256 ? 256 : uint32_t(number);
    else if (RyStringIsEqualToCString(threshold, "bounds", kRyStringOptionCaseless))
        level = 0;
    else if (RyStringIsEqualToCString(threshold, "pixels", kRyStringOptionCaseless))
        level = 1;
    else if (RyStringIsEqualToCString(threshold, "opaque pixels", kRyStringOptionCaseless))
        level = 255;
    else
    {
        context.Throw(kRyExecErrorIntersectThresholdWord, RyValueOf(threshold));
        return;
    }
    r_result = first != nullptr && second != nullptr && first->Intersects(*second, level);
}

void RyExecInterface::EvalWithin(RyExecContext &, RyObject *object, RyPoint point, bool &r_result)
{
    // A control answers through its own hit test, so a point inside its rectangle may still miss.
    // Anything else is judged by its stack.
    if (RyControl *control = AsControl(object))
    {
        r_result = control->FindAtPoint(point.x, point.y) != nullptr;
        return;
    }
    RyStack *stack = RyStackOf(object);
    if (stack == nullptr)
    {
        r_result = false;
        return;
    }
    const RyRectangle &rect = stack->GetRect();
    // The point is relative to the stack, so only the size counts and not the position on the
    // screen. The far edges are outside: in a stack 400 wide, x 399 is within and 400 is not.
    r_result = point.x >= 0 && point.y >= 0 && point.x < rect.width && point.y < rect.height;
}

// The point is taken in the default stack's own coordinates, whatever window lies over it on the
// screen. Without a default stack or a current card the answer is empty.
void RyExecInterface::EvalControlAtLoc(RyExecContext &context, RyPoint point,
                                       RyStringRef &r_control)
{
    RyStack *stack = RyStackOf(RyObjectHandle::Get(RyDefaultStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    DescribeControl(context, card != nullptr ? card->GetControlAtPoint(point.x, point.y) : nullptr,
                    r_control);
}

// The stack is found from the screen point, so it need not be the default stack. The answer is a
// long id, not a "control n" text, since a layer number alone would not say which stack is meant.
void RyExecInterface::EvalControlAtScreenLoc(RyExecContext &context, RyPoint point,
                                             RyStringRef &r_control)
{
    RyStack *stack = RyScreenContextGet().GetStackAtPoint(point.x, point.y);
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr)
    {
        r_control = RyValueRetain(kRyEmptyString);
        return;
    }
    // Hit tests on a card take stack coordinates, so the screen point is converted first.
    RyPoint local = stack->GlobalToStackLoc(point);
    RyObject *found = card->GetControlAtPoint(local.x, local.y);
    // Over bare card the card itself is named; empty is kept for points over no stack.
    if (found == nullptr) found = card;
    if (found->FormatNameProperty(kRyPropertyLongId, 0, r_control)) return;
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}
