// Object pickles: the bytes that carry stacks, cards and controls through the clipboard and
// back. A pickle is one tagged block per object, back to back: "VURA2700" with the object's
// record in the 2700, 5500 and 7000 formats, so that an engine that knows only an older one
// still takes it, or "VURA8100" with one record. Each record is the Mac character flag, the
// object's logical font table, its stored form (a card's followed by its controls, a stack's by its
// substacks) and a zero byte.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"

class RyObject;
class RyStack;
struct RyObjectPickleContext;

// A context to write blocks into; null when out of memory.
RyObjectPickleContext *RyObjectPickleBegin(bool multi_format);
// Appends the object's block; part is 0 or the id of the card the object is copied from. A
// failure sets the context's error flag, and every later write does nothing.
void RyObjectPickleWrite(RyObjectPickleContext *context, RyObject *object, uint32_t part);
// The bytes written, and frees the context; false when a write failed or memory ran out.
[[nodiscard]] bool RyObjectPickleFinish(RyObjectPickleContext *context, RyDataRef &r_data);

// The objects of a pickle, new and owned by nobody yet, in the order they were written;
// controls carry their per-card data keyed to the destination's current card. False, with
// nothing made, for empty, damaged or cut data. The caller frees the array with delete[].
[[nodiscard]] bool RyObjectPickleRead(RyDataRef data, RyStack *destination, RyObject **&r_objects,
                                      uint32_t &r_count);

// Deletes an object a pickle read that found no place: a card with the controls it brought.
void RyObjectPickleDiscard(RyObject *object);

// Makes the holder of a styled-text record; the fields give it at start-up, and until then such
// a record does not read.
using RyObjectPickleStyledTextMaker = RyObject *(*)();
void RyObjectPickleSetStyledTextMaker(RyObjectPickleStyledTextMaker make);

// Empties the main clipboard and puts the pickle on it as its objects; a lone image among them
// also goes as a picture other programs can paste (an image without data sends only the
// objects). False when the board cannot be had or a store fails.
[[nodiscard]] bool RyObjectPickleStoreOnClipboard(RyDataRef pickle, RyObject *lone);
