#include "stack/control/kinds.h"

namespace
{

RyControlConstructor s_constructors[256] = {};

} // namespace

void RyControlKindRegister(uint8_t kind, RyControlConstructor constructor)
{
    s_constructors[kind] = constructor;
}

RyControl *RyControlKindCreate(uint8_t kind)
{
    RyControlConstructor constructor = s_constructors[kind];
    return constructor != nullptr ? constructor() : nullptr;
}
