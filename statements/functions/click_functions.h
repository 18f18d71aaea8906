// The functions that name the click stack, the click field and the image being edited, where the
// last press was, and what of the click field's text lay there. A chunk can start from the
// field and the image ("line 2 of the clickField").
#pragma once

#include "statements/functions/environment_functions.h"

#define RY_CLICK_FUNCTION(NAME)                                                                    \
    class NAME : public RyQueryFunction<RyStringRef>                                               \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_CLICK_FUNCTION(RyClickStackFunction);
RY_CLICK_FUNCTION(RyClickFieldFunction);
RY_CLICK_FUNCTION(RySelectedImageFunction);
RY_CLICK_FUNCTION(RyClickLocFunction);
RY_CLICK_FUNCTION(RyClickCharFunction);
RY_CLICK_FUNCTION(RyClickTextFunction);
RY_CLICK_FUNCTION(RyClickCharChunkFunction);
RY_CLICK_FUNCTION(RyClickChunkFunction);
RY_CLICK_FUNCTION(RyClickLineFunction);

// The click's coordinates, as integers.
class RyClickHFunction : public RyQueryFunction<int32_t>
{
  public:
    RyClickHFunction();
};
class RyClickVFunction : public RyQueryFunction<int32_t>
{
  public:
    RyClickVFunction();
};

#undef RY_CLICK_FUNCTION
