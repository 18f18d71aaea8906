// A classic external that idles: "xIdleStart" installs its idle function on the default stack,
// "xIdleStop" takes it away, "xIdleRate" sets the idle rate to its argument; each run of the
// function is counted, and the count is exported.
#include <cstdint>
#include <cstdlib>

#include "classic_external.h"

namespace
{

Callback *s_callbacks = nullptr;
int s_runs = 0;

void OnIdle()
{
    s_runs += 1;
}

void Call(int slot, const void *argument, int *r_error)
{
    int result = 1;
    char *answer = s_callbacks[slot](argument, nullptr, nullptr, &result);
    free(answer);
    *r_error = result != 0;
}

void Start(char **, int, char **, int *, int *r_error)
{
    Call(0, reinterpret_cast<const void *>(OnIdle), r_error);
}

void Stop(char **, int, char **, int *, int *r_error)
{
    Call(0, nullptr, r_error);
}

void Rate(char **argv, int argc, char **, int *, int *r_error)
{
    intptr_t rate = argc > 0 ? intptr_t(atol(argv[0])) : 0;
    Call(2, reinterpret_cast<const void *>(rate), r_error);
}

Entry s_table[] = {{"xIdleStart", "C", nullptr, Start, nullptr},
                   {"xIdleStop", "C", nullptr, Stop, nullptr},
                   {"xIdleRate", "C", nullptr, Rate, nullptr},
                   {nullptr, nullptr, nullptr, nullptr, nullptr}};

} // namespace

extern "C" __attribute__((visibility("default"))) void
getXtable(Callback *callbacks, void (*)(void *), const char **r_name, Entry **r_table,
          void (**r_free)(void *))
{
    s_callbacks = callbacks;
    *r_name = "idler";
    *r_table = s_table;
    *r_free = free;
}

extern "C" __attribute__((visibility("default"))) int xidleRuns()
{
    return s_runs;
}
