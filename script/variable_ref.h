// The variable reference node: a variable named in a script, with optional "[" key "]"
// subscripts. It is bound when parsed to where its variable lives: a fixed variable (a global
// or a script local), or a slot of a handler's running locals or parameters, found by index
// in the call that runs when it is evaluated. Evaluating the keys turns it into a container.
#pragma once

#include "script/handler_list.h"
#include "script/node_parts.h"
#include "script/variable.h"

// A lone key that stays out of a container: the decimal text of a 32-bit integer, which the
// array is probed by, or a text the array hashes and compares itself, with no name made for it.
struct RyLoneKey
{
    RyLoneKey() = default;
    RyLoneKey(const RyLoneKey &) = delete;
    RyLoneKey &operator=(const RyLoneKey &) = delete;
    // Most keys are no text: the release is not called for nothing.
    ~RyLoneKey()
    {
        if (text != nullptr) RyValueRelease(text);
    }

    bool is_index = false;
    int32_t index = 0;
    // Held.
    RyStringRef text = nullptr;
};

class RyVariableRef : public RyExpression
{
  public:
    // The most subscripts one reference holds.
    static constexpr uint32_t kMaxKeys = 255;

    // A fixed variable, not owned; a script local also gives its index in its script.
    explicit RyVariableRef(RyVariable *variable) : m_variable(variable) {}
    RyVariableRef(RyVariable *variable, uint16_t script_local_index)
        : m_variable(variable), m_index(script_local_index), m_script_local(true)
    {
    }
    // A running local or parameter of the handler.
    RyVariableRef(RyObjectHandler *scope, uint16_t index, bool parameter)
        : m_scope(scope), m_index(index), m_parameter(parameter)
    {
    }

    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool EvalContainer(RyExecContext &context, RyContainer &r_container) override;
    RyVariableRef *GetRootVariable() override { return this; }
    // Records the position and reads the bracketed keys that follow the name; 1 or 0.
    RyParseStatus ParseArrayIndexes(RyTokenScanner &scanner);

    // The designated variable in the running call; null for a running slot when no call runs.
    RyVariable *GetVariable(RyExecContext &context) const;
    RyVariable *GetFixedVariable() const { return m_variable; }
    // The variable when the reference names the whole of a ready one, with no key path.
    // Inline for a running local or parameter, which most reads and stores name.
    RyVariable *GetWholeVariable(RyExecContext &context) const
    {
        if (m_keys.GetCount() != 0) return nullptr;
        if (m_scope == nullptr) return GetWholeFixedVariable(context);
        if (m_scope->GetDepth() == 0) return nullptr;
        RyVariable *variable;
        if (m_parameter)
        {
            const RyContainer *slot = m_scope->GetParameterContainer(m_index);
            // A by-reference argument may designate an element of its variable.
            if (slot->GetPath().count != 0) return nullptr;
            variable = slot->variable;
        }
        else
            variable = m_scope->GetLocalVariable(m_index);
        // A deferred variable computes its value through the container first.
        return variable != nullptr && !variable->IsDeferred() ? variable : nullptr;
    }
    bool IsParameter() const { return m_parameter; }
    RyObjectHandler *GetScope() const { return m_scope; }

    // The element the reference designates when its one key is a plain variable that holds an
    // integer, borrowed where it lies (the empty text when there is none): a reader that only
    // looks at it needs no copy. Null for any other reference, which is evaluated as usual.
    RyValueRef FetchByLoneIndex(RyExecContext &context) const
    {
        if (m_lone_key_variable == nullptr) return nullptr;
        int32_t index;
        RyVariable *variable = GetVariableByLoneIndex(context, index);
        return variable != nullptr ? variable->FetchAtIndex(index) : nullptr;
    }

    // Assignments through the container, with notification.
    void Set(RyExecContext &context, RyValueRef value, RyStoreMode mode);
    void SetExecValue(RyExecContext &context, RyExecValue &x_value, RyStoreMode mode);
    void Remove(RyExecContext &context);
    void ClearUnquotedLiteral(RyExecContext &context);

  private:
    // GetWholeVariable of a global or a script local.
    RyVariable *GetWholeFixedVariable(RyExecContext &context) const;
    // Eval of a reference with keys, or of a variable that is not ready to be read whole.
    void EvalThroughContainer(RyExecContext &context, RyExecValue &r_value);
    bool AppendKey(RyExecContext &context, RyValueRef key, RyContainer &r_container);
    // EvalContainer, except that a lone key that is an integer's decimal text or another text
    // stays out of the container and is answered in r_key. Inline: every read and store of an
    // element starts here.
    bool EvalContainerOrLoneKey(RyExecContext &context, RyContainer &r_container, RyLoneKey &r_key)
    {
        // A deferred variable is computed first, by its reference's own container.
        RyVariable *variable = GetVariable(context);
        if (variable != nullptr && variable->IsDeferred())
            return EvalContainer(context, r_container);
        // A by-reference argument's own path comes first, so its key is never alone.
        bool lone = m_keys.GetCount() == 1 && !m_parameter;
        return EvalKeys(context, variable, r_container, lone ? &r_key : nullptr);
    }
    // The variable when its one key is a plain variable that holds an integer (a loop's counter,
    // a key of an array's walk), and the integer: every fill's store and every walk's read goes
    // straight to the integer's slot, without a container or a key loop. Null for any other
    // reference, as for one to a parameter, whose own key path comes first.
    RyVariable *GetVariableByLoneIndex(RyExecContext &context, int32_t &r_index) const;
    // The keys evaluated into the container of the variable, resolved once by the caller; with
    // r_key, a lone key may stay out of it.
    bool EvalKeys(RyExecContext &context, RyVariable *variable, RyContainer &r_container,
                  RyLoneKey *r_key);

    RyVariable *m_variable = nullptr;
    RyObjectHandler *m_scope = nullptr;
    RyExpressionArray m_keys;
    // The one key when it is a plain variable's reference, seen once while parsing so that
    // every other key pays no call to ask.
    RyVariableRef *m_lone_key_variable = nullptr;
    uint16_t m_index = 0;
    bool m_parameter = false;
    bool m_script_local = false;
};

// A reference to a deferred variable: reading it, or resolving it as a container, first has
// the variable compute its value.
class RyDeferredVariableRef : public RyVariableRef
{
  public:
    explicit RyDeferredVariableRef(RyVariable *variable) : RyVariableRef(variable) {}
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool EvalContainer(RyExecContext &context, RyContainer &r_container) override;
};
