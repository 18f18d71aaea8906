// Reading subscripts, resolving a reference to its container in the running call, and the
// assignments through it; references to deferred variables resolve them first.
#include "script/variable_ref.h"

#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/behavior_table.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"

RyParseStatus RyVariableRef::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    return kRyParseStatusNormal;
}

RyParseStatus RyVariableRef::ParseArrayIndexes(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal || token_class != kRyCharClassOpenBracket)
        {
            if (status == kRyParseStatusNormal) (void)scanner.Backup();
            return kRyParseStatusNormal;
        }
        RyExpression *key = nullptr;
        bool parsed = scanner.ParseExpression(false, true, key) == kRyParseStatusNormal;
        if (!parsed || m_keys.GetCount() >= kMaxKeys || !m_keys.Append(key))
        {
            delete key;
            RyParseErrors->AddFromScanner(kRyParseErrorKey, scanner);
            return kRyParseStatusError;
        }
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            token_class != kRyCharClassCloseBracket)
        {
            RyParseErrors->AddFromScanner(kRyParseErrorNoCloseBracket, scanner);
            return kRyParseStatusError;
        }
        RyVariableRef *reference = key->GetRootVariable();
        m_lone_key_variable = m_keys.GetCount() == 1 && reference == key ? reference : nullptr;
    }
}

RyVariable *RyVariableRef::GetVariable(RyExecContext &context) const
{
    // A behaviour's script local resolves to the running object's own copy.
    if (m_script_local && context.GetBehaviour() != nullptr)
        return context.GetBehaviour()->GetScriptLocal(m_index);
    if (m_scope == nullptr) return m_variable;
    if (m_scope->GetDepth() == 0) return nullptr;
    if (m_parameter) return m_scope->GetParameterContainer(m_index)->variable;
    return m_scope->EnsureLocalVariable(m_index);
}

namespace
{

// Whether a text key is an integer's decimal text, which finds what the integer finds: the
// array is then probed by the integer, and no name is made for the text.
bool IsIndexText(RyValueRef key, RyValueTypeCode code, int32_t &r_index)
{
    if (code == kRyValueTypeCodeString) return RyNameTextIsIndex(RyValueAs<RyString>(key), r_index);
    if (code == kRyValueTypeCodeName)
        return RyNameTextIsIndex(RyNameGetString(RyValueAs<RyName>(key)), r_index);
    return false;
}

// Whether a key that is a plain variable holds an integer, read where it lies: unboxed, as a
// loop's counter is, where the number would print as the integer's text, or as that text, as a
// walk of an array's keys leaves each key. Copying it only to read it would cost more than the
// probe it leads to.
bool HoldsIndex(RyExecContext &context, RyVariableRef *key, int32_t &r_index)
{
    RyVariable *variable = key->GetWholeVariable(context);
    if (variable == nullptr) return false;
    double real;
    if (variable->GetUnboxedReal(real)) return context.RealIsIndexKey(real, r_index);
    RyValueRef held = variable->GetHeldValueRef();
    return held != nullptr && IsIndexText(held, RyValueGetTypeCode(held), r_index);
}

} // namespace

bool RyVariableRef::AppendKey(RyExecContext &context, RyValueRef key, RyContainer &r_container)
{
    RyOwned<RyName> name;
    if (!context.ConvertToName(key, name.out()) || !r_container.AppendKey(name))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorBadKey);
        return false;
    }
    return true;
}

bool RyVariableRef::EvalContainer(RyExecContext &context, RyContainer &r_container)
{
    return EvalKeys(context, GetVariable(context), r_container, nullptr);
}

bool RyVariableRef::EvalKeys(RyExecContext &context, RyVariable *variable, RyContainer &r_container,
                             RyLoneKey *r_key)
{
    r_container.ClearKeys();
    if (variable == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    if (m_parameter)
    {
        // A by-reference argument may already designate an element.
        RyKeyPath path = m_scope->GetParameterContainer(m_index)->GetPath();
        for (uint32_t i = 0; i < path.count; i++)
            if (!r_container.AppendKey(path.keys[i]))
            {
                RyErrorReset();
                context.SetStatus(kRyExecStatusError);
                return false;
            }
    }
    for (uint16_t k = 0; k < m_keys.GetCount(); k++)
    {
        if (r_key != nullptr && m_lone_key_variable != nullptr &&
            HoldsIndex(context, m_lone_key_variable, r_key->index))
        {
            r_key->is_index = true;
            continue;
        }
        RyExecValue slot = RyExecValueEmpty();
        m_keys.Get(k)->Eval(context, slot);
        if (context.HasError())
        {
            context.Throw(kRyExecErrorBadKey);
            return false;
        }
        if (slot.type == kRyExecValueTypeDouble && r_key != nullptr &&
            context.RealIsIndexKey(slot.number, r_key->index))
        {
            r_key->is_index = true;
            continue;
        }
        if (slot.type == kRyExecValueTypeDouble)
        {
            // A real key goes straight to its name, unboxed.
            RyOwned<RyName> name;
            if (!context.ConvertRealToName(slot.number, name.out()) || !r_container.AppendKey(name))
            {
                RyErrorReset();
                context.Throw(kRyExecErrorBadKey);
                return false;
            }
            continue;
        }
        RyValueRef key;
        context.ConvertExecValueToValue(slot.type, slot, key);
        if (context.HasError())
        {
            context.Throw(kRyExecErrorBadKey);
            return false;
        }
        RyOwned<RyValue> held(key);
        RyValueTypeCode code = RyValueGetTypeCode(key);
        if (r_key != nullptr && IsIndexText(key, code, r_key->index))
        {
            r_key->is_index = true;
            continue;
        }
        // Native text the array compares itself; the rarer UTF-16 and empty keys go by name.
        if (r_key != nullptr && code == kRyValueTypeCodeString &&
            RyStringIsNative(RyValueAs<RyString>(key)) &&
            !RyStringIsEmpty(RyValueAs<RyString>(key)))
        {
            r_key->text = RyValueAs<RyString>(held.take());
            continue;
        }
        if (code == kRyValueTypeCodeArray && !RyArrayIsEmpty(RyValueAs<RyArray>(key)))
        {
            // An array key is a sequence whose elements make a path.
            RyArrayRef array = RyValueAs<RyArray>(key);
            uint32_t count = RyArrayGetCount(array);
            for (uint32_t i = 1; i <= count; i++)
            {
                RyValueRef element;
                if (!RyArrayFetchValueAtIndex(array, int32_t(i), element))
                {
                    RyErrorReset();
                    context.Throw(kRyExecErrorBadKey);
                    return false;
                }
                if (!AppendKey(context, element, r_container)) return false;
            }
            continue;
        }
        if (!AppendKey(context, key, r_container)) return false;
    }
    r_container.variable = variable;
    return true;
}

[[gnu::noinline]] RyVariable *RyVariableRef::GetWholeFixedVariable(RyExecContext &context) const
{
    RyVariable *variable = GetVariable(context);
    // A deferred variable computes its value through the container first.
    if (variable == nullptr || variable->IsDeferred()) return nullptr;
    return variable;
}

void RyVariableRef::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // A plain variable is read directly, without a container for its key path; the container
    // lives in a function of its own, so that this read saves no registers for it.
    if (RyVariable *variable = GetWholeVariable(context))
        return variable->EvalExecWhole(context, r_value);
    EvalThroughContainer(context, r_value);
}

