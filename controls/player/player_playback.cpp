// How a player opens, plays and stops its movie: the file name's resolution, the preparation
// that hands the player's state to the platform, the play controls and the messages scripts
// get, the callbacks text and its timed messages, the platform's reports, where the frames go
// and how the player draws them, and its presses.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "controls/image/bitmap.h"
#include "controls/player/player.h"
#include "controls/player/player_popup.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "graphics/image.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/owned_handle.h"
#include "objects/system/facade.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/secure_mode_mask.h"
#include "script/variable.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/drawing/image_descriptor.h"
#include "stack/window/engine_view.h"

namespace
{

// What a script finds in the result after a name fails to open; Prepare and SetFileName both set
// it, and a successful Prepare clears it.
constexpr const char *kMovieError = "could not create movie reference";
// The Shift bit of the modifier state.
constexpr uint16_t kShiftModifier = 1;

bool BeginsCaseless(RyStringRef text, const char *prefix)
{
    return RyStringBeginsWithCString(text, prefix, kRyStringOptionCaseless);
}

// What the resolver leaves as it is: URLs with their slashes.
bool IsResolverUrl(RyStringRef name)
{
    // The slashes are part of the test, so "http:movie" does not match here although IsOpenUrl
    // accepts it. A match skips the file lookup in ResolveFileName.
    for (const char *scheme : {"http://", "https://", "ftp://", "file://"})
        if (BeginsCaseless(name, scheme)) return true;
    return false;
}

// What opens as a URL rather than a file path.
bool IsOpenUrl(RyStringRef path)
{
    // The scheme and its colon are enough. Prepare uses this to choose between the platform's URL
    // and file path properties.
    for (const char *scheme : {"https:", "http:", "ftp:", "file:", "rtsp:"})
        if (BeginsCaseless(path, scheme)) return true;
    return false;
}

// A URL that reaches the network: everything that opens as a URL except "file:".
bool IsNetworkUrl(RyStringRef path)
{
    // A "file:" URL reads the disk, so Prepare checks it against the disk permission.
    return IsOpenUrl(path) && !BeginsCaseless(path, "file:");
}

bool NameIs(RyNameRef name, const char *text)
{
    return RyStringIsEqualToNativeChars(RyNameGetString(name), text, uint32_t(std::strlen(text)),
                                        kRyStringOptionCaseless);
}

void SetResult(const char *text)
{
    // Storing the result is a courtesy to the script: with no result variable nothing happens, and
    // a failed store leaves no error pending.
    if (RyTheResult != nullptr && !RyTheResult->SetNativeChars(text)) RyErrorReset();
}

// The name without a leading "./" or ".\".
bool WithoutDotSlash(RyStringRef name, RyStringRef &r_name)
{
    uint32_t length = RyStringGetLength(name);
    // One prefix is dropped at most: "./clips/a.mov" becomes "clips/a.mov", while "../a.mov" stays
    // whole.
    uint32_t skip = BeginsCaseless(name, "./") || BeginsCaseless(name, ".\\") ? 2 : 0;
    return RyStringCopySubstring(name, {skip, length - skip}, r_name);
}

uint64_t TimeOfNumber(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, gives 0 along with
    // negative numbers.
    if (!(value > 0)) return 0;
    // As a double this limit is 2 to the 64th. Converting a number that large to uint64_t is
    // undefined in C++, so it is capped first.
    if (value >= 18446744073709551615.0) return UINT64_MAX;
    return uint64_t(value);
}

bool MakeName(const std::string &text, RyOwned<RyName> &r_name)
{
    RyOwned<RyString> string;
    return RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8, false,
                                   string.out()) &&
           RyNameCreate(string, r_name.out());
}

