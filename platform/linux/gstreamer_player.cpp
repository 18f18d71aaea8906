// The GStreamer platform player: the property codes mapped onto the movie, play and pause with
// their seeks, the selection, looping, the callback times and ticks read on each wait pass, the
// current frame copied out for the engine and, given a parent, the window of its own the video
// is also drawn into, which the player control shows as its native view.
#include "platform/linux/gstreamer_player.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "controls/image/bitmap.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_gstreamer.h"
#include "platform/host/host_x11.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/screen_types.h"
#include "platform/linux/native_view_x11.h"
#include "platform/linux/windows_screen.h"

namespace
{

// Engine times are milliseconds.
constexpr uint64_t kNanosecondsPerUnit = 1000000;
constexpr uint64_t kTimeScale = 1000;

void WakeEngine()
{
    RyScreenContextGet().Wake();
}

class GStreamerPlayer;
// The players that show their video in a window of their own, for the native views' word that
// a window was shown or resized.
std::vector<GStreamerPlayer *> s_windowed;

class GStreamerPlayer final : public RyPlatformPlayer
{
  public:
    ~GStreamerPlayer() override
    {
        Unload();
        RyBitmapDestroy(m_frame);
        DestroyWindow();
    }

    // The window the video shows in, while the movie has video there.
    bool GetNativeView(void *&r_view) override
    {
        if (m_movie == nullptr || !HostMovieHasOverlay(m_movie)) return false;
        r_view = reinterpret_cast<void *>(uintptr_t(m_window));
        return true;
    }
    bool SetParentView(void *parent) override;
    // The window was shown or resized: at the next wait pass its frame is drawn again at its
    // size, once for all the changes of a pass.
    void WindowShown() { m_window_shown = true; }
    uint64_t GetWindow() const { return m_window; }
    bool IsPlaying() override { return m_movie != nullptr && HostMovieIsPlaying(m_movie); }
    void Start(double rate) override;
    void Stop() override
    {
        if (m_movie != nullptr) (void)HostMoviePause(m_movie);
    }
    void Step(int32_t frames) override;
    bool LockFrameBitmap(const RyPlatformFrameSize &size, RyBitmap *&r_bitmap) override;
    void UnlockFrameBitmap(RyBitmap *bitmap) override;
    void SetProperty(uint32_t property, uint32_t type, const void *value) override;
    void GetProperty(uint32_t property, uint32_t type, void *r_value) override;
    void CountTracks(uint32_t &r_count) override { r_count = 0; }
    bool FindTrack(uint32_t, uint32_t &) override { return false; }
    void SetTrackProperty(uint32_t, uint32_t, uint32_t, const void *) override {}
    void GetTrackProperty(uint32_t, uint32_t, uint32_t, void *) override {}
    const char *GetVersion() override { return HostMediaVersion(); }

  private:
    void Load(RyStringRef path, bool is_uri);
    void Unload();
    uint64_t Position();
    uint64_t Duration();
    // The selection's stop while it is played, else 0 (to the end), in nanoseconds.
    uint64_t SegmentStop();
    uint64_t SegmentStart();
    void ApplySelection();
    void SeekTo(uint64_t time);
    static void OnWaitPass(void *context);
    void HandleEvents();
    void ReportCallbackTimes(uint64_t position);
    void DestroyWindow();
    // Gives the window's frames its size and the mirroring, showing a paused movie's frame anew
    // when that changed them.
    void SyncOverlay();
    void RedrawWindow();

