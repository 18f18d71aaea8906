// The control table, parent of every control class's table; its parent is the object table.
#pragma once

#include "objects/property_table.h"

extern const RyPropertyTable kRyControlPropertyTable;