// A newline is not listed because the parser has already split the text at newlines.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Reads one callback from each line, a time, a comma, a message and an optional parameter, and
// keeps the order of the lines. "1000,showTitle" gives time 1000, message showTitle and parameter
// "1000". False means a conversion or creation failed; the list may then be partly filled, and
// ParseCallbacks empties it.
bool RyPlayerParseCallbacks(RyStringRef text, std::vector<RyPlayerCallback> &r_list)
{
    r_list.clear();
    char *bytes = nullptr;
    uint32_t count = 0;
    if (text == nullptr || RyStringIsEmpty(text)) return true;
    if (!RyStringConvertToUTF8(text, bytes, count)) return false;
    // The bytes are copied so that the converted buffer can be freed at once, before the returns
    // further down.
    std::string all(bytes, count);
    RyMemoryDeallocate(bytes);
    size_t at = 0;
    while (at < all.size())
    {
        size_t end = all.find('\n', at);
        // The last line may lack a newline. Its end is then the end of the text, and the next
        // position falls past it and stops the loop.
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        at = end + 1;
        size_t comma = line.find(',');
        // The first line without a comma, an empty one included, ends the list; the entries before
        // it are kept.
        if (comma == std::string::npos) break;
        std::string time_text = line.substr(0, comma);
        RyOwned<RyString> time_string;
        double value = 0;
        if (!RyStringCreateWithBytes(time_text.data(), uint32_t(time_text.size()),
                                     kRyStringEncodingUTF8, false, time_string.out()))
            return false;
        // A time that is not a number counts as 0 and does not reject the line.
        if (!RyParseRealString(time_string, value, false)) value = 0;
        size_t name_start = comma + 1;
        while (name_start < line.size() && IsBlank(line[name_start]))
            name_start++;
        size_t name_end = name_start;
        while (name_end < line.size() && !IsBlank(line[name_end]))
            name_end++;
        RyPlayerCallback entry;
        entry.time = TimeOfNumber(value);
        // The parameter is what follows the message name on the line. With nothing after the name,
        // the time as written stands in.
        std::string parameter = name_end < line.size() ? line.substr(name_end) : time_text;
        if (!MakeName(line.substr(name_start, name_end - name_start), entry.message) ||
            !MakeName(parameter, entry.parameter))
            return false;
        r_list.push_back(std::move(entry));
    }
    return true;
}

// Tries the name as it stands, then relative to the stack, then in the current folder. On success
// the caller owns a reference in r_path; on failure r_path is untouched.
bool RyPlayer::ResolveFileName(RyStringRef name, RyStringRef &r_path)
{
    // An absolute path or a URL is accepted without a look at whether it exists; a wrong one shows
    // up later, when the platform reports that loading failed.
    if (RySystemPathIsAbsolute(name) || IsResolverUrl(name))
    {
        r_path = RyValueRetain(name);
        return true;
    }
    RyOwned<RyString> path;
    auto *stack = static_cast<RyStack *>(GetStack());
    if (stack != nullptr && stack->ResolveRelativePath(name, path.out()) &&
        RySystemFileExists(path, true))
    {
        r_path = path.take();
        return true;
    }
    // The first attempt may have left an error, which must not outlast the second one.
    RyErrorReset();
    RyOwned<RyString> folder, tail;
    // With the current folder "/films", both "a.mov" and "./a.mov" become "/films/a.mov".
    if (!RySystemGetCurrentFolder(folder.out()) || !WithoutDotSlash(name, tail.out()) ||
        !RyStringFormat(path.out(), "%@/%@", folder.get(), tail.get()))
    {
        RyErrorReset();
        return false;
    }
    if (!RySystemFileExists(path, true)) return false;
    r_path = path.take();
    return true;
}

