// What a call site learns of the handler its name reached: the calling object's own handler,
// found first on the message path, and the handler lists' change count when it was found.
#pragma once

#include <cstdint>

class RyObject;
class RyObjectHandler;

struct RyDirectCall
{
    RyObject *object = nullptr;
    RyObjectHandler *handler = nullptr;
    uint64_t changes = 0;
};
