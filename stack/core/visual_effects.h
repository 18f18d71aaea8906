// The queue of card-transition effects. The visual effect command appends a record at the tail;
// the next card switch, or the unlock that brings the screen lock back to 0, plays the queue
// and empties it, so an effect is shown once, over the first change after it was asked for.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "platform/interface/screen_types.h"

class RyStack;

// One name and value given with an effect.
struct RyVisualEffectOption
{
    RyVisualEffectOption *next = nullptr;
    RyStringRef name = nullptr;
    RyStringRef value = nullptr;
};

// One queued effect: the words of its clause as codes, the texts as the script gave them.
struct RyVisualEffect
{
    RyVisualEffect *next = nullptr;
    RyStringRef name = nullptr;
    // Null when no sound was given, or an empty one.
    RyStringRef sound = nullptr;
    // Newest first: each option is pushed at the head as it is copied in.
    RyVisualEffectOption *options = nullptr;
    uint32_t type = 0;
    uint32_t direction = 0;
    uint32_t speed = 32;
    uint32_t image = 0;
};

// The effect rate: the milliseconds of a very slow effect.
extern uint16_t RyEffectRate;

// Effect, direction, speed and target codes of the clause's words.
enum : uint32_t
{
    kRyEffectDirectionClose = 3,
    kRyEffectDirectionTop = 13,
    kRyEffectBarn = 14,
    kRyEffectDissolve = 17,
    kRyEffectPlain = 19,
    kRyEffectSpeedVerySlow = 30,
    kRyEffectSpeedSlow = 31,
    kRyEffectSpeedNormal = 32,
    kRyEffectSpeedFast = 33,
    kRyEffectSpeedVeryFast = 34,
    kRyEffectImageBlack = 37,
    kRyEffectImageCard = 38,
    kRyEffectImageGray = 39,
    kRyEffectImageInverse = 40,
    kRyEffectImageWhite = 41,
};

// Releases the texts and every option, then the record.
void RyVisualEffectDestroy(RyVisualEffect *effect);
// Takes the record at the tail of the queue.
void RyVisualEffectAppend(RyVisualEffect *effect);
// The whole queue, oldest first; the queue is empty afterwards.
RyVisualEffect *RyVisualEffectsTake();
// The oldest queued effect, null when none is queued.
RyVisualEffect *RyVisualEffectsFirst();
bool RyVisualEffectsQueued();
// Every queued effect destroyed, oldest first, without being played.
void RyVisualEffectsDiscard();
// Plays, or discards, every queued effect over the area of the stack's window (stack
// coordinates), from the stack's snapshot (stack/core/effect_play.cpp); whether the abort key
// cut them short. Effects play silently: a named audio clip becomes the current sound.
void RyRunVisualEffects(RyStack &stack, const RyRectangle &area, bool &r_interrupted);

// The area "lock screen for visual effect" recorded, which the unlock to 0 plays over.
void RyRedrawSetEffectArea(RyStack *stack, const RyRectangle &area);
// One unlock of the screen; reaching 0 with effects queued plays them over the recorded area,
// else over the default stack's current card. Answers whether the effects were cut short.
bool RyRedrawUnlockScreenWithEffects();