// Makes the platform player if there is none, gives it the movie and then the player's own state.
// It can be called repeatedly: once prepared it returns at once, and after a failure the next call
// tries again. An unopened player cannot be prepared; Open calls this once it is open.
bool RyPlayer::Prepare()
{
    if (IsPrepared()) return true;
    if (GetOpenCount() == 0) return false;
    // The platform player outlives a change of movie: PlayStop merely stops it, and Close releases
    // it.
    if (m_platform_player == nullptr &&
        RyPlatformCreatePlayer(m_dont_use_qt, m_platform_player) == nullptr)
        return false;
    // The stack's window, which a platform player's video window is shown in; none without one.
    if (!m_platform_player->SetParentView(
            reinterpret_cast<void *>(uintptr_t(GetNativeViewWindow()))))
        return false;
    RyOwned<RyString> resolved;
    bool resolved_ok =
        !RyStringIsEmpty(m_file_name) && ResolveFileName(m_file_name, resolved.out());
    // Network names obey the network permission and the rest the disk permission: a refused
    // name is not handed to the platform at all.
    if (resolved_ok)
        resolved_ok =
            IsNetworkUrl(resolved) ? RySecureModeCanAccessNetwork() : RySecureModeCanAccessDisk();
    // A name that did not resolve or was refused leaves the empty string, so the path of an
    // earlier movie does not linger.
    m_resolved_path.reset(resolved_ok ? resolved.take() : RyValueRetain(kRyEmptyString));
    // True without the prepared state: there is a platform player but no movie. PlayStart
    // therefore tests the name as well as this result.
    if (RyStringIsEmpty(m_file_name)) return true;
    if (resolved_ok)
    {
        RyStringRef path = m_resolved_path.get();
        m_platform_player->SetProperty(IsOpenUrl(path) ? kRyPlatformPlayerUrl
                                                       : kRyPlatformPlayerFilePath,
                                       kRyPlatformPropertyTypePath, &path);
    }
    RyRectangle bounds = Platform<RyRectangle>(kRyPlatformPlayerNaturalBounds,
                                               kRyPlatformPropertyTypeRectangle, RyRectangle{});
    bool failed = Platform<bool>(kRyPlatformPlayerLoadFailed, kRyPlatformPropertyTypeBool, false);
    // Returns before the prepared state is set, so play, step and key presses keep treating the
    // player as having no movie.
    if (failed || !resolved_ok)
    {
        SetResult(kMovieError);
        return false;
    }
    FitToNaturalBounds(bounds);
    uint32_t flags = GetFlags();
    SendPlatform(kRyPlatformPlayerCurrentTime, kRyPlatformPropertyTypeTime, m_last_time);
    SendPlatform(kRyPlatformPlayerLooping, kRyPlatformPropertyTypeBool,
                 (flags & kRyPlayerFlagLooping) != 0);
    SendPlatform(kRyPlatformPlayerShowSelection, kRyPlatformPropertyTypeBool,
                 (flags & kRyPlayerFlagShowSelection) != 0);
    SendPlatform(kRyPlatformPlayerMirrored, kRyPlatformPropertyTypeBool,
                 (flags & kRyPlayerFlagMirrored) != 0);
    // The movie opens at rest; the paused state set below goes with this rate.
    m_play_rate = 0;
    SyncSelection(false);
    SendPlatform(kRyPlatformPlayerPlaySelection, kRyPlatformPropertyTypeBool,
                 (flags & kRyPlayerFlagPlaySelection) != 0);
    // SetCallbacks parses nothing while there is no platform player, so the text is read here and
    // its times are sent.
    ParseCallbacks();
    // Where the frames go: the card until a native view is attached.
    SyncOffscreen(nullptr);
    RedrawAll();
    // Set after the movie has its state, since IsPrepared is what lets PlayPause and the step
    // calls reach the platform player.
    ChangeState(true, kRyPlayerStatePrepared | kRyPlayerStatePaused);
    ApplyLoudness();
    SetResult("");
    return true;
}

// Resizes the player about its centre to suit the movie. The natural size is recorded even when a
// locked location keeps the rectangle as it is.
void RyPlayer::FitToNaturalBounds(const RyRectangle &bounds)
{
    m_natural_width = bounds.width;
    m_natural_height = bounds.height;
    if ((GetFlags() & kRyObjectFlagLockLocation) != 0) return;
    RyRectangle old = GetRect(), rect = old;
    // A movie without height gets just the controller bar's height and keeps its width and
    // position.
    if (bounds.height != 0)
    {
        int32_t width = bounds.width, height = bounds.height;
        if ((GetFlags() & kRyPlayerFlagShowController) != 0) height += kRyPlayerControllerHeight;
        if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
        {
            // The border is added on both sides: a 640 by 360 movie with a border of 2 and no
            // controller bar makes 644 by 364.
            width += 2 * GetBorderWidth();
            height += 2 * GetBorderWidth();
        }
        // Capped before the cast, since a larger sum would wrap in 16 bits.
        rect.width = uint16_t(std::min(width, 65535));
        rect.height = uint16_t(std::min(height, 65535));
        // Half the difference in width moves the left edge: going from 320 wide at 100 to 644 wide
        // puts it at -62.
        rect.x = int16_t(old.x + (int32_t(old.width) - rect.width) / 2);
        rect.y = int16_t(old.y + (int32_t(old.height) - rect.height) / 2);
    }
    else
        rect.height = kRyPlayerControllerHeight;
    // With nothing changed there is no resize and no redraw.
    if (rect.x == old.x && rect.y == old.y && rect.width == old.width && rect.height == old.height)
        return;
    RyControl::SetRect(rect);
    RedrawForRectChange(old, false);
}

