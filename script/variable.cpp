// Variables: reading with boxing on demand, stores with and without notification, appends
// that keep a growing text or byte string mutable in place, and the global list.
#include "script/variable.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/handler_list.h"
#include "script/object_model_hooks.h"
#include "script/variable_ref.h"

// A variable keeps its value in the slot m_value, either unboxed or as a reference it owns. Reads
// box the slot when they need a reference; stores that take a context first end the state in which
// the variable stands for its own name, then change the slot and call Changed. An array is changed
// in place while the variable is its single holder, and copied otherwise. Most failures in calls
// with a context end as an error status with the pending error reset. Globals hang in one list,
// and a container passes its key path on to its variable.
uint16_t RyWatchedVariableCount = 0;

namespace
{

// Head of the list linked through m_next, newest first. The list owns its variables until
// RyVariableDestroyGlobals deletes them.
RyVariable *s_globals = nullptr;

RyKeyPath NoPath()
{
    return {nullptr, 0};
}

// Whether copying the value hands back the value itself: what never changes in place.
bool CopiesAsItself(const RyExecValue &value)
{
    switch (value.type)
    {
    case kRyExecValueTypeBooleanRef:
    case kRyExecValueTypeNameRef:
    case kRyExecValueTypeNumberRef:
        return true;
    case kRyExecValueTypeStringRef:
        // A mutable string can still change after the store, so its copy has to be a separate
        // value.
        return !RyStringIsMutable(RyValueAs<RyString>(value.value));
    default:
        return false;
    }
}

bool IsTextKind(RyValueRef value)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    return code == kRyValueTypeCodeString || code == kRyValueTypeCodeName;
}

// The string is borrowed, so there is nothing to release. Ask IsTextKind first: whatever is not a
// name is cast to a string unchecked.
RyStringRef TextOf(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeName
               ? RyNameGetString(RyValueAs<RyName>(value))
               : RyValueAs<RyString>(value);
}

// The environment variable's name behind a "$" global: what follows the "$", when it can name
// one. Null for any other name.
bool EnvironmentNameOf(RyNameRef name, RyStringRef &r_key)
{
    RyStringRef text = RyNameGetString(name);
    uint32_t length = RyStringGetLength(text);
    // At least one unit must follow the "$": "$HOME" gives "HOME", while "$" and "HOME" are
    // refused.
    if (length < 2 || RyStringGetCharAtIndex(text, 0) != u'$') return false;
    for (uint32_t i = 1; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        // Environments hold "name=value" strings that end with a NUL, so neither unit can be part
        // of a name.
        if (unit == u'=' || unit == 0) return false;
    }
    // The range starts after the "$" and is one unit shorter than the text. A failed copy counts
    // as "no environment name", with no error left pending.
    if (!RyStringCopySubstring(text, RyRange{1, length - 1}, r_key))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

// "$1" ... and "$#" are the command line's arguments: never written back.
bool WritesBack(RyNameRef name)
{
    // The name needs a second unit; callers make sure by asking only for variables marked
    // m_environment, whose names EnvironmentNameOf has accepted. Just this one unit is tested, so
    // "$2x" is held back as "$2" is.
    char16_t second = RyStringGetCharAtIndex(RyNameGetString(name), 1);
    return !(second == u'#' || (second >= u'0' && second <= u'9'));
}

// The process environment behind "$" globals, which the object model reaches; without it no
// variable is set and nothing is written.
bool GetEnvironment(RyStringRef key, RyStringRef &r_value)
{
    return RyScriptObjectLayer.get_env != nullptr && RyScriptObjectLayer.get_env(key, r_value);
}

void SetEnvironment(RyStringRef key, RyStringRef text)
{
    // The hook's answer is dropped, so a store into the variable stands even when the environment
    // does not take the text.
    if (RyScriptObjectLayer.set_env != nullptr) (void)RyScriptObjectLayer.set_env(key, text);
}

void UnsetEnvironment(RyStringRef key)
{
    if (RyScriptObjectLayer.unset_env != nullptr) (void)RyScriptObjectLayer.unset_env(key);
}

// The slot takes a copy of the value read; an error, the slot as it was, when there is none
// or no memory for the copy.
void SetCopy(RyExecContext &context, RyValueRef value, RyExecValue &r_value)
{
    RyValueRef copy;
    // A null value is allowed in and counts as a failure, so callers can pass on a fetched value
    // unchecked.
    if (value == nullptr || !RyValueCopy(value, copy))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueSetWithValueRef(r_value, copy);
}

} // namespace

// Frees the callback if Resolve has not done so. It does not unlink the variable from the global
// list, so a listed global must be destroyed through RyVariableDestroyGlobals.
RyVariable::~RyVariable()
{
    delete m_deferred;
    RyValueRelease(m_name);
    RyExecValueRelease(m_value);
}

bool RyVariable::Create(RyVariable *&r_variable)
{
    return CreateWithName(kRyEmptyName, r_variable);
}

