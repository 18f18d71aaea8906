/*
 * Two 256-slot tables, one for controls and one for clips, are indexed straight by the kind byte,
 * so a uint8_t cannot run past them; creating calls whatever constructor the slot holds, or gives
 * null when it is empty.
 */
#include "stack/control/kinds.h"

namespace
{

RyControlConstructor s_constructors[256] = {};
RyClipConstructor s_clip_constructors[256] = {};

} // namespace

RyControlConstructor RyControlKindRegister(uint8_t kind, RyControlConstructor constructor)
{
    RyControlConstructor before = s_constructors[kind];
    s_constructors[kind] = constructor;
    return before;
}

RyControl *RyControlKindCreate(uint8_t kind)
{
    RyControlConstructor constructor = s_constructors[kind];
    return constructor != nullptr ? constructor() : nullptr;
}

void RyClipKindRegister(uint8_t kind, RyClipConstructor constructor)
{
    s_clip_constructors[kind] = constructor;
}

RyObject *RyClipKindCreate(uint8_t kind)
{
    RyClipConstructor constructor = s_clip_constructors[kind];
    return constructor != nullptr ? constructor() : nullptr;
}