bool RyPlayer::PlayStart()
{
    if (!Prepare() || RyStringIsEmpty(m_file_name)) return false;
    // The view is attached before the movie starts.
    AttachNativeView();
    (void)PlayPause(false);
    return true;
}

// Pauses or starts a prepared movie and tells the script, but only when the paused state really
// changes. Returns false if there is nothing prepared to act on.
bool RyPlayer::PlayPause(bool pause)
{
    if (!IsPrepared() || m_platform_player == nullptr) return false;
    // Read before ChangeState below, because the choice of message depends on the state before the
    // call.
    bool was_paused = HasState(kRyPlayerStatePaused);
    if (pause)
    {
        // Pausing also ends a play begun by PlaySelection, so CurrentTimeChanged stops stretching
        // the selection.
        m_controller_flags &= uint8_t(~kRyPlayerControllerSelecting);
        m_platform_player->Stop();
        m_play_rate = 0;
    }
    else
    {
        // While a selection is being made by playing, the limit to the selection is off; otherwise
        // the movie could not run past the end it is meant to extend.
        SetPlaySelection((GetFlags() & kRyPlayerFlagPlaySelection) != 0 &&
                         (m_controller_flags & kRyPlayerControllerSelecting) == 0);
        // The platform's own rate is the one started with, so a speed set there directly, as by a
        // Control press on a step button, is kept.
        m_play_rate =
            Platform<double>(kRyPlatformPlayerPlayRate, kRyPlatformPropertyTypeDouble, m_play_rate);
        m_platform_player->Start(m_play_rate);
    }
    ChangeState(pause, kRyPlayerStatePaused);
    // The script's handler may delete the player, so a retained handle is checked before the
    // object is touched again.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (was_paused && !pause)
        (void)RyObjectSend(*this, "playStarted");
    else if (!was_paused && pause)
        (void)RyObjectSend(*this, "playPaused");
    if (RyObjectHandle::IsValid(self)) RedrawController();
    return true;
}

// Brings the platform and the paused state into line with m_play_rate, where 0 means stopped.
// Going from 1 to 2 sends no message; going from 0 to 1 sends playStarted.
void RyPlayer::ApplyPlayRate()
{
    if (HasMovie())
    {
        if (m_play_rate != 0)
        {
            SendPlatform(kRyPlatformPlayerPlayRate, kRyPlatformPropertyTypeDouble, m_play_rate);
            m_platform_player->Start(m_play_rate);
        }
        else
            m_platform_player->Stop();
    }
    bool was_paused = HasState(kRyPlayerStatePaused);
    ChangeState(m_play_rate == 0, kRyPlayerStatePaused);
    // Held for the same reason as in PlayPause: the message may delete the player.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (m_play_rate != 0 && was_paused)
        (void)RyObjectSend(*this, "playStarted");
    else if (m_play_rate == 0 && !was_paused)
        (void)RyObjectSend(*this, "playPaused");
    if (RyObjectHandle::IsValid(self)) RedrawController();
}

void RyPlayer::StepForward()
{
    // Prepared implies a platform player: Prepare makes it before setting the state, and Close
    // releases it after PlayStop has cleared the state.
    if (IsPrepared()) m_platform_player->Step(1);
}

void RyPlayer::StepBackward()
{
    if (IsPrepared()) m_platform_player->Step(-1);
}

// Ends the movie but keeps the platform player for the next one. The natural size is cleared even
// when nothing is prepared.
void RyPlayer::PlayStop()
{
    m_natural_width = m_natural_height = 0;
    if (!IsPrepared()) return;
    m_controller_flags &= uint8_t(~kRyPlayerControllerSelecting);
    // Cleared before the rest, so a further call made during the teardown returns early.
    ChangeState(false, kRyPlayerStatePrepared | kRyPlayerStatePaused);
    // Prepare sends this time to the platform, so the next movie opens at its beginning.
    m_last_time = 0;
    if (m_platform_player != nullptr)
    {
        m_platform_player->Stop();
        DetachNativeView();
    }
    RedrawController();
    RemoveTemporaryFile();
    // The play command's player goes with its play; never while it is being deleted already.
    if (m_made_by_play_command && IsLive() && !HasState(kRyPlayerStateClosing)) (void)Delete(false);
}