// Keeps its own reference to the name. The caller owns the new variable, and r_variable is written
// on success alone.
bool RyVariable::CreateWithName(RyNameRef name, RyVariable *&r_variable)
{
    RyVariable *variable = new (std::nothrow) RyVariable;
    if (variable == nullptr) return RyErrorThrowOutOfMemory();
    variable->m_name = RyValueRetain(name);
    r_variable = variable;
    return true;
}

bool RyVariable::CreateDeferred(RyNameRef name, RyDeferredVariableCallback callback,
                                void *callback_context, RyVariable *&r_variable)
{
    RyVariable *variable = nullptr;
    if (!CreateWithName(name, variable)) return false;
    variable->m_deferred = new (std::nothrow) Deferred{callback, callback_context};
    // The half-made variable is deleted, which also gives back its name, and r_variable stays
    // unwritten.
    if (variable->m_deferred == nullptr)
    {
        delete variable;
        return RyErrorThrowOutOfMemory();
    }
    r_variable = variable;
    return true;
}

void RyVariable::Resolve(RyExecContext &context)
{
    if (m_deferred == nullptr) return;
    // The callback is copied out and the field cleared before the call, so that it runs at most
    // once: if it comes back to Resolve for this variable, the test at the top returns instead of
    // recursing.
    Deferred deferred = *m_deferred;
    delete m_deferred;
    m_deferred = nullptr;
    if (!deferred.callback(deferred.context, this)) context.SetStatus(kRyExecStatusError);
}

// The kind of reference is chosen once, by whether the variable is still deferred at this moment.
// Answers null, with the error pending, when there is no memory.
RyVariableRef *RyVariable::CreateReference()
{
    RyVariableRef *reference = IsDeferred() ? new (std::nothrow) RyDeferredVariableRef(this)
                                            : new (std::nothrow) RyVariableRef(this);
    if (reference == nullptr) RyErrorThrowOutOfMemory();
    return reference;
}

// Copies the name, the value and the unquoted-literal flag, but not the deferred callback, the
// environment flag or the list link. A copy of a "$" global therefore does not write to the
// environment.
bool RyVariable::CreateLike(RyVariable *original, RyVariable *&r_variable)
{
    RyVariable *variable = nullptr;
    if (!CreateWithName(original->m_name, variable)) return false;
    if (!RyExecValueCopy(original->m_value, variable->m_value))
    {
        delete variable;
        return false;
    }
    variable->m_unquoted_literal = original->m_unquoted_literal;
    r_variable = variable;
    return true;
}

// Puts the boxed value back into the slot, so that later reads find it ready. The conversion runs
// in a local context because GetValueRef has none to give; its status ends here and callers see
// just the false answer.
bool RyVariable::BoxValue()
{
    RyExecContext context;
    RyValueRef value;
    context.ConvertExecValueToValue(m_value.type, m_value, value);
    if (context.HasError()) return false;
    RyExecValueSetWithValueRef(m_value, value);
    return true;
}

// The reference is borrowed and may die with the next store to the variable. The flag is tested
// before the slot, so a variable standing for its name reads as that name. A null pointer means
// that boxing failed, which is different from kRyNull, the value of an empty slot.
RyValueRef RyVariable::GetValueRef()
{
    if (m_unquoted_literal) return RyValueOf(m_name);
    if (m_value.type == kRyExecValueTypeNone) return kRyNull;
    if (!RyExecValueIsValueRef(m_value.type) && !BoxValue()) return nullptr;
    return m_value.value;
}

bool RyVariable::CopyValue(RyExecContext &context, RyValueRef &r_value)
{
    RyValueRef value = GetValueRef();
    if (value == nullptr || !RyValueCopy(value, r_value))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    return true;
}

// Borrowed, like GetValueRef's answer. With keys, a value that is not an array and a missing key
// both read as the empty string: the key "a" asked of a variable holding 5 gives "".
RyValueRef RyVariable::FetchOnPath(RyKeyPath path, bool case_sensitive)
{
    RyValueRef value = GetValueRef();
    if (path.count == 0) return value != nullptr ? value : RyValueOf(kRyEmptyString);
    RyValueRef element;
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeArray ||
        !RyArrayFetchValueOnPath(RyValueAs<RyArray>(value), case_sensitive, path.keys, path.count,
                                 element))
        return RyValueOf(kRyEmptyString);
    return element;
}

void RyVariable::EvalExecOnPath(RyExecContext &context, RyKeyPath path, RyExecValue &r_value)
{
    // A typed value is handed on unboxed.
    if (path.count == 0 && !m_unquoted_literal && !RyExecValueIsValueRef(m_value.type) &&
        m_value.type != kRyExecValueTypeNone)
    {
        // An unboxed value carries no reference, so plain assignment is enough, and the variable's
        // own slot stays unboxed.
        r_value = m_value;
        return;
    }
    SetCopy(context, FetchOnPath(path, context.IsCaseSensitive()), r_value);
}

void RyVariable::EvalExecAtIndex(RyExecContext &context, int32_t index, RyExecValue &r_value)
{
    SetCopy(context, FetchAtIndex(index), r_value);
}

