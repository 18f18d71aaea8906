// The template objects: one per kind, made at start-up, from which new stacks, cards and
// controls are copied, so that what a script sets on a template carries over to everything made
// afterwards. A kind whose class is not linked in, or that cannot be allocated, has no template.
#pragma once

#include <cstdint>

class RyObject;

// Numbered as the reset command numbers them.
enum RyTemplateIndex : uint32_t
{
    kRyTemplateAudioClip = 4,
    kRyTemplateButton = 5,
    kRyTemplateCard = 6,
    kRyTemplateEps = 7,
    kRyTemplateField = 8,
    kRyTemplateGraphic = 9,
    kRyTemplateGroup = 10,
    kRyTemplateImage = 11,
    kRyTemplatePlayer = 12,
    kRyTemplateScrollbar = 13,
    kRyTemplateStack = 14,
    kRyTemplateVideoClip = 15,
};

// Makes every template that can be made; the others stay empty and start-up goes on.
void RyTemplatesCreate();
// Deletes every template.
void RyTemplatesFree();
// The template of the index, null for none or for an index outside 4 to 15.
RyObject *RyTemplateGet(uint32_t index);
// A fresh template with the kind's defaults in place of the old one; false, the slot left
// empty, when none can be made.
bool RyTemplateReset(uint32_t index);
