// The widget control's record in a stack file and its properties. The record (formats 8000 and
// later only) is kind byte 28, the object record, the widget's kind as a name, its state as a
// tagged value and the custom property sets; a control whose module is missing writes back the
// kind and state it read. Custom properties of the unnamed set are the widget's own properties
// when its module declares them, converted to and from the script's values.
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "script/error_numbers.h"
#include "stack/control/kinds.h"

namespace
{

constexpr uint32_t kWidgetFormat = 8000;

// The execution error a value that cannot become the expected type adds.
void ThrowConversion(RyExecContext &context, RyTypeInfoRef expected)
{
    RyResolvedTypeInfo resolved;
    if (!RyTypeInfoResolve(expected, resolved))
    {
        RyErrorReset();
        return;
    }
    RyTypeInfoRef named = resolved.named_type;
    // Foreign scalars: the C boolean, and every other one a number.
    if (named == RyForeignBoolTypeInfo() || resolved.type == RyForeignBoolTypeInfo())
        named = kRyBooleanTypeInfo;
    else if (RyTypeInfoIsForeign(resolved.type))
        named = kRyNumberTypeInfo;
    if (named == kRyBooleanTypeInfo)
        context.Throw(kRyExecErrorNotABoolean);
    else if (named == kRyNumberTypeInfo)
        context.Throw(kRyExecErrorOutOfRange);
    else if (named == kRyStringTypeInfo)
        context.Throw(kRyExecErrorLinesText);
    else if (named == kRyArrayTypeInfo || named == kRyProperListTypeInfo)
        context.Throw(kRyExecErrorNotAnArray);
    else if (named == kRyDataTypeInfo)
        context.Throw(kRyExecErrorNotData);
}

} // namespace

RyIOStatus RyWidget::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                          uint32_t version)
{
    // Older formats cannot hold a widget: it is left out of the file.
    if (version < kWidgetFormat) return kRyIOStatusNormal;
    RyOwned<RyValue> state;
    if (!CaptureState(state.out()))
    {
        RyErrorReset();
        state.reset(RyValueRetain(kRyNull));
    }
    RY_IO_TRY(RyIOWriteUInt8(kRyKindWidget, handle));
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions, version));
    RY_IO_TRY(RyIOWriteNameRef(GetKind(), handle, true, 2));
    RY_IO_TRY(RyIOWriteValue(state, handle));
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyWidget::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    RyOwned<RyName> kind;
    RY_IO_TRY(RyIOReadNameRef(kind.out(), handle, true, 2));
    RyOwned<RyValue> state;
    RY_IO_TRY(RyIOReadValue(state.out(), handle));
    // A saved null is no state: the widget hears no "OnLoad".
    Bind(kind, state.get() == RyValueOf(kRyNull) ? nullptr : state.get());
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

bool RyWidget::GetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                 RyNameRef key, RyValueRef &r_value)
{
    RyTypeInfoRef type = nullptr, setter = nullptr;
    bool widget_has_it =
        m_widget && (set == nullptr || RyNameIsEmpty(set)) &&
        (key != nullptr ? RyWidgetRef::QueryElementAccessor(m_widget, property, true, type)
                        : RyWidgetRef::QueryProperty(m_widget, property, type, setter));
    if (!widget_has_it) return RyControl::GetCustomProperty(context, set, property, key, r_value);
    RyOwned<RyValue> value;
    bool ok = key != nullptr
                  ? RyWidgetRef::GetElement(m_widget, property, RyValueOf(key), value.out())
                  : RyWidgetRef::GetProperty(m_widget, property, value.out());
    RyValueRef converted = value.take();
    if (converted == nullptr) converted = RyValueRetain(kRyNull);
    if (!ok || !RyExtensionConvertToScriptType(context, converted))
    {
        RyValueRelease(converted);
        (void)RyExtensionCatchError(context);
        return false;
    }
    r_value = converted;
    return true;
}

bool RyWidget::SetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                 RyNameRef key, RyValueRef value)
{
    RyTypeInfoRef expected = nullptr, getter = nullptr;
    bool widget_has_it =
        m_widget && (set == nullptr || RyNameIsEmpty(set)) &&
        (key != nullptr ? RyWidgetRef::QueryElementAccessor(m_widget, property, false, expected)
                        : RyWidgetRef::QueryProperty(m_widget, property, getter, expected) &&
                              expected != nullptr);
    if (!widget_has_it) return RyControl::SetCustomProperty(context, set, property, key, value);
    RyValueRef converted = RyValueRetain(value);
    bool convertible = true;
    if (expected != nullptr &&
        !RyExtensionTryConvertFromScriptType(context, expected, converted, convertible))
        convertible = false;
    if (!convertible)
    {
        RyValueRelease(converted);
        if (RyErrorIsPending()) (void)RyExtensionCatchError(context);
        ThrowConversion(context, expected);
        return false;
    }
    bool ok = key != nullptr
                  ? RyWidgetRef::SetElement(m_widget, property, RyValueOf(key), converted)
                  : RyWidgetRef::SetProperty(m_widget, property, converted);
    RyValueRelease(converted);
    if (ok) return true;
    (void)RyExtensionCatchError(context);
    return false;
}

void RyWidgetRegisterKind()
{
    RyControlKindRegister(kRyKindWidget,
                          []() -> RyControl * { return new (std::nothrow) RyWidget; });
}
