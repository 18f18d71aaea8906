// What the last presses left behind for scripts to ask about: the field pressed last, and the
// image whose paint selection is being edited; with the click stack the dispatch keeps and the
// object with the keyboard focus, found through live handles only.
#pragma once

#include "objects/object/handle.h"

class RyControl;

extern RyObjectHandle *RyClickField;
extern RyObjectHandle *RyActiveImage;

// Each null when there is none or it is gone.
RyObject *RyClickStackGet();
RyControl *RyClickFieldGet();
RyControl *RyActiveImageGet();
// The focused control of the default stack's current card, else that card.
RyObject *RyFocusedObjectGet();
// A press on the control: a field becomes the click field.
void RyClickRecordPress(RyControl &control);
// Forgets both records.
void RyClickRecordsReset();
