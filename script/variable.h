// Script variables. A `RyVariable` holds one value: a foundation value, or a typed scalar kept
// unboxed until something needs it as a value. A `RyContainer` is a variable and an array key
// path, what every assignment writes to. The global list holds every global, newest first; the
// "$" globals mirror environment variables and the message-box global "msg" shows what is put
// into it.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/strings/strings.h"
#include "script/exec_context.h"

// A key path into a variable's array; empty for the whole value.
struct RyKeyPath
{
    const RyNameRef *keys;
    uint32_t count;
};

enum RyStoreMode : uint32_t
{
    kRyStoreReplace = 0,
    kRyStoreAppend = 1,
    kRyStorePrepend = 2,
};

class RyVariable;
class RyVariableRef;

// How many watches the debugger has set. While any is, every variable that changes is offered to
// the object model, which keeps the table of watches (objects/engine/watched_variables.h) and
// decides whether the debugger is told.
extern uint16_t RyWatchedVariableCount;

// Computes a deferred variable's value into it; false when that failed.
using RyDeferredVariableCallback = bool (*)(void *context, RyVariable *variable);

class RyVariable
{
  public:
    RyVariable(const RyVariable &) = delete;
    RyVariable &operator=(const RyVariable &) = delete;
    ~RyVariable();

    // New variables outside the global list; false, with an error pending, when out of memory.
    [[nodiscard]] static bool Create(RyVariable *&r_variable);
    [[nodiscard]] static bool CreateWithName(RyNameRef name, RyVariable *&r_variable);
    // The same name and a copy of the value, standing for its name as the original does; not
    // global, and showing nowhere.
    [[nodiscard]] static bool CreateLike(RyVariable *original, RyVariable *&r_variable);
    // A variable whose value a callback computes when a reference first reads it.
    [[nodiscard]] static bool CreateDeferred(RyNameRef name, RyDeferredVariableCallback callback,
                                             void *callback_context, RyVariable *&r_variable);
    bool IsDeferred() const { return m_deferred != nullptr; }
    // Runs the callback once, the flag cleared first; a failure sets the status to error.
    void Resolve(RyExecContext &context);
    // A new reference to this variable, which resolves it first when it is deferred; null,
    // with an error pending, when out of memory.
    RyVariableRef *CreateReference();
    // Makes a parameter or local of a handler call in the call's own block; cannot fail. It
    // borrows its name from the handler, which outlives every call of it, starts with the value
    // given (taken over; none leaves it unset) and is ended by EndInFrame alone. Both are inline:
    // a call makes and ends one per parameter and local.
    static RyVariable *CreateInFrame(void *storage, RyNameRef name, RyExecValue &x_value)
    {
        auto *variable = new (storage) RyVariable;
        variable->m_name = name;
        variable->m_value = x_value;
        x_value = RyExecValueEmpty();
        return variable;
    }
    void EndInFrame() { RyExecValueRelease(m_value); }

    RyNameRef GetName() const { return m_name; }
    RyVariable *GetNext() const { return m_next; }
    void SetNext(RyVariable *next) { m_next = next; }
    bool IsGlobal() const { return m_global; }
    bool IsEnvironment() const { return m_environment; }
    bool IsMessageBox() const { return m_message_box; }
    void SetMessageBox() { m_message_box = true; }

    // Reading. The borrowed value: the name while the variable stands for its own name, else
    // the value, a typed value boxed in place first. Null only when boxing failed.
    RyValueRef GetValueRef();
    [[nodiscard]] bool CopyValue(RyExecContext &context, RyValueRef &r_value);
    // Borrowed; the empty string when nothing is stored there.
    RyValueRef FetchOnPath(RyKeyPath path, bool case_sensitive);
    // A copy of what the path designates into the slot; a failure sets the status to error.
    void EvalExecOnPath(RyExecContext &context, RyKeyPath path, RyExecValue &r_value);
    // The same for the whole value: a typed one (a counter, a parameter given a number) is
    // handed on unboxed here, without a call, as every read of it is.
    void EvalExecWhole(RyExecContext &context, RyExecValue &r_value)
    {
        if (!m_unquoted_literal && m_value.type > kRyExecValueTypeNumberRef)
        {
            r_value = m_value;
            return;
        }
        EvalExecOnPath(context, RyKeyPath{nullptr, 0}, r_value);
    }
    // The same for the one key that is the decimal text of an integer: the array is probed
    // by the integer, and no name is made for it.
    void EvalExecAtIndex(RyExecContext &context, int32_t index, RyExecValue &r_value);
    // The element under that key, borrowed; the empty string when there is none.
    RyValueRef FetchAtIndex(int32_t index);
    // The same for the one key that is any other text: the array compares it itself, and no
    // name is made for it.
    void EvalExecWithText(RyExecContext &context, RyStringRef key, RyExecValue &r_value);
    bool IsUnset() const { return m_value.type == kRyExecValueTypeNone; }
    // The value the variable holds as a value, borrowed where it lies, boxing nothing; null
    // when it holds a typed value or nothing, or stands for its own name.
    RyValueRef GetHeldValueRef() const
    {
        if (m_unquoted_literal || !RyExecValueIsValueRef(m_value.type)) return nullptr;
        return m_value.value;
    }
    // The plain number the variable holds unboxed, read where it lies: a loop's counter and a
    // sum are read so on every pass. False when it holds anything else.
    bool GetUnboxedReal(double &r_real) const
    {
        if (m_unquoted_literal || m_value.type != kRyExecValueTypeDouble) return false;
        r_real = m_value.number;
        return true;
    }
    bool IsEmpty();
    bool IsUnquotedLiteral() const { return m_unquoted_literal; }

