// What copying an object takes over of the object part, and the object-model rules the card and
// stack lookups match numbers by (names match by the utility library's rule). The object base
// has no copy of its own yet, so the copies of stacks, cards and controls start here.
#pragma once

#include <cstdint>

#include "objects/object/object.h"
#include "objects/utilities/numbers.h"

// The id, name, flags and rectangle.
void RyCopyObjectFields(RyObject &to, const RyObject &from);