void RyPlayer::SetFileName(RyStringRef name)
{
    RyOwned<RyString> resolved;
    bool resolves = !RyStringIsEmpty(name) && ResolveFileName(name, resolved.out());
    bool same = RyStringIsEqualTo(name, m_file_name, kRyStringOptionExact);
    // Setting the same name again reopens the movie if the name still resolves. When it no longer
    // does, the current movie is left alone and the result gets the error.
    if (RyStringIsEmpty(m_file_name) || RyStringIsEmpty(name) || !same || resolves)
    {
        // The old movie is stopped while m_file_name still holds its name.
        PlayStop();
        // The new name is the user's: whatever the engine made for the old one is not deleted
        // through it.
        RemoveTemporaryFile();
        m_temporary_file = false;
        ClearSelection();
        m_file_name.reset(RyValueRetain(name));
        // Fails on a player that is not open, which is fine: the name is kept and Open prepares
        // it.
        if (Prepare()) AttachNativeView();
        RedrawIfVisible();
        return;
    }
    SetResult(kMovieError);
}

void RyPlayer::SetCallbacks(RyStringRef text)
{
    m_callbacks.reset(RyValueRetain(text));
    // Without a platform player just the text is kept; Prepare parses it later.
    if (m_platform_player != nullptr) ParseCallbacks();
}

void RyPlayer::ParseCallbacks()
{
    if (!RyPlayerParseCallbacks(m_callbacks, m_callback_entries))
    {
        RyErrorReset();
        // A half-read list is dropped, and the call below then sends an empty one, so times of the
        // earlier text do not stay with the platform.
        m_callback_entries.clear();
    }
    SendCallbackTimes();
}

void RyPlayer::SendCallbackTimes()
{
    if (m_platform_player == nullptr || RyStringIsEmpty(m_file_name)) return;
    std::vector<uint64_t> times;
    times.reserve(m_callback_entries.size());
    for (const RyPlayerCallback &entry : m_callback_entries)
        times.push_back(entry.time);
    // The list points into times without copying, so the vector must live until SetProperty
    // returns.
    RyPlatformTimeList list{times.data(), uint32_t(times.size())};
    m_platform_player->SetProperty(kRyPlatformPlayerCallbackTimes, kRyPlatformPropertyTypeTimeList,
                                   &list);
}

// Hands the message to the screen context instead of calling the script from inside a platform
// report. A message that cannot be made or posted is dropped.
void RyPlayer::PostToSelf(RyNameRef message, RyValueRef parameter)
{
    RyOwned<RyProperList> parameters;
    if (!RyProperListCreate(&parameter, 1, parameters.out()) ||
        !RyScreenContextGet().PostMessageNow(GetHandle(), message, RyValueOf(parameters.get())))
        RyErrorReset();
    // Wakes the event loop so that the message does not wait for the next event.
    RyScreenContextGet().Wake();
}

void RyPlayer::CallbackReached(uint64_t time)
{
    for (const RyPlayerCallback &entry : m_callback_entries)
        if (entry.time == time)
            PostToSelf(entry.message, RyValueOf(RyNameGetString(entry.parameter)));
}

// Handles the platform's report that the time moved: stretches a selection being made by playing,
// redraws the bar and posts currentTimeChanged.
void RyPlayer::CurrentTimeChanged()
{
    if ((m_controller_flags & kRyPlayerControllerSelecting) != 0)
    {
        // Letting go of Shift ends the selecting: the pause clears the bit, and this report
        // adjusts the selection for the last time.
        if ((RyScreenContextGet().GetModifierState() & kShiftModifier) == 0) (void)PlayPause(true);
        uint64_t time = GetCurrentTime();
        // From an empty selection at 500, a time of 600 moves the end to 600. With a selection
        // from 200 to 600, a time of 300 moves the start to 300.
        if (time < m_end_time && m_start_time < time)
            m_start_time = time;
        else if (time > m_end_time)
            m_end_time = time;
        SyncSelection(true);
    }
    RedrawController();
    // At most one such message waits at a time, so quick reports do not pile up; Timer clears the
    // state when the message arrives.
    if (HasState(kRyPlayerStateTimePending)) return;
    ChangeState(true, kRyPlayerStateTimePending);
    RyOwned<RyName> name;
    RyOwned<RyNumber> time;
    if (!RyNameCreateWithNativeChars("currentTimeChanged", 18, name.out()) ||
        !RyNumberCreateWithReal(double(GetCurrentTime()), time.out()))
    {
        RyErrorReset();
        return;
    }
    PostToSelf(name, RyValueOf(time.get()));
}

