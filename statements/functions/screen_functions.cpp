/*
 * Answers a script's questions about the pointer, the keys and the displays. Most functions only
 * hand an interface routine to the query template, which they inherit their parsing and evaluation
 * from. The others call their routine themselves, store the answer in one field of the result and
 * set the type that tells the reader which field counts. The mouse function and the two location
 * functions also own an argument, which Parse stores and Eval evaluates before calling the
 * routine.
 */
#include "statements/functions/screen_functions.h"

#include "exec/interface/interface.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"

// Each routine has to fit the type the header gives its class: int32_t for EvalMouseH, but a
// string for EvalMouseLoc.
RyMouseHFunction::RyMouseHFunction() : RyQueryFunction(RyExecInterface::EvalMouseH) {}
RyMouseVFunction::RyMouseVFunction() : RyQueryFunction(RyExecInterface::EvalMouseV) {}
RyMouseLocFunction::RyMouseLocFunction() : RyQueryFunction(RyExecInterface::EvalMouseLoc) {}
RyMouseClickFunction::RyMouseClickFunction() : RyQueryFunction(RyExecInterface::EvalMouseClick) {}
RyShiftKeyFunction::RyShiftKeyFunction() : RyQueryFunction(RyExecInterface::EvalShiftKey) {}
RyCommandKeyFunction::RyCommandKeyFunction() : RyQueryFunction(RyExecInterface::EvalCommandKey) {}
RyControlKeyFunction::RyControlKeyFunction() : RyQueryFunction(RyExecInterface::EvalControlKey) {}
RyOptionKeyFunction::RyOptionKeyFunction() : RyQueryFunction(RyExecInterface::EvalOptionKey) {}
RyCapsLockKeyFunction::RyCapsLockKeyFunction() : RyQueryFunction(RyExecInterface::EvalCapsLockKey)
{
}
// The event key functions use routines separate from those of the plain key functions above, so a
// change to one set does not reach the other.
RyEventShiftKeyFunction::RyEventShiftKeyFunction()
    : RyQueryFunction(RyExecInterface::EvalEventShiftKey)
{
}
RyEventCommandKeyFunction::RyEventCommandKeyFunction()
    : RyQueryFunction(RyExecInterface::EvalEventCommandKey)
{
}
RyEventControlKeyFunction::RyEventControlKeyFunction()
    : RyQueryFunction(RyExecInterface::EvalEventControlKey)
{
}
RyEventOptionKeyFunction::RyEventOptionKeyFunction()
    : RyQueryFunction(RyExecInterface::EvalEventOptionKey)
{
}
RyEventCapsLockKeyFunction::RyEventCapsLockKeyFunction()
    : RyQueryFunction(RyExecInterface::EvalEventCapsLockKey)
{
}
RyKeysDownFunction::RyKeysDownFunction() : RyQueryFunction(RyExecInterface::EvalKeysDown) {}
RyScreenDepthFunction::RyScreenDepthFunction() : RyQueryFunction(RyExecInterface::EvalScreenDepth)
{
}
RyScreenNameFunction::RyScreenNameFunction() : RyQueryFunction(RyExecInterface::EvalScreenName) {}
RyScreenLocFunction::RyScreenLocFunction() : RyQueryFunction(RyExecInterface::EvalScreenLoc) {}
RyMouseStackFunction::RyMouseStackFunction() : RyQueryFunction(RyExecInterface::EvalMouseStack) {}
RyMouseControlFunction::RyMouseControlFunction()
    : RyQueryFunction(RyExecInterface::EvalMouseControl)
{
}
// The routine goes by another name than the function: look for EvalMenuButton when following this
// one.
RyMenuObjectFunction::RyMenuObjectFunction() : RyQueryFunction(RyExecInterface::EvalMenuButton) {}
RyMenusFunction::RyMenusFunction() : RyQueryFunction(RyExecInterface::EvalMenus) {}
RyScreenTypeFunction::RyScreenTypeFunction() : RyQueryFunction(RyExecInterface::EvalScreenType) {}
RyScreenVendorFunction::RyScreenVendorFunction()
    : RyQueryFunction(RyExecInterface::EvalScreenVendor)
{
}

