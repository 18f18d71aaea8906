// The objects a chunk expression names, found through the dispatcher, the stacks, their cards
// and the controls those place. The chunk walks its levels from the stack down and asks here
// at each step; nothing here records an error: a lookup that finds nothing answers null.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"

class RyObject;

// The default stack, or null.
RyObject *RyLookupDefaultStack();
// The engine-wide objects a chunk can start from, or null while there is none.
RyObject *RyLookupMenuObject();
RyObject *RyLookupTarget(uint32_t &r_part_id);
RyObject *RyLookupTopStack();
RyObject *RyLookupMouseStack();
// A stack by name or id seen from a stack: itself, the substacks of its main stack, then
// every main stack and their substacks; without one, only the latter, a name not yet loaded
// being searched for as a stack file.
RyObject *RyLookupStackByName(RyObject *from, RyNameRef name);
RyObject *RyLookupStackById(RyObject *from, uint32_t id);
// The stack itself or a substack of its main stack; a number counts the stack's own substacks.
RyObject *RyLookupSubstackByName(RyObject *stack, RyNameRef name);
RyObject *RyLookupSubstackById(RyObject *stack, uint32_t id);
// The stack's current card, made from the card template when the stack has none.
RyObject *RyLookupCurrentCard(RyObject *stack);
// The card gone to before the stack's current card, from the recent cards; null when they
// hold none.
RyObject *RyLookupRecentCard(RyObject *stack);
// The menu bar group shown, else the default menu bar; null when neither exists.
RyObject *RyLookupMenubar();
// The control the mouse is over, on the current card of the mouse stack; null without a mouse
// stack.
RyObject *RyLookupMouseControl();
// A card of the stack by the level's kind: the ordinals first to tenth, last, middle, any,
// next, previous and this; 27 by id; 28 by name, where a number names the card at that place.
// Only marked cards are seen when asked, and only the cards that place the group (a
// background) when one is given.
RyObject *RyLookupCard(RyObject *stack, uint32_t kind, RyStringRef value, bool marked_only,
                       RyObject *holding);
// A background of the stack (a group that acts as one) by the level's kind as for cards; "this
// background" is the group being edited, else the current card's.
RyObject *RyLookupBackground(RyObject *stack, uint32_t kind, RyStringRef value);
// A control of the type (49 any control, 48 groups) on a card, seen through the part (0, 45
// background, 46 card), or in a group, by the level's kind as for cards.
RyObject *RyLookupControl(RyObject *container, uint32_t kind, RyStringRef value, uint32_t type,
                          uint32_t part);
// An audio (43) or video (44) clip of the stack by the level's kind as for cards, "this" but
// excepted; by name, the audio clip now playing when the stack lists none of the name.
RyObject *RyLookupClip(RyObject *stack, uint32_t kind, RyStringRef value, uint32_t type);
// Whether the object is a card that places the control.
bool RyLookupCardHoldsControl(RyObject *card, RyObject *control);
// The objects of the type the object holds: a stack its cards (marked ones only when asked),
// its backgrounds, its audio or video clips, or the controls of its current card; a card its
// controls seen through the part; a group its cards or its controls, never itself. Anything else
// holds none.
uint32_t RyLookupCountObjects(RyObject *object, uint32_t type, uint32_t part, bool marked_only);
