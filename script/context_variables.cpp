// The execution context's variables: "it" of the running handler, the engine-wide "the
// result", variable lookup and the message box.
#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/handler_list.h"
#include "script/object_model_hooks.h"
#include "script/result_variable.h"
#include "script/variable_ref.h"

// This may be null, so the setters below test it before use. Without it a new value is simply
// dropped, and no error is raised.
RyVariable *RyTheResult = nullptr;
uint32_t RyTheResultKind = 0;

RyVariableRef *RyExecContext::GetItVariable() const
{
    return m_handler != nullptr ? m_handler->GetItVariable() : nullptr;
}

void RyExecContext::SetItToEmpty()
{
    SetItToValue(RyValueOf(kRyEmptyString));
}

// When no handler runs there is no "it", so the value is dropped and the status stays as it was.
void RyExecContext::SetItToValue(RyValueRef value)
{
    RyVariableRef *it = GetItVariable();
    if (it != nullptr) it->Set(*this, value, kRyStoreReplace);
}

// The exec value is used up on both paths: it is handed to the variable, or released here when no
// handler runs. The caller must not release it again.
void RyExecContext::SetItToExecValue(RyExecValue &x_value)
{
    RyVariableRef *it = GetItVariable();
    if (it != nullptr)
        it->SetExecValue(*this, x_value, kRyStoreReplace);
    else
        RyExecValueRelease(x_value);
}

void RyExecContext::SetTheResultToEmpty()
{
    if (RyTheResult != nullptr) RyTheResult->Clear();
    RyTheResultKind = 0;
}

// With no result variable the kind also keeps its old value. When the value cannot be stored, the
// pending error is reset and the result becomes empty, yet the new kind is still recorded.
void RyExecContext::SetTheResultToValueWithKind(RyValueRef value, uint32_t kind)
{
    if (RyTheResult == nullptr) return;
    if (!RyTheResult->SetValue(value))
    {
        RyErrorReset();
        RyTheResult->Clear();
    }
    RyTheResultKind = kind;
}

void RyExecContext::SetTheResultToValue(RyValueRef value)
{
    SetTheResultToValueWithKind(value, 0);
}

void RyExecContext::SetTheResultToStaticCString(const char *text)
{
    SetTheResultToCString(text);
}

void RyExecContext::SetTheResultToCString(const char *text)
{
    // Unlike in SetTheResultToValueWithKind, the kind is reset even when there is no result
    // variable.
    RyTheResultKind = 0;
    if (RyTheResult != nullptr && !RyTheResult->SetNativeChars(text))
    {
        RyErrorReset();
        RyTheResult->Clear();
    }
}

void RyExecContext::SetTheResultToCStringAndFree(char *text)
{
    // The text is freed even when the copy failed or there is no result variable, so the caller
    // must not touch it afterwards.
    SetTheResultToCString(text);
    delete[] text;
}

void RyExecContext::SetTheResultToNumber(double number)
{
    RyTheResultKind = 0;
    if (RyTheResult != nullptr) RyTheResult->SetNumber(number);
}

void RyExecContext::SetTheResultToBool(bool flag)
{
    SetTheResultToValue(flag ? kRyTrue : kRyFalse);
}

bool RyExecContext::FindVariable(RyNameRef name, RyVariableRef *&r_reference)
{
    // A running handler settles the search alone: when its lookup misses, the handler list is not
    // tried. The list is asked only when no handler runs.
    if (m_handler != nullptr)
        return m_handler->FindVariable(name, r_reference) == kRyParseStatusNormal;
    if (m_handler_list != nullptr)
        return m_handler_list->FindVariable(name, false, r_reference) == kRyParseStatusNormal;
    return false;
}

void RyExecContext::ShowInMessageBox(RyStringRef text)
{
    // Without an installed hook the text is dropped and the status is not changed.
    if (RyScriptObjectLayer.message_box_changed != nullptr)
        RyScriptObjectLayer.message_box_changed(*this, text);
}