    HostMovie *m_movie = nullptr;
    // The window the video is drawn in, made when a parent is first given: a child of the root
    // until a native view holds it, so that it outlives any one stack window; 0 for none.
    uint64_t m_window = 0;
    uint32_t m_window_width = 0;
    uint32_t m_window_height = 0;
    bool m_window_shown = false;
    bool m_loaded = false;
    bool m_offscreen = true;
    bool m_play_selection = false;
    bool m_looping = false;
    bool m_mirrored = false;
    // Play reached the end: the next start begins again.
    bool m_at_end = false;
    double m_rate = 1.0;
    uint16_t m_volume = 100;
    uint64_t m_start = 0;
    uint64_t m_finish = 0;
    std::vector<uint64_t> m_callback_times;
    int32_t m_last_callback = -1;
    RyScreenContext *m_screen = nullptr;
    RyRunloopAction *m_action = nullptr;
    // The bitmap frames are copied into, kept from one frame to the next so that its pages are
    // not mapped afresh for every frame; while handed out, a frame gets a bitmap of its own.
    RyBitmap *m_frame = nullptr;
    bool m_frame_out = false;
    // A frame handed out as it is, at the movie's size and unmirrored: a view of GStreamer's
    // mapped buffer, which stays mapped until the unlock.
    RyBitmap *m_view = nullptr;
    HostMovieFrame m_view_frame{};
};

void GStreamerPlayer::Load(RyStringRef path, bool is_uri)
{
    Unload();
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToUTF8(path, bytes, count))
    {
        RyErrorReset();
        return;
    }
    std::string text(bytes, count);
    RyMemoryDeallocate(bytes);
    HostMediaSetWakeCallback(WakeEngine);
    std::string display = m_window != 0 ? HostX11DisplayName() : std::string();
    m_movie = HostMovieOpen(text.c_str(), is_uri, m_window, display.c_str());
    m_loaded = m_movie != nullptr;
    if (!m_loaded) return;
    HostMovieSetVolume(m_movie, m_volume / 100.0);
    SyncOverlay();
    m_screen = &RyScreenContextGet();
    if (!m_screen->AddRunloopAction(OnWaitPass, this, m_action))
    {
        RyErrorReset();
        m_action = nullptr;
    }
}

bool GStreamerPlayer::SetParentView(void *parent)
{
    // Without a window to show in, or a connection to make one on, the frames go to the card;
    // so they do under any screen but the desktop's, whose windows are not the server's.
    if (m_window != 0 || parent == nullptr || !HostX11IsOpen() ||
        dynamic_cast<RyWindowsScreen *>(&RyScreenContextGet()) == nullptr)
        return true;
    m_window = HostX11CreateChildWindow(HostX11RootWindow());
    if (m_window != 0) s_windowed.push_back(this);
    return true;
}

void GStreamerPlayer::DestroyWindow()
{
    if (m_window == 0) return;
    s_windowed.erase(std::remove(s_windowed.begin(), s_windowed.end(), this), s_windowed.end());
    // A window of a connection that has gone went with it.
    if (HostX11IsOpen()) HostX11DestroyWindow(m_window);
    m_window = 0;
}

void GStreamerPlayer::SyncOverlay()
{
    if (m_movie == nullptr || !HostMovieHasOverlay(m_movie)) return;
    if (!HostMovieSetOverlayFrame(m_movie, m_window_width, m_window_height, m_mirrored)) return;
    if (HostMovieIsPlaying(m_movie)) return;
    // A paused movie shows the new frame only once it is decoded again where it stands.
    uint64_t position = 0;
    if (HostMovieGetPosition(m_movie, position))
        (void)HostMovieSeek(m_movie, position, SegmentStop(), m_rate);
}

void GStreamerPlayer::RedrawWindow()
{
    m_window_shown = false;
    if (m_movie == nullptr || !HostMovieHasOverlay(m_movie)) return;
    // The window's new size and its mapping reach the server before the sink's connection draws.
    HostX11Sync();
    uint32_t width = 0, height = 0;
    if (HostX11GetWindowSize(m_window, width, height) &&
        (width != m_window_width || height != m_window_height))
    {
        m_window_width = width;
        m_window_height = height;
        SyncOverlay();
    }
    HostMovieExposeOverlay(m_movie);
}

void GStreamerPlayer::Unload()
{
    // The action belongs to the screen it was added to; a screen that went took it along.
    if (m_action != nullptr && m_screen == &RyScreenContextGet())
        m_screen->RemoveRunloopAction(m_action);
    m_action = nullptr;
    HostMovieClose(m_movie);
    m_movie = nullptr;
    m_last_callback = -1;
}

uint64_t GStreamerPlayer::Position()
{
    uint64_t time = 0;
    if (m_movie != nullptr && HostMovieGetPosition(m_movie, time))
        return time / kNanosecondsPerUnit;
    return 0;
}

