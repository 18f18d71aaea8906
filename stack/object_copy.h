// What copying an object takes over of the object part, and the object-model rules the card and
// stack lookups match names and numbers by. The object base has no copy of its own yet, so the
// copies of stacks, cards and controls start here.
#pragma once

#include <cstdint>

#include "objects/object.h"
#include "objects/utilities_numbers.h"

// The id, name, flags and rectangle.
void RyCopyObjectFields(RyObject &to, const RyObject &from);

// Whether the name designates an object of that type word and name: caselessly its name, or
// the type word and the quoted name ("button \"OK\"").
bool RyMatchObjectName(RyNameRef name, const char *type_name, RyNameRef object_name);
