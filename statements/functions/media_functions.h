// The legacy media queries: the sound and the video clips that play, the effects and version of
// the platform player, and the recorder's formats and loudness.
#pragma once

#include "statements/functions/environment_functions.h"

#define RY_MEDIA_QUERY(NAME, TYPE)                                                                 \
    class NAME : public RyQueryFunction<TYPE>                                                      \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_MEDIA_QUERY(RySoundFunction, RyStringRef);
RY_MEDIA_QUERY(RyMovieFunction, RyStringRef);
RY_MEDIA_QUERY(RyQtEffectsFunction, RyStringRef);
RY_MEDIA_QUERY(RyQtVersionFunction, RyStringRef);
RY_MEDIA_QUERY(RyRecordCompressionTypesFunction, RyStringRef);
RY_MEDIA_QUERY(RyRecordFormatsFunction, RyStringRef);
RY_MEDIA_QUERY(RyRecordLoudnessFunction, int32_t);

#undef RY_MEDIA_QUERY