uint64_t GStreamerPlayer::Duration()
{
    uint64_t time = 0;
    if (m_movie != nullptr && HostMovieGetDuration(m_movie, time))
        return time / kNanosecondsPerUnit;
    return 0;
}

uint64_t GStreamerPlayer::SegmentStart()
{
    return m_play_selection && m_start < m_finish ? m_start : 0;
}

uint64_t GStreamerPlayer::SegmentStop()
{
    if (!m_play_selection || m_start >= m_finish) return 0;
    return std::min(m_finish, Duration()) * kNanosecondsPerUnit;
}

void GStreamerPlayer::SeekTo(uint64_t time)
{
    if (m_movie == nullptr) return;
    (void)HostMovieSeek(m_movie, std::min(time, Duration()) * kNanosecondsPerUnit, SegmentStop(),
                        m_rate);
    m_last_callback = -1;
    m_at_end = false;
}

void GStreamerPlayer::ApplySelection()
{
    if (m_movie == nullptr) return;
    uint64_t position = Position();
    uint64_t start = SegmentStart(), stop = SegmentStop();
    if (stop != 0 && (position < start || position * kNanosecondsPerUnit >= stop)) position = start;
    SeekTo(position);
}

void GStreamerPlayer::Start(double rate)
{
    if (m_movie == nullptr || !(rate > 0)) return;
    uint64_t position = Position();
    uint64_t duration = Duration();
    // From the end, play starts again at the beginning of what is played.
    if (m_at_end || (duration != 0 && position >= duration) ||
        (SegmentStop() != 0 && position * kNanosecondsPerUnit >= SegmentStop()) ||
        position < SegmentStart())
        position = SegmentStart();
    m_rate = rate;
    SeekTo(position);
    (void)HostMoviePlay(m_movie, rate);
}

void GStreamerPlayer::Step(int32_t frames)
{
    if (m_movie == nullptr) return;
    uint64_t frame = HostMovieGetFrameDuration(m_movie);
    if (frame == 0) return;
    uint64_t position = 0;
    if (!HostMovieGetPosition(m_movie, position)) return;
    int64_t moved = int64_t(position) + int64_t(frames) * int64_t(frame);
    bool playing = HostMovieIsPlaying(m_movie);
    (void)HostMovieSeek(m_movie, uint64_t(std::max<int64_t>(0, moved)), SegmentStop(), m_rate);
    if (!playing) (void)HostMoviePause(m_movie);
}

bool GStreamerPlayer::LockFrameBitmap(const RyPlatformFrameSize &size, RyBitmap *&r_bitmap)
{
    if (m_movie == nullptr || size.width == 0 || size.height == 0) return false;
    HostMovieFrame frame{};
    if (!HostMovieLockFrame(m_movie, frame)) return false;
    if (m_view == nullptr && size.width == frame.width && size.height == frame.height &&
        !m_mirrored)
    {
        // No copy at all: the bitmap is the mapped frame, only read until its unlock.
        if (!RyBitmapCreateEmpty(m_view))
        {
            RyErrorReset();
            HostMovieUnlockFrame(frame);
            return false;
        }
        m_view->width = frame.width;
        m_view->height = frame.height;
        m_view->stride = frame.stride;
        m_view->pixels = const_cast<uint8_t *>(frame.pixels);
        m_view->owns_pixels = false;
        m_view_frame = frame;
        r_bitmap = m_view;
        return true;
    }
    // BGRA in memory is 0xAARRGGBB as a native word: at the movie's size and unmirrored the
    // rows copy as they are, otherwise each pixel takes its nearest source pixel (from the other
    // side when mirrored). Either way one copy, so mirroring costs the pipeline nothing.
    RyBitmap *bitmap = nullptr;
    bool made = true;
    if (!m_frame_out && m_frame != nullptr && m_frame->width == size.width &&
        m_frame->height == size.height)
        bitmap = m_frame;
    else
        made = RyBitmapCreate(size.width, size.height, bitmap);
    if (made && !m_frame_out)
    {
        if (bitmap != m_frame) RyBitmapDestroy(m_frame);
        m_frame = bitmap;
        m_frame_out = true;
    }
    if (made && size.width == frame.width && size.height == frame.height && !m_mirrored)
        for (uint32_t y = 0; y < frame.height; y++)
            std::memcpy(RyBitmapRow(bitmap, y), frame.pixels + size_t(y) * frame.stride,
                        size_t(frame.width) * 4);
    else if (made)
    {
        std::vector<uint32_t> columns(size.width);
        for (uint32_t x = 0; x < size.width; x++)
        {
            uint32_t column = uint32_t(uint64_t(x) * frame.width / size.width);
            columns[x] = m_mirrored ? frame.width - 1 - column : column;
        }
        for (uint32_t y = 0; y < size.height; y++)
        {
            const auto *source = reinterpret_cast<const uint32_t *>(
                frame.pixels + size_t(uint64_t(y) * frame.height / size.height) * frame.stride);
            uint32_t *row = RyBitmapRow(bitmap, y);
            for (uint32_t x = 0; x < size.width; x++)
                row[x] = source[columns[x]];
        }
    }
    else
        RyErrorReset();
    HostMovieUnlockFrame(frame);
    r_bitmap = bitmap;
    return made;
}

