// A new-style external for the tests: it describes its handlers, keeps the interface table it
// is given and works on values through the engine's variables. Counters the tests read back.
#include <cstdlib>
#include <cstring>
#include <string>

#include "objects/external_interface.h"

namespace
{

const RyExternalInterface *s_engine = nullptr;
int s_initialized = 0;
int s_finalized = 0;

std::string TextOf(RyExternalVariableRef variable)
{
    char *text = nullptr;
    if (s_engine->variable_fetch(variable, kRyExternalValueUtf8CString, &text) != 0)
        return "<no text>";
    std::string copy = text;
    free(text);
    return copy;
}

void Answer(RyExternalVariableRef result, const std::string &text)
{
    s_engine->variable_store(result, kRyExternalValueUtf8CString, const_cast<char *>(text.c_str()));
}

// nsGreet name: the result is "hi " and the name.
int Greet(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef result)
{
    Answer(result, "hi " + (count > 0 ? TextOf(arguments[0]) : std::string()));
    return 1;
}

// nsSum(a, b, ...): the integers added; a value that is no integer fails with its error code.
int Sum(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef result)
{
    int32_t total = 0;
    for (uint32_t at = 0; at < count; at++)
    {
        int32_t value = 0;
        int error = s_engine->variable_fetch(arguments[at], kRyExternalValueInteger, &value);
        if (error != 0)
        {
            Answer(result, "error " + std::to_string(error));
            return 0;
        }
        total += value;
    }
    s_engine->variable_store(result, kRyExternalValueInteger, &total);
    return 1;
}

// nsBump variable: appends "!" to the caller's variable.
int Bump(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef)
{
    if (count == 0) return 0;
    return s_engine->variable_append(arguments[0], kRyExternalValueUtf8CString,
                                     const_cast<char *>("!")) == 0;
}

// nsFail: answers false with a message.
int Fail(RyExternalVariableRef *, uint32_t, RyExternalVariableRef result)
{
    Answer(result, "it broke");
    return 0;
}

// nsEval(expression): the expression's value, or "error N".
int Eval(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef result)
{
    if (count == 0) return 0;
    std::string expression = TextOf(arguments[0]);
    int error = s_engine->context_evaluate(expression.c_str(), 0, nullptr, 0, result);
    if (error != 0) Answer(result, "error " + std::to_string(error));
    return 1;
}

// nsTell message, argument: sends the message with the argument to the default stack and
// answers the status.
int Tell(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef result)
{
    if (count < 2) return 0;
    RyExternalObjectRef stack = nullptr;
    int error = s_engine->context_query(12, 0, &stack);
    if (error != 0)
    {
        Answer(result, "error " + std::to_string(error));
        return 1;
    }
    std::string message = TextOf(arguments[0]);
    uint32_t status = 9;
    error = s_engine->object_dispatch(stack, 0, message.c_str(), &arguments[1], 1, &status);
    s_engine->object_release(stack);
    Answer(result, "status " + std::to_string(status) + " error " + std::to_string(error));
    return 1;
}

const RyExternalHandlerInfo kHandlers[] = {
    {kRyExternalHandlerIsCommand, "nsGreet", Greet}, {kRyExternalHandlerIsFunction, "nsSum", Sum},
    {kRyExternalHandlerIsCommand, "nsBump", Bump},   {kRyExternalHandlerIsCommand, "nsFail", Fail},
    {kRyExternalHandlerIsFunction, "nsEval", Eval},  {kRyExternalHandlerIsCommand, "nsTell", Tell},
    {kRyExternalHandlerEnd, nullptr, nullptr},
};

const RyExternalInfo kInfo = {0, "newstyle", kHandlers};

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const RyExternalInfo *RyExternalDescribe()
{
    return &kInfo;
}

EXPORT int RyExternalInitialize(const RyExternalInterface *engine)
{
    s_engine = engine;
    s_initialized += 1;
    return engine->version == 7;
}

EXPORT void RyExternalFinalize()
{
    s_finalized += 1;
}

EXPORT int newStyleInitialized()
{
    return s_initialized;
}

EXPORT int newStyleFinalized()
{
    return s_finalized;
}
