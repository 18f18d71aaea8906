// A classic external for the tests: a UTF-8 command that also exists in native form, a native
// function, a command that fails, one that passes, and counters the tests read back.
#include <cstdlib>
#include <cstring>
#include <string>

#include "classic_external.h"

namespace
{

Callback *s_callbacks = nullptr;

char *Copy(const std::string &text)
{
    return strdup(text.c_str());
}

// xGreet: the UTF-8 form answers "hello" and the argument, and stores it in gSeen.
void Greet(char **argv, int argc, char **r_reply, int *, int *)
{
    std::string name = argc > 0 ? argv[0] : "";
    int result = 1;
    s_callbacks[31]("gSeen", name.c_str(), nullptr, &result);
    *r_reply = Copy("hello " + name + (result == 0 ? "" : " (unstored)"));
}

// The native form of xGreet, never listed because the UTF-8 one exists.
void GreetNative(char **, int, char **r_reply, int *, int *)
{
    *r_reply = Copy("native");
}

// xTwice(text): the argument twice, with the argument count in front.
void Twice(char **argv, int argc, char **r_reply, int *, int *)
{
    std::string text = argc > 0 ? argv[0] : "";
    *r_reply = Copy(std::to_string(argc) + ":" + text + text);
}

void Fail(char **, int, char **r_reply, int *, int *r_error)
{
    *r_reply = Copy("it broke");
    *r_error = 1;
}

void Pass(char **, int, char **r_reply, int *r_pass, int *)
{
    *r_reply = Copy("passed on");
    *r_pass = 1;
}

Entry s_table[] = {
    {"xGreet", "C", nullptr, GreetNative, nullptr}, {"xGreet", "c", nullptr, Greet, nullptr},
    {"xTwice", "F", nullptr, Twice, nullptr},       {"xFail", "C", nullptr, Fail, nullptr},
    {"xPass", "C", nullptr, Pass, nullptr},         {nullptr, nullptr, nullptr, nullptr, nullptr},
};

int s_version = 0;
int s_shutdowns = 0;

} // namespace

extern "C" __attribute__((visibility("default"))) void setExternalInterfaceVersion(int version)
{
    s_version = version;
}

extern "C" __attribute__((visibility("default"))) void
getXtable(Callback *callbacks, void (*)(void *), const char **r_name, Entry **r_table,
          void (**r_free)(void *))
{
    s_callbacks = callbacks;
    *r_name = "greeter";
    *r_table = s_table;
    *r_free = free;
}

extern "C" __attribute__((visibility("default"))) void shutdownXtable()
{
    s_shutdowns += 1;
}

extern "C" __attribute__((visibility("default"))) int xtableVersion()
{
    return s_version;
}

extern "C" __attribute__((visibility("default"))) int xtableShutdowns()
{
    return s_shutdowns;
}