void GStreamerPlayer::UnlockFrameBitmap(RyBitmap *bitmap)
{
    if (bitmap != nullptr && bitmap == m_view)
    {
        HostMovieUnlockFrame(m_view_frame);
        RyBitmapDestroy(m_view);
        m_view = nullptr;
    }
    else if (bitmap == m_frame)
        m_frame_out = false;
    else
        RyBitmapDestroy(bitmap);
}

void GStreamerPlayer::SetProperty(uint32_t property, uint32_t, const void *value)
{
    switch (property)
    {
    case kRyPlatformPlayerUrl:
    case kRyPlatformPlayerFilePath:
    {
        RyStringRef path = *static_cast<const RyStringRef *>(value);
        Load(path, property == kRyPlatformPlayerUrl);
        return;
    }
    case kRyPlatformPlayerOffscreen:
        m_offscreen = *static_cast<const bool *>(value);
        return;
    case kRyPlatformPlayerCurrentTime:
        SeekTo(*static_cast<const uint64_t *>(value));
        return;
    case kRyPlatformPlayerStartTime:
        m_start = *static_cast<const uint64_t *>(value);
        ApplySelection();
        return;
    case kRyPlatformPlayerFinishTime:
        m_finish = *static_cast<const uint64_t *>(value);
        ApplySelection();
        return;
    case kRyPlatformPlayerPlayRate:
        m_rate = *static_cast<const double *>(value);
        return;
    case kRyPlatformPlayerVolume:
        m_volume = std::min<uint16_t>(*static_cast<const uint16_t *>(value), 100);
        if (m_movie != nullptr) HostMovieSetVolume(m_movie, m_volume / 100.0);
        return;
    case kRyPlatformPlayerCallbackTimes:
    {
        const auto *list = static_cast<const RyPlatformTimeList *>(value);
        m_callback_times.assign(list->times, list->times + list->count);
        std::sort(m_callback_times.begin(), m_callback_times.end());
        m_last_callback = -1;
        return;
    }
    case kRyPlatformPlayerPlaySelection:
        m_play_selection = *static_cast<const bool *>(value);
        ApplySelection();
        return;
    case kRyPlatformPlayerLooping:
        m_looping = *static_cast<const bool *>(value);
        return;
    case kRyPlatformPlayerMirrored:
        // Frames are mirrored as they are copied out, and by the window's branch as they pass.
        m_mirrored = *static_cast<const bool *>(value);
        SyncOverlay();
        return;
    default:
        return;
    }
}