// Goes through GetValueRef, so a variable holding an unboxed number gets boxed even though the
// answer is then the empty string.
RyValueRef RyVariable::FetchAtIndex(int32_t index)
{
    RyValueRef value = GetValueRef();
    RyValueRef element;
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeArray ||
        !RyArrayFetchValueAtIndex(RyValueAs<RyArray>(value), index, element))
        return RyValueOf(kRyEmptyString);
    return element;
}

void RyVariable::EvalExecWithText(RyExecContext &context, RyStringRef key, RyExecValue &r_value)
{
    RyValueRef value = GetValueRef();
    RyValueRef element;
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeArray ||
        !RyArrayFetchValueWithText(RyValueAs<RyArray>(value), context.IsCaseSensitive(), key,
                                   element))
        element = RyValueOf(kRyEmptyString);
    SetCopy(context, element, r_value);
}

// Looks at the slot without boxing it. Arrays and data count as not empty here even with nothing
// in them, which differs from RyValueIsEmpty.
bool RyVariable::IsEmpty()
{
    if (m_unquoted_literal) return RyNameIsEmpty(m_name);
    if (m_value.type == kRyExecValueTypeNone) return true;
    if (!RyExecValueIsValueRef(m_value.type)) return false;
    RyValueTypeCode code = RyValueGetTypeCode(m_value.value);
    if (code == kRyValueTypeCodeName) return RyNameIsEmpty(RyValueAs<RyName>(m_value.value));
    return code == kRyValueTypeCodeString && RyStringIsEmpty(RyValueAs<RyString>(m_value.value));
}

// Leaves m_unquoted_literal alone and notifies nobody. Callers clear the literal first, because
// GetValueRef would otherwise go on answering the name instead of the new value.
bool RyVariable::SetValue(RyValueRef value)
{
    RyValueRef copy;
    // Copied before the old value is released: the argument may be that old value, borrowed from
    // this variable, and a failed copy must leave the slot as it was.
    if (!RyValueCopy(value, copy)) return false;
    RyExecValueRelease(m_value);
    RyExecValueSetWithValueRef(m_value, copy);
    return true;
}

// Runs the store on an array and puts that array into the slot: the held one if it may change in
// place, a mutable copy if it is shared or immutable, or a new one if the variable held something
// else, which is then lost. The slot is replaced after the store has succeeded, so a failure on a
// copy or a new array leaves the old value.
template <typename Put> bool RyVariable::StoreInArray(RyValueRef value, Put store)
{
    RyOwned<RyArray> array;
    RyValueRef current = GetValueRef();
    if (current != nullptr && RyValueGetTypeCode(current) == kRyValueTypeCodeArray &&
        !m_unquoted_literal)
    {
        // An array only this variable holds is changed in place; copying it on every store
        // would make filling an array take time quadratic in its size.
        RyArrayRef held = RyValueAs<RyArray>(current);
        // The count has to be read before the retain on the next line, which raises it from 1 to
        // 2.
        if (RyArrayIsMutable(held) && RyValueGetRetainCount(current) == 1)
            array.reset(RyValueRetain(held));
        else if (!RyArrayMutableCopy(held, array.out()))
            return false;
    }
    else if (!RyArrayCreateMutable(array.out()))
        return false;
    RyOwned<RyValue> copy;
    if (!RyValueCopy(value, copy.out()) || !store(array.get(), copy.get())) return false;
    RyExecValueRelease(m_value);
    m_value.value = RyValueOf(array.take());
    m_value.type = kRyExecValueTypeArrayRef;
    m_unquoted_literal = false;
    return true;
}

bool RyVariable::StoreOnPath(RyKeyPath path, bool case_sensitive, RyValueRef value)
{
    if (path.count == 0) return SetValue(value);
    return StoreInArray(
        value, [path, case_sensitive](RyArrayRef array, RyValueRef copy)
        { return RyArrayStoreValueOnPath(array, case_sensitive, path.keys, path.count, copy); });
}

// Neither ends the unquoted-literal state nor calls Changed; a caller that needs these must see to
// them.
void RyVariable::SetNumber(double number)
{
    RyExecValueRelease(m_value);
    m_value.number = number;
    m_value.type = kRyExecValueTypeDouble;
}

bool RyVariable::SetNativeChars(const char *chars)
{
    RyStringRef string;
    // Made before the old value is released, so a failure leaves the variable unchanged.
    if (!RyStringCreateWithCString(chars, string)) return false;
    RyExecValueRelease(m_value);
    m_value.value = RyValueOf(string);
    m_value.type = kRyExecValueTypeStringRef;
    return true;
}

// The name in the slot and the flag belong together: reads go by the flag, and
// ClearUnquotedLiteral compares the slot with the name before it empties it.
void RyVariable::SetUnquotedLiteral()
{
    Clear();
    m_value.value = RyValueRetain(RyValueOf(m_name));
    m_value.type = kRyExecValueTypeNameRef;
    m_unquoted_literal = true;
}

