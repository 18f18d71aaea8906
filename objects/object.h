// The engine object as the script language sees it: its script, compiled on the first message
// into a handler list, its long name for error hints and listings, and the two ways code runs
// on it: a message sent to it, and one handler run in a fresh execution context. Messages look
// only in the object's own script until the message path along owners arrives.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "script/handler_list.h"

class RyObject
{
  public:
    RyObject() = default;
    RyObject(const RyObject &) = delete;
    RyObject &operator=(const RyObject &) = delete;
    ~RyObject() = default;

    // Replaces the script; it is compiled on the next message.
    void SetScript(RyStringRef script);
    // Compiles the script when it has changed; false when the parse failed (the parse-error
    // list tells why; the handlers kept before the failure are used all the same).
    [[nodiscard]] bool ParseScript();
    RyObjectHandlerList *GetHandlerList() { return &m_handlers; }

    RyStringRef GetLongName() const
    {
        return m_long_name != nullptr ? m_long_name.get() : kRyEmptyString;
    }
    // Takes a reference of its own.
    void SetLongName(RyStringRef name) { m_long_name.reset(RyValueRetain(name)); }
    bool IsBehaviour() const { return m_behaviour; }
    uint32_t GetRunningCount() const { return m_running; }

    // Runs one handler of this object with the arguments: 2 is recorded when the call nests
    // beyond the recursion limit, 353 with the long name when the handler fails.
    static RyExecStatus ExecHandler(RyObject *object, RyObjectHandler *handler,
                                    RyParameter *first_argument);
    // Finds the handler of that kind and name in the object's script and runs it; 10 when no
    // handler answers, or while the engine exits to top.
    RyExecStatus Message(RyHandlerKind kind, RyNameRef message, RyParameter *first_argument);

  private:
    RyOwned<RyString> m_script;
    RyOwned<RyString> m_long_name;
    RyObjectHandlerList m_handlers;
    bool m_compiled = false;
    bool m_behaviour = false;
    uint32_t m_running = 0;
};

// Whether the stack check of ExecHandler is on, and its limit in bytes.
extern bool RyRecursionCheck;
extern uint32_t RyRecursionLimit;
// The object of the last execution error.
extern RyObject *RyErrorObject;
