// A classic external whose one function asks the engine back through its callback table:
// "eval:" evaluates the rest, "run:" runs it as script, "lib:" loads the named library and
// looks up a symbol in it.
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using Callback = char *(*)(const void *, const void *, const void *, int *);
using Handler = void (*)(char **argv, int argc, char **r_reply, int *r_pass, int *r_error);

struct Entry
{
    const char *name;
    const char *type;
    void *unused_1;
    Handler function;
    void *unused_2;
};

Callback *s_callbacks = nullptr;

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// xAsk(request): the engine's answer, or "failed" with the callback's code.
void Ask(char **argv, int argc, char **r_reply, int *, int *)
{
    std::string request = argc > 0 ? argv[0] : "";
    int result = 9;
    std::string answer;
    if (StartsWith(request, "eval:"))
    {
        char *value = s_callbacks[29](request.c_str() + 5, nullptr, nullptr, &result);
        if (value != nullptr) answer = value;
        free(value);
    }
    else if (StartsWith(request, "run:"))
        s_callbacks[28](request.c_str() + 4, nullptr, nullptr, &result);
    else if (StartsWith(request, "lib:"))
    {
        void *library = nullptr;
        s_callbacks[51](request.c_str() + 4, &library, nullptr, &result);
        if (result == 0)
        {
            void *address = nullptr;
            s_callbacks[53](library, "plainAnswer", &address, &result);
            if (result == 0) answer = std::to_string(reinterpret_cast<int (*)()>(address)());
            int ignored = 0;
            s_callbacks[52](library, nullptr, nullptr, &ignored);
        }
    }
    *r_reply = strdup(result == 0 ? answer.c_str() : ("failed " + std::to_string(result)).c_str());
}

Entry s_table[] = {
    {"xAsk", "f", nullptr, Ask, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

extern "C" __attribute__((visibility("default"))) void
getXtable(Callback *callbacks, void (*)(void *), const char **r_name, Entry **r_table,
          void (**r_free)(void *))
{
    s_callbacks = callbacks;
    *r_name = "callbacks";
    *r_table = s_table;
    *r_free = free;
}
