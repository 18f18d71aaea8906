/*
 * Binds each legacy media query to the multimedia routine that answers it. Parsing and evaluation
 * are inherited from the query template, so a constructor here only picks the routine, whose
 * output type has to fit the type given in the header.
 */
#include "statements/functions/media_functions.h"

#include "exec/interface/multimedia.h"

RySoundFunction::RySoundFunction() : RyQueryFunction(RyExecMultimedia::EvalSound) {}
RyMovieFunction::RyMovieFunction() : RyQueryFunction(RyExecMultimedia::EvalMovies) {}
RyQtEffectsFunction::RyQtEffectsFunction() : RyQueryFunction(RyExecMultimedia::EvalQtEffects) {}
RyQtVersionFunction::RyQtVersionFunction() : RyQueryFunction(RyExecMultimedia::EvalQtVersion) {}
RyRecordCompressionTypesFunction::RyRecordCompressionTypesFunction()
    : RyQueryFunction(RyExecMultimedia::EvalRecordCompressionTypes)
{
}
RyRecordFormatsFunction::RyRecordFormatsFunction()
    : RyQueryFunction(RyExecMultimedia::EvalRecordFormats)
{
}
RyRecordLoudnessFunction::RyRecordLoudnessFunction()
    : RyQueryFunction(RyExecMultimedia::EvalRecordLoudness)
{
}
