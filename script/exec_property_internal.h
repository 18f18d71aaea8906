// The value types of property rows beyond the integers, strings, enumerations, geometry and
// string lists that FetchProperty and StoreProperty handle themselves: flags, reals, values,
// colours, names, optional and mixed forms, number lists, custom payloads and exec values.
#pragma once

#include "script/exec_context.h"
#include "script/property_table.h"

struct RyPropertyInfo;
struct RyPropertyTarget;

// Each answers false when the row's value type is not one of its own; otherwise it has fetched
// or stored, or left the status at error.
bool RyExecFetchValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, RyExecValue &r_value);
bool RyExecStoreValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, const RyExecValue &value);

// What a setter of a flag or an integer row receives, in the row's own width.
union RyPropertyScalar
{
    bool flag;
    int16_t int16;
    uint16_t uint16;
    int32_t int32;
    uint32_t uint32;
};

// Flags and the 16- and 32-bit integers: the forms whose setter takes a plain number.
bool RyExecIsScalarProperty(RyPropertyValueType type);
// The value in the form a store of such a row hands its setter: booleans as words or flags,
// integers rounded, 16-bit rows checked against their range (453), unsigned rows taking a
// negative number as 0. False with the status at error when the value does not convert.
bool RyExecConvertScalarProperty(RyExecContext &context, const RyPropertyInfo &row,
                                 const RyExecValue &value, RyPropertyScalar &r_payload);
// The value as a boolean, the words "true" and "false" read without a general conversion.
bool RyExecConvertFlag(RyExecContext &context, const RyExecValue &value, bool &r_flag);
