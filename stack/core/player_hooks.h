// How the stacks reach the players, which live above them: before a stack renders its players
// work out again whether they draw into the card, a stack whose window goes stops its players,
// a new tool reaches every player, and a video clip reference finds the clips now playing. The
// players' layer fills these in; unset, nothing is done.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyObject;
class RyContext;

struct RyStackPlayerHooks
{
    // The stack's players (every player for none) synchronised with the context, or none.
    void (*sync)(RyObject *stack, RyContext *context);
    void (*stop_of_stack)(RyObject *stack);
    void (*tool_changed)(uint32_t tool);
    // The player the play command made for a clip of that name, caselessly; none when no such
    // clip is playing.
    RyObject *(*find_playing_video_clip)(RyStringRef name);
};

extern RyStackPlayerHooks RyStackPlayerLayer;
