// The enumerations and sets whose tags the property rows of several object classes share. They
// are constant data here so that typed property access and every class's rows read one copy;
// a row of an enumeration holds one element's value, a row of a set a combination of elements
// whose values are bit numbers. Several tags may share a value: turning a value back into text
// meets more than one candidate, and the first in stored order is the one shown.
#pragma once

#include <cstddef>
#include <cstdint>

struct RyEnumElement
{
    // An empty tag stands for the empty string.
    const char *tag;
    uint32_t value;
    // The tag may be read but not set.
    bool read_only;
};

struct RyEnumTable
{
    const char *name;
    size_t count;
    const RyEnumElement *elements;
};

extern const RyEnumTable kRyEncodingEnum;
extern const RyEnumTable kRyTextAlignEnum;
extern const RyEnumTable kRyStackStyleEnum;
extern const RyEnumTable kRyAcceleratorModifiersSet;
extern const RyEnumTable kRyButtonMenuModeEnum;
extern const RyEnumTable kRyButtonStyleEnum;
extern const RyEnumTable kRyFieldStyleEnum;
extern const RyEnumTable kRyGraphicStyleEnum;
extern const RyEnumTable kRyScrollbarStyleEnum;

// The table of a description name such as "Interface.TextAlign", or null.
const RyEnumTable *RyEnumTableFind(const char *name);
