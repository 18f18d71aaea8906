// A new-style external for the tests: it describes its handlers, keeps the interface table it
// is given and works on values through the engine's variables. Counters the tests read back.
#include <cstdlib>
#include <cstring>
#include <string>

#include "objects/externals/interface.h"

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

std::string ArgumentText(RyExternalVariableRef *arguments, uint32_t count, uint32_t at)
{
    return at < count ? TextOf(arguments[at]) : std::string();
}

// nsObject(chunk, request, name, key, value): resolves the chunk and, by request, answers
// "exists", the property's value ("get"), sets it ("set") or redraws the object ("update",
// whole; "part", the rectangle 1,2,3,4). "error N" for a failure.
int Object(RyExternalVariableRef *arguments, uint32_t count, RyExternalVariableRef result)
{
    std::string chunk = ArgumentText(arguments, count, 0);
    std::string request = ArgumentText(arguments, count, 1);
    std::string name = ArgumentText(arguments, count, 2);
    std::string key = ArgumentText(arguments, count, 3);
    RyExternalObjectRef object = nullptr;
    int error = s_engine->object_resolve(chunk.c_str(), &object);
    std::string answer;
    if (error == 0)
    {
        if (request == "exists")
        {
            int exists = 0;
            error = s_engine->object_exists(object, &exists);
            answer = exists ? "yes" : "no";
        }
        else if (request == "get" || request == "set")
        {
            RyExternalVariableRef value = nullptr;
            s_engine->variable_create(&value);
            const char *keyed = key.empty() ? nullptr : key.c_str();
            if (request == "get")
            {
                error = s_engine->object_get(object, 0, name.c_str(), keyed, value);
                if (error == 0) answer = TextOf(value);
            }
            else
            {
                std::string text = ArgumentText(arguments, count, 4);
                s_engine->variable_store(value, kRyExternalValueUtf8CString,
                                         const_cast<char *>(text.c_str()));
                error = s_engine->object_set(object, 0, name.c_str(), keyed, value);
            }
            s_engine->variable_release(value);
        }
        else if (request == "update" || request == "part")
        {
            const int32_t rectangle[4] = {1, 2, 3, 4};
            error = s_engine->object_update(object, request == "part" ? 1 : 0, rectangle);
        }
        s_engine->object_release(object);
    }
    Answer(result, error == 0 ? answer : "error " + std::to_string(error));
    return 1;
}

const RyExternalHandlerInfo kHandlers[] = {
    {kRyExternalHandlerIsCommand, "nsGreet", Greet},
    {kRyExternalHandlerIsFunction, "nsSum", Sum},
    {kRyExternalHandlerIsCommand, "nsBump", Bump},
    {kRyExternalHandlerIsCommand, "nsFail", Fail},
    {kRyExternalHandlerIsFunction, "nsEval", Eval},
    {kRyExternalHandlerIsCommand, "nsTell", Tell},
    {kRyExternalHandlerIsFunction, "nsObject", Object},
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