void RyVariable::ClearUnquotedLiteral()
{
    if (!m_unquoted_literal) return;
    m_unquoted_literal = false;
    // The slot is emptied if it still holds the variable's own name. A different value put there
    // since is kept.
    if (m_value.type == kRyExecValueTypeNameRef &&
        RyNameIsEqualToCaseless(RyValueAs<RyName>(m_value.value), m_name))
        Clear();
}

// Appends, prepends or replaces a range, without notifying; the range matters in replace mode
// alone. Callers end the unquoted-literal state first. The first append makes a mutable copy and
// leaves it in the slot, so later ones grow that copy: adding "b" and then "c" to a literal "a"
// copies "a" once, then extends the same string to "abc".
bool RyVariable::Combine(RyExecContext &context, RyValueRef value, RyKeyPath path, RyStoreMode mode,
                         RyRange range)
{
    bool case_sensitive = context.IsCaseSensitive();
    RyValueRef target = path.count == 0 ? GetValueRef() : FetchOnPath(path, case_sensitive);
    // Catches a failed boxing; with keys, FetchOnPath has already put the empty string in place of
    // a missing element.
    if (target == nullptr) return false;
    // Bytes meet bytes unless the target holds text that native bytes cannot carry.
    bool bytes = RyValueGetTypeCode(value) == kRyValueTypeCodeData &&
                 (!IsTextKind(target) || RyStringIsNative(TextOf(target)));
    // The whole value is changed in place once it is mutable; an element is changed as a copy
    // and stored back.
    bool in_place = path.count == 0 && !m_unquoted_literal &&
                    (bytes ? m_value.type == kRyExecValueTypeDataRef &&
                                 RyDataIsMutable(RyValueAs<RyData>(m_value.value))
                           : m_value.type == kRyExecValueTypeStringRef &&
                                 RyStringIsMutable(RyValueAs<RyString>(m_value.value)));
    RyOwned<RyValue> changed;
    // The extra reference lets the changed value be owned alike in all three branches. After a
    // change in place it is simply dropped, and the slot still holds the string or data.
    if (in_place)
        changed.reset(RyValueRetain(m_value.value));
    else if (bytes)
    {
        RyOwned<RyData> current;
        RyDataRef grown;
        if (!context.ConvertToData(target, current.out()) || !RyDataMutableCopy(current, grown))
        {
            // What cannot become bytes is dropped for an empty start.
            RyErrorReset();
            if (!RyDataCreateMutable(0, grown)) return false;
            // The failed conversion may have put the context in error, yet the operation goes on
            // from an empty start, so the status is set back.
            context.SetStatus(kRyExecStatusNormal);
        }
        changed.reset(RyValueOf(grown));
    }
    else
    {
        RyOwned<RyString> current;
        RyStringRef grown;
        if (!context.ConvertToString(target, current.out()) || !RyStringMutableCopy(current, grown))
        {
            RyErrorReset();
            if (!RyStringCreateMutable(0, grown)) return false;
            context.SetStatus(kRyExecStatusNormal);
        }
        changed.reset(RyValueOf(grown));
    }
    bool applied;
    if (bytes)
    {
        RyDataRef data = RyValueAs<RyData>(changed.get());
        RyDataRef incoming = RyValueAs<RyData>(value);
        applied = mode == kRyStoreAppend    ? RyDataAppend(data, incoming)
                  : mode == kRyStorePrepend ? RyDataPrepend(data, incoming)
                                            : RyDataReplace(data, range, incoming);
    }
    else
    {
        RyOwned<RyString> text;
        // Unlike the target, an incoming value that cannot become text makes the whole operation
        // fail. This comes before any change to the target, so the variable keeps its value.
        if (!context.ConvertToString(value, text.out())) return false;
        RyStringRef string = RyValueAs<RyString>(changed.get());
        applied = mode == kRyStoreAppend    ? RyStringAppend(string, text)
                  : mode == kRyStorePrepend ? RyStringPrepend(string, text)
                                            : RyStringReplace(string, range, text);
    }
    if (!applied) return false;
    if (in_place) return true;
    // StoreOnPath copies what it is given, so the reference in changed is still released here. The
    // whole value below is handed over instead, without another copy.
    if (path.count > 0) return StoreOnPath(path, case_sensitive, changed);
    RyExecValueRelease(m_value);
    RyExecValueSetWithValueRef(m_value, changed.take());
    return true;
}

void RyVariable::ReplaceRange(RyExecContext &context, RyValueRef value, RyRange range,
                              RyKeyPath path)
{
    ClearUnquotedLiteral();
    if (!Combine(context, value, path, kRyStoreReplace, range))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    Changed(context);
}

void RyVariable::DeleteRange(RyExecContext &context, RyRange range, RyKeyPath path)
{
    // The filler must be of the target's kind. Combine works on bytes only when the incoming value
    // is data, so an empty string used on a data target would turn the data into text.
    RyValueRef target =
        path.count == 0 ? GetValueRef() : FetchOnPath(path, context.IsCaseSensitive());
    bool bytes = target != nullptr && RyValueGetTypeCode(target) == kRyValueTypeCodeData;
    ReplaceRange(context, bytes ? RyValueOf(kRyEmptyData) : RyValueOf(kRyEmptyString), range, path);
}

