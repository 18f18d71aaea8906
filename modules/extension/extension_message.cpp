// Script messages that reach library extensions: the values passed across in both directions,
// the call of the public handler, and extension errors turned into execution errors.
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "foundation/values/record.h"
#include "modules/extension/extension_registry.h"
#include "modules/extension/extension_state.h"
#include "objects/io/array_streams.h"
#include "script/error_numbers.h"
#include "script/parameter.h"
#include "script/variable.h"

namespace
{

// Execution errors of extension calls.
// Replaces the slot's value, taking over the new reference.
void Replace(RyValueRef &x_value, RyValueRef value)
{
    // The old value goes first, so the new one must not depend on it for its life: callers pass a
    // reference of their own and retain shared constants such as kRyNull beforehand.
    RyValueRelease(x_value);
    x_value = value;
}

// Declared ahead because the two functions call each other, which is how arrays nested inside
// arrays are reached.
bool NamesToStrings(RyValueRef value, RyValueRef &r_converted);

// An array with every name inside it a string, or none when nothing changed.
bool ArrayNamesToStrings(RyArrayRef array, RyValueRef &r_converted)
{
    r_converted = nullptr;
    // Made only when the first element changes, so an array without names costs no copy. The loop
    // keeps walking the original, and storing into the copy cannot disturb its cursor.
    RyOwned<RyArray> copy;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef element;
    while (RyArrayIterate(array, cursor, key, element))
    {
        RyValueRef changed = nullptr;
        if (!NamesToStrings(element, changed)) return false;
        if (changed == nullptr) continue;
        // Owns the converted element, so it is released on every way out of this pass, including a
        // failed copy or store.
        RyOwned<RyValue> held(changed);
        if (copy.get() == nullptr && !RyArrayMutableCopy(array, copy.out())) return false;
        if (!RyArrayStoreValue(copy, true, key, held)) return false;
    }
    r_converted = RyValueOf(copy.take());
    return true;
}

// False means an error. True with r_converted null means the value can stay as it is; otherwise
// r_converted is a new reference that the caller owns.
bool NamesToStrings(RyValueRef value, RyValueRef &r_converted)
{
    r_converted = nullptr;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeName:
        // The name only lends its string, so it is retained before being given to the caller.
        r_converted = RyValueOf(RyValueRetain(RyNameGetString(RyValueAs<RyName>(value))));
        return true;
    case kRyValueTypeCodeArray:
        return ArrayNamesToStrings(RyValueAs<RyArray>(value), r_converted);
    default:
        return true;
    }
}

bool NamesToStringsInPlace(RyValueRef &x_value)
{
    RyValueRef converted = nullptr;
    if (!NamesToStrings(x_value, converted)) return false;
    if (converted != nullptr) Replace(x_value, converted);
    return true;
}

// The string conversion: the kinds a script holds give their text; others are not
// convertible.
bool TryToString(RyExecContext &context, RyValueRef value, RyStringRef &r_string,
                 bool &r_convertible)
{
    // Stays false until a text has been made, so both an error and an unsupported kind leave it
    // false. The return value tells them apart: false for an error, true for a kind with no text.
    r_convertible = false;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
    case kRyValueTypeCodeArray:
        r_string = RyValueRetain(kRyEmptyString);
        break;
    case kRyValueTypeCodeData:
        if (!RyStringDecode(RyValueAs<RyData>(value), kRyStringEncodingNative, false, r_string))
            return false;
        break;
    case kRyValueTypeCodeBoolean:
    case kRyValueTypeCodeNumber:
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
        // A conversion that fails without a pending error is given one. Callers test
        // RyErrorIsPending to tell an error from a value that is merely not convertible, and would
        // otherwise take this for the second.
        if (!context.ConvertToString(value, r_string))
            return RyErrorIsPending() ? false : RyErrorThrowOutOfMemory();
        break;
    default:
        return true;
    }
    r_convertible = true;
    return true;
}

