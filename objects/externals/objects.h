// The interface table's operations on script objects by name: an object chunk's text resolved
// to a handle, properties read and written by name, and a redraw request.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "objects/externals/interface.h"

class RyObject;

// The text parsed as one object chunk expression, its errors unrecorded, and resolved in a copy
// of the current context: 27 when it does not parse, 18 when it names no object.
RyExternalError RyExternalResolveChunk(RyStringRef text, RyObject *&r_object);

RyExternalError RyExternalObjectResolve(const char *chunk, RyExternalObjectRef *r_object);
RyExternalError RyExternalObjectGet(RyExternalObjectRef object, uint32_t unused, const char *name,
                                    const char *key, RyExternalVariableRef value);
RyExternalError RyExternalObjectSet(RyExternalObjectRef object, uint32_t unused, const char *name,
                                    const char *key, RyExternalVariableRef value);
RyExternalError RyExternalObjectUpdate(RyExternalObjectRef object, uint32_t flags,
                                       const int32_t *rectangle);