void RyVariable::Set(RyExecContext &context, RyValueRef value, RyStoreMode mode)
{
    Store(context, value, NoPath(), mode);
}

void RyVariable::Store(RyExecContext &context, RyValueRef value, RyKeyPath path, RyStoreMode mode)
{
    // Has to come before the store: Combine would otherwise take the variable's name for its old
    // text, and appending "x" to a fresh variable foo would give "foox" instead of "x".
    ClearUnquotedLiteral();
    bool stored = mode == kRyStoreReplace ? StoreOnPath(path, context.IsCaseSensitive(), value)
                                          : Combine(context, value, path, mode, RyRange{0, 0});
    if (!stored)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    Changed(context);
}

void RyVariable::SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode)
{
    StoreExecValue(context, x_value, NoPath(), mode);
}

// Uses up x_value, so the caller must not release its reference afterwards. The cheap cases come
// first: an unboxed value replacing the whole, a reference moved in, and text appended in place.
// The rest, such as a store under a key, is converted to a value and goes through Store.
void RyVariable::StoreExecValueOnPath(RyExecContext &context, RyExecValue &x_value, RyKeyPath path,
                                      RyStoreMode mode)
{
    if (path.count == 0 && mode == kRyStoreReplace && !RyExecValueIsValueRef(x_value.type) &&
        x_value.type != kRyExecValueTypeNone)
    {
        ClearUnquotedLiteral();
        SetExecValueRaw(x_value);
        Changed(context);
        return;
    }
    // A whole value replaced takes over the reference it came with: frozen in place when
    // nothing else holds it, as storing a copy and dropping the original would leave it.
    if (path.count == 0 && mode == kRyStoreReplace && RyExecValueIsValueRef(x_value.type) &&
        x_value.value != nullptr)
    {
        // The same unchanging value again (a loop putting one literal each pass): the copy
        // would be that value, so only the reference it came with is dropped.
        if (x_value.value == m_value.value && !m_unquoted_literal && CopiesAsItself(m_value))
        {
            RyExecValueRelease(x_value);
            // Putting the same value again still counts as a store, so Changed is called here too.
            Changed(context);
            return;
        }
        ClearUnquotedLiteral();
        RyValueRef copy;
        if (!RyValueCopyAndRelease(x_value.value, copy))
        {
            RyErrorReset();
            // A failed copy has not taken the reference, so it is released here.
            RyExecValueRelease(x_value);
            context.SetStatus(kRyExecStatusError);
            return;
        }
        // The copy has taken over the reference; emptying x_value keeps it from being released a
        // second time.
        x_value = RyExecValueEmpty();
        RyExecValueRelease(m_value);
        RyExecValueSetWithValueRef(m_value, copy);
        Changed(context);
        return;
    }
    // Text appended to a mutable text of the variable's own changes it in place, as Combine
    // would, without its conversions.
    RyStringRef text = nullptr;
    if (path.count == 0 && mode == kRyStoreAppend && !m_unquoted_literal &&
        m_value.type == kRyExecValueTypeStringRef && RyExecValueIsValueRef(x_value.type) &&
        RyStringIsMutable(RyValueAs<RyString>(m_value.value)))
    {
        // Names and strings can be appended as they are. For any other kind text stays null, and
        // the value goes on to the conversion below.
        RyValueTypeCode code = RyValueGetTypeCode(x_value.value);
        if (code == kRyValueTypeCodeName)
            text = RyNameGetString(RyValueAs<RyName>(x_value.value));
        else if (code == kRyValueTypeCodeString)
            text = RyValueAs<RyString>(x_value.value);
    }
    if (text != nullptr)
    {
        bool appended = RyStringAppend(RyValueAs<RyString>(m_value.value), text);
        RyExecValueRelease(x_value);
        if (!appended)
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return;
        }
        Changed(context);
        return;
    }
    RyValueRef value;
    context.ConvertExecValueToValue(x_value.type, x_value, value);
    // The status already tells of the failure, and the variable has not been touched.
    if (context.HasError()) return;
    // Store makes its own copy or text from the value, so this reference is released on return.
    RyOwned<RyValue> held(value);
    Store(context, held, path, mode);
}

