// The functions that answer what the last find matched and what is selected: the text, its
// chunk and line descriptions, its location, and the found field. A chunk can start from any of
// them ("char 2 of the foundText").
#pragma once

#include "script/nodes/environment_functions.h"

#define RY_FOUND_FUNCTION(NAME)                                                                    \
    class NAME : public RyQueryFunction<RyStringRef>                                               \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_FOUND_FUNCTION(RyFoundTextFunction);
RY_FOUND_FUNCTION(RyFoundChunkFunction);
RY_FOUND_FUNCTION(RyFoundLineFunction);
RY_FOUND_FUNCTION(RyFoundLocFunction);
RY_FOUND_FUNCTION(RyFoundFieldFunction);
RY_FOUND_FUNCTION(RySelectedTextFunction);
RY_FOUND_FUNCTION(RySelectedChunkFunction);
RY_FOUND_FUNCTION(RySelectedLineFunction);
RY_FOUND_FUNCTION(RySelectedLocFunction);

#undef RY_FOUND_FUNCTION
