// The counted value holders new-style externals work with: values the engine made for them,
// values they made themselves, and holders that read and write a script variable directly.
// The interface table's operations over them, and the context a handler call runs in.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/externals/interface.h"
#include "script/exec_context.h"

struct RyContainer;
class RyVariable;

class RyExternalVariable
{
  public:
    RyExternalVariable() = default;
    RyExternalVariable(const RyExternalVariable &) = delete;
    RyExternalVariable &operator=(const RyExternalVariable &) = delete;
    virtual ~RyExternalVariable();

    virtual bool IsTemporary() const = 0;
    virtual bool IsTransient() const = 0;
    // Borrowed; never null (the empty string for nothing).
    virtual RyValueRef GetValue() const = 0;
    // Retains the value; false when the store fails.
    [[nodiscard]] virtual bool SetValue(RyValueRef value) = 0;

    void Retain() { m_references += 1; }
    // Destroys the holder with its last reference.
    void Release();
    uint32_t GetReferences() const { return m_references; }
    // The native text last handed out, owned by the holder until the next such fetch.
    void AdoptBuffer(char *buffer);

    RyExternalVariableRef AsRef() { return reinterpret_cast<RyExternalVariableRef>(this); }
    static RyExternalVariable *FromRef(RyExternalVariableRef ref)
    {
        return reinterpret_cast<RyExternalVariable *>(ref);
    }

  private:
    uint32_t m_references = 1;
    char *m_buffer = nullptr;
};

// Owns a value: the arguments that are not variables and a call's result, or (temporary) one
// the external made.
class RyExternalValueVariable : public RyExternalVariable
{
  public:
    explicit RyExternalValueVariable(RyValueRef value, bool temporary = false);
    bool IsTemporary() const override { return m_temporary; }
    bool IsTransient() const override { return true; }
    RyValueRef GetValue() const override { return m_value.get(); }
    [[nodiscard]] bool SetValue(RyValueRef value) override;

  private:
    RyOwned<RyValue> m_value;
    bool m_temporary;
};

// Reads and writes a script variable, or the element a by-reference argument names.
class RyExternalReferenceVariable : public RyExternalVariable
{
  public:
    explicit RyExternalReferenceVariable(RyVariable *variable) : m_variable(variable) {}
    explicit RyExternalReferenceVariable(RyContainer *container) : m_container(container) {}
    bool IsTemporary() const override { return false; }
    bool IsTransient() const override { return false; }
    RyValueRef GetValue() const override;
    [[nodiscard]] bool SetValue(RyValueRef value) override;

  private:
    RyVariable *m_variable = nullptr;
    RyContainer *m_container = nullptr;
};

// The context the interface's conversions and queries use: the running handler call's, else
// one of the engine's own.
RyExecContext &RyExternalCurrentContext();
// Makes the context current for a handler call, with the holder over "it"; gives back the
// previous one when it ends.
class RyExternalCallScope
{
  public:
    RyExternalCallScope(RyExecContext &context, RyExternalVariable *it);
    ~RyExternalCallScope();
    RyExternalCallScope(const RyExternalCallScope &) = delete;
    RyExternalCallScope &operator=(const RyExternalCallScope &) = delete;

  private:
    RyExecContext *m_outer_context;
    RyExternalVariable *m_outer_it;
};
RyExternalVariable *RyExternalCurrentIt();

// The value as text for fetch and append: numbers by the options' format; an array is no
// text (12).
RyExternalError RyExternalValueToText(RyValueRef value, uint32_t options, RyStringRef &r_text);

// Text in one of the string forms into a buffer the caller reads. With an owner, a native buffer
// lives as long as that holder and a C string of it may hold no zero byte (13); without one,
// every buffer is the caller's.
RyExternalError RyExternalTextToForm(RyStringRef text, uint32_t type, void *r_result,
                                     RyExternalVariable *owner);

// The interface table handed to every new-style external.
const RyExternalInterface *RyExternalInterfaceGet();

// The operations on variables (table slots 3 to 17), also called by the engine's own code.
RyExternalError RyExternalVariableCreate(RyExternalVariableRef *r_variable);
RyExternalError RyExternalVariableRetain(RyExternalVariableRef variable);
RyExternalError RyExternalVariableRelease(RyExternalVariableRef variable);
RyExternalError RyExternalVariableQuery(RyExternalVariableRef variable, uint32_t tag,
                                        void *r_result);
RyExternalError RyExternalVariableClear(RyExternalVariableRef variable);
RyExternalError RyExternalVariableExchange(RyExternalVariableRef left, RyExternalVariableRef right);
RyExternalError RyExternalVariableStore(RyExternalVariableRef variable, uint32_t options,
                                        void *value);
RyExternalError RyExternalVariableFetch(RyExternalVariableRef variable, uint32_t options,
                                        void *r_value);
RyExternalError RyExternalVariableAppend(RyExternalVariableRef variable, uint32_t options,
                                         void *value);
RyExternalError RyExternalVariablePrepend(RyExternalVariableRef, uint32_t, void *);
RyExternalError RyExternalVariableEdit(RyExternalVariableRef, uint32_t, void *, uint32_t, uint32_t);
RyExternalError RyExternalVariableCountKeys(RyExternalVariableRef variable, uint32_t *r_count);
RyExternalError RyExternalVariableIterateKeys(RyExternalVariableRef variable, uint64_t *x_iterator,
                                              uint32_t options, void *r_key,
                                              RyExternalVariableRef *r_element);
RyExternalError RyExternalVariableRemoveKey(RyExternalVariableRef variable, uint32_t options,
                                            void *key);
RyExternalError RyExternalVariableLookupKey(RyExternalVariableRef variable, uint32_t options,
                                            void *key, int ensure,
                                            RyExternalVariableRef *r_element);
