// The type codes of the objects scripts see, the same numbers as the chunk words that name
// them: what RyObject::GetType answers, what chunk expressions and object records compare. The
// object base, the control base and the dispatch root have none of their own and answer
// kRyTypeNone; every control is above kRyTypeCard.
#pragma once

#include <cstdint>

enum : uint32_t
{
    kRyTypeNone = 0,
    kRyTypeStack = 41,
    kRyTypeAudioClip = 43,
    kRyTypeVideoClip = 44,
    // A card's background, as chunk expressions address the groups it shares.
    kRyTypeBackground = 45,
    kRyTypeCard = 46,
    kRyTypeGroup = 48,
    // Any control, whatever its type, in chunk expressions ("control 3").
    kRyTypeAnyControl = 49,
    kRyTypeButton = 50,
    kRyTypeMenu = 51,
    kRyTypeScrollbar = 52,
    kRyTypePlayer = 53,
    kRyTypeImage = 54,
    kRyTypeGraphic = 55,
    kRyTypeEps = 56,
    kRyTypeMagnifier = 57,
    kRyTypeColorPalette = 58,
    kRyTypeWidget = 59,
    kRyTypeField = 60,
};