void RyPlayer::Finished()
{
    RyScreenContextGet().Wake();
    RedrawAll();
    // The paused state follows later, when Timer receives the playStopped queued here.
    m_play_rate = 0;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("playStopped", 11, name.out()) ||
        !RyScreenContextGet().QueueMessage(GetHandle(), name, nullptr, nullptr))
        RyErrorReset();
}

// Receives the player's queued messages, updates its state to match and passes them on to
// RyControl.
void RyPlayer::Timer(RyNameRef message, RyParameter *parameters)
{
    if (RyNameIsEqualToCaseless(message, kRyInternalName))
    {
        // The internal message drives a held press and goes no further; RepeatHeldStep queues the
        // next one itself.
        RepeatHeldStep();
        return;
    }
    if (NameIs(message, "playStarted"))
    {
        ChangeState(false, kRyPlayerStatePaused);
        RedrawController();
    }
    else if (NameIs(message, "playStopped") || NameIs(message, "playPaused"))
    {
        ChangeState(true, kRyPlayerStatePaused);
        RedrawController();
        m_controller_flags &= uint8_t(~kRyPlayerControllerSelecting);
        if (NameIs(message, "playStopped") && m_made_by_play_command)
        {
            // PlayStop may delete this player, so nothing of it is used afterwards, not even the
            // base class.
            PlayStop();
            return;
        }
    }
    else if (NameIs(message, "currentTimeChanged") && parameters != nullptr)
    {
        ChangeState(false, kRyPlayerStateTimePending);
        // The movie may have moved on since the message was posted, so the handler gets the time
        // as it is now.
        parameters->SetNumber(double(GetCurrentTime()));
    }
    RyControl::Timer(message, parameters);
}

uint32_t RyPlayer::Open()
{
    // The base class goes first because Prepare refuses a player whose open count is 0.
    uint32_t count = RyControl::Open();
    if (Prepare()) AttachNativeView();
    return count;
}

uint32_t RyPlayer::Close()
{
    uint32_t count = RyControl::Close();
    // Still open elsewhere, so the movie and the platform player stay.
    if (count != 0) return count;
    RyPlayerPopupsCloseFor(this);
    // Marks the close for PlayStop, which would otherwise delete a player made by the play command
    // in the middle of it.
    ChangeState(true, kRyPlayerStateClosing);
    PlayStop();
    ChangeState(false, kRyPlayerStateClosing);
    // PlayStop returns early when nothing was prepared, so the view is detached here as well.
    DetachNativeView();
    if (m_platform_player != nullptr)
    {
        m_platform_player->Release();
        m_platform_player = nullptr;
    }
    return count;
}

void RyPlayer::RemoveReferences()
{
    ChangeState(true, kRyPlayerStateClosing);
    while (GetOpenCount() != 0)
        (void)Close();
    // The last Close cleared the closing state, and PlayStop must not start a deletion here
    // either.
    ChangeState(true, kRyPlayerStateClosing);
    PlayStop();
    ChangeState(false, kRyPlayerStateClosing);
    RyControl::RemoveReferences();
}

// An open popup gets the press first. Otherwise the controller bar acts on it, then the script
// gets mouseDown, and a first button still held starts the repeats that Timer passes to
// RepeatHeldStep.
bool RyPlayer::MouseDown(uint32_t button)
{
    if (RyPlayerPopup *popup = RyPlayerPopupServing(this))
    {
        popup->ScreenPress();
        return true;
    }
    // A second button during a press is refused, as is a press on a disabled player.
    if (HasState(kRyControlStatePressed) || (GetFlags() & kRyObjectFlagDisabled) != 0) return false;
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && tool != kRyToolBrowse && tool != kRyToolHelp && tool != kRyToolPointer &&
        tool != kRyToolPlayer)
        return false;
    ChangeState(true, kRyControlStatePressed);
    if (button == 1 && (tool == kRyToolPointer || tool == kRyToolPlayer))
    {
        // With an editing tool the press belongs to RyControl, which selects or moves the object,
        // and the movie is paused.
        ChangeState(false, kRyControlStatePressed);
        bool handled = RyControl::MouseDown(button);
        (void)PlayPause(true);
        return handled;
    }
    if (button == 1 && tool == kRyToolHelp) return true;
    // PressController can itself send messages through PlayPause, so the player may be gone before
    // mouseDown is sent.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (button == 1) PressController(GetLastMouseX(), GetLastMouseY());
    if (!RyObjectHandle::IsValid(self)) return true;
    (void)RyObjectSendWithText(*this, "mouseDown", button == 2 ? "2" : button == 3 ? "3" : "1");
    // A press the popup did not take repeats while it is held.
    if (button == 1 && RyObjectHandle::IsValid(self) && HasState(kRyControlStatePressed) &&
        !RyScreenContextGet().DelayMessage(GetHandle(), kRyInternalName, RyBlinkRate))
        RyErrorReset();
    return true;
}

