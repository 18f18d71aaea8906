// The runtime library's media routines that the start and stop commands call. This build has
// no platform player, sound channel or recorder: starting and stopping find nothing playing.
#pragma once

#include "script/exec_context.h"

class RyObject;

struct RyExecMultimedia
{
    // "start player": the player's platform start.
    static void ExecStartPlayer(RyExecContext &context, RyObject *player);
    // "stop playing" without an object: the current sound stops.
    static void ExecStopPlaying(RyExecContext &context);
    // "stop playing" or "stop player" with an object: a player pauses, any other object stops
    // the current sound.
    static void ExecStopPlayer(RyExecContext &context, RyObject *object);
    static void ExecStopRecording(RyExecContext &context);
    // "answer effect" and "answer record": with no compressor or effect chooser here, each is
    // cancelled at once.
    static void ExecAnswerEffect(RyExecContext &context);
    static void ExecAnswerRecord(RyExecContext &context);
    // "mcisendstring": the command goes to the system's media control interface; its error
    // text goes into the result with an empty answer, else its reply is the answer.
    static void EvalMciSendString(RyExecContext &context, RyStringRef command,
                                  RyStringRef &r_reply);
};
