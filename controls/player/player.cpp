// The player control's life: its defaults and copies, the engine-wide player list and its
// lookups, and the operations that read and send the movie's values through the platform player.
#include "controls/player/player.h"

#include <algorithm>
#include <new>

#include "controls/player/player_popup.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "objects/object/visitor.h"
#include "objects/system/facade.h"
#include "stack/control/kinds.h"
#include "stack/core/object_messages.h"
#include "stack/core/player_hooks.h"
#include "stack/window/engine_view.h"

// Links each player into one list as it is constructed and unlinks it as it is destroyed, so
// names, alternate ids and platform reports can be traced to a live player by walking that list.
// Movie values pass through the Platform and SendPlatform templates. A read hands over a primed
// value that survives when there is no platform player or it gives no answer, and a send without
// one does nothing. Selection, loudness and audio settings are also kept in fields, so they can be
// set before a movie is prepared and sent to it later.
bool RyPlayerDontUseQTDefault = false;

namespace
{

// The list is threaded through m_next_player, and only JoinList and LeaveList move this head.
RyPlayer *s_first_player = nullptr;
// Null until a factory is set; until then RyPlatformCreatePlayer answers null.
RyPlatformPlayerFactory s_factory = nullptr;

} // namespace

// Dropping the last reference deletes the object, so the caller must not touch the pointer
// afterwards.
void RyPlatformPlayer::Release()
{
    if (--m_references == 0) delete this;
}

void RyPlatformSetPlayerFactory(RyPlatformPlayerFactory factory)
{
    s_factory = factory;
}

// The result comes back both ways, so a caller can store and test it in one expression. Whatever
// r_player held is overwritten without being released.
RyPlatformPlayer *RyPlatformCreatePlayer(bool dont_use_qt, RyPlatformPlayer *&r_player)
{
    r_player = s_factory != nullptr ? s_factory(dont_use_qt) : nullptr;
    return r_player;
}

RyPlayer *RyPlayerListFirst()
{
    return s_first_player;
}

// The platform is not asked whether it is playing: a live play-command player still in the list
// counts, because such a player deletes itself as it stops. With several of one name the newest is
// found.
RyObject *RyPlayersFindPlayingVideoClip(RyStringRef name)
{
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && player->IsMadeByPlayCommand() &&
            RyStringIsEqualTo(name, RyNameGetString(player->GetName()), kRyStringOptionCaseless))
            return player;
    return nullptr;
}

RyPlayer *RyPlayerFindByPlatformPlayer(const RyPlatformPlayer *platform)
{
    // Without this test a null argument would match the first live player that has no platform
    // player yet.
    if (platform == nullptr) return nullptr;
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && player->GetPlatformPlayer() == platform) return player;
    return nullptr;
}

RyPlayer *RyPlayerFindByName(RyNameRef name)
{
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && player->GetName() != nullptr &&
            RyNameIsEqualToCaseless(player->GetName(), name))
            return player;
    return nullptr;
}

RyPlayer *RyPlayerFindByAltId(uint16_t alt_id)
{
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && player->GetAltId() == alt_id) return player;
    return nullptr;
}

void RyPlayersSync(RyObject *stack, RyContext *context)
{
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && (stack == nullptr || player->GetStack() == stack))
            player->SyncOffscreen(context);
}

void RyPlayersStopOfStack(RyObject *stack)
{
    // A play-command player deletes itself as it stops, so the next entry is taken first.
    RyPlayer *player = s_first_player;
    while (player != nullptr)
    {
        RyPlayer *next = player->GetNextPlayer();
        if (player->IsLive() && player->GetStack() == stack) player->PlayStop();
        player = next;
    }
}

// A report from a platform player that no live player owns is dropped, here and in the two
// notifications below.
void RyPlayerNotifyCallbackReached(RyPlatformPlayer *platform, uint64_t time)
{
    if (RyPlayer *player = RyPlayerFindByPlatformPlayer(platform)) player->CallbackReached(time);
}

void RyPlayerNotifyCurrentTimeChanged(RyPlatformPlayer *platform)
{
    if (RyPlayer *player = RyPlayerFindByPlatformPlayer(platform)) player->CurrentTimeChanged();
}

void RyPlayerNotifyFinished(RyPlatformPlayer *platform)
{
    if (RyPlayer *player = RyPlayerFindByPlatformPlayer(platform)) player->Finished();
}

