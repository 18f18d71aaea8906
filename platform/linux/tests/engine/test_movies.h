// The movies the player tests play, made once a run by gst-launch-1.0 in a folder of their own:
// a 2-second 440 Hz tone in Vorbis and 2 seconds of 320 × 240 SMPTE colour bars at 30 frames a
// second in Theora.
#pragma once

#include <cstdlib>
#include <string>

#include "testing/temporary_folder.h"

struct Movies
{
    RyTemporaryFolder folder{"ry_movies"};
    std::string tone, bars;
    bool made = false;
    Movies()
    {
        tone = folder.PathOf("tone.ogg");
        bars = folder.PathOf("bars.ogv");
        std::string audio = "gst-launch-1.0 -q audiotestsrc wave=sine freq=440 num-buffers=100 "
                            "samplesperbuffer=882 ! audio/x-raw,rate=44100,channels=1 ! "
                            "audioconvert ! vorbisenc ! oggmux ! filesink location='" +
                            tone + "' > /dev/null 2>&1";
        std::string video = "gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=60 ! "
                            "video/x-raw,width=320,height=240,framerate=30/1 ! videoconvert ! "
                            "theoraenc ! oggmux ! filesink location='" +
                            bars + "' > /dev/null 2>&1";
        made = std::system(audio.c_str()) == 0 && std::system(video.c_str()) == 0;
    }
};

inline Movies &TheMovies()
{
    static Movies movies;
    return movies;
}
