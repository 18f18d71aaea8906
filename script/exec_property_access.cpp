// The bridge between the plain values property getters and setters work on and the values of
// scripts. A fetch calls the getter and turns its form into an exec value; a store converts the
// exec value into the setter's form and calls the setter only when that went well. Forms this
// bridge does not know are an internal fault: nothing is recorded, the status goes to error and
// no setter runs, so the process goes on.
#include <cstdio>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/exec_property_internal.h"
#include "script/number_text.h"
#include "script/owned_exec_value.h"
#include "script/property_lists.h"
#include "script/property_slots.h"
#include "script/property_table.h"
#include "script/value_helpers.h"

namespace
{

void TakeString(RyStringRef string, RyExecValue &r_value)
{
    RyExecValueRelease(r_value);
    r_value.value =
        string != nullptr ? RyValueOf(string) : RyValueRetain(RyValueOf(kRyEmptyString));
    r_value.type = kRyExecValueTypeStringRef;
}

// A copy of the caller's exec value converted to a tag; the original stays the caller's.
bool ConvertCopy(RyExecContext &context, const RyExecValue &value, RyExecValueType to,
                 RyExecValue &r_converted)
{
    RyExecValue copy = value;
    if (RyExecValueIsValueRef(copy.type) && copy.value != nullptr) RyValueRetain(copy.value);
    r_converted = RyExecValueEmpty();
    context.ConvertExecValue(copy.type, copy, to, r_converted);
    return !context.HasError();
}

bool Formatted(RyExecContext &context, RyExecValue &r_value, const char *format, int a, int b,
               int c, int d, int count)
{
    RyStringRef text = nullptr;
    char buffer[64];
    if (count == 2)
        std::snprintf(buffer, sizeof buffer, format, a, b);
    else
        std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    if (!RyStringCreateWithCString(buffer, text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    TakeString(text, r_value);
    return true;
}

void InternalFault(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusError);
}

// A getter's integer: the 16-bit rows hand over their narrow form, the others the full width.
template <typename Wide, typename Narrow>
Wide GetInteger(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
                bool narrow)
{
    Wide value = 0;
    if (narrow)
    {
        Narrow small = 0;
        row.getter(context, target, &small);
        value = small;
    }
    else
        row.getter(context, target, &value);
    return value;
}

} // namespace

void RyExecContext::FetchProperty(const RyPropertyInfo &row, const RyPropertyTarget &target,
                                  RyExecValue &r_value)
{
    if (row.getter == nullptr)
    {
        InternalFault(*this);
        return;
    }
    auto table = static_cast<const RyEnumTable *>(row.type_info);
    switch (row.value_type)
    {
    case kRyPropertyTypeBool:
    {
        bool value = false;
        row.getter(*this, target, &value);
        if (HasError()) return;
        RyExecValueRelease(r_value);
        r_value.flag = value;
        r_value.type = kRyExecValueTypeBool;
        return;
    }
    case kRyPropertyTypeInt16:
    case kRyPropertyTypeInt32:
    {
        auto value = GetInteger<int32_t, int16_t>(*this, row, target,
                                                  row.value_type == kRyPropertyTypeInt16);
        if (HasError()) return;
        RyExecValueRelease(r_value);
        r_value.int_value = value;
        r_value.type = kRyExecValueTypeInt;
        return;
    }
    case kRyPropertyTypeUInt16:
    case kRyPropertyTypeUInt32:
    case kRyPropertyTypeUInt:
    {
        auto value = GetInteger<uint32_t, uint16_t>(*this, row, target,
                                                    row.value_type == kRyPropertyTypeUInt16);
        if (HasError()) return;
        RyExecValueRelease(r_value);
        r_value.uint_value = value;
        r_value.type = kRyExecValueTypeUInt;
        return;
    }
    case kRyPropertyTypeOptionalInt16:
    case kRyPropertyTypeOptionalUInt16:
    {
        int16_t storage = 0;
        RyPropertyOptionalSlot<int16_t> slot = &storage;
        row.getter(*this, target, &slot);
        if (HasError()) return;
        RyExecValueRelease(r_value);
        if (slot == nullptr)
        {
            TakeString(nullptr, r_value);
            return;
        }
        if (row.value_type == kRyPropertyTypeOptionalInt16)
        {
            r_value.int_value = storage;
            r_value.type = kRyExecValueTypeInt;
        }
        else
        {
            r_value.uint_value = uint16_t(storage);
            r_value.type = kRyExecValueTypeUInt;
        }
        return;
    }
    case kRyPropertyTypeString:
    {
        RyStringRef value = nullptr;
        row.getter(*this, target, &value);
        if (HasError()) return;
        TakeString(value, r_value);
        return;
    }
    case kRyPropertyTypeEnum:
    case kRyPropertyTypeSet:
    {
        uint32_t value = 0;
        row.getter(*this, target, &value);
        if (HasError() || table == nullptr) return;
        if (row.value_type == kRyPropertyTypeEnum)
            FormatEnumValue(*table, value, r_value);
        else
            FormatSetValue(*table, value, r_value);
        return;
    }
    case kRyPropertyTypeMixedEnum:
    {
        RyPropertyMixedSlot<uint32_t> slot = {false, 0};
        row.getter(*this, target, &slot);
        if (HasError() || table == nullptr) return;
        if (slot.mixed)
            TakeString(RyValueRetain(kRyMixedString), r_value);
        else
            FormatEnumValue(*table, slot.value, r_value);
        return;
    }
    case kRyPropertyTypeLinesOfStrings:
    case kRyPropertyTypeItemsOfStrings:
    {
        RyPropertyListSlot<RyStringRef> slot = {0, nullptr};
        row.getter(*this, target, &slot);
        if (HasError()) return;
        RyStringRef text = nullptr;
        char delimiter = row.value_type == kRyPropertyTypeLinesOfStrings ? '\n' : ',';
        bool done = RyPropertyFormatStringList(slot.elements, slot.count, delimiter, text);
        RyPropertyFreeStringList(slot.elements, slot.count);
        if (!done)
        {
            RyErrorReset();
            SetStatus(kRyExecStatusError);
            return;
        }
        TakeString(text, r_value);
        return;
    }
    case kRyPropertyTypeLinesOfPoints:
    case kRyPropertyTypePointList:
    {
        RyPropertyListSlot<RyPoint> slot = {0, nullptr};
        row.getter(*this, target, &slot);
        if (HasError()) return;
        RyStringRef text = nullptr;
        bool done = RyPropertyFormatPointList(slot.elements, slot.count, '\n', text);
        RyMemoryDeleteArray(slot.elements);
        if (!done)
        {
            RyErrorReset();
            SetStatus(kRyExecStatusError);
            return;
        }
        TakeString(text, r_value);
        return;
    }
    case kRyPropertyTypeRectangleAsEdges:
    {
        int32_t rect[4] = {0, 0, 0, 0};
        row.getter(*this, target, rect);
        if (HasError()) return;
        Formatted(*this, r_value, "%d,%d,%d,%d", rect[0], rect[1], rect[0] + rect[2],
                  rect[1] + rect[3], 4);
        return;
    }
    case kRyPropertyTypeInt16Point:
    {
        int32_t point[2] = {0, 0};
        row.getter(*this, target, point);
        if (HasError()) return;
        Formatted(*this, r_value, "%d,%d", point[0], point[1], 0, 0, 2);
        return;
    }
    case kRyPropertyTypeInt16Rectangle:
    case kRyPropertyTypeInt16RectangleAlso:
    {
        int32_t values[4] = {0, 0, 0, 0};
        row.getter(*this, target, values);
        if (HasError()) return;
        Formatted(*this, r_value, "%d,%d,%d,%d", values[0], values[1], values[2], values[3], 4);
        return;
    }
    default:
        if (!RyExecFetchValueProperty(*this, row, target, r_value)) InternalFault(*this);
        return;
    }
}

namespace
{

// Empty held values give null for optional rows; text that arrives as a string is converted.
bool IsEmptyValueRef(const RyExecValue &value)
{
    return value.type == kRyExecValueTypeValueRef && value.value != nullptr &&
           RyValueIsEmpty(value.value);
}

} // namespace

bool RyExecIsScalarProperty(RyPropertyValueType type)
{
    return type == kRyPropertyTypeBool || type == kRyPropertyTypeInt16 ||
           type == kRyPropertyTypeInt32 || type == kRyPropertyTypeUInt16 ||
           type == kRyPropertyTypeUInt32;
}

bool RyExecConvertScalarProperty(RyExecContext &context, const RyPropertyInfo &row,
                                 const RyExecValue &value, RyPropertyScalar &r_payload)
{
    switch (row.value_type)
    {
    case kRyPropertyTypeBool:
        return RyExecConvertFlag(context, value, r_payload.flag);
    case kRyPropertyTypeInt16:
    case kRyPropertyTypeInt32:
    {
        RyExecValue number;
        if (!ConvertCopy(context, value, kRyExecValueTypeInt, number)) return false;
        if (row.value_type == kRyPropertyTypeInt32)
        {
            r_payload.int32 = number.int_value;
            return true;
        }
        if (number.int_value < -32768 || number.int_value > 32767)
        {
            context.Throw(kRyExecErrorOutOfRange);
            return false;
        }
        r_payload.int16 = int16_t(number.int_value);
        return true;
    }
    case kRyPropertyTypeUInt16:
    case kRyPropertyTypeUInt32:
    {
        // A negative number stores 0, as the range check sees it after the conversion.
        RyExecValue real;
        if (!ConvertCopy(context, value, kRyExecValueTypeDouble, real)) return false;
        RyExecValue number = RyExecValueEmpty();
        number.type = kRyExecValueTypeUInt;
        // Text and numbers reach an unsigned integer through the same real, so that real is
        // rounded instead of the text being read a second time.
        bool same_real = RyExecValueIsNumber(value.type) ||
                         value.type == kRyExecValueTypeStringRef ||
                         value.type == kRyExecValueTypeNameRef;
        if (real.number >= 0 &&
            !ConvertCopy(context, same_real ? real : value, kRyExecValueTypeUInt, number))
            return false;
        if (row.value_type == kRyPropertyTypeUInt32)
        {
            r_payload.uint32 = number.uint_value;
            return true;
        }
        if (number.uint_value > 65535)
        {
            context.Throw(kRyExecErrorOutOfRange);
            return false;
        }
        r_payload.uint16 = uint16_t(number.uint_value);
        return true;
    }
    default:
        InternalFault(context);
        return false;
    }
}

void RyExecContext::StoreProperty(const RyPropertyInfo &row, const RyPropertyTarget &target,
                                  const RyExecValue &value)
{
    if (row.setter == nullptr)
    {
        InternalFault(*this);
        return;
    }
    auto table = static_cast<const RyEnumTable *>(row.type_info);
    switch (row.value_type)
    {
    case kRyPropertyTypeBool:
    case kRyPropertyTypeInt16:
    case kRyPropertyTypeInt32:
    case kRyPropertyTypeUInt16:
    case kRyPropertyTypeUInt32:
    {
        RyPropertyScalar payload;
        if (RyExecConvertScalarProperty(*this, row, value, payload))
            row.setter(*this, target, &payload);
        return;
    }
    case kRyPropertyTypeOptionalInt16:
    case kRyPropertyTypeOptionalUInt16:
    {
        if (IsEmptyValueRef(value))
        {
            row.setter(*this, target, nullptr);
            return;
        }
        RyPropertyInfo plain = row;
        plain.value_type = row.value_type == kRyPropertyTypeOptionalInt16 ? kRyPropertyTypeInt16
                                                                          : kRyPropertyTypeUInt16;
        RyPropertyScalar payload;
        if (RyExecConvertScalarProperty(*this, plain, value, payload))
            row.setter(*this, target, &payload);
        return;
    }
    case kRyPropertyTypeString:
    {
        RyOwnedExecValue text;
        if (!ConvertCopy(*this, value, kRyExecValueTypeStringRef, text.out())) return;
        RyStringRef string = RyValueAs<RyString>(text->value);
        row.setter(*this, target, &string);
        return;
    }
    case kRyPropertyTypeEnum:
    case kRyPropertyTypeMixedEnum:
    case kRyPropertyTypeSet:
    {
        if (table == nullptr)
        {
            InternalFault(*this);
            return;
        }
        uint32_t parsed = 0;
        bool done = row.value_type == kRyPropertyTypeSet ? ParseSetValue(*table, value, parsed)
                                                         : ParseEnumValue(*table, value, parsed);
        if (done) row.setter(*this, target, &parsed);
        return;
    }
    case kRyPropertyTypeLinesOfStrings:
    case kRyPropertyTypeItemsOfStrings:
    {
        RyOwnedExecValue text;
        if (!ConvertCopy(*this, value, kRyExecValueTypeStringRef, text.out())) return;
        RyPropertyListSlot<RyStringRef> slot = {0, nullptr};
        char delimiter = row.value_type == kRyPropertyTypeLinesOfStrings ? '\n' : ',';
        bool done = RyPropertyParseStringList(RyValueAs<RyString>(text->value), delimiter,
                                              slot.count, slot.elements);
        if (!done)
        {
            RyErrorReset();
            Throw(kRyExecErrorLinesText);
            return;
        }
        row.setter(*this, target, &slot);
        RyPropertyFreeStringList(slot.elements, slot.count);
        return;
    }
    case kRyPropertyTypeLinesOfPoints:
    case kRyPropertyTypePointList:
    {
        // The loose form takes a piece that is not a point as the separator point rather than
        // whatever a failed parse left behind.
        RyOwnedExecValue text;
        if (!ConvertCopy(*this, value, kRyExecValueTypeStringRef, text.out())) return;
        RyPropertyListSlot<RyPoint> slot = {0, nullptr};
        bool done = RyPropertyParsePointList(RyValueAs<RyString>(text->value), '\n',
                                             row.value_type == kRyPropertyTypePointList, slot.count,
                                             slot.elements);
        if (!done)
        {
            RyErrorReset();
            Throw(kRyExecErrorLinesText);
            return;
        }
        row.setter(*this, target, &slot);
        RyMemoryDeleteArray(slot.elements);
        return;
    }
    case kRyPropertyTypeRectangleAsEdges:
    case kRyPropertyTypeInt16Point:
    {
        RyOwnedExecValue text;
        if (!ConvertCopy(*this, value, kRyExecValueTypeStringRef, text.out())) return;
        RyStringRef string = RyValueAs<RyString>(text->value);
        if (row.value_type == kRyPropertyTypeInt16Point)
        {
            int16_t x, y;
            bool parsed = RyParsePoint(string, x, y);
            if (!parsed)
            {
                Throw(kRyExecErrorPointText);
                return;
            }
            int32_t point[2] = {x, y};
            row.setter(*this, target, point);
            return;
        }
        int32_t edges[4] = {0, 0, 0, 0};
        bool parsed = RyParseRectangle32(string, edges);
        if (!parsed)
        {
            Throw(kRyExecErrorRectangleText);
            return;
        }
        int32_t rect[4] = {edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]};
        row.setter(*this, target, rect);
        return;
    }
    case kRyPropertyTypeInt16Rectangle:
    case kRyPropertyTypeInt16RectangleAlso:
    {
        // Both arrive widened to 32 bits; the first form reads 16-bit numbers.
        RyOwnedExecValue text;
        if (!ConvertCopy(*this, value, kRyExecValueTypeStringRef, text.out())) return;
        RyStringRef string = RyValueAs<RyString>(text->value);
        int32_t values[4] = {0, 0, 0, 0};
        bool parsed;
        if (row.value_type == kRyPropertyTypeInt16Rectangle)
        {
            int16_t narrow[4] = {0, 0, 0, 0};
            parsed = RyParseRectangle(string, narrow);
            for (int index = 0; index < 4; index++)
                values[index] = narrow[index];
        }
        else
            parsed = RyParseRectangle32(string, values);
        if (!parsed)
        {
            Throw(kRyExecErrorRectangleText);
            return;
        }
        row.setter(*this, target, values);
        return;
    }
    default:
        if (!RyExecStoreValueProperty(*this, row, target, value)) InternalFault(*this);
        return;
    }
}