    // Writing without notification. The value forms store a copy.
    [[nodiscard]] bool SetValue(RyValueRef value);
    [[nodiscard]] bool StoreOnPath(RyKeyPath path, bool case_sensitive, RyValueRef value);
    // Inline, as is SetExecValueRaw: the result variable is cleared and set on every call.
    void Clear() { RyExecValueRelease(m_value); }
    void SetNumber(double number);
    // Takes over an exec value.
    void SetExecValueRaw(RyExecValue &x_value)
    {
        RyExecValueRelease(m_value);
        m_value = x_value;
        x_value = RyExecValueEmpty();
    }
    [[nodiscard]] bool SetNativeChars(const char *chars);
    // The variable stands for its own name until something is stored.
    void SetUnquotedLiteral();
    void ClearUnquotedLiteral();

    // The value as tagged bytes and back; decoding bad bytes fails and changes nothing.
    [[nodiscard]] bool EncodeValue(RyDataRef &r_bytes);
    [[nodiscard]] bool DecodeValue(RyDataRef bytes);

    // Writing with notification; a failure sets the context's status to error and leaves the
    // value as it was.
    void Set(RyExecContext &context, RyValueRef value, RyStoreMode mode);
    void Store(RyExecContext &context, RyValueRef value, RyKeyPath path, RyStoreMode mode);
    // Takes over the exec value.
    void SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode);
    void StoreExecValue(RyExecContext &context, RyExecValue &x_value, RyKeyPath path,
                        RyStoreMode mode)
    {
        // A typed value (a number, a flag...) replacing the typed value of the whole variable
        // is every counter's and every computed number's store: nothing to release or box, so
        // it is done here, without a call.
        if (path.count == 0 && mode == kRyStoreReplace &&
            x_value.type > kRyExecValueTypeNumberRef && m_value.type > kRyExecValueTypeNumberRef &&
            !m_unquoted_literal)
        {
            m_value = x_value;
            x_value = RyExecValueEmpty();
            Changed(context);
            return;
        }
        StoreExecValueOnPath(context, x_value, path, mode);
    }
    // "add" and its kind over the whole array that this variable alone holds, every element a
    // number that only the array holds: each number takes op(element, operand) where it lies,
    // with nothing made or destroyed. Every result is worked out before any is stored, so a
    // failing operation (the context's status then says so) leaves the array as it was. False,
    // changing nothing, for any other value, for the caller's general path.
    [[nodiscard]] bool ApplyToNumbersInPlace(RyExecContext &context,
                                             void (*op)(RyExecContext &, double, double, double &),
                                             double operand);
    // Gives the whole variable the decimal text of an integer by writing it over the one a walk
    // of an array's keys left there, when the variable alone holds that: a new text for every
    // key would be made only for the last one to be destroyed. False, changing nothing, when
    // the variable holds anything else.
    [[nodiscard]] bool ReplaceIndexText(RyExecContext &context, int32_t index);
    // Replaces the element under the one key that is the decimal text of an integer.
    void StoreExecValueAtIndex(RyExecContext &context, RyExecValue &x_value, int32_t index);
    // Replaces the element under the one key that is any other text, which a new element keeps
    // as its key without a name made for it.
    void StoreExecValueWithText(RyExecContext &context, RyExecValue &x_value, RyStringRef key);
    // Replaces a range of the text or bytes at the path (code units or bytes); deleting puts
    // nothing in its place.
    void ReplaceRange(RyExecContext &context, RyValueRef value, RyRange range, RyKeyPath path);
    void DeleteRange(RyExecContext &context, RyRange range, RyKeyPath path);
    // Empties the value (the environment variable too) or removes the element at the path.
    void Remove(RyExecContext &context, RyKeyPath path);
    // Writes an environment or message-box variable through to where it shows, then tells the
    // debugger when a watch applies. Most changes need neither, and cost only the test.
    void Changed(RyExecContext &context)
    {
        if (m_environment || m_message_box || RyWatchedVariableCount != 0) Propagate(context);
    }

  private:
    RyVariable() = default;
    // A plain number stored as a new element of the array this variable alone holds, every
    // fill's store: the number is made and handed to the array, with no other reference taken
    // or dropped. False, changing nothing, for any other value or holding.
    [[nodiscard]] bool StoreNewNumberAtIndex(RyExecContext &context, RyExecValue &x_value,
                                             int32_t index);
    // StoreExecValue for every other value, mode and path.
    void StoreExecValueOnPath(RyExecContext &context, RyExecValue &x_value, RyKeyPath path,
                              RyStoreMode mode);
    // Appends, prepends or (replace mode) replaces the range, as bytes or as text.
    bool Combine(RyExecContext &context, RyValueRef value, RyKeyPath path, RyStoreMode mode,
                 RyRange range);
    bool BoxValue();
    // The variable's array made writable, or a new one when it holds none, handed to `store`
    // with a copy of the value; the variable then holds the array.
    template <typename Put> bool StoreInArray(RyValueRef value, Put store);
    // The value an exec value stores as an element (taken over); false, with the status set,
    // when that failed.
    bool ElementValueOf(RyExecContext &context, RyExecValue &x_value, RyValueRef &r_value);
    // Stores the element `store` puts, with the value an exec value makes, and notifies.
    template <typename Put>
    void StoreElementExecValue(RyExecContext &context, RyExecValue &x_value, Put store);
    // Gives a typed number to the element at the index in place when the element is a number
    // that this variable's own array alone holds; false, changing nothing, otherwise.
    bool ReplaceNumberAtIndex(const RyExecValue &value, int32_t index);
    void Propagate(RyExecContext &context);
    friend bool RyVariableEnsureGlobal(RyNameRef name, RyVariable *&r_variable);

    RyNameRef m_name = nullptr;
    RyExecValue m_value = RyExecValueEmpty();
    RyVariable *m_next = nullptr;
    bool m_message_box = false;
    bool m_environment = false;
    bool m_global = false;
    bool m_unquoted_literal = false;
    struct Deferred
    {
        RyDeferredVariableCallback callback;
        void *context;
    };
    // Until resolved; owned.
    Deferred *m_deferred = nullptr;
};

