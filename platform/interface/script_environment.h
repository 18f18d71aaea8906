// A script environment: text in another scripting language, run by an engine the platform
// provides. The `do` command's `as` form runs one script in a fresh environment; the proxy
// configuration keeps one for its script and calls its functions by name. Scripts reach the
// engine through host functions, which the environment defines as globals and as members of the
// named host item "__VURALITH_HOST__"; a script reports its answer in the global "result".
#pragma once

#include <cstdint>

#include "foundation/api.h"

// A host function: the call's arguments as NUL-terminated UTF-8, in the order the script wrote
// them, each converted to text as the script language converts it (1 is "1", true "true"). The
// answer, a NUL-terminated UTF-8 string allocated with malloc that the environment frees, is
// the call's value; null gives the script language's undefined.
using RyScriptFunction = char *(*)(const char *const *arguments, uint32_t count);

class RyScriptEnvironment
{
  public:
    RyScriptEnvironment() = default;
    RyScriptEnvironment(const RyScriptEnvironment &) = delete;
    RyScriptEnvironment &operator=(const RyScriptEnvironment &) = delete;

    void Retain() { m_references++; }
    // At the last reference the engine is closed and everything freed.
    void Release()
    {
        if (--m_references == 0) delete this;
    }
    // Makes the function callable from scripts by its name, exactly as written; false when out
    // of memory.
    [[nodiscard]] virtual bool DefineFunction(const char *name, RyScriptFunction callback) = 0;
    // Runs the text and answers the global "result" as text in r_result (a new reference): empty
    // when the script fails, runs out of time or memory, or sets no result. False, with no
    // result, only when the text could not be handed to the engine at all.
    [[nodiscard]] virtual bool Run(RyStringRef script, RyStringRef &r_result) = 0;
    // Calls the script's global function of that name with the arguments (UTF-8) as strings;
    // its answer as a new UTF-8 string the caller frees with free, or null when there is no such
    // function or the call fails.
    virtual char *Call(const char *name, const char *const *arguments, uint32_t count) = 0;
    // Stops every later run or call that takes longer than this many seconds; 0 for no limit.
    virtual void SetTimeLimit(double seconds) = 0;

  protected:
    virtual ~RyScriptEnvironment() = default;

  private:
    uint32_t m_references = 1;
};
