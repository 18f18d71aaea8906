// The value types of the object table's rows that read and write their own text: the layer,
// a named colour, the shadow and the text style. Each parses a script's text into its payload
// (recording its execution error when the text is not one) and formats the payload back.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"
#include "script/property_table.h"

// A colour with the name it was given by; no name (null) and the empty flag mean no colour.
struct RyNamedColor
{
    RyStringRef name;
    RyColor color;
    bool empty;
};

// The shadow: a flag ("true" or "false") or an offset.
struct RyShadowValue
{
    uint8_t is_flag;
    uint8_t spare;
    uint16_t value;
};

extern const RyPropertyCustomInfo kRyLayerType;
extern const RyPropertyCustomInfo kRyNamedColorType;
extern const RyPropertyCustomInfo kRyShadowType;
extern const RyPropertyCustomInfo kRyTextStyleType;
