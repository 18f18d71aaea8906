// Turns the records of a classic stack into a new main stack: one card per card in page order,
// one group per background, buttons and fields with their per-card texts. The controls
// install it as the reader's builder at start-up.
#pragma once

#include "objects/io/hypercard_records.h"

class RyStack;

// The new stack, owned by the caller; null when it cannot be made.
RyStack *RyHyperCardBuildStack(RyHyperCardStack &record);
// The engine's built-in icon for a classic stack's icon id.
uint32_t RyHyperCardMapIcon(const RyHyperCardStack &record, uint16_t id);
// A classic text style word as the engine's text style.
uint16_t RyHyperCardConvertStyle(uint16_t style);