// Booleans and numbers: an empty text is null for an optional target.
bool TryToScalar(RyExecContext &context, bool want_number, bool optional, RyValueRef &x_value,
                 bool &r_convertible)
{
    RyValueTypeCode code = want_number ? kRyValueTypeCodeNumber : kRyValueTypeCodeBoolean;
    r_convertible = true;
    if (RyValueGetTypeCode(x_value) == code) return true;
    RyOwned<RyString> text;
    // Two cases share this exit: a real error is pending and gives false, while an unconvertible
    // value leaves none and gives true with r_convertible false.
    if (!TryToString(context, x_value, text.out(), r_convertible) || !r_convertible)
        return !RyErrorIsPending();
    // Null and arrays have the empty text, so passing either to an optional number yields null
    // without any parsing. For a target that is not optional, the empty text goes on to the
    // parser.
    if (optional && RyStringIsEmpty(text))
    {
        Replace(x_value, RyValueRetain(kRyNull));
        return true;
    }
    if (!want_number)
    {
        bool flag = false;
        r_convertible = RyTypeConvertStringToBool(text, flag);
        if (r_convertible) Replace(x_value, RyValueOf(RyValueRetain(flag ? kRyTrue : kRyFalse)));
        return true;
    }
    double real = 0;
    r_convertible =
        RyTypeConvertStringToReal(text, context.HasFlag(kRyExecFlagConvertOctals), real);
    // Text that does not parse is an ordinary refusal, not an error, and the slot keeps its old
    // value.
    if (!r_convertible) return true;
    RyNumberRef number = nullptr;
    if (!RyNumberCreateWithReal(real, number)) return false;
    Replace(x_value, RyValueOf(number));
    return true;
}

// An array keeps its elements, with names inside it made strings. Another value that has a text
// form becomes the empty array whatever the text says, so 12 gives an array with no elements; a
// kind with no text is not convertible.
bool TryToArray(RyExecContext &context, RyValueRef &x_value, bool &r_convertible)
{
    r_convertible = true;
    if (RyValueGetTypeCode(x_value) == kRyValueTypeCodeArray) return NamesToStringsInPlace(x_value);
    RyOwned<RyString> text;
    if (!TryToString(context, x_value, text.out(), r_convertible)) return false;
    if (r_convertible) Replace(x_value, RyValueOf(RyValueRetain(kRyEmptyArray)));
    return true;
}

bool TryToProperList(RyExecContext &context, RyValueRef &x_value, bool &r_convertible)
{
    r_convertible = true;
    if (RyValueGetTypeCode(x_value) == kRyValueTypeCodeProperList) return true;
    if (!TryToArray(context, x_value, r_convertible) || !r_convertible) return !RyErrorIsPending();
    auto *array = RyValueAs<RyArray>(x_value);
    // Comes before the sequence test so that the empty array, and with it any plain text
    // TryToArray has just emptied, gives the empty list.
    if (RyArrayIsEmpty(array))
    {
        Replace(x_value, RyValueOf(RyValueRetain(kRyEmptyProperList)));
        return true;
    }
    r_convertible = RyUtilArrayIsSequence(array);
    if (!r_convertible) return true;
    RyProperListRef list = nullptr;
    // The array is borrowed from the slot, so the list has to be built before Replace releases the
    // slot's value.
    if (!RyArrayConvertToProperList(array, list)) return false;
    Replace(x_value, RyValueOf(list));
    return true;
}

bool TryToForeign(RyExecContext &context, RyTypeInfoRef type, RyValueRef &x_value,
                  bool &r_convertible)
{
    r_convertible = false;
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    // A foreign type is built from its bridge type, so one without a bridge cannot come from a
    // script value and stays not convertible.
    if (descriptor == nullptr || descriptor->bridge == nullptr ||
        descriptor->bridge == kRyNullTypeInfo)
        return true;
    // The slot is first converted to the bridge type and then exported. With a number as bridge,
    // the text "12" becomes the number 12 and then the foreign value.
    if (!RyExtensionTryConvertFromScriptType(context, descriptor->bridge, x_value, r_convertible) ||
        !r_convertible)
        return !RyErrorIsPending();
    RyForeignValueRef foreign = nullptr;
    if (!RyForeignValueExport(type, x_value, foreign))
    {
        // A value the foreign type refuses (out of its range) is not convertible.
        RyErrorReset();
        r_convertible = false;
        return true;
    }
    Replace(x_value, RyValueOf(foreign));
    return true;
}

// Value slots that a conversion works in and lets go of at the end.
struct Slots
{
    std::vector<RyValueRef> values;
    ~Slots()
    {
        for (RyValueRef value : values)
            RyValueRelease(value);
    }
};