// The dontUseQT default is read once, here, so changing it later leaves existing players as they
// are.
RyPlayer::RyPlayer() : m_dont_use_qt(RyPlayerDontUseQTDefault)
{
    SetFlag(true, kRyObjectFlagTraversalOn);
    RyRectangle rect = GetRect();
    rect.width = rect.height = 128;
    // The qualified call skips the player's own SetRect, which also deals with the native view;
    // there is none yet.
    RyControl::SetRect(rect);
    JoinList();
}

// Members left out of this list start at their header defaults. The copy therefore has no platform
// player, no parsed callback entries and a natural size of 0, and it is neither a play-command
// player nor the owner of a temporary file. A new member that should survive cloning must be added
// here.
RyPlayer::RyPlayer(const RyPlayer &source)
    : RyControl(source), m_file_name(RyValueRetain(source.m_file_name.get())),
      m_resolved_path(RyValueRetain(source.m_resolved_path.get())), m_play_rate(source.m_play_rate),
      m_start_time(source.m_start_time), m_end_time(source.m_end_time),
      m_callbacks(RyValueRetain(source.m_callbacks.get())), m_loudness(source.m_loudness),
      m_last_time(source.m_last_time), m_dont_use_qt(source.m_dont_use_qt),
      m_left_balance(source.m_left_balance), m_right_balance(source.m_right_balance),
      m_audio_pan(source.m_audio_pan)
{
    JoinList();
}

// The popups close while the player is still whole. It leaves the list before letting go of the
// platform player, so a report raised during that release no longer finds it.
RyPlayer::~RyPlayer()
{
    RyPlayerPopupsCloseFor(this);
    LeaveList();
    if (m_platform_player != nullptr) m_platform_player->Release();
    // The popups serve players alone: the last one takes them with it.
    if (s_first_player == nullptr) RyPlayerPopupsFree();
}

void RyPlayer::JoinList()
{
    m_next_player = s_first_player;
    s_first_player = this;
}

// The head has no predecessor and is handled apart; otherwise the walk looks for the entry that
// points here. The player's own link is not cleared, and a player that is not in the list changes
// nothing.
void RyPlayer::LeaveList()
{
    if (s_first_player == this)
    {
        s_first_player = m_next_player;
        return;
    }
    for (RyPlayer *player = s_first_player; player != nullptr; player = player->m_next_player)
        if (player->m_next_player == this)
        {
            player->m_next_player = m_next_player;
            return;
        }
}

bool RyPlayer::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnPlayer(this);
}