RyMouseCharFunction::RyMouseCharFunction() : RyQueryFunction(RyExecInterface::EvalMouseChar) {}
RyMouseTextFunction::RyMouseTextFunction() : RyQueryFunction(RyExecInterface::EvalMouseText) {}
RyMouseCharChunkFunction::RyMouseCharChunkFunction()
    : RyQueryFunction(RyExecInterface::EvalMouseCharChunk)
{
}
RyMouseChunkFunction::RyMouseChunkFunction() : RyQueryFunction(RyExecInterface::EvalMouseChunk) {}
RyMouseLineFunction::RyMouseLineFunction() : RyQueryFunction(RyExecInterface::EvalMouseLine) {}

RyParseStatus RyMouseColorFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyMouseColorFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // Zeroed first, so the result has a defined colour even if the routine writes none.
    RyColor color{};
    RyExecInterface::EvalMouseColor(context, color);
    r_value.color = color;
    r_value.type = kRyExecValueTypeColor;
}

RyParseStatus RyScreenColorsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

// The answer is a double because the count outgrows a 32-bit integer: a depth of 32 means
// 4294967296 colours, which a double holds exactly.
void RyScreenColorsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double colors = 0;
    RyExecInterface::EvalScreenColors(context, colors);
    r_value.number = colors;
    r_value.type = kRyExecValueTypeDouble;
}

RyParseStatus RyScreenRectFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyScreenRectFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef rects = nullptr;
    // Only the plural flag varies between the two forms; whoever builds the node sets it, and the
    // other two switches are always off here.
    RyExecInterface::EvalScreenRects(context, false, plural, false, rects);
    // With no string to hand over, the result and its type stay as the caller passed them.
    if (context.HasError() || rects == nullptr) return;
    r_value.value = RyValueOf(rects);
    r_value.type = kRyExecValueTypeStringRef;
}

RyParseStatus RyMouseFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // After "the" no parameter is read, so the button slot stays null and Eval falls back to
    // button 0.
    if (the_form) return kRyParseStatusNormal;
    RyExpression *button = nullptr;
    // Accepts no parameter or one. The pointer starts as null, so empty parentheses mean the same
    // as "the mouse".
    if (ParseParamsInRange(scanner, 0, 1, &button) != kRyParseStatusNormal)
    {
        RyParseErrors->AddFromScanner(kRyParseErrorMouse, scanner);
        return kRyParseStatusError;
    }
    m_button.reset(button);
    return kRyParseStatusNormal;
}

void RyMouseFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t button;
    // A missing argument gives 0, so "the mouse" and "mouse(0)" ask the routine the same question.
    // An argument that is no unsigned number records the button error and ends here.
    if (!context.EvalOptionalExprAsUInt(m_button.get(), 0, kRyExecErrorMouseButton, button)) return;
    RyNameRef state = nullptr;
    RyExecInterface::EvalMouse(context, button, state);
    // A null state leaves the result untouched, so it must be tested before the type is set.
    if (state == nullptr) return;
    r_value.value = RyValueOf(state);
    // The state is a name and not a string, so the type has to say so for the value to be read
    // correctly.
    r_value.type = kRyExecValueTypeNameRef;
}

RyParseStatus RyGlobalLocFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *point = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorGlobalLoc, point);
    // The helper gets the parse code and this function records nothing itself; it only stores the
    // argument and passes the status on.
    m_point.reset(point);
    return status;
}

void RyGlobalLocFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyPoint point;
    if (!context.EvalExprAsPoint(m_point.get(), kRyExecErrorGlobalLoc, point)) return;
    // The routine writes straight into the result's point field; the type set next is what makes
    // that field the valid one.
    RyExecInterface::EvalGlobalLoc(context, point, r_value.point);
    r_value.type = kRyExecValueTypePoint;
}

RyParseStatus RyLocalLocFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *point = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorLocalLoc, point);
    m_point.reset(point);
    return status;
}

// Runs the same steps as globalLoc in the other direction, with its own codes and routine; keep
// the two alike when changing either.
void RyLocalLocFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyPoint point;
    if (!context.EvalExprAsPoint(m_point.get(), kRyExecErrorLocalLoc, point)) return;
    RyExecInterface::EvalLocalLoc(context, point, r_value.point);
    r_value.type = kRyExecValueTypePoint;
}