// A record from an array with one element per field, found by the field's name in any letter
// case and converted to the field's type; a missing, extra or unconvertible element makes the
// value not convertible. The slot changes only when the record is made.
bool TryToRecord(RyExecContext &context, RyTypeInfoRef type, RyValueRef &x_value,
                 bool &r_convertible)
{
    r_convertible = true;
    if (RyValueGetTypeInfo(x_value) == type) return true;
    // The array conversion works on a second reference, which leaves the caller's slot alone if a
    // later field turns out to be missing or unconvertible.
    Slots array_slot;
    array_slot.values.push_back(RyValueRetain(x_value));
    if (!TryToArray(context, array_slot.values[0], r_convertible) || !r_convertible)
        return !RyErrorIsPending();
    auto *array = RyValueAs<RyArray>(array_slot.values[0]);
    uint32_t count = RyRecordTypeInfoGetFieldCount(type);
    // Equal counts together with a successful lookup of each field rule out extra elements. For
    // fields x and y, the keys x, y, z fail here with 3 against 2, while x and z pass here and
    // fail at the lookup of y.
    r_convertible = RyArrayGetCount(array) == count;
    if (!r_convertible) return true;
    Slots fields;
    fields.values.reserve(count);
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef element = nullptr;
        r_convertible =
            RyArrayFetchValue(array, false, RyRecordTypeInfoGetFieldName(type, i), element);
        if (!r_convertible) return true;
        // The element is only lent by the array. Retaining it lets the conversion replace this
        // slot while the array keeps its own reference.
        fields.values.push_back(RyValueRetain(element));
        if (!RyExtensionTryConvertFromScriptType(context, RyRecordTypeInfoGetFieldType(type, i),
                                                 fields.values.back(), r_convertible) ||
            !r_convertible)
            return !RyErrorIsPending();
    }
    RyRecordRef record = nullptr;
    if (!RyRecordCreate(type, fields.values.data(), count, record)) return false;
    Replace(x_value, RyValueOf(record));
    return true;
}

// Follows the same plan as ArrayNamesToStrings: r_converted stays null when no element changed,
// and the copy is made at the first change.
bool ToScriptArray(RyExecContext &context, RyArrayRef array, RyValueRef &r_converted)
{
    r_converted = nullptr;
    RyOwned<RyArray> copy;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef element;
    while (RyArrayIterate(array, cursor, key, element))
    {
        RyValueRef converted = RyValueRetain(element);
        if (!RyExtensionConvertToScriptType(context, converted))
        {
            // A failed conversion still leaves a reference in the slot, and nothing else owns it
            // yet.
            RyValueRelease(converted);
            return false;
        }
        RyOwned<RyValue> held(converted);
        // Comparing pointers is enough, because a conversion that changes a value puts a new one
        // in the slot. The extra reference is dropped by held.
        if (converted == element) continue;
        if (copy.get() == nullptr && !RyArrayMutableCopy(array, copy.out())) return false;
        if (!RyArrayStoreValue(copy, true, key, held)) return false;
    }
    r_converted = RyValueOf(copy.take());
    return true;
}

} // namespace