bool RyPlayer::MouseUp(uint32_t button, bool released_outside)
{
    if (RyPlayerPopup *popup = RyPlayerPopupServing(this))
    {
        // The release of the press that opened the popup also ends the press on the player.
        ChangeState(false, kRyControlStatePressed);
        m_pressed_part = kRyPlayerPartNone;
        // A repeat still in the queue would act on a press that is already over.
        RyScreenContextGet().CancelMessages(GetHandle(), kRyInternalName);
        popup->ScreenRelease();
        return true;
    }
    uint32_t tool = GetEffectiveTool();
    // MouseDown left this press to RyControl, so its release goes there too.
    if (button == 1 && (tool == kRyToolPointer || tool == kRyToolPlayer))
        return RyControl::MouseUp(button, released_outside);
    // A release without a press that this player took is not its own.
    if (!HasState(kRyControlStatePressed)) return false;
    ChangeState(false, kRyControlStatePressed);
    if (button == 1 && tool == kRyToolHelp)
    {
        (void)RyObjectSend(*this, "help");
        return true;
    }
    // The pointer is tested as a one pixel rectangle; released off the player, the script gets
    // mouseRelease instead of mouseUp.
    bool inside = !released_outside && Intersects({GetLastMouseX(), GetLastMouseY(), 1, 1});
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    (void)RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease",
                               button == 2   ? "2"
                               : button == 3 ? "3"
                                             : "1");
    if (button == 1 && RyObjectHandle::IsValid(self))
    {
        RyScreenContextGet().CancelMessages(GetHandle(), kRyInternalName);
        // Runs after the script's message, and only if the handler left the player alive.
        ReleaseController();
    }
    return true;
}

// Draws the current frame, or black when the platform has none to give. It uses the platform
// player without a test, so Draw calls it only when there is a movie.
void RyPlayer::DrawFrame(RyContext &context)
{
    RyRectangle video = GetVideoRect();
    if (video.width == 0 || video.height == 0) return;
    RyBitmap *bitmap = nullptr;
    if (m_platform_player->LockFrameBitmap({video.width, video.height}, bitmap) &&
        bitmap != nullptr)
    {
        RyGRaster raster = RyBitmapGetRaster(bitmap, false);
        RyGImageRef image = nullptr;
        // A printing context keeps the image past the frame's unlock.
        bool made = context.GetType() == kRyContextTypePrinting
                        ? RyGImageCreateWithRaster(raster, image)
                        : RyGImageCreateWithRasterNoCopy(raster, image);
        if (made)
        {
            RyImageDescriptor descriptor{};
            descriptor.filter = kRyGImageFilterNone;
            descriptor.image = image;
            // The smaller of the two sizes is drawn, so a frame larger than the video area is cut
            // off, not scaled.
            context.DrawImage(
                descriptor, 0, 0, uint16_t(std::min<uint32_t>(bitmap->width, video.width)),
                uint16_t(std::min<uint32_t>(bitmap->height, video.height)), video.x, video.y);
            RyGImageRelease(image);
        }
        else
            RyErrorReset();
        // Comes after the image's release, since outside printing the image uses the frame's own
        // pixels. It is reached whether or not the image could be made.
        m_platform_player->UnlockFrameBitmap(bitmap);
        return;
    }
    context.SetBackground(RyContext::GetBlack());
    context.SetForeground(RyContext::GetBlack());
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.FillRect(video, false);
}

void RyPlayer::Draw(RyContext &context, const RyRectangle &, bool, bool)
{
    // Snapshots and printing take the frame from the player, whatever shows in a window.
    if (HasMovie() && (IsOffscreen() || context.GetType() != kRyContextTypeScreen))
        DrawFrame(context);
    // The bar is drawn over the frame and the border over both.
    if ((GetFlags() & kRyPlayerFlagShowController) != 0) DrawController(context);
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
    {
        if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, GetRect(), 2, GetBorderWidth());
        else
            DrawBorder(context, GetRect(), GetBorderWidth());
    }
}