// The global of that caseless name, made when missing: a "$" name that can name an environment
// variable takes its value from it. It keeps the spelling that created it.
[[nodiscard]] bool RyVariableEnsureGlobal(RyNameRef name, RyVariable *&r_variable);
RyVariable *RyVariableFindGlobal(RyNameRef name);
RyVariable *RyVariableFindGlobalWithCString(const char *name);
// The most recently made global; GetNext walks on to the first.
RyVariable *RyVariableFirstGlobal();
// Shut-down: destroys every global.
void RyVariableDestroyGlobals();

struct RyContainer
{
    RyContainer() = default;
    RyContainer(const RyContainer &) = delete;
    RyContainer &operator=(const RyContainer &) = delete;
    ~RyContainer() { ClearKeys(); }

    // Appends a key the container then holds a reference to; false when out of memory.
    [[nodiscard]] bool AppendKey(RyNameRef key);
    // Most containers are a call's slots or an element's reference and never held a key: they
    // are left without a call.
    void ClearKeys()
    {
        if (m_count != 0 || m_heap != nullptr) ReleaseKeys();
    }
    RyKeyPath GetPath() const { return {Keys(), m_count}; }

    void Eval(RyExecContext &context, RyValueRef &r_value);
    void EvalExec(RyExecContext &context, RyExecValue &r_value);
    void Set(RyExecContext &context, RyValueRef value, RyStoreMode mode);
    void SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode);
    void Remove(RyExecContext &context);
    void ReplaceRange(RyExecContext &context, RyValueRef value, RyRange range)
    {
        variable->ReplaceRange(context, value, range, GetPath());
    }
    void DeleteRange(RyExecContext &context, RyRange range)
    {
        variable->DeleteRange(context, range, GetPath());
    }
    // No notification; stores caselessly, standing no more for the variable's own name.
    [[nodiscard]] bool SetValue(RyValueRef value);
    RyValueRef GetValueRef();

    RyVariable *variable = nullptr;

  private:
    static constexpr uint32_t kInlineKeys = 6;
    void ReleaseKeys();
    const RyNameRef *Keys() const { return m_count > kInlineKeys ? m_heap : m_inline; }

    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    // Read only below m_count, so a new container need not clear it.
    RyNameRef m_inline[kInlineKeys];
    RyNameRef *m_heap = nullptr;
};
