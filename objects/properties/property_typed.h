// The engine's own code reads and writes properties of objects in the C++ type it needs (a
// flag, a number, a string) rather than in an exec value. Each typed operation of an object is
// a get or set of the property with no key, followed or preceded by one conversion; these two
// steps are that shared part. A read converts only what a successful get delivered, so a
// failed read leaves the caller's output as it was; a failed write leaves the context's
// status at error, which is how every caller of a typed set learns of it.
//
// They are written over the object and context types so that every object class, and every
// test of these rules, uses one definition: Object has GetProperty and SetProperty, Context
// has SetStatus, Succeeded and ConvertExecValue.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

template <typename Object, typename Context>
[[nodiscard]] bool RyPropertyGetConverted(Object &object, Context &context, uint32_t part_id,
                                          uint32_t property_id, bool effective,
                                          RyExecValueType type, RyExecValue &r_value)
{
    RyExecValue value;
    value.bits = 0;
    value.type = kRyExecValueTypeNone;
    if (!object.GetProperty(context, part_id, property_id, nullptr, effective, value))
    {
        RyExecValueRelease(value);
        return false;
    }
    // Most rows already deliver the tag asked for.
    if (value.type == type)
    {
        r_value = value;
        return true;
    }
    RyExecValue converted;
    converted.bits = 0;
    converted.type = kRyExecValueTypeNone;
    context.ConvertExecValue(value.type, value, type, converted);
    if (!context.Succeeded())
    {
        RyExecValueRelease(converted);
        return false;
    }
    r_value = converted;
    return true;
}

template <typename Object, typename Context>
void RyPropertySetConverted(Object &object, Context &context, uint32_t part_id,
                            uint32_t property_id, bool effective, RyExecValue &x_value)
{
    if (!object.SetProperty(context, part_id, property_id, nullptr, effective, x_value))
        context.SetStatus(kRyExecStatusError);
}