// Converts the slot in place. False means an error; true leaves the answer in r_convertible, which
// stays false for kinds that no branch below accepts. Records, and foreign types through their
// bridge, call back into this function for their parts.
bool RyExtensionTryConvertFromScriptType(RyExecContext &context, RyTypeInfoRef type,
                                         RyValueRef &x_value, bool &r_convertible)
{
    r_convertible = false;
    RyResolvedTypeInfo resolved;
    if (!RyTypeInfoResolve(type, resolved)) return false;
    RyTypeInfoRef named = resolved.named_type;
    // A parameter of any type takes every value, but names are still turned into strings, also
    // inside arrays.
    if (named == kRyAnyTypeInfo)
    {
        r_convertible = true;
        return NamesToStringsInPlace(x_value);
    }
    // Only this branch passes on whether the type is optional, so only booleans and numbers turn
    // an empty text into null.
    if (named == kRyBooleanTypeInfo || named == kRyNumberTypeInfo)
        return TryToScalar(context, named == kRyNumberTypeInfo, resolved.is_optional, x_value,
                           r_convertible);
    if (named == kRyStringTypeInfo || named == kRyDataTypeInfo)
    {
        if (RyValueGetTypeCode(x_value) ==
            (named == kRyStringTypeInfo ? kRyValueTypeCodeString : kRyValueTypeCodeData))
        {
            r_convertible = true;
            return true;
        }
        // Strings and data share the route through text: the number 12 sent to a data parameter
        // becomes the text "12" and then its bytes in the native encoding.
        RyOwned<RyString> text;
        if (!TryToString(context, x_value, text.out(), r_convertible) || !r_convertible)
            return !RyErrorIsPending();
        if (named == kRyStringTypeInfo)
        {
            Replace(x_value, RyValueOf(text.take()));
            return true;
        }
        RyDataRef data = nullptr;
        if (!RyStringEncode(text, kRyStringEncodingNative, false, data)) return false;
        Replace(x_value, RyValueOf(data));
        return true;
    }
    if (named == kRyArrayTypeInfo) return TryToArray(context, x_value, r_convertible);
    if (named == kRyProperListTypeInfo) return TryToProperList(context, x_value, r_convertible);
    if (RyTypeInfoIsForeign(resolved.type))
    {
        // A value already of the foreign type, under either its resolved or its named type, passes
        // unchanged and is not exported again.
        if (RyValueGetTypeInfo(x_value) == resolved.type ||
            (named != nullptr && RyValueGetTypeInfo(x_value) == named))
        {
            r_convertible = true;
            return true;
        }
        return TryToForeign(context, resolved.type, x_value, r_convertible);
    }
    // The record is made of the type as the handler names it, which its values must carry.
    if (RyTypeInfoIsRecord(resolved.type))
        return TryToRecord(context, named != nullptr ? named : resolved.type, x_value,
                           r_convertible);
    // The other kinds are not built from script values.
    return true;
}

// Converts in place by turning compound values into arrays and calling itself on the outcome until
// only script kinds remain. On failure an error is pending and the slot may hold a halfway form,
// such as the array made from a list; the caller still owns it.
bool RyExtensionConvertToScriptType(RyExecContext &context, RyValueRef &x_value)
{
    switch (RyValueGetTypeCode(x_value))
    {
    case kRyValueTypeCodeNull:
    case kRyValueTypeCodeBoolean:
    case kRyValueTypeCodeNumber:
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
    case kRyValueTypeCodeData:
        return true;
    case kRyValueTypeCodeArray:
    {
        RyValueRef converted = nullptr;
        if (!ToScriptArray(context, RyValueAs<RyArray>(x_value), converted)) return false;
        if (converted != nullptr) Replace(x_value, converted);
        return true;
    }
    case kRyValueTypeCodeProperList:
    {
        RyArrayRef array = nullptr;
        if (!RyProperListConvertToArray(RyValueAs<RyProperList>(x_value), array)) return false;
        Replace(x_value, RyValueOf(array));
        // The list is now an array, so the second pass takes the array case and converts the
        // elements, including lists within lists.
        return RyExtensionConvertToScriptType(context, x_value);
    }
    case kRyValueTypeCodeRecord:
    {
        // An array keyed by the field names, caselessly, each value converted in turn.
        RyArrayRef array = nullptr;
        if (!RyRecordEncodeAsArray(RyValueAs<RyRecord>(x_value), array)) return false;
        Replace(x_value, RyValueOf(array));
        return RyExtensionConvertToScriptType(context, x_value);
    }
    case kRyValueTypeCodeForeignValue:
    {
        const RyForeignTypeDescriptor *descriptor =
            RyForeignTypeInfoGetDescriptor(RyValueGetTypeInfo(x_value));
        // Both a bridge type and an import function are needed to leave the foreign form; a value
        // lacking either ends in the error at the bottom.
        if (descriptor != nullptr && descriptor->bridge != nullptr &&
            descriptor->bridge != kRyNullTypeInfo && descriptor->import_value != nullptr)
        {
            RyValueRef imported = nullptr;
            if (!descriptor->import_value(
                    descriptor, RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(x_value)),
                    false, imported))
                return false;
            // The contents pointer points into the foreign value, so that value is released only
            // after the import has finished with it.
            Replace(x_value, imported);
            return RyExtensionConvertToScriptType(context, x_value);
        }
        break;
    }
    default:
        break;
    }
    return RyErrorThrowGeneric(RySTR("unrepresentable value"));
}

