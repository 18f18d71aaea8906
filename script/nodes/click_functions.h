// The functions that name the click stack, the click field and the image being edited. A chunk
// can start from the field and the image ("line 2 of the clickField").
#pragma once

#include "script/nodes/environment_functions.h"

#define RY_CLICK_FUNCTION(NAME)                                                                    \
    class NAME : public RyQueryFunction<RyStringRef>                                               \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_CLICK_FUNCTION(RyClickStackFunction);
RY_CLICK_FUNCTION(RyClickFieldFunction);
RY_CLICK_FUNCTION(RySelectedImageFunction);

#undef RY_CLICK_FUNCTION