// Answers true when the element's number has been overwritten; calling Changed is then up to the
// caller. False means that nothing has changed and another store must do the work.
bool RyVariable::ReplaceNumberAtIndex(const RyExecValue &value, int32_t index)
{
    if ((value.type != kRyExecValueTypeDouble && value.type != kRyExecValueTypeInt) ||
        m_value.type != kRyExecValueTypeArrayRef || m_unquoted_literal)
        return false;
    // Looking first would cost a fill a second probe for each new key. Indexes from 1 up to
    // the count are where a list-like array already holds its elements; others are left to
    // the plain store.
    RyArrayRef array = RyValueAs<RyArray>(m_value.value);
    // With three elements, indexes 1 to 3 go on, while 0, -1 and 4 are turned away.
    if (index < 1 || uint32_t(index) > RyArrayGetCount(array)) return false;
    // Only an array this variable alone holds, reading a table no copy of it shares, may
    // change in place, as StoreInArray's would.
    RyValueRef element;
    if (!RyArrayIsMutable(array) || !RyArrayOwnsTable(array) ||
        RyValueGetRetainCount(m_value.value) != 1 ||
        !RyArrayFetchValueAtIndex(array, index, element) ||
        RyValueGetTypeCode(element) != kRyValueTypeCodeNumber)
        return false;
    RyNumberRef number = RyValueAs<RyNumber>(element);
    // The last condition lies in these calls: they refuse a number that something else holds too,
    // since overwriting it would change that holder's value as well.
    if (value.type == kRyExecValueTypeDouble)
        return RyNumberReplaceRealIfUnshared(number, value.number);
    return RyNumberReplaceIntegerIfUnshared(number, value.int_value);
}

// Changes the whole array or none of it: the first pass checks the elements and collects the
// results, the second writes them. With an op that adds and the operand 3, the elements 1 and 2
// give 4 and 5 before either is written. False means that the array does not qualify and is
// unchanged. True means that the operation is settled, which includes an error raised by op.
bool RyVariable::ApplyToNumbersInPlace(RyExecContext &context,
                                       void (*op)(RyExecContext &, double, double, double &),
                                       double operand)
{
    if (m_unquoted_literal || m_value.type != kRyExecValueTypeArrayRef ||
        RyValueGetRetainCount(m_value.value) != 1)
        return false;
    RyArrayRef array = RyValueAs<RyArray>(m_value.value);
    uint32_t count = RyArrayGetCount(array);
    if (count == 0 || !RyArrayOwnsTable(array)) return false;
    std::unique_ptr<double[]> results(new (std::nothrow) double[count]);
    if (results == nullptr) return false;
    uint64_t cursor = 0;
    RyValueRef element;
    uint32_t made = 0;
    while (RyArrayIterateValues(array, cursor, element))
    {
        // Stopping here throws away the results so far, so op may have run for some elements in
        // vain. It should have no effect beyond its result and the context's status.
        if (RyValueGetTypeCode(element) != kRyValueTypeCodeNumber ||
            RyValueGetRetainCount(element) != 1)
            return false;
        double result = 0;
        op(context, RyNumberFetchAsReal(RyValueAs<RyNumber>(element)), operand, result);
        // Nothing has been written yet. Answering false would tell the caller to try another way
        // after the error has already been recorded.
        if (context.GetStatus() == kRyExecStatusError) return true;
        results[made++] = result;
    }
    // The array has not changed between the passes, so both meet the elements in the same order
    // and each result returns to the number it came from. The first pass found each number
    // unshared, which is why the answers of the replacing calls are ignored.
    cursor = 0;
    made = 0;
    while (RyArrayIterateValues(array, cursor, element))
        (void)RyNumberReplaceRealIfUnshared(RyValueAs<RyNumber>(element), results[made++]);
    Changed(context);
    return true;
}

// Gives the caller a reference to own and uses up x_value. On false the context is in error and
// there is nothing to release.
bool RyVariable::ElementValueOf(RyExecContext &context, RyExecValue &x_value, RyValueRef &r_value)
{
    if (x_value.type != kRyExecValueTypeDouble)
    {
        context.ConvertExecValueToValue(x_value.type, x_value, r_value);
        return !context.HasError();
    }
    // The counters and sums that fill arrays go straight to a number.
    RyNumberRef number;
    // Marked as used up before the attempt, so this also holds when the number cannot be made.
    // Just the type is cleared; the number itself is still read on the next line.
    x_value.type = kRyExecValueTypeNone;
    if (!RyNumberCreateWithReal(x_value.number, number))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    r_value = RyValueOf(number);
    return true;
}

// Answers true once it has taken the store on, even if that store failed and left the context in
// error. On false x_value is untouched, so the general store can still use it.
bool RyVariable::StoreNewNumberAtIndex(RyExecContext &context, RyExecValue &x_value, int32_t index)
{
    if (x_value.type != kRyExecValueTypeDouble || m_value.type != kRyExecValueTypeArrayRef ||
        m_unquoted_literal)
        return false;
    RyArrayRef array = RyValueAs<RyArray>(m_value.value);
    if (!RyArrayIsMutable(array) || RyValueGetRetainCount(m_value.value) != 1) return false;
    x_value.type = kRyExecValueTypeNone;
    // The number was made here and has no other holder, so it goes into the array without the copy
    // that StoreInArray would make.
    RyOwned<RyNumber> number;
    if (!RyNumberCreateWithReal(x_value.number, number.out()) ||
        !RyArrayStoreValueAtIndex(array, index, RyValueOf(number.get())))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return true;
    }
    Changed(context);
    return true;
}

