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
    // "play" and "prepare" of a clip of the stack (the default stack when null) by name or by
    // id (27), or of a file or URL of that name. With no sound output an audio clip only stops
    // the sound that plays; with no platform player a video clip and a player show nothing, and
    // an action on a video clip finds none playing ("videoClip is not playing").
    static void ExecPlayAudioClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                  RyStringRef name, bool looping);
    static void ExecPlayVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                  RyStringRef name, bool looping, const RyPoint *at,
                                  RyStringRef options);
    static void ExecPrepareVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                     RyStringRef name, bool looping, const RyPoint *at,
                                     RyStringRef options);
    // Actions: 0 play, 2 step back, 3 step forward, 6 pause, 8 resume, 10 stop.
    static void ExecPlayVideoClipAction(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                        RyStringRef name, uint32_t action);
    static void ExecPlayLastVideoClipAction(RyExecContext &context, uint32_t action);
    static void ExecPlayPlayer(RyExecContext &context, RyObject *stack, uint32_t player_by,
                               RyStringRef name, uint32_t owner_kind, uint32_t action);
    // "record sound": recording needs the privacy permission (685); this build has no recorder,
    // so the result becomes "not supported". Pausing and resuming do nothing.
    static void ExecRecordSound(RyExecContext &context, RyStringRef path);
    static void ExecRecordPause(RyExecContext &context);
    static void ExecRecordResume(RyExecContext &context);
    // "answer effect" and "answer record": with no compressor or effect chooser here, each is
    // cancelled at once.
    static void ExecAnswerEffect(RyExecContext &context);
    static void ExecAnswerRecord(RyExecContext &context);
    // The legacy media queries: the sound that plays and the players that play video clips
    // ("done" for none, which is always so here), the effects and version of a platform player
    // there is none of (empty), and the recorder's formats and loudness, empty and 0 with
    // "not supported" in the result.
    static void EvalSound(RyExecContext &context, RyStringRef &r_sound);
    static void EvalMovies(RyExecContext &context, RyStringRef &r_movies);
    static void EvalQtEffects(RyExecContext &context, RyStringRef &r_effects);
    static void EvalQtVersion(RyExecContext &context, RyStringRef &r_version);
    static void EvalRecordCompressionTypes(RyExecContext &context, RyStringRef &r_types);
    static void EvalRecordFormats(RyExecContext &context, RyStringRef &r_formats);
    static void EvalRecordLoudness(RyExecContext &context, int32_t &r_loudness);
    // "mcisendstring": the command goes to the system's media control interface; its error
    // text goes into the result with an empty answer, else its reply is the answer.
    static void EvalMciSendString(RyExecContext &context, RyStringRef command,
                                  RyStringRef &r_reply);
};
