// The runtime library's media routines that the play, start and stop commands call: players
// through their platform player; this build has no sound channel or recorder.
#pragma once

#include "script/exec_context.h"

class RyObject;
struct RyEnumTable;
struct RyPropertyCustomInfo;

// Where sounds play: "external" 0, "internal" 1 (multimedia_values.cpp).
extern const RyEnumTable kRyMultimediaPlayDestinationEnum;
// The recorder's file format as a custom type of the property tables.
extern const RyPropertyCustomInfo kRyMultimediaRecordFormatType;

struct RyExecMultimedia
{
    // "start player": the player prepares and starts.
    static void ExecStartPlayer(RyExecContext &context, RyObject *player);
    // "stop playing" without an object: the current sound stops.
    static void ExecStopPlaying(RyExecContext &context);
    // "stop playing" or "stop player" with an object: a video clip's player closes, another
    // player pauses, any other object stops the current sound.
    static void ExecStopPlayer(RyExecContext &context, RyObject *object);
    static void ExecStopRecording(RyExecContext &context);
    // "play" and "prepare" of a clip of the stack (the default stack when null) by name or by
    // id (27), or of a file of that name. With no sound output an audio clip only stops the
    // sound that plays. A video clip or movie file plays in a new player copied from the template
    // player, 1 by 1 at the point or the card's centre (hidden when prepared), which goes when it
    // stops or fails to play; "no data in videoClip" when there is neither clip nor file.
    static void ExecPlayAudioClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                  RyStringRef name, bool looping);
    static void ExecPlayVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                  RyStringRef name, bool looping, const RyPoint *at,
                                  RyStringRef options);
    static void ExecPrepareVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                     RyStringRef name, bool looping, const RyPoint *at,
                                     RyStringRef options);
    // The body of both: a clip's data goes to a temporary file the player deletes when done.
    static void PlayVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                              RyStringRef name, bool looping, const RyPoint *at,
                              RyStringRef options, bool prepare);
    // Actions: 0 play, 2 step back, 3 step forward, 6 pause, 8 resume, 10 stop. The action goes
    // to the played video clip of that name or player id, the newest without one, or the card's
    // player: play and resume start it (and close it when it cannot), stop closes a video
    // clip's player and pauses any other; with none the result is "videoClip is not playing".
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
    // The legacy media queries: the sound that plays ("done", as none ever does here) and the
    // names of the players that play video clips, a line each ("done" for none), the effects and
    // version of a platform player there is none of (empty), and the recorder's formats and
    // loudness, empty and 0 with "not supported" in the result.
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

    // The engine-wide settings, back to their defaults at start-up. The recorder's are kept,
    // never used: its codes are the first four characters (zero bytes fill a shorter text), the
    // sample size snaps to 8 or 16, the channels to 1 or 2 and the rate (kHz) to the recorder's
    // nearest. Idle rates below 2 become 1. The play loudness is the engine's own output volume
    // (also while a sound plays), clamped to 100 and passed on to the video clips' players and
    // the templates.
    static void GetRecordCompression(RyExecContext &context, RyStringRef &r_value);
    static void SetRecordCompression(RyExecContext &context, RyStringRef value);
    static void GetRecordInput(RyExecContext &context, RyStringRef &r_value);
    static void SetRecordInput(RyExecContext &context, RyStringRef value);
    static void GetRecordSampleSize(RyExecContext &context, uint16_t &r_value);
    static void SetRecordSampleSize(RyExecContext &context, uint16_t value);
    static void GetRecordChannels(RyExecContext &context, uint16_t &r_value);
    static void SetRecordChannels(RyExecContext &context, uint16_t value);
    static void GetRecordRate(RyExecContext &context, double &r_value);
    static void SetRecordRate(RyExecContext &context, double value);
    static void GetQtIdleRate(RyExecContext &context, uint16_t &r_value);
    static void SetQtIdleRate(RyExecContext &context, uint16_t value);
    static void GetDontUseQT(RyExecContext &context, bool &r_value);
    static void SetDontUseQT(RyExecContext &context, bool value);
    static void GetDontUseQTEffects(RyExecContext &context, bool &r_value);
    static void SetDontUseQTEffects(RyExecContext &context, bool value);
    static void GetRecording(RyExecContext &context, bool &r_value);
    static void SetRecording(RyExecContext &context, bool value);
    static void GetPlayLoudness(RyExecContext &context, uint16_t &r_value);
    static void SetPlayLoudness(RyExecContext &context, uint16_t value);
    // The play destination is the template audio clip's "external" flag: 1 "internal" while it
    // is clear (and while there is no template); a value other than 0 clears it, 0 sets it.
    static void GetPlayDestination(RyExecContext &context, uint32_t &r_value);
    static void SetPlayDestination(RyExecContext &context, uint32_t value);
    // The recorder's format number, kept as set (0 at start-up). Its text is never understood:
    // parsing answers 0 and fails, formatting answers empty.
    static void GetRecordFormat(RyExecContext &context, uint32_t &r_value);
    static void SetRecordFormat(RyExecContext &context, uint32_t value);
    static void ParseRecordFormat(RyExecContext &context, RyStringRef text, uint32_t &r_format);
    static void FormatRecordFormat(RyExecContext &context, uint32_t format, RyStringRef &r_text);
    static void FreeRecordFormat(RyExecContext &context, uint32_t &x_format);
};
