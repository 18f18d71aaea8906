// Buttons and fields of a classic card or background, with their flags, styles and texts.
#pragma once

#include "objects/io/hypercard_records.h"

class RyControl;
class RyObject;
class RyStack;

// The control made from the part, its contents attached, with the next id of the stack; null
// when the template is missing or memory runs out.
RyControl *RyHyperCardConvertButton(const RyHyperCardStack &record, const RyHyperCardPart &part,
                                    const std::vector<const RyHyperCardContent *> &contents,
                                    RyObject *owner, uint32_t id);
RyControl *RyHyperCardConvertField(const RyHyperCardStack &record, const RyHyperCardPart &part,
                                   const std::vector<const RyHyperCardContent *> &contents,
                                   RyObject *owner, uint32_t id);
