// What a classic external library sees of the engine, written from the library's side as a
// third party's would be: the callback table's entry, a handler and the table of handlers it
// hands back.
#pragma once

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
