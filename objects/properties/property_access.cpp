// Built-in properties of an object through its class's table: a lookup finds the row, the
// bridge of the execution context moves the value between the row's form and an exec value,
// and the typed forms convert once more for the engine's own callers. A missing row is the
// only failure recorded here; everything else is the accessor's or the conversion's.
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "objects/properties/property_typed.h"
#include "script/diagnostic_list.h"

namespace
{

enum : uint16_t
{
    kExecErrorNoReadableProperty = 348,
    kExecErrorNoWritableProperty = 361,
};

bool Missing(RyExecContext &context, uint16_t code)
{
    if (RyExecErrors != nullptr) RyExecErrors->Add(code, 0, 0);
    context.SetStatus(kRyExecStatusError);
    return false;
}

RyPropertyTarget MakeTarget(RyObject *object, uint32_t part, RyNameRef key)
{
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    return {object, part, keyed ? key : nullptr};
}

[[gnu::noinline]] bool FindExtraRow(const RyObject *object, uint32_t property, bool keyed,
                                    bool effective, const RyPropertyInfo *&r_row)
{
    return RyPropertyTableFind(object->GetExtraPropertyTable(), property, effective, keyed,
                               kRyPropertyModeObject, r_row);
}

// The class's rows first; the extra table is asked only when they have none. Every property
// read and write comes through here, so the common case stays inline and short.
inline bool FindRow(const RyObject *object, uint32_t property, RyNameRef key, bool effective,
                    const RyPropertyInfo *&r_row)
{
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    return RyPropertyTableFind(object->GetPropertyTable(), property, effective, keyed,
                               kRyPropertyModeObject, r_row) ||
           FindExtraRow(object, property, keyed, effective, r_row);
}

// A slot that lends the caller's value; the set leaves it the caller's.
RyExecValue Lent(RyValueRef value, RyExecValueType type)
{
    RyExecValue slot = RyExecValueEmpty();
    slot.value = value;
    slot.type = type;
    return slot;
}

} // namespace

const RyPropertyTable *RyObject::GetPropertyTable() const
{
    return &kRyObjectPropertyTable;
}

bool RyObject::GetProperty(RyExecContext &context, uint32_t part, uint32_t property, RyNameRef key,
                           bool effective, RyExecValue &r_value)
{
    const RyPropertyInfo *row;
    if (!FindRow(this, property, key, effective, row) || row->getter == nullptr)
        return Missing(context, kExecErrorNoReadableProperty);
    context.FetchProperty(*row, MakeTarget(this, part, key), r_value);
    return context.Succeeded();
}

bool RyObject::SetProperty(RyExecContext &context, uint32_t part, uint32_t property, RyNameRef key,
                           bool effective, const RyExecValue &value)
{
    const RyPropertyInfo *row;
    if (!FindRow(this, property, key, effective, row) || row->setter == nullptr)
        return Missing(context, kExecErrorNoWritableProperty);
    context.StoreProperty(*row, MakeTarget(this, part, key), value);
    return context.Succeeded();
}

bool RyObject::GetBoolProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                           bool &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeBool,
                                value))
        return false;
    r_value = value.flag;
    return true;
}

bool RyObject::GetIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                          int32_t &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeInt,
                                value))
        return false;
    r_value = value.int_value;
    return true;
}

bool RyObject::GetUIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                           uint32_t &r_value)
{
    // An unsigned row's getter already gives the number asked for, so it fills it in with no
    // exec value between: ids and the like are read this way all the time.
    const RyPropertyInfo *row;
    if (FindRow(this, property, nullptr, effective, row) && row->getter != nullptr &&
        (row->value_type == kRyPropertyTypeUInt32 || row->value_type == kRyPropertyTypeUInt ||
         row->value_type == kRyPropertyTypeUInt16))
    {
        RyPropertyTarget target = {this, part, nullptr};
        uint32_t number = 0;
        if (row->value_type == kRyPropertyTypeUInt16)
        {
            uint16_t small = 0;
            row->getter(context, target, &small);
            number = small;
        }
        else
            row->getter(context, target, &number);
        if (!context.Succeeded()) return false;
        r_value = number;
        return true;
    }
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeUInt,
                                value))
        return false;
    r_value = value.uint_value;
    return true;
}

bool RyObject::GetDoubleProp(RyExecContext &context, uint32_t part, uint32_t property,
                             bool effective, double &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeDouble,
                                value))
        return false;
    r_value = value.number;
    return true;
}

bool RyObject::GetNumberProp(RyExecContext &context, uint32_t part, uint32_t property,
                             bool effective, RyNumberRef &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective,
                                kRyExecValueTypeNumberRef, value))
        return false;
    r_value = RyValueAs<RyNumber>(value.value);
    return true;
}

bool RyObject::GetStringProp(RyExecContext &context, uint32_t part, uint32_t property,
                             bool effective, RyStringRef &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective,
                                kRyExecValueTypeStringRef, value))
        return false;
    r_value = RyValueAs<RyString>(value.value);
    return true;
}

bool RyObject::GetArrayProp(RyExecContext &context, uint32_t part, uint32_t property,
                            bool effective, RyArrayRef &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeArrayRef,
                                value))
        return false;
    r_value = RyValueAs<RyArray>(value.value);
    return true;
}

bool RyObject::GetValueProp(RyExecContext &context, uint32_t part, uint32_t property,
                            bool effective, RyValueRef &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypeValueRef,
                                value))
        return false;
    r_value = value.value;
    return true;
}

bool RyObject::GetPointProp(RyExecContext &context, uint32_t part, uint32_t property,
                            bool effective, RyPoint &r_value)
{
    RyExecValue value;
    if (!RyPropertyGetConverted(*this, context, part, property, effective, kRyExecValueTypePoint,
                                value))
        return false;
    r_value = value.point;
    return true;
}

void RyObject::SetBoolProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                           bool value)
{
    RyExecValue slot = RyExecValueEmpty();
    slot.flag = value;
    slot.type = kRyExecValueTypeBool;
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                          int32_t value)
{
    RyExecValue slot = RyExecValueEmpty();
    slot.int_value = value;
    slot.type = kRyExecValueTypeInt;
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetUIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                           uint32_t value)
{
    RyExecValue slot = RyExecValueEmpty();
    slot.uint_value = value;
    slot.type = kRyExecValueTypeUInt;
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetStringProp(RyExecContext &context, uint32_t part, uint32_t property,
                             bool effective, RyStringRef value)
{
    RyExecValue slot = Lent(RyValueOf(value), kRyExecValueTypeStringRef);
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetValueProp(RyExecContext &context, uint32_t part, uint32_t property,
                            bool effective, RyValueRef value)
{
    RyExecValue slot = Lent(value, kRyExecValueTypeValueRef);
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetDataProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                           RyDataRef value)
{
    RyExecValue slot = Lent(RyValueOf(value), kRyExecValueTypeDataRef);
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}

void RyObject::SetPointProp(RyExecContext &context, uint32_t part, uint32_t property,
                            bool effective, const RyPoint &value)
{
    RyExecValue slot = RyExecValueEmpty();
    slot.point = value;
    slot.type = kRyExecValueTypePoint;
    RyPropertySetConverted(*this, context, part, property, effective, slot);
}
