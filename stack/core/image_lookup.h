// The image a reference names as seen from an object, as the "resolve image" command, the
// image cursors and button icons find it.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class RyObject;

// By id or, with a name, by name (caselessly): first in the stacks of the behaviours of the
// object and of each owner up to its stack, then in the object's own stack, the other stacks of
// its file, and last the files of the other main stacks the engine holds. Null when none is.
RyObject *RyStackResolveImage(RyObject *object, uint32_t id, RyNameRef name);
