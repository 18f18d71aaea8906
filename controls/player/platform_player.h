// The platform player: the media engine a player control owns once it has prepared a movie. It
// opens a file or URL, plays, seeks, answers numbered properties and either shows video in a
// native view or hands out the current frame as a bitmap. The player control never reaches a
// media framework itself; the desktop installs the factory that makes this host's player, and
// without one no player can prepare. The platform calls back through the notifications at the
// end, which find the owning control in the engine-wide player list.
#pragma once

#include <cstdint>

struct RyBitmap;

// The value a property's pointer points at.
enum RyPlatformPropertyType : uint32_t
{
    kRyPlatformPropertyTypeBool = 1,
    kRyPlatformPropertyTypeUInt16 = 2,
    kRyPlatformPropertyTypeUInt32 = 4,
    kRyPlatformPropertyTypeTime = 6,
    kRyPlatformPropertyTypeDouble = 8,
    kRyPlatformPropertyTypeRectangle = 9,
    kRyPlatformPropertyTypeString = 11,
    kRyPlatformPropertyTypePath = 12,
    kRyPlatformPropertyTypeMediaTypes = 20,
    kRyPlatformPropertyTypeConstraints = 21,
    kRyPlatformPropertyTypeTimeList = 24,
};

// The properties that cross the interface, each with the one value type it takes.
enum RyPlatformPlayerProperty : uint32_t
{
    kRyPlatformPlayerUrl = 0,
    kRyPlatformPlayerFilePath = 1,
    kRyPlatformPlayerLoadFailed = 2,
    kRyPlatformPlayerOffscreen = 3,
    kRyPlatformPlayerNaturalBounds = 5,
    kRyPlatformPlayerMediaTypes = 7,
    kRyPlatformPlayerDuration = 8,
    kRyPlatformPlayerTimeScale = 9,
    kRyPlatformPlayerCurrentTime = 10,
    kRyPlatformPlayerStartTime = 11,
    kRyPlatformPlayerFinishTime = 12,
    kRyPlatformPlayerPlayRate = 13,
    kRyPlatformPlayerVolume = 14,
    kRyPlatformPlayerCallbackTimes = 15,
    kRyPlatformPlayerLoadedTime = 16,
    kRyPlatformPlayerLeftBalance = 17,
    kRyPlatformPlayerRightBalance = 18,
    kRyPlatformPlayerAudioPan = 19,
    kRyPlatformPlayerShowSelection = 20,
    kRyPlatformPlayerPlaySelection = 21,
    kRyPlatformPlayerLooping = 22,
    kRyPlatformPlayerMirrored = 23,
    kRyPlatformPlayerCurrentNode = 25,
    kRyPlatformPlayerPan = 26,
    kRyPlatformPlayerTilt = 27,
    kRyPlatformPlayerZoom = 28,
    kRyPlatformPlayerConstraints = 29,
};

// Bits of the media-type set.
enum : uint32_t
{
    kRyMediaTypeVideo = 1u << 0,
    kRyMediaTypeAudio = 1u << 1,
    kRyMediaTypeText = 1u << 2,
    kRyMediaTypeQTVR = 1u << 3,
    kRyMediaTypeSprite = 1u << 4,
};

// Properties of one track.
enum RyPlatformTrackProperty : uint32_t
{
    kRyPlatformTrackId = 0,
    kRyPlatformTrackName = 1,
    kRyPlatformTrackValue1 = 2,
    kRyPlatformTrackValue2 = 3,
    kRyPlatformTrackEnabled = 4,
};

// The value of a time-list property: the times are the caller's, for the call only.
struct RyPlatformTimeList
{
    const uint64_t *times;
    uint32_t count;
};

// Pan, tilt and zoom limits, in their stored order.
struct RyPlatformConstraints
{
    float values[6];
};

// The device size a frame bitmap is asked for.
struct RyPlatformFrameSize
{
    uint32_t width;
    uint32_t height;
};

class RyPlatformPlayer
{
  public:
    RyPlatformPlayer() = default;
    RyPlatformPlayer(const RyPlatformPlayer &) = delete;
    RyPlatformPlayer &operator=(const RyPlatformPlayer &) = delete;

    void Retain() { m_references++; }
    // The last release destroys the player.
    void Release();

    // The native view that shows video; false when there is none.
    virtual bool GetNativeView(void *&r_view) = 0;
    // The window the video view is made or placed under.
    virtual bool SetParentView(void *parent) = 0;
    virtual bool IsPlaying() = 0;
    virtual void Start(double rate) = 0;
    // Stops playing, keeping the current time.
    virtual void Stop() = 0;
    virtual void Step(int32_t frames) = 0;
    // The current frame as a 32-bit bitmap of the size; false when there is none.
    virtual bool LockFrameBitmap(const RyPlatformFrameSize &size, RyBitmap *&r_bitmap) = 0;
    virtual void UnlockFrameBitmap(RyBitmap *bitmap) = 0;
    // A property the platform does not support is ignored by a set and leaves the out
    // location of a get as the caller primed it.
    virtual void SetProperty(uint32_t property, uint32_t type, const void *value) = 0;
    virtual void GetProperty(uint32_t property, uint32_t type, void *r_value) = 0;
    virtual void CountTracks(uint32_t &r_count) = 0;
    virtual bool FindTrack(uint32_t id, uint32_t &r_index) = 0;
    virtual void SetTrackProperty(uint32_t index, uint32_t property, uint32_t type,
                                  const void *value) = 0;
    virtual void GetTrackProperty(uint32_t index, uint32_t property, uint32_t type,
                                  void *r_value) = 0;
    // The back end's name for its version, in UTF-8; empty when it gives none.
    virtual const char *GetVersion() { return ""; }

  protected:
    virtual ~RyPlatformPlayer() = default;

  private:
    uint32_t m_references = 1;
};

// What makes this host's platform player; installed by the desktop at start-up.
using RyPlatformPlayerFactory = RyPlatformPlayer *(*)(bool dont_use_qt);
void RyPlatformSetPlayerFactory(RyPlatformPlayerFactory factory);

// A new player with one reference, stored through the out-parameter and answered; null when no
// factory is installed or the host's player cannot be made.
RyPlatformPlayer *RyPlatformCreatePlayer(bool dont_use_qt, RyPlatformPlayer *&r_player);

// The platform's reports, each to the player control that owns the platform player; nothing
// when no live control owns it. Main thread only.
void RyPlayerNotifyCallbackReached(RyPlatformPlayer *player, uint64_t time);
void RyPlayerNotifyCurrentTimeChanged(RyPlatformPlayer *player);
void RyPlayerNotifyFinished(RyPlatformPlayer *player);
