// Starting and stopping media, with nothing that plays in this build.
#include "exec/interface/multimedia.h"

void RyExecMultimedia::ExecStartPlayer(RyExecContext &, RyObject *) {}

void RyExecMultimedia::ExecStopPlaying(RyExecContext &) {}

void RyExecMultimedia::ExecStopPlayer(RyExecContext &context, RyObject *)
{
    ExecStopPlaying(context);
}

void RyExecMultimedia::ExecStopRecording(RyExecContext &) {}

void RyExecMultimedia::ExecPlayAudioClip(RyExecContext &context, RyObject *, uint32_t, RyStringRef,
                                         bool)
{
    // Without a sound output there is nothing to play it on.
    ExecStopPlaying(context);
}

void RyExecMultimedia::ExecPlayVideoClip(RyExecContext &, RyObject *, uint32_t, RyStringRef, bool,
                                         const RyPoint *, RyStringRef)
{
}

void RyExecMultimedia::ExecPrepareVideoClip(RyExecContext &, RyObject *, uint32_t, RyStringRef,
                                            bool, const RyPoint *, RyStringRef)
{
}

void RyExecMultimedia::ExecPlayVideoClipAction(RyExecContext &context, RyObject *, uint32_t,
                                               RyStringRef, uint32_t action)
{
    ExecPlayLastVideoClipAction(context, action);
}

void RyExecMultimedia::ExecPlayLastVideoClipAction(RyExecContext &context, uint32_t)
{
    context.SetTheResultToStaticCString("videoClip is not playing");
}

void RyExecMultimedia::ExecPlayPlayer(RyExecContext &, RyObject *, uint32_t, RyStringRef, uint32_t,
                                      uint32_t)
{
}

void RyExecMultimedia::ExecRecordSound(RyExecContext &context, RyStringRef)
{
    if (!context.EnsurePrivacyIsAllowed()) return;
    context.SetTheResultToStaticCString("not supported");
}

void RyExecMultimedia::ExecRecordPause(RyExecContext &) {}

void RyExecMultimedia::ExecRecordResume(RyExecContext &) {}

void RyExecMultimedia::EvalSound(RyExecContext &, RyStringRef &r_sound)
{
    r_sound = RyValueRetain(RySTR("done"));
}

void RyExecMultimedia::EvalMovies(RyExecContext &, RyStringRef &r_movies)
{
    r_movies = RyValueRetain(RySTR("done"));
}

void RyExecMultimedia::EvalQtEffects(RyExecContext &, RyStringRef &r_effects)
{
    r_effects = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::EvalQtVersion(RyExecContext &, RyStringRef &r_version)
{
    r_version = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::EvalRecordCompressionTypes(RyExecContext &context, RyStringRef &r_types)
{
    context.SetTheResultToStaticCString("not supported");
    r_types = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::EvalRecordFormats(RyExecContext &context, RyStringRef &r_formats)
{
    context.SetTheResultToStaticCString("not supported");
    r_formats = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::EvalRecordLoudness(RyExecContext &context, int32_t &r_loudness)
{
    context.SetTheResultToStaticCString("not supported");
    r_loudness = 0;
}