[[gnu::noinline]] void RyVariableRef::EvalThroughContainer(RyExecContext &context,
                                                           RyExecValue &r_value)
{
    int32_t index;
    RyVariable *indexed =
        m_lone_key_variable != nullptr ? GetVariableByLoneIndex(context, index) : nullptr;
    if (indexed != nullptr) return indexed->EvalExecAtIndex(context, index, r_value);
    RyContainer container;
    RyLoneKey key;
    if (!EvalContainerOrLoneKey(context, container, key))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (key.is_index)
        container.variable->EvalExecAtIndex(context, key.index, r_value);
    else if (key.text != nullptr)
        container.variable->EvalExecWithText(context, key.text, r_value);
    else
        container.EvalExec(context, r_value);
}

RyVariable *RyVariableRef::GetVariableByLoneIndex(RyExecContext &context, int32_t &r_index) const
{
    if (m_lone_key_variable == nullptr || m_parameter) return nullptr;
    RyVariable *variable = GetVariable(context);
    if (variable == nullptr || variable->IsDeferred() ||
        !HoldsIndex(context, m_lone_key_variable, r_index))
        return nullptr;
    return variable;
}

void RyVariableRef::Set(RyExecContext &context, RyValueRef value, RyStoreMode mode)
{
    if (RyVariable *variable = GetWholeVariable(context))
        return variable->Store(context, value, RyKeyPath{nullptr, 0}, mode);
    RyContainer container;
    if (EvalContainer(context, container)) container.Set(context, value, mode);
}

void RyVariableRef::SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode)
{
    if (RyVariable *variable = GetWholeVariable(context))
        return variable->StoreExecValue(context, x_value, RyKeyPath{nullptr, 0}, mode);
    int32_t index;
    RyVariable *indexed = mode == kRyStoreReplace && m_lone_key_variable != nullptr
                              ? GetVariableByLoneIndex(context, index)
                              : nullptr;
    if (indexed != nullptr) return indexed->StoreExecValueAtIndex(context, x_value, index);
    RyContainer container;
    RyLoneKey key;
    if (!EvalContainerOrLoneKey(context, container, key))
        RyExecValueRelease(x_value);
    else if (!key.is_index && key.text == nullptr)
        container.SetExecValue(context, x_value, mode);
    else if (mode == kRyStoreReplace && key.is_index)
        container.variable->StoreExecValueAtIndex(context, x_value, key.index);
    else if (mode == kRyStoreReplace)
        container.variable->StoreExecValueWithText(context, x_value, key.text);
    else
    {
        // Appending and prepending work on the element's text under its name.
        RyOwned<RyName> name;
        bool named = key.is_index ? RyNameCreateWithIndex(key.index, name.out())
                                  : RyNameCreate(key.text, name.out());
        if (!named || !container.AppendKey(name))
        {
            RyErrorReset();
            RyExecValueRelease(x_value);
            context.Throw(kRyExecErrorBadKey);
            return;
        }
        container.SetExecValue(context, x_value, mode);
    }
}

void RyVariableRef::Remove(RyExecContext &context)
{
    RyContainer container;
    if (EvalContainer(context, container)) container.Remove(context);
}

void RyVariableRef::ClearUnquotedLiteral(RyExecContext &context)
{
    RyVariable *variable = GetVariable(context);
    if (variable != nullptr) variable->ClearUnquotedLiteral();
}

void RyDeferredVariableRef::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyVariable *variable = GetFixedVariable();
    if (variable->IsDeferred())
    {
        variable->Resolve(context);
        if (context.HasError()) return;
    }
    RyVariableRef::Eval(context, r_value);
}

bool RyDeferredVariableRef::EvalContainer(RyExecContext &context, RyContainer &r_container)
{
    RyVariable *variable = GetFixedVariable();
    if (variable->IsDeferred())
    {
        variable->Resolve(context);
        if (context.HasError()) return false;
    }
    return RyVariableRef::EvalContainer(context, r_container);
}
