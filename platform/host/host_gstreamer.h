// GStreamer, for playing movies and sounds. The libraries (core, app, video and pbutils) are
// bound by name on the first open, never linked, so a process that plays nothing maps none of
// them. A movie is one playbin over a URI: video goes to an app sink as 32-bit BGRA frames (and,
// given a window, into that window too), audio to the desktop's sink or, without a device, to a
// clock-synchronised fake sink, so time runs as it would. Everything here is called on the main
// thread; GStreamer's own threads only wake the caller's wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct HostMovie;

// Whether the libraries are bound and GStreamer started; the first call tries once.
bool HostMediaStart(void);

// What wakes the engine's wait from GStreamer's threads: a message arrived, or a tick is due.
void HostMediaSetWakeCallback(void (*wake)(void));

// Opens the file path (absolute, UTF-8) or URI and waits, at most 5 seconds, for the first
// frame; null when GStreamer is missing or refuses the media. With an overlay window (an X
// window of the named display; 0 for none) the video also shows in that window, drawn there by
// a sink on GStreamer's own connection that takes no input from it, so the window's events go
// on to its parents; the frames stay readable as well. Without GStreamer's X sink or video
// library the movie opens without the window.
HostMovie *HostMovieOpen(const char *path_or_uri, bool is_uri, uint64_t overlay,
                         const char *display);
void HostMovieClose(HostMovie *movie);

// Media of the movie.
bool HostMovieHasVideo(HostMovie *movie);
bool HostMovieHasAudio(HostMovie *movie);
void HostMovieGetSize(HostMovie *movie, uint32_t &r_width, uint32_t &r_height);
// Nanoseconds of one frame, 0 when unknown.
uint64_t HostMovieGetFrameDuration(HostMovie *movie);

// Times in nanoseconds; false when GStreamer cannot tell.
bool HostMovieGetDuration(HostMovie *movie, uint64_t &r_time);
bool HostMovieGetPosition(HostMovie *movie, uint64_t &r_time);

// Runs or pauses; both wait for the state at most 5 seconds.
bool HostMoviePlay(HostMovie *movie, double rate);
bool HostMoviePause(HostMovie *movie);
bool HostMovieIsPlaying(HostMovie *movie);
// A flushing, accurate seek to the position, playing on at the rate up to stop (0: the end);
// waits at most 5 seconds for the frame there.
bool HostMovieSeek(HostMovie *movie, uint64_t position, uint64_t stop, double rate);
void HostMovieSetVolume(HostMovie *movie, double volume);

// What happened since the last poll.
enum : uint32_t
{
    kHostMovieEventEnd = 1u << 0,
    kHostMovieEventError = 1u << 1,
    kHostMovieEventTick = 1u << 2,
};
uint32_t HostMoviePoll(HostMovie *movie);

// The frame showing now as BGRA pixels, valid until the unlock; false without one.
struct HostMovieFrame
{
    const uint8_t *pixels;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    // GStreamer's sample and mapping, given back by the unlock.
    void *sample;
    void *map;
};
bool HostMovieLockFrame(HostMovie *movie, HostMovieFrame &r_frame);
void HostMovieUnlockFrame(HostMovieFrame &frame);

// Whether the video shows in the overlay window.
bool HostMovieHasOverlay(HostMovie *movie);
// The size the overlay's frames are scaled to (0 × 0: the movie's own) and whether they are
// mirrored left to right; true when that changed what is drawn, which a paused movie shows only
// at its next frame.
bool HostMovieSetOverlayFrame(HostMovie *movie, uint32_t width, uint32_t height, bool mirrored);
// Draws the frame showing now into the overlay window again.
void HostMovieExposeOverlay(HostMovie *movie);

// The version of the GStreamer that plays, as it names itself; empty without one.
const char *HostMediaVersion(void);

// Sounds: one pipeline per sound, its samples pushed in once at the start (interleaved
// little-endian, 8-bit unsigned or 16-bit signed), through a volume stage to the desktop's sink
// or, without a device, a clock-synchronised fake sink, so that a sound ends when it would have.
struct HostSound;

struct HostSoundFormat
{
    uint32_t channels;
    // Bytes a sample: 1 or 2.
    uint32_t width;
    uint32_t rate;
};

// Makes the sounds opened from now on go to an app sink that keeps what reaches it, as fast as it
// comes, for HostSoundTakeCaptured (the tests' ear); false goes back to the sink.
void HostSoundSetCapture(bool capture);

// Starts playing a copy of the samples at the volume (1 is full); null when GStreamer is
// missing or refuses the format.
HostSound *HostSoundOpen(const HostSoundFormat &format, const uint8_t *samples, size_t count,
                         double volume);
void HostSoundClose(HostSound *sound);
void HostSoundSetVolume(HostSound *sound, double volume);
// Reads the sound's bus: true once its stream has ended or failed. Looping, an end plays it again
// from the start instead.
bool HostSoundPoll(HostSound *sound, bool looping);
// Appends the bytes that reached a capturing sound's sink since the last call.
void HostSoundTakeCaptured(HostSound *sound, std::vector<uint8_t> &x_bytes);