void GStreamerPlayer::GetProperty(uint32_t property, uint32_t, void *r_value)
{
    switch (property)
    {
    case kRyPlatformPlayerLoadFailed:
        *static_cast<bool *>(r_value) = !m_loaded;
        return;
    case kRyPlatformPlayerOffscreen:
        *static_cast<bool *>(r_value) = m_offscreen;
        return;
    default:
        break;
    }
    if (m_movie == nullptr) return;
    switch (property)
    {
    case kRyPlatformPlayerNaturalBounds:
    {
        uint32_t width = 0, height = 0;
        if (HostMovieHasVideo(m_movie)) HostMovieGetSize(m_movie, width, height);
        *static_cast<RyRectangle *>(r_value) = {0, 0, uint16_t(std::min<uint32_t>(width, 65535)),
                                                uint16_t(std::min<uint32_t>(height, 65535))};
        return;
    }
    case kRyPlatformPlayerMediaTypes:
        *static_cast<uint32_t *>(r_value) =
            (HostMovieHasVideo(m_movie) ? uint32_t(kRyMediaTypeVideo) : 0u) |
            (HostMovieHasAudio(m_movie) ? uint32_t(kRyMediaTypeAudio) : 0u);
        return;
    case kRyPlatformPlayerDuration:
    case kRyPlatformPlayerLoadedTime:
        *static_cast<uint64_t *>(r_value) = Duration();
        return;
    case kRyPlatformPlayerTimeScale:
        *static_cast<uint64_t *>(r_value) = kTimeScale;
        return;
    case kRyPlatformPlayerCurrentTime:
        *static_cast<uint64_t *>(r_value) = Position();
        return;
    case kRyPlatformPlayerStartTime:
        *static_cast<uint64_t *>(r_value) = m_start;
        return;
    case kRyPlatformPlayerFinishTime:
        *static_cast<uint64_t *>(r_value) = m_finish;
        return;
    case kRyPlatformPlayerPlayRate:
        *static_cast<double *>(r_value) = m_rate;
        return;
    case kRyPlatformPlayerVolume:
        *static_cast<uint16_t *>(r_value) = m_volume;
        return;
    case kRyPlatformPlayerPlaySelection:
        *static_cast<bool *>(r_value) = m_play_selection;
        return;
    case kRyPlatformPlayerLooping:
        *static_cast<bool *>(r_value) = m_looping;
        return;
    case kRyPlatformPlayerMirrored:
        *static_cast<bool *>(r_value) = m_mirrored;
        return;
    default:
        return;
    }
}

void GStreamerPlayer::ReportCallbackTimes(uint64_t position)
{
    if (m_callback_times.empty()) return;
    // Play moved back: the times after the position are reported again when it passes them.
    while (m_last_callback >= 0 && position < m_callback_times[size_t(m_last_callback)])
        m_last_callback--;
    int32_t latest = -1;
    for (size_t index = 0; index < m_callback_times.size(); index++)
        if (m_callback_times[index] <= position) latest = int32_t(index);
    if (latest > m_last_callback)
    {
        m_last_callback = latest;
        RyPlayerNotifyCallbackReached(this, m_callback_times[size_t(latest)]);
    }
}

void GStreamerPlayer::HandleEvents()
{
    uint32_t events = HostMoviePoll(m_movie);
    if ((events & kHostMovieEventTick) != 0)
    {
        ReportCallbackTimes(Position());
        if (m_movie == nullptr) return;
        RyPlayerNotifyCurrentTimeChanged(this);
        if (m_movie == nullptr) return;
    }
    if ((events & (kHostMovieEventEnd | kHostMovieEventError)) == 0) return;
    if (m_looping && (events & kHostMovieEventError) == 0)
    {
        SeekTo(SegmentStart());
        (void)HostMoviePlay(m_movie, m_rate);
        return;
    }
    (void)HostMoviePause(m_movie);
    m_at_end = true;
    RyPlayerNotifyFinished(this);
}

void GStreamerPlayer::OnWaitPass(void *context)
{
    auto *player = static_cast<GStreamerPlayer *>(context);
    if (player->m_movie == nullptr) return;
    if (player->m_window_shown) player->RedrawWindow();
    // The reports may close the owning control, which releases this player.
    player->Retain();
    player->HandleEvents();
    player->Release();
}

} // namespace

RyPlatformPlayer *RyGStreamerPlayerCreate(bool)
{
    // Without GStreamer no player is made, and a prepare fails as for a movie that cannot open.
    if (!HostMediaStart()) return nullptr;
    RyNativeViewX11SetShownHook(
        [](uint64_t window)
        {
            for (GStreamerPlayer *player : s_windowed)
                if (player->GetWindow() == window)
                {
                    player->WindowShown();
                    return;
                }
        });
    return new (std::nothrow) GStreamerPlayer;
}