// The common end of stores by index and by text key, which differ in the function they pass as
// store.
template <typename Put>
void RyVariable::StoreElementExecValue(RyExecContext &context, RyExecValue &x_value, Put store)
{
    RyValueRef value;
    // Converted before the literal state is cleared, so a failed conversion leaves the variable
    // exactly as it was.
    if (!ElementValueOf(context, x_value, value)) return;
    RyOwned<RyValue> held(value);
    ClearUnquotedLiteral();
    if (!StoreInArray(held.get(), store))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    Changed(context);
}

// Tries to turn the string the variable holds into the text of the index without making a new one.
// On false Changed has not been called, and the caller has to store the index in the ordinary way.
bool RyVariable::ReplaceIndexText(RyExecContext &context, int32_t index)
{
    RyValueRef held = GetHeldValueRef();
    if (held == nullptr || RyValueGetTypeCode(held) != kRyValueTypeCodeString ||
        !RyNameRewriteIndexText(RyValueAs<RyString>(held), index))
        return false;
    Changed(context);
    return true;
}

void RyVariable::StoreExecValueAtIndex(RyExecContext &context, RyExecValue &x_value, int32_t index)
{
    // A number stored over a number that only the element holds takes its place, without a
    // new number made and the old one destroyed.
    if (ReplaceNumberAtIndex(x_value, index))
    {
        // The number now lives in the element, so x_value is marked as used up, as the other
        // routes do.
        x_value = RyExecValueEmpty();
        Changed(context);
        return;
    }
    // Both shortcuts leave x_value whole when they decline, so the next route can take it. The
    // general store comes last because it copies the value and, where needed, the array.
    if (StoreNewNumberAtIndex(context, x_value, index)) return;
    StoreElementExecValue(context, x_value,
                          [index](RyArrayRef array, RyValueRef copy)
                          { return RyArrayStoreValueAtIndex(array, index, copy); });
}

void RyVariable::StoreExecValueWithText(RyExecContext &context, RyExecValue &x_value,
                                        RyStringRef key)
{
    // The lambda below runs before this call returns, so it can borrow the key without retaining
    // it.
    bool case_sensitive = context.IsCaseSensitive();
    StoreElementExecValue(context, x_value,
                          [key, case_sensitive](RyArrayRef array, RyValueRef copy)
                          { return RyArrayStoreValueWithText(array, case_sensitive, key, copy); });
}