// Moves the pending error into the script's error list. Domain and message are recorded once, then
// target, row and column for each level, so an error of depth 2 makes 2 + 2 * 3 = 8 entries. At
// depth 0 only the status is set.
RyExecStatus RyExtensionCatchError(RyExecContext &context)
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught)) return kRyExecStatusError;
    RyOwned<RyError> error(caught);
    for (uint32_t level = 0; level < RyErrorGetDepth(error); level++)
    {
        if (level == 0)
        {
            context.Throw(kRyExecErrorExtensionDomain, RyValueOf(RyErrorGetDomain(error)));
            context.Throw(kRyExecErrorExtensionMessage, RyValueOf(RyErrorGetMessage(error)));
        }
        context.Throw(kRyExecErrorExtensionBacktraceTarget, RyErrorGetTargetAtLevel(error, level));
        context.ThrowWithNumber(kRyExecErrorExtensionBacktraceRow,
                                RyErrorGetRowAtLevel(error, level));
        context.ThrowWithNumber(kRyExecErrorExtensionBacktraceColumn,
                                RyErrorGetColumnAtLevel(error, level));
    }
    context.SetStatus(kRyExecStatusError);
    return kRyExecStatusError;
}

namespace
{

// The context of the innermost handler call in progress, or null when none is running;
// RyExtensionHandleMessage sets and restores it.
RyExecContext *s_running_context = nullptr;

// The argument slots of one call, released whatever happens.
struct Arguments
{
    std::vector<RyValueRef> values;
    ~Arguments()
    {
        for (RyValueRef value : values)
            RyValueRelease(value);
    }
};

// A failure with the status still a success records the pending error as the script's.
RyExecStatus Failed(RyExecContext &context)
{
    RyExecStatus status = context.GetStatus();
    if (status != kRyExecStatusError && status != kRyExecStatusNotHandled &&
        status != kRyExecStatusNotHandledAgain)
        return RyExtensionCatchError(context);
    // The context already tells of the failure, so the pending error is dropped instead of being
    // recorded as a second one. The caller gets the error status even when the context holds one
    // of the not-handled ones.
    RyErrorReset();
    return kRyExecStatusError;
}

// The shared instance, kept while its handler runs, since the handler may unload its own
// extension.
struct InstanceHold
{
    RyScriptInstanceRef instance;
    ~InstanceHold() { RyScriptReleaseInstance(instance); }
};

// Evaluates and converts the script's arguments to the handler's parameters.
bool Collect(RyExecContext &context, RyTypeInfoRef signature, RyParameter *parameters,
             Arguments &r_arguments)
{
    uint32_t count = RyHandlerTypeInfoGetParameterCount(signature);
    RyParameter *argument = parameters;
    // The null check at the top of the body runs before the step to the next argument, also for
    // out parameters, so the step has an argument to start from.
    for (uint32_t i = 0; i < count; i++, argument = argument->GetNext())
    {
        if (argument == nullptr)
        {
            context.Throw(kRyExecErrorExtensionTooFewArguments);
            return false;
        }
        // The slot joins the list before it is filled, so whatever evaluation or conversion puts
        // there is released with the others on failure.
        r_arguments.values.push_back(nullptr);
        RyValueRef &slot = r_arguments.values.back();
        // An out parameter starts as null and its argument is not evaluated, since the handler
        // only writes to it.
        if (RyHandlerTypeInfoGetParameterMode(signature, i) == kRyHandlerTypeFieldModeOut)
        {
            slot = RyValueRetain(kRyNull);
            continue;
        }
        argument->Eval(context, slot);
        if (context.GetStatus() == kRyExecStatusError || slot == nullptr) return false;
        bool convertible = false;
        if (!RyExtensionTryConvertFromScriptType(
                context, RyHandlerTypeInfoGetParameterType(signature, i), slot, convertible) ||
            !convertible)
        {
            // The conversion's own error is not the script's: it gets the argument error.
            RyErrorReset();
            context.Throw(kRyExecErrorExtensionArgumentNotConvertible);
            return false;
        }
    }
    // An argument is left over only if the script passed more than the handler declares: with two
    // parameters, a third argument ends up here.
    if (argument != nullptr)
    {
        context.Throw(kRyExecErrorExtensionTooManyArguments);
        return false;
    }
    return true;
}

// Out and in-out arguments go back into the script's containers.
bool StoreBack(RyExecContext &context, RyTypeInfoRef signature, RyParameter *parameters,
               Arguments &x_arguments)
{
    RyParameter *argument = parameters;
    // Collect succeeded, so there is one value per parameter and at least as many arguments; the
    // two can be walked together without a null check.
    for (uint32_t i = 0; i < x_arguments.values.size(); i++, argument = argument->GetNext())
    {
        if (RyHandlerTypeInfoGetParameterMode(signature, i) == kRyHandlerTypeFieldModeIn) continue;
        RyContainer container;
        if (argument->GetExpression() != nullptr && argument->EvalContainer(context, container))
        {
            if (!RyExtensionConvertToScriptType(context, x_arguments.values[i])) return false;
            container.Set(context, x_arguments.values[i], kRyStoreReplace);
            if (context.GetStatus() == kRyExecStatusError) return false;
        }
        else
        {
            // The attempt to find a container may have changed the status, so it is set back to
            // normal before the value goes directly to the parameter.
            context.SetStatus(kRyExecStatusNormal);
            if (!argument->SetValue(x_arguments.values[i])) return false;
        }
    }
    return true;
}

} // namespace

