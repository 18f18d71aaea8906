// Value transfer: how a value enters a typed register, variable, parameter or return slot.
// Plain values and foreign values of the slot's own foreign type go in as they are; otherwise
// the value crosses between its plain form and the foreign form through the descriptor.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "vm/interpreter.h"

namespace
{

// Chooses how a value reaches a slot: retained as it is, exported to a foreign form, imported to a
// plain one, or imported and then exported. Every success hands the caller a reference of its own.
// Import and Export make sure an error is pending when they fail, whereas a mismatch is only
// reported as a result and left for the caller to handle.
bool IsForeignValue(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeForeignValue;
}

// Names are followed so that types can be compared by pointer with a resolved target.
RyTypeInfoRef ForeignTypeOf(RyValueRef value)
{
    return RyTypeInfoFollowNamed(RyValueGetTypeInfo(value));
}

// The value must be foreign, since its descriptor is read without a check.
bool Import(RyValueRef value, RyValueRef &r_value)
{
    const RyForeignTypeDescriptor *descriptor =
        RyForeignTypeInfoGetDescriptor(ForeignTypeOf(value));
    if (descriptor->import_value == nullptr)
        return RyErrorThrowGeneric(RySTR("foreign value has no plain form"));
    if (descriptor->import_value(descriptor,
                                 RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value)),
                                 false, r_value))
        return true;
    // The descriptor's function may fail silently; an error it raised itself is kept.
    if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("foreign value has no plain form"));
    return false;
}

// The value's reference stays with the caller, on failure too.
bool Export(RyTypeInfoRef type, RyValueRef value, RyValueRef &r_value)
{
    RyForeignValueRef exported;
    if (RyForeignValueExport(type, value, exported))
    {
        r_value = RyValueOf(exported);
        return true;
    }
    if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("value has no foreign form"));
    return false;
}

} // namespace

RyScriptTransferResult RyScriptTransferConverting(RyTypeInfoRef type, RyValueRef value,
                                                  RyValueRef &r_value)
{
    RyResolvedTypeInfo target;
    RyResolvedTypeInfo source;
    if (!RyTypeInfoResolve(type, target) || !RyTypeInfoResolve(RyValueGetTypeInfo(value), source))
        return kRyScriptTransferFailed;
    if (!RyResolvedTypeInfoConforms(source, target))
    {
        // Conformance can also answer false because the check itself failed; a pending error tells
        // that from a real mismatch.
        if (RyErrorIsPending()) return kRyScriptTransferFailed;
        return kRyScriptTransferMismatch;
    }
    bool target_foreign = RyTypeInfoIsForeign(target.type);
    bool value_foreign = IsForeignValue(value);
    if ((!target_foreign && !value_foreign) ||
        (value_foreign && target_foreign && ForeignTypeOf(value) == target.type))
    {
        r_value = RyValueRetain(value);
        return kRyScriptTransferDone;
    }
    if (!value_foreign)
    {
        // Null has no foreign form to look for in an optional slot and goes in plain. For a slot
        // that is not optional it goes on to Export like other values.
        if (value == kRyNull && target.is_optional)
        {
            r_value = RyValueRetain(kRyNull);
            return kRyScriptTransferDone;
        }
        return Export(target.type, value, r_value) ? kRyScriptTransferDone
                                                   : kRyScriptTransferFailed;
    }
    // Here the value is foreign, and the slot is either plain or of another foreign type.
    RyValueRef plain;
    if (!Import(value, plain)) return kRyScriptTransferFailed;
    if (!target_foreign)
    {
        r_value = plain;
        return kRyScriptTransferDone;
    }
    bool exported = Export(target.type, plain, r_value);
    // The plain value was only a step between two foreign forms, so it is released whether or not
    // the export worked.
    RyValueRelease(plain);
    return exported ? kRyScriptTransferDone : kRyScriptTransferFailed;
}

// Unlike a transfer, a foreign value whose type has no import function is no error here: it is
// retained and stays foreign.
bool RyScriptBox(RyValueRef value, RyValueRef &r_value)
{
    if (IsForeignValue(value) &&
        RyForeignTypeInfoGetDescriptor(ForeignTypeOf(value))->import_value != nullptr)
        return Import(value, r_value);
    r_value = RyValueRetain(value);
    return true;
}
