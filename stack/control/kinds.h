// The stack-file kind bytes of object records and the table from a control kind to the
// constructor of its class. Readers of stacks, cards and groups make controls by kind; the
// control classes live in a library that builds on this one, so each registers its constructor
// here at start-up instead of being named by the readers.
#pragma once

#include <cstdint>

class RyControl;
class RyObject;

enum RyObjectKind : uint8_t
{
    kRyKindStack = 3,
    kRyKindCard = 4,
    kRyKindGroup = 5,
    kRyKindGroupEnd = 6,
    kRyKindControlReference = 7,
    kRyKindButton = 8,
    kRyKindButtonCardData = 9,
    kRyKindField = 10,
    kRyKindFieldCardData = 11,
    kRyKindParagraph = 12,
    kRyKindAttributedParagraph = 26,
    kRyKindImage = 14,
    kRyKindScrollbar = 15,
    kRyKindMagnifier = 16,
    kRyKindColorPalette = 17,
    kRyKindGraphic = 18,
    kRyKindEps = 19,
    kRyKindAudioClip = 20,
    kRyKindVideoClip = 21,
    kRyKindPlayer = 23,
    kRyKindStyledText = 25,
    kRyKindWidget = 28,
};

using RyControlConstructor = RyControl *(*)();

// Fills or, with null, clears the slot of a kind; the constructor the slot held before, so that
// whoever replaces a class for a while can put it back.
RyControlConstructor RyControlKindRegister(uint8_t kind, RyControlConstructor constructor);
// A new control of the kind; null when no class has registered for it or memory ran out.
RyControl *RyControlKindCreate(uint8_t kind);

// The same for the objects a stack keeps beside its controls (audio and video clips): their
// classes live in the controls library too.
using RyClipConstructor = RyObject *(*)();
void RyClipKindRegister(uint8_t kind, RyClipConstructor constructor);
RyObject *RyClipKindCreate(uint8_t kind);
