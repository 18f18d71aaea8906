// Values that stand for objects of a JavaScript host. On a web platform the engine hands these
// to scripts and back; here nothing makes them but the extension module that offers the type,
// so the type exists and behaves, and the engine never creates a value of its own.
#pragma once

#include "foundation/types/typeinfo.h"
#include "foundation/values/value.h"

// Called with the id when the last reference to a value goes.
using RyJSObjectRelease = void (*)(void *id);

// The type, made by the extension module's initialiser; null until then.
extern RyTypeInfoRef kRyJSObjectTypeInfo;

// Makes the type unless it exists; false when it cannot be made.
[[nodiscard]] bool RyJSObjectTypeInfoInitialize();
// A value holding the id and its release function (or null); false with an error pending
// when the type is not made or memory runs out.
[[nodiscard]] bool RyJSObjectCreate(void *id, RyJSObjectRelease release, RyValueRef &r_value);
void *RyJSObjectGetID(RyValueRef value);