// Without keys the variable itself is emptied, and an environment variable behind it is unset.
// With keys one element goes, and a value that is not an array is left alone. Unlike the stores,
// this does not call Changed itself.
void RyVariable::Remove(RyExecContext &context, RyKeyPath path)
{
    if (path.count == 0)
    {
        Clear();
        // With the flag still set, the emptied variable would read as its own name.
        m_unquoted_literal = false;
        RyOwned<RyString> key;
        if (m_environment && WritesBack(m_name) && EnvironmentNameOf(m_name, key.out()))
            UnsetEnvironment(key);
        return;
    }
    RyValueRef value = GetValueRef();
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeArray) return;
    // As for stores, an array only this variable holds loses the element in place: a copy of
    // the whole table for every element deleted made emptying an array quadratic in its size.
    RyArrayRef held = RyValueAs<RyArray>(value);
    RyOwned<RyArray> array;
    if (RyArrayIsMutable(held) && RyValueGetRetainCount(value) == 1)
        array.reset(RyValueRetain(held));
    else if (!RyArrayMutableCopy(held, array.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (!RyArrayRemoveValueOnPath(array, context.IsCaseSensitive(), path.keys, path.count))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // In the in-place case the array has two references by now, the slot's and the local one. This
    // release leaves one, which the next line hands back to the slot, so the array survives.
    RyExecValueRelease(m_value);
    m_value.value = RyValueOf(array.take());
    m_value.type = kRyExecValueTypeArrayRef;
}

// Carries the current value outward: to the environment or the message box, then to the watchers.
// The environment takes precedence if both flags are set, and a value that cannot become text goes
// to neither.
void RyVariable::Propagate(RyExecContext &context)
{
    if (m_environment || m_message_box)
    {
        RyValueRef value = GetValueRef();
        RyOwned<RyString> text;
        if (value != nullptr && context.ConvertToString(value, text.out()))
        {
            RyOwned<RyString> key;
            if (!m_environment)
                context.ShowInMessageBox(text);
            else if (WritesBack(m_name) && EnvironmentNameOf(m_name, key.out()))
                SetEnvironment(key, text);
        }
    }
    // While nothing is watched a store costs one comparison here. Otherwise the hook gets
    // whichever variable changed and has to work out for itself whether that one is watched.
    if (RyWatchedVariableCount != 0 && RyScriptObjectLayer.variable_watched != nullptr)
        RyScriptObjectLayer.variable_watched(context, *this);
}

// The new variable is linked in after everything that can fail, so an error leaves the list as it
// was. The list owns the variable; the caller just borrows it.
bool RyVariableEnsureGlobal(RyNameRef name, RyVariable *&r_variable)
{
    RyVariable *found = RyVariableFindGlobal(name);
    if (found != nullptr)
    {
        r_variable = found;
        return true;
    }
    RyVariable *variable = nullptr;
    if (!RyVariable::CreateWithName(name, variable)) return false;
    RyOwned<RyString> key, value;
    if (EnvironmentNameOf(name, key.out()))
    {
        // Set even when the environment has no such entry yet, so that a later store can create
        // it.
        variable->m_environment = true;
        if (GetEnvironment(key, value.out()))
        {
            // Written straight into the slot without Changed, because this text has just come from
            // the environment and need not be sent back.
            variable->m_value.value = RyValueOf(value.take());
            variable->m_value.type = kRyExecValueTypeStringRef;
        }
    }
    variable->m_global = true;
    variable->m_next = s_globals;
    s_globals = variable;
    r_variable = variable;
    return true;
}

RyVariable *RyVariableFirstGlobal()
{
    return s_globals;
}

// Walks the whole list and ignores case, so gTotal and GTOTAL are one global.
// RyVariableEnsureGlobal searches here before it adds, which keeps such twins out of the list.
RyVariable *RyVariableFindGlobal(RyNameRef name)
{
    for (RyVariable *variable = s_globals; variable != nullptr; variable = variable->GetNext())
        if (RyNameIsEqualToCaseless(variable->GetName(), name)) return variable;
    return nullptr;
}

RyVariable *RyVariableFindGlobalWithCString(const char *name)
{
    RyOwned<RyName> key;
    // A name that cannot be made is reported as "not found", with no error left pending.
    if (!RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), key.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    return RyVariableFindGlobal(key);
}

void RyVariableDestroyGlobals()
{
    while (s_globals != nullptr)
    {
        // Read before the delete, because the link is stored in the variable itself. Pointers to
        // globals kept elsewhere are dead after this loop.
        RyVariable *next = s_globals->GetNext();
        delete s_globals;
        s_globals = next;
    }
}

// The first kInlineKeys keys stay inside the container; one more moves them all to the heap. When
// memory runs out the new key is not retained and the existing keys stay valid.
bool RyContainer::AppendKey(RyNameRef key)
{
    if (m_count < kInlineKeys)
    {
        m_inline[m_count++] = RyValueRetain(key);
        return true;
    }
    if (m_heap == nullptr || m_count == m_capacity)
    {
        // Room grows in steps of eight: kInlineKeys + 8 at first, then kInlineKeys + 16.
        uint32_t capacity = m_heap == nullptr ? kInlineKeys + 8 : m_capacity + 8;
        RyNameRef *keys = new (std::nothrow) RyNameRef[capacity];
        if (keys == nullptr) return RyErrorThrowOutOfMemory();
        // Fetched before m_heap is replaced, while it still leads to the current keys. The
        // pointers move without a retain, so their references pass to the new array and must not
        // be released from the old one.
        const RyNameRef *old = Keys();
        for (uint32_t i = 0; i < m_count; i++)
            keys[i] = old[i];
        delete[] m_heap;
        m_heap = keys;
        m_capacity = capacity;
    }
    m_heap[m_count++] = RyValueRetain(key);
    return true;
}

void RyContainer::ReleaseKeys()
{
    // Asked for before the fields are reset, since the keys may lie inline or on the heap.
    RyNameRef *keys = const_cast<RyNameRef *>(Keys());
    for (uint32_t i = 0; i < m_count; i++)
        RyValueRelease(keys[i]);
    delete[] m_heap;
    m_heap = nullptr;
    // With the count at zero and no heap array, the container can be filled again from its inline
    // keys.
    m_count = m_capacity = 0;
}

void RyContainer::Eval(RyExecContext &context, RyValueRef &r_value)
{
    RyValueRef value = variable->FetchOnPath(GetPath(), context.IsCaseSensitive());
    if (value == nullptr || !RyValueCopy(value, r_value))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyContainer::EvalExec(RyExecContext &context, RyExecValue &r_value)
{
    if (m_count == 0) return variable->EvalExecWhole(context, r_value);
    variable->EvalExecOnPath(context, GetPath(), r_value);
}

void RyContainer::Set(RyExecContext &context, RyValueRef value, RyStoreMode mode)
{
    variable->Store(context, value, GetPath(), mode);
}

void RyContainer::SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode)
{
    variable->StoreExecValue(context, x_value, GetPath(), mode);
}

void RyContainer::Remove(RyExecContext &context)
{
    variable->Remove(context, GetPath());
}

// There is no context to ask about case, so keys are matched caselessly, and nobody is notified.
// The literal state is ended first because StoreOnPath does not do so for a whole value.
bool RyContainer::SetValue(RyValueRef value)
{
    variable->ClearUnquotedLiteral();
    return variable->StoreOnPath(GetPath(), false, value);
}

// Borrowed from the variable and looked up caselessly; a missing element reads as the empty
// string.
RyValueRef RyContainer::GetValueRef()
{
    return variable->FetchOnPath(GetPath(), false);
}