// Answers null when memory runs out. Without attach the copy is not placed anywhere, yet its
// constructor has already put it in the player list.
RyControl *RyPlayer::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyPlayer *copy = new (std::nothrow) RyPlayer(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

// Weaker than IsPrepared: the prepared state is not looked at, so the time getters may query a
// platform player before preparation has finished.
bool RyPlayer::HasMovie() const
{
    return m_platform_player != nullptr && !RyStringIsEmpty(m_file_name);
}

void RyPlayer::InitForPlayCommand(RyStringRef path, bool temporary)
{
    m_file_name.reset(RyValueRetain(path != nullptr ? path : kRyEmptyString));
    m_temporary_file = temporary;
    m_made_by_play_command = true;
}

void RyPlayer::RemoveTemporaryFile()
{
    // Only a file the engine made for this player goes, and only once.
    if (!m_temporary_file) return;
    m_temporary_file = false;
    if (!RyStringIsEmpty(m_file_name)) (void)RySystemDeleteFile(m_file_name);
    // The name is emptied even if the deletion failed. HasMovie is false from here on, so the time
    // getters answer 0.
    m_file_name.reset(RyValueRetain(kRyEmptyString));
}

// A result of 0 can mean no movie or a platform that gave no answer; the three getters below work
// the same way.
uint64_t RyPlayer::GetDuration()
{
    return HasMovie()
               ? Platform<uint64_t>(kRyPlatformPlayerDuration, kRyPlatformPropertyTypeTime, 0)
               : 0;
}

uint64_t RyPlayer::GetTimeScale()
{
    return HasMovie()
               ? Platform<uint64_t>(kRyPlatformPlayerTimeScale, kRyPlatformPropertyTypeTime, 0)
               : 0;
}

uint64_t RyPlayer::GetCurrentTime()
{
    return HasMovie()
               ? Platform<uint64_t>(kRyPlatformPlayerCurrentTime, kRyPlatformPropertyTypeTime, 0)
               : 0;
}

uint64_t RyPlayer::GetLoadedTime()
{
    return HasMovie()
               ? Platform<uint64_t>(kRyPlatformPlayerLoadedTime, kRyPlatformPropertyTypeTime, 0)
               : 0;
}

// Times past the end are pulled back: with a duration of 5000, 9000 becomes 5000. Without a movie
// the duration is 0, so the remembered time becomes 0 too, and notify still runs
// CurrentTimeChanged.
void RyPlayer::SetCurrentTime(uint64_t time, bool notify)
{
    time = std::min(time, GetDuration());
    m_last_time = time;
    if (HasMovie()) SendPlatform(kRyPlatformPlayerCurrentTime, kRyPlatformPropertyTypeTime, time);
    if (notify) CurrentTimeChanged();
}

// Brings the platform's selection into line with the fields, which are the authority: the
// platform's ends are read only to see whether they differ. The message and the redraw happen only
// on a difference.
void RyPlayer::SyncSelection(bool notify)
{
    if (HasMovie())
    {
        uint64_t start =
            Platform<uint64_t>(kRyPlatformPlayerStartTime, kRyPlatformPropertyTypeTime, 0);
        uint64_t finish =
            Platform<uint64_t>(kRyPlatformPlayerFinishTime, kRyPlatformPropertyTypeTime, 0);
        if (start != m_start_time || finish != m_end_time)
        {
            // One unset end makes the whole selection unset: with a start of 100 and no end, the
            // platform is sent 0 and 0, never the marker value.
            bool unset = m_start_time == kRyPlayerNoTime || m_end_time == kRyPlayerNoTime;
            SendPlatform(kRyPlatformPlayerFinishTime, kRyPlatformPropertyTypeTime,
                         unset ? uint64_t(0) : m_end_time);
            SendPlatform(kRyPlatformPlayerStartTime, kRyPlatformPropertyTypeTime,
                         unset ? uint64_t(0) : m_start_time);
            if (notify) (void)RyObjectSend(*this, "selectionChanged");
            RedrawController();
        }
    }
    // While the selecting bit is set, the platform's play-selection setting is left alone;
    // otherwise it is put back to what the object's flag says.
    if ((m_controller_flags & kRyPlayerControllerSelecting) == 0)
        SetPlaySelection((GetFlags() & kRyPlayerFlagPlaySelection) != 0);
}

// Keeps start at or below end by moving the end. With a duration of 1000 and an end of 400, a
// start of 600 gives 600 to 600. An unset end becomes the duration. The no-selection marker is
// clamped like any other time, so ClearSelection is the way to remove a selection.
void RyPlayer::SetStartTimeProperty(uint64_t time)
{
    uint64_t duration = GetDuration();
    if (time != 0 && time > duration) time = duration;
    m_start_time = time;
    if (m_end_time == kRyPlayerNoTime)
        m_end_time = duration;
    else if (m_end_time < m_start_time)
        m_end_time = m_start_time;
    SyncSelection(false);
    RedrawController();
}

// The mirror of the start setter: the start gives way. With a duration of 1000 and a start of 600,
// an end of 400 gives 400 to 400, and an unset start becomes 0.
void RyPlayer::SetEndTimeProperty(uint64_t time)
{
    m_end_time = std::min(time, GetDuration());
    if (m_start_time == kRyPlayerNoTime)
        m_start_time = 0;
    else if (m_start_time > m_end_time)
        m_start_time = m_end_time;
    SyncSelection(false);
    RedrawController();
}

// Tells the platform only. The object's flag must be changed as well, or the next SyncSelection
// may put the old setting back.
void RyPlayer::SetPlaySelection(bool on)
{
    if (HasMovie()) SendPlatform(kRyPlatformPlayerPlaySelection, kRyPlatformPropertyTypeBool, on);
}

void RyPlayer::SetShowSelection(bool on)
{
    if (HasMovie()) SendPlatform(kRyPlatformPlayerShowSelection, kRyPlatformPropertyTypeBool, on);
}

void RyPlayer::SetLooping(bool on)
{
    if (HasMovie()) SendPlatform(kRyPlatformPlayerLooping, kRyPlatformPropertyTypeBool, on);
}

void RyPlayer::SetMirrored(bool on)
{
    if (HasMovie()) SendPlatform(kRyPlatformPlayerMirrored, kRyPlatformPropertyTypeBool, on);
}

bool RyPlayer::IsStopped()
{
    return m_platform_player == nullptr || RyStringIsEmpty(m_file_name) ||
           !m_platform_player->IsPlaying();
}

// The field serves as the primed value, so it survives an unanswered query, and a platform answer
// replaces it for later reads and clones.
uint16_t RyPlayer::GetLoudness()
{
    if (IsPrepared() && m_platform_player != nullptr)
        m_loudness =
            Platform<uint16_t>(kRyPlatformPlayerVolume, kRyPlatformPropertyTypeUInt16, m_loudness);
    return m_loudness;
}

// SetLoudness only stores the number; this sends it, and does nothing until the player is
// prepared.
void RyPlayer::ApplyLoudness()
{
    if (IsPrepared())
        SendPlatform(kRyPlatformPlayerVolume, kRyPlatformPropertyTypeUInt16, m_loudness);
}

double RyPlayer::GetAudioValue(uint32_t property)
{
    // Any property other than the two balances lands on the pan field, so passing an unrelated
    // property would overwrite the pan.
    double &field = property == kRyPlatformPlayerLeftBalance    ? m_left_balance
                    : property == kRyPlatformPlayerRightBalance ? m_right_balance
                                                                : m_audio_pan;
    if (IsPrepared()) field = Platform<double>(property, kRyPlatformPropertyTypeDouble, field);
    return field;
}

void RyPlayer::SetAudioValue(uint32_t property, double value)
{
    double &field = property == kRyPlatformPlayerLeftBalance    ? m_left_balance
                    : property == kRyPlatformPlayerRightBalance ? m_right_balance
                                                                : m_audio_pan;
    // Stored even when unprepared, so the value is there to be sent once a movie is ready.
    field = value;
    if (IsPrepared()) SendPlatform(property, kRyPlatformPropertyTypeDouble, value);
}

uint32_t RyPlayer::GetMediaTypes()
{
    return Platform<uint32_t>(kRyPlatformPlayerMediaTypes, kRyPlatformPropertyTypeMediaTypes, 0);
}

// Unprepared, this is the stored natural size alone. Prepared, the bar and border are added: a 320
// by 240 movie with the controller and a border of 2 gives 324 by 270.
RyRectangle RyPlayer::GetNaturalRect()
{
    if (!IsPrepared()) return {0, 0, m_natural_width, m_natural_height};
    RyRectangle bounds = Platform<RyRectangle>(kRyPlatformPlayerNaturalBounds,
                                               kRyPlatformPropertyTypeRectangle, RyRectangle{});
    if ((GetFlags() & kRyPlayerFlagShowController) != 0)
        bounds.height = uint16_t(bounds.height + kRyPlayerControllerHeight);
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
    {
        bounds.width = uint16_t(bounds.width + 2 * GetBorderWidth());
        bounds.height = uint16_t(bounds.height + 2 * GetBorderWidth());
    }
    return bounds;
}

bool RyPlayer::IsOffscreen()
{
    return Platform<bool>(kRyPlatformPlayerOffscreen, kRyPlatformPropertyTypeBool, false);
}

void RyPlayer::AdjustForController(bool shown)
{
    if (m_platform_player == nullptr) return;
    RyRectangle rect = GetRect();
    // Worked out in 32 bits so that shrinking cannot wrap: a height of 20 less the bar is -6,
    // which the clamp makes 0.
    int32_t height = rect.height + (shown ? kRyPlayerControllerHeight : -kRyPlayerControllerHeight);
    rect.height = uint16_t(std::clamp<int32_t>(height, 0, 65535));
    SetRectAndRedraw(rect, false);
}

double RyPlayer::GetPanoramaValue(uint32_t property)
{
    return Platform<double>(property, kRyPlatformPropertyTypeDouble, 0.0);
}

// The answer is whether the player is offscreen after the send, not whether the platform accepted
// the value.
bool RyPlayer::SetPanoramaValue(uint32_t property, double value)
{
    if (m_platform_player == nullptr) return false;
    SendPlatform(property, kRyPlatformPropertyTypeDouble, value);
    return IsOffscreen();
}

uint16_t RyPlayer::GetCurrentNode()
{
    return Platform<uint16_t>(kRyPlatformPlayerCurrentNode, kRyPlatformPropertyTypeUInt16, 0);
}

bool RyPlayer::SetCurrentNode(uint16_t node)
{
    if (m_platform_player == nullptr) return false;
    SendPlatform(kRyPlatformPlayerCurrentNode, kRyPlatformPropertyTypeUInt16, node);
    return true;
}

uint32_t RyPlayer::CountTracks()
{
    uint32_t count = 0;
    if (m_platform_player != nullptr) m_platform_player->CountTracks(count);
    return count;
}

// Builds one line per track, such as "3,Sound,0,5", with line feeds between lines and none at the
// end. An unprepared player gives an empty text and true. On false r_text is untouched; on true
// the caller owns the string.
bool RyPlayer::GetTracks(RyStringRef &r_text)
{
    RyOwned<RyString> text(RyValueRetain(kRyEmptyString));
    uint32_t count = IsPrepared() ? CountTracks() : 0;
    for (uint32_t index = 0; index < count; index++)
    {
        uint32_t id = 0, first = 0, second = 0;
        RyOwned<RyString> name(RyValueRetain(kRyEmptyString));
        m_platform_player->GetTrackProperty(index, kRyPlatformTrackId,
                                            kRyPlatformPropertyTypeUInt32, &id);
        RyStringRef answered = name.get();
        m_platform_player->GetTrackProperty(index, kRyPlatformTrackName,
                                            kRyPlatformPropertyTypeString, &answered);
        // A changed pointer is adopted without a retain, so the platform must hand over a
        // reference of its own. An unchanged one is already held by name and must not be adopted
        // twice.
        if (answered != name.get()) name.reset(answered);
        m_platform_player->GetTrackProperty(index, kRyPlatformTrackValue1,
                                            kRyPlatformPropertyTypeUInt32, &first);
        m_platform_player->GetTrackProperty(index, kRyPlatformTrackValue2,
                                            kRyPlatformPropertyTypeUInt32, &second);
        RyOwned<RyString> joined;
        if (!RyStringFormat(joined.out(), index == 0 ? "%@%u,%@,%u,%u" : "%@\n%u,%@,%u,%u",
                            text.get(), id, name.get(), first, second))
            return false;
        text = std::move(joined);
    }
    r_text = text.take();
    return true;
}

RyPlatformConstraints RyPlayer::GetConstraints()
{
    return Platform<RyPlatformConstraints>(
        kRyPlatformPlayerConstraints, kRyPlatformPropertyTypeConstraints, RyPlatformConstraints{});
}

// The inset comes first, so the bar sits inside the border. For y 10, height 200 and a border of
// 2, the bar starts at 12 + 196 - 26 = 182. The show-controller flag is not checked; callers do
// that.
RyRectangle RyPlayer::GetControllerRect() const
{
    RyRectangle rect = GetRect();
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
        rect = RyRectangleInset(rect, int16_t(GetBorderWidth()));
    rect.y = int16_t(rect.y + rect.height - kRyPlayerControllerHeight);
    rect.height = kRyPlayerControllerHeight;
    return rect;
}

// Takes the bar off before the inset, so the video ends where the bar begins: y 10, height 200 and
// a border of 2 give y 12 and height 170, ending at 182.
RyRectangle RyPlayer::GetVideoRect() const
{
    RyRectangle rect = GetRect();
    if ((GetFlags() & kRyPlayerFlagShowController) != 0)
        rect.height = uint16_t(std::max(0, rect.height - kRyPlayerControllerHeight));
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
        rect = RyRectangleInset(rect, int16_t(GetBorderWidth()));
    return rect;
}

void RyPlayer::RedrawController()
{
    if ((GetFlags() & kRyPlayerFlagShowController) != 0) RedrawRect(GetControllerRect());
}

void RyPlayer::RedrawIfVisible()
{
    if (GetOpenCount() != 0 && (GetFlags() & kRyObjectFlagVisible) != 0) RedrawAll();
}

void RyPlayersToolChanged(uint32_t tool)
{
    // Editing tools pause every player; the sync then puts each where the tool wants it.
    if (tool != kRyToolBrowse && tool != kRyToolHelp)
        for (RyPlayer *player = s_first_player; player != nullptr; player = player->GetNextPlayer())
            if (player->IsLive()) (void)player->PlayPause(true);
    RyPlayersSync(nullptr, nullptr);
}

void RyPlayerRegisterKind()
{
    RyControlKindRegister(kRyKindPlayer,
                          []() -> RyControl * { return new (std::nothrow) RyPlayer; });
    // Filled by position, so the order must match the fields of RyStackPlayerLayer. Through these
    // hooks the stack code reaches the players.
    RyStackPlayerLayer = {RyPlayersSync, RyPlayersStopOfStack, RyPlayersToolChanged,
                          RyPlayersFindPlayingVideoClip};
}