RyExecContext *RyExtensionRunningContext()
{
    return s_running_context;
}

RyExecStatus RyExtensionHandleMessage(RyExecContext &context, RyNameRef name,
                                      RyParameter *parameters)
{
    // The handler table is rebuilt only when a message arrives after the list has changed. If that
    // fails, the error is dropped and the message counts as not handled.
    if (RyExtensionListChanged && !RyExtensionRebuildHandlerTable())
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    RyValueRef entry = nullptr;
    if (RyExtensionHandlerTable == nullptr ||
        !RyArrayFetchValue(RyExtensionHandlerTable, false, name, entry))
        return kRyExecStatusNotHandled;
    // The table's entry holds a pointer to the record rather than the record, hence the double
    // step. Instance and module are read from it before the call and it is not touched afterwards,
    // because the handler may unload the extension.
    RyLoadedExtension *record = *static_cast<RyLoadedExtension **>(
        RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(entry)));
    InstanceHold hold = {RyScriptRetainInstance(record->instance)};
    RyScriptModuleRef module = record->module;
    RyTypeInfoRef signature = nullptr;
    if (!RyScriptQueryHandlerSignatureOfModule(module, name, signature)) return Failed(context);
    Arguments arguments;
    if (!Collect(context, signature, parameters, arguments))
    {
        // Collect has already recorded the script's errors where it found a fault itself, so a
        // pending error is dropped and the status is set here for all its failures alike.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return kRyExecStatusError;
    }
    RyValueRef result = nullptr;
    // Handlers can nest when one leads back to a script that calls another. The outer context is
    // saved and put back before the outcome is tested, so a failed call restores it too.
    RyExecContext *outer = s_running_context;
    s_running_context = &context;
    bool called = RyScriptCallHandlerOfInstance(hold.instance, name, arguments.values.data(),
                                                uint32_t(arguments.values.size()), &result);
    s_running_context = outer;
    if (!called) return Failed(context);
    RyOwned<RyValue> held(result);
    // Arguments are written back before the result is set, so a failure here leaves the script's
    // result untouched.
    if (!StoreBack(context, signature, parameters, arguments)) return Failed(context);
    RyValueRef converted = RyValueRetain(held.get() != nullptr ? held.get() : kRyNull);
    if (!RyExtensionConvertToScriptType(context, converted))
    {
        RyValueRelease(converted);
        return Failed(context);
    }
    RyOwned<RyValue> value(converted);
    // A handler that returns nothing, or null, gives the script an empty result: the missing value
    // was made kRyNull above, passed the conversion unchanged and becomes the empty string here.
    context.SetTheResultToValue(RyValueGetTypeCode(value) == kRyValueTypeCodeNull
                                    ? RyValueOf(kRyEmptyString)
                                    : value.get());
    return kRyExecStatusNormal;
}
