// The one sound that "play" started, held through a handle, and the stack that asked to hear when
// it stops. The clips' layer installs how a sound stops; without it stopping only lets the sound
// go and tells the registered stack.
#pragma once

#include "objects/object/handle.h"

class RyStack;

extern RyObjectHandle *RyCurrentSound;

// Makes the clip the current sound, the stack (or none) hearing "playStopped" when it ends; a
// stack deleted meanwhile hears nothing.
void RyCurrentSoundSet(RyObject *clip, RyStack *notify);
// Empties the handle; a registered stack's current card gets "playStopped" with the clip's name.
void RyCurrentSoundRelease();
// Registers the stack to hear the end unless one is registered.
void RyCurrentSoundNotifyIfUnset(RyStack *stack);
// A stack that closes no longer hears when the sound stops; the sound plays on.
void RyCurrentSoundForgetStack(RyStack *stack);
// Stops the current sound, when there is one, and releases it.
void RyCurrentSoundStop();
// How the clips' layer stops the sound it plays; it releases the sound itself.
extern void (*RyCurrentSoundStopHook)(RyObject *clip);
