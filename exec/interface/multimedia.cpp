// Starting and stopping media, with nothing that plays in this build.
#include "exec/interface/multimedia.h"

void RyExecMultimedia::ExecStartPlayer(RyExecContext &, RyObject *) {}

void RyExecMultimedia::ExecStopPlaying(RyExecContext &) {}

void RyExecMultimedia::ExecStopPlayer(RyExecContext &context, RyObject *)
{
    ExecStopPlaying(context);
}

void RyExecMultimedia::ExecStopRecording(RyExecContext &) {}
