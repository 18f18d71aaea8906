// Compiled object scripts. A `RyObjectHandlerList` is one object's script: six tables of
// handlers by kind, each sorted by the caseless key of the handler names so a lookup compares
// keys only, plus the script-level locals, globals and constants. A `RyObjectHandler` is one
// handler: its name, parameters, declarations and statements, and while it runs the variables
// of the running call. The same records answer the parsers' name lookups.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/node_parts.h"
#include "script/variable.h"

enum RyHandlerKind : uint8_t
{
    kRyHandlerKindCommand = 1,
    kRyHandlerKindFunction = 2,
    kRyHandlerKindGetProp = 3,
    kRyHandlerKindSetProp = 4,
    kRyHandlerKindBefore = 5,
    kRyHandlerKindAfter = 6,
};

// Declarations of one scope are counted in 16 bits; one more than this fails its parse.
constexpr uint32_t kRyMaxDeclarations = 65535;

// A name with a value or null, owned.
struct RyDeclaration
{
    RyNameRef name = nullptr;
    RyValueRef value = nullptr;
};

// A growable array of plain records that never throws: Append answers false when it cannot
// grow.
template <typename T> class RyRecordArray
{
  public:
    RyRecordArray() = default;
    RyRecordArray(const RyRecordArray &) = delete;
    RyRecordArray &operator=(const RyRecordArray &) = delete;
    ~RyRecordArray() { delete[] m_items; }

    [[nodiscard]] bool Append(const T &item);
    void RemoveFrom(uint32_t count) { m_count = count < m_count ? count : m_count; }
    void Clear()
    {
        delete[] m_items;
        m_items = nullptr;
        m_count = m_capacity = 0;
    }
    uint32_t GetCount() const { return m_count; }
    T &operator[](uint32_t index) { return m_items[index]; }
    const T &operator[](uint32_t index) const { return m_items[index]; }
    T *begin() { return m_items; }
    T *end() { return m_items + m_count; }

  private:
    T *m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// The declarations a handler and a script both keep: a constant (false when the scope is full
// or memory runs out) and a global, listed once (false when it cannot be made or listed).
[[nodiscard]] bool RyDeclarationsAddConstant(RyRecordArray<RyDeclaration> &x_constants,
                                             RyNameRef name, RyValueRef value);
[[nodiscard]] bool RyDeclarationsAddGlobal(RyRecordArray<RyVariable *> &x_globals, RyNameRef name);

class RyObjectHandlerList;

// Counts every change to any script's handlers (a compile, a clear, a list ending): a call that
// remembered where its name led trusts the memory only while the count stands.
extern uint64_t RyHandlerListChanges;

class RyObjectHandler
{
  public:
    RyObjectHandler(RyHandlerKind kind, bool is_private);
    ~RyObjectHandler();
    RyObjectHandler(const RyObjectHandler &) = delete;
    RyObjectHandler &operator=(const RyObjectHandler &) = delete;

    // The scanner stands after the handler word; 1, or 0 with the parse errors recorded.
    RyParseStatus Parse(RyTokenScanner &scanner, bool property_handler);
    // Runs the handler with the arguments (a chain the caller owns) and answers its final status.
    RyExecStatus Exec(RyExecContext &context, RyParameter *first_argument);

    // Name lookups of the parsers. Each answers 1 and a new reference, or 4.
    RyParseStatus FindVariable(RyNameRef name, RyVariableRef *&r_reference);
    RyParseStatus NewLocal(RyNameRef name, RyValueRef initial, RyVariableRef *&r_reference);
    RyParseStatus FindConstant(RyNameRef name, RyExpression *&r_literal);
    [[nodiscard]] bool NewConstant(RyNameRef name, RyValueRef value);
    [[nodiscard]] bool NewGlobal(RyNameRef name);
    RyParseStatus AddParameter(RyTokenScanner &scanner);

    // For running code.
    // A local that starts as the empty name ("it") is made when first asked for: most calls
    // never read or write it, and holding the name would cost each of them a retain and a
    // release. GetLocalVariable answers null for one still waiting; the readers and writers
    // inline for speed then go the general way, through EnsureLocalVariable, which makes it.
    RyVariable *GetLocalVariable(uint32_t index) const { return m_call.locals[index]; }
    RyVariable *EnsureLocalVariable(uint32_t index)
    {
        RyVariable *variable = m_call.locals[index];
        return variable != nullptr ? variable : MakeLocal(index);
    }
    RyContainer *GetParameterContainer(uint32_t index) const { return m_call.parameters[index]; }
    RyVariableRef *GetItVariable() const { return m_it.get(); }
    uint32_t GetArgumentCount() const { return m_call.argument_count; }
    // 0 the name, 1 to the slot count the slot's value, beyond that the empty string; one
    // reference for the caller.
    [[nodiscard]] bool GetParam(RyExecContext &context, int32_t index, RyValueRef &r_value);

    // Comma lists of names.
    [[nodiscard]] bool GetParamNames(RyStringRef &r_names) const;
    [[nodiscard]] bool GetLocalNames(RyStringRef &r_names) const;
    // The handler's globals, then the script's that it has not listed.
    [[nodiscard]] bool GetGlobalNames(RyStringRef &r_names) const;
    // Lines joined by LF: the parameters, the locals, the script locals and, when asked, the
    // globals visible in the handler; each line a comma list.
    [[nodiscard]] bool GetVariableNames(bool with_globals, RyStringRef &r_names) const;
    // The same names as proper lists of names, and the handler's constants.
    [[nodiscard]] bool GetParamNameList(RyProperListRef &r_names) const;
    [[nodiscard]] bool GetLocalNameList(RyProperListRef &r_names) const;
    [[nodiscard]] bool GetGlobalNameList(RyProperListRef &r_names) const;
    [[nodiscard]] bool GetConstantNameList(RyProperListRef &r_names) const;

    RyNameRef GetName() const { return m_name; }
    RyHandlerKind GetKind() const { return m_kind; }
    bool IsPrivate() const { return m_private; }
    uint16_t GetFirstLine() const { return m_first_line; }
    uint16_t GetLastLine() const { return m_last_line; }
    uint32_t GetParameterCount() const { return m_parameters.GetCount(); }
    uint32_t GetLocalCount() const { return m_locals.GetCount(); }
    RyObjectHandlerList *GetHandlerList() const { return m_handler_list; }
    uint16_t GetDepth() const { return m_depth; }
    // A number a failure of the handler reports instead of its object's long id (0 for none).
    uint16_t GetHintNumber() const { return m_hint_number; }
    void SetHintNumber(uint16_t number) { m_hint_number = number; }

  private:
    struct ParameterDeclaration
    {
        RyNameRef name;
        bool by_reference;
    };
    RyParseStatus ParseStatements(RyTokenScanner &scanner);
    bool BindParameters(RyExecContext &context, RyParameter *argument, RyContainer **slots,
                        RyContainer *storage, RyVariable *variables, uint32_t slot_count);
    // The block of a call of that shape: the latest spare one when it is large enough, else a new
    // one; null when out of memory.
    unsigned char *TakeFrame(size_t size);
    void GiveBackFrame(unsigned char *frame, size_t capacity);
    void DeleteSpareFrames();
    // Ends the running call's variables and hands its block back.
    void EndFrame(uint32_t frame_locals);
    // Makes the running call's local that waits to be asked for, in its place in the block.
    RyVariable *MakeLocal(uint32_t index);
    RyExecStatus RunStatements(RyExecContext &context);
    // Runs one statement again and again while the debugger takes its failure; true when it
    // finally succeeded.
    bool RetryUnderDebugger(RyExecContext &context, RyStatement *statement);
    bool HasName(RyNameRef name) const;

    RyObjectHandlerList *m_handler_list = nullptr;
    RyStatementChain m_statements;
    // The running call's arrays and counts, in one record that a call interrupting it sets
    // aside and puts back whole.
    struct RunningCall
    {
        RyVariable **locals = nullptr;
        RyContainer **parameters = nullptr;
        // The containers of the slots this call made; a slot pointing elsewhere is a caller's.
        RyContainer *slot_storage = nullptr;
        // The call's one block: slot and local arrays, containers and variables. Text evaluated
        // in the call may move the locals elsewhere as it declares more.
        unsigned char *frame = nullptr;
        size_t frame_size = 0;
        RyVariable **frame_locals = nullptr;
        // Where the block holds the locals' variables, by index.
        RyVariable *local_storage = nullptr;
        uint16_t argument_count = 0;
        uint16_t slot_count = 0;
    };
    RunningCall m_call;
    // The blocks of calls that ended, the latest first, kept for the next ones; and what the
    // block TakeFrame last handed out can hold.
    struct SpareFrame;
    static constexpr uint32_t kMaxSpareFrames = 32;
    SpareFrame *m_spare_frames = nullptr;
    uint32_t m_spare_frame_count = 0;
    size_t m_frame_capacity = 0;
    RyRecordArray<RyVariable *> m_globals;
    RyRecordArray<RyDeclaration> m_locals;
    RyRecordArray<ParameterDeclaration> m_parameters;
    RyRecordArray<RyDeclaration> m_constants;
    uint16_t m_depth = 0;
    uint16_t m_hint_number = 0;
    uint16_t m_first_line = 0;
    uint16_t m_last_line = 0;
    RyNameRef m_name = nullptr;
    bool m_property_handler = false;
    bool m_has_key_parameter = false;
    bool m_private;
    RyHandlerKind m_kind;
    std::unique_ptr<RyVariableRef> m_it;

    friend class RyObjectHandlerList;
};

class RyObjectHandlerList
{
  public:
    RyObjectHandlerList() = default;
    ~RyObjectHandlerList();
    RyObjectHandlerList(const RyObjectHandlerList &) = delete;
    RyObjectHandlerList &operator=(const RyObjectHandlerList &) = delete;

    void Clear();
    // True when the list holds nothing Clear would free.
    bool IsEmpty() const
    {
        for (const Table &table : m_tables)
            if (table.handlers.GetCount() != 0) return false;
        return m_script_locals == nullptr && m_globals.GetCount() == 0 &&
               m_constants.GetCount() == 0 && m_initial_values.GetCount() == 0;
    }
    // Compiles a script. On false the parse-error list holds the reasons and the list keeps,
    // sorted, what was parsed before the failure. The script's first line is numbered after
    // the lines its file holds before it, so that positions are the lines of the file.
    [[nodiscard]] bool ParseString(RyObject *object, RyStringRef script, uint16_t lines_before = 0);

    // 1 and the handler, or 11 (not found). Private handlers are found too.
    RyExecStatus FindHandler(RyHandlerKind kind, RyNameRef name, RyObjectHandler *&r_handler) const;
    bool HasHandler(RyHandlerKind kind, RyNameRef name) const;
    // Appends a handler the list then owns and keeps the table sorted; false when out of memory.
    [[nodiscard]] bool AddHandler(RyHandlerKind kind, RyObjectHandler *handler);

    RyParseStatus FindVariable(RyNameRef name, bool skip_implicit, RyVariableRef *&r_reference);
    // The same lookups in the handler and script of the context the debugger inspects, when
    // that is another script; 4 when none is inspected.
    RyParseStatus FindInInspectedContext(RyNameRef name, RyVariableRef *&r_reference);
    RyParseStatus NewScriptLocal(RyNameRef name, RyValueRef initial, RyVariableRef *&r_reference,
                                 bool set_value);
    RyParseStatus FindConstant(RyNameRef name, RyExpression *&r_literal);
    [[nodiscard]] bool NewConstant(RyNameRef name, RyValueRef value);
    [[nodiscard]] bool NewGlobal(RyNameRef name);

    RyObject *GetObject() const { return m_object; }
    uint32_t GetGlobalCount() const { return m_globals.GetCount(); }
    RyVariable *GetGlobal(uint32_t index) const { return m_globals[index]; }
    uint32_t GetScriptLocalCount() const { return m_script_local_count; }
    RyVariable *GetScriptLocal(uint32_t index) const;
    // The value the declaration gave, or null.
    RyValueRef GetScriptLocalInitialValue(uint32_t index) const { return m_initial_values[index]; }

    // Comma lists of the script-level declarations, and the globals' list as one string.
    [[nodiscard]] bool GetScriptLocalNames(RyListRef &r_names) const;
    [[nodiscard]] bool GetGlobalNames(RyListRef &r_names) const;
    [[nodiscard]] bool GetConstantNames(RyListRef &r_names) const;
    [[nodiscard]] bool GetGlobalNamesAsString(RyStringRef &r_names) const;

    // Walks of the script for its description: each stops at the first callback that answers
    // false and then answers false. Handlers come table by table in their stored order.
    template <typename Callback> bool ForEachHandler(Callback callback) const
    {
        for (uint32_t table = 0; table < 6; table++)
            for (uint32_t i = 0; i < m_tables[table].handlers.GetCount(); i++)
                if (!callback(RyHandlerKind(table + 1), m_tables[table].handlers[i])) return false;
        return true;
    }
    // The callback receives the name and the value.
    template <typename Callback> bool ForEachConstant(Callback callback) const
    {
        for (uint32_t i = 0; i < m_constants.GetCount(); i++)
            if (!callback(m_constants[i].name, m_constants[i].value)) return false;
        return true;
    }
    template <typename Callback> bool ForEachScriptLocal(Callback callback) const
    {
        for (RyVariable *variable = m_script_locals; variable != nullptr;
             variable = variable->GetNext())
            if (!callback(variable)) return false;
        return true;
    }
    template <typename Callback> bool ForEachGlobal(Callback callback) const
    {
        for (uint32_t i = 0; i < m_globals.GetCount(); i++)
            if (!callback(m_globals[i])) return false;
        return true;
    }

    // One line per handler, "%s%s %@ %d %d": "P" when private, the kind letter, the name, the
    // first and last lines; the first line ends with the object's long name when asked. A list
    // development tools read through the object model, which defines it with its other lists
    // of handlers (objects/object/handler_lists.cpp).
    [[nodiscard]] bool ListHandlers(bool include_private, bool with_object, RyArrayRef &r_lines);

  private:
    struct Table
    {
        RyRecordArray<RyObjectHandler *> handlers;
        // False while a parse appends handlers in script order.
        bool sorted = true;
    };
    RyObjectHandler *Find(RyHandlerKind kind, RyNameRef name) const;
    void SortTables();
    // Forgets the remembered lookup; every change of the tables calls it first.
    void ForgetLastFound() const;

    Table m_tables[6];
    // The last handler FindHandler found, under its kind and its own name: a handler calling
    // itself or the same handler again and again asks for the same one each time.
    mutable RyObjectHandler *m_last_found = nullptr;
    mutable RyNameRef m_last_name = nullptr;
    mutable RyHandlerKind m_last_kind = kRyHandlerKindCommand;
    RyObject *m_object = nullptr;
    RyVariable *m_script_locals = nullptr;
    RyVariable *m_last_script_local = nullptr;
    RyRecordArray<RyVariable *> m_globals;
    RyRecordArray<RyDeclaration> m_constants;
    RyRecordArray<RyValueRef> m_initial_values;
    uint16_t m_script_local_count = 0;
    // Script locals kept over a recompile while "preservevariables" is on.
    RyRecordArray<RyVariable *> m_preserved;

    // A behaviour's objects each have copies of its script locals. Over a recompile that
    // preserves variables the copies follow their variables to the new positions: before it,
    // the values of every use's copies are saved (use by use, each in old order) and each
    // preserved position maps to none; a declaration that takes a preserved variable over
    // enters its new position. Any other recompile starts the copies anew.
    void SaveBehaviourCopies(RyObject *object);
    void RemapBehaviourCopies(RyObject *object, bool parsed);
    void DropSavedCopies();
    RyRecordArray<RyVariable *> m_saved_copies;
    RyRecordArray<uint32_t> m_index_map;
    bool m_remapping = false;
};

template <typename T> bool RyRecordArray<T>::Append(const T &item)
{
    if (m_count == m_capacity)
    {
        uint32_t capacity = m_capacity == 0 ? 4 : m_capacity * 2;
        T *items = new (std::nothrow) T[capacity];
        if (items == nullptr) return false;
        for (uint32_t i = 0; i < m_count; i++)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }
    m_items[m_count++] = item;
    return true;
}
