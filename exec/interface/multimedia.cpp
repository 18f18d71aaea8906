// Starting, stopping and stepping players, the players the play command made for video clips,
// and the current sound: audio clips of a stack, or made from a file or URL for one play.
#include "exec/interface/multimedia.h"

#include <new>

#include "controls/audio_clip.h"
#include "controls/player/player.h"
#include "controls/video_clip.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/object/owned_handle.h"
#include "objects/system/facade.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/system_services.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"

namespace
{

// The value arrives from the caller as a plain number, and ApplyPlayerAction ignores a number not
// listed here.
enum : uint32_t
{
    kActionPlay = 0,
    kActionStepBack = 2,
    kActionStepForward = 3,
    kActionPause = 6,
    kActionResume = 8,
    kActionStop = 10,
};

// With this value the name text is read as an object id. What another value does depends on the
// method: clips are then matched by name, while ExecPlayPlayer first tries the text as a layer
// number.
constexpr uint32_t kPlayerById = 27;

// A name this long is the movie itself, not a name.
constexpr uint32_t kLongestMovieName = 4095;

// The current sound is fed this often while it plays.
constexpr double kSoundPollMs = 250;

// Null, and an object that is not a player, both give null, so callers pass on whatever a lookup
// returned without checking it first.
RyPlayer *PlayerOf(RyObject *object)
{
    return dynamic_cast<RyPlayer *>(object);
}

// Stops a player the play command made, which goes with it; pauses any other.
void StopPlayer(RyPlayer &player)
{
    if (player.IsMadeByPlayCommand())
        player.PlayStop();
    else
        (void)player.PlayPause(true);
}

// A null player is an ordinary outcome here: it sets the result and raises no error, so callers
// hand over a failed lookup as it is.
void ApplyPlayerAction(RyExecContext &context, RyPlayer *player, uint32_t action)
{
    if (player == nullptr)
    {
        context.SetTheResultToStaticCString("videoClip is not playing");
        return;
    }
    switch (action)
    {
    case kActionPlay:
    case kActionResume:
        // A player that cannot start is closed, whether or not the play command made it. It may be
        // gone after PlayStop, so nothing may touch it afterwards.
        if (!player->PlayStart()) player->PlayStop();
        return;
    case kActionStepBack:
        return player->StepBackward();
    case kActionStepForward:
        return player->StepForward();
    case kActionPause:
        (void)player->PlayPause(true);
        return;
    case kActionStop:
        return StopPlayer(*player);
    default:
        return;
    }
}

// The players the play command made, newest first, that have not gone.
RyPlayer *NextPlayingVideoClip(RyPlayer *from)
{
    // The walk begins with the given player itself, so a caller that goes on must pass the next
    // player of the last match, or it would get the same one again.
    for (RyPlayer *player = from; player != nullptr; player = player->GetNextPlayer())
        if (player->IsLive() && player->IsMadeByPlayCommand()) return player;
    return nullptr;
}

// A played video clip by its name, caselessly, or by its player's id.
RyPlayer *FindPlayingVideoClip(uint32_t clip_by, RyStringRef name)
{
    uint32_t id = 0;
    bool by_id = clip_by == kPlayerById;
    // Text that is not a number can match no id, so the search ends here and does not fall back to
    // names.
    if (by_id && !RyParseUInt32(name, id)) return nullptr;
    // With clip_by 27 the text "1012" finds the played clip whose player has id 1012; with another
    // value it finds one named "1012". The first match wins, so the newest of several with the
    // same name is taken.
    for (RyPlayer *player = NextPlayingVideoClip(RyPlayerListFirst()); player != nullptr;
         player = NextPlayingVideoClip(player->GetNextPlayer()))
        if (by_id ? player->GetId() == id
                  : RyStringIsEqualTo(name, RyNameGetString(player->GetName()),
                                      kRyStringOptionCaseless))
            return player;
    return nullptr;
}

// A copy of the template player, so that what scripts set on it carries over.
RyPlayer *NewPlayer()
{
    // Without a template player a plain one is created. The type is checked before the cast, since
    // the template is only known as an object.
    RyObject *model = RyTemplateGet(kRyTemplatePlayer);
    RyControl *copy = model != nullptr && model->GetType() == kRyTypePlayer
                          ? static_cast<RyControl *>(model)->Clone(false, 0, false)
                          : RyControlKindCreate(kRyKindPlayer);
    // The pending error is dropped, so null is the only sign of failure and the caller decides
    // what the script sees.
    if (copy == nullptr) RyErrorReset();
    return PlayerOf(copy);
}

// Only null stands for the default stack. An object that is not a stack gives null and is not
// replaced by the default.
RyStack *StackOrDefault(RyObject *stack)
{
    if (stack == nullptr) stack = RyObjectHandle::Get(RyDefaultStack);
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// A clip of the stack by id or by name.
RyObject *FindClip(RyStack &stack, uint32_t type, uint32_t clip_by, RyStringRef name)
{
    uint32_t id = 0;
    RyOwned<RyName> clip_name;
    RyObject *clip = nullptr;
    // An id that does not parse falls through to the name: 27 with "intro" looks for a clip named
    // "intro". An id that parses but matches nothing gives null, with no second try by name.
    if (clip_by == kPlayerById && RyParseUInt32(name, id))
        clip = stack.FindObjectById(type, id);
    else if (RyNameCreate(name, clip_name.out()))
        clip = stack.FindObjectByName(type, clip_name);
    // A clip that is not found is no error, as callers go on to try a file or URL, so whatever the
    // lookup left pending is cleared.
    RyErrorReset();
    return clip;
}

// What a URL gives, as bytes; false (the result set) when it gives nothing.
bool FetchUrl(RyExecContext &context, RyStringRef url, RyOwned<RyData> &r_data, const char *no_data)
{
    RyOwned<RyValue> value;
    RyGetUrlContents(context, url, value.out());
    // The order matters: the value is tested before it is converted, and the length is read only
    // after a conversion that worked. Zero bytes count as no data.
    if (value == nullptr || !context.ConvertToData(value, r_data.out()) ||
        RyDataGetLength(r_data) == 0)
    {
        RyErrorReset();
        context.SetTheResultToStaticCString(no_data);
        return false;
    }
    return true;
}

// A new temporary clip made from a file or URL, imported and made the current sound; false when
// there was nothing to read or the import failed (the clip then gone).
bool ImportSound(RyExecContext &context, RyStringRef name)
{
    // Declared out here, not in the branch that fills it, so that the bytes outlive the stream
    // made over them, which is closed further down.
    RyOwned<RyData> data;
    RyIOHandle *stream = nullptr;
    if (RySystemFileExists(name, true))
        stream = RySystemOpenFile(name, kRySystemOpenRead, false, false, 0);
    // This covers both a file that does not exist and one that exists but cannot be opened; either
    // way the name is then tried as a URL.
    if (stream == nullptr)
    {
        RyErrorReset();
        if (!FetchUrl(context, name, data, "no data in audioClip")) return false;
        if (!RyIOHandleCreateWithData(RyDataGetBytePtr(data), RyDataGetLength(data), stream))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return false;
        }
    }
    auto *clip = new (std::nothrow) RyAudioClip;
    bool imported = clip != nullptr && clip->Import(name, stream);
    // The stream is closed before the outcome is looked at, so success and failure both release
    // it, as does a clip that could not be allocated.
    RyIOHandleClose(stream);
    if (!imported)
    {
        delete clip;
        RyErrorReset();
        context.SetTheResultToStaticCString("error reading audioClip");
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // The clip is marked before it becomes the current sound. From then on this function no longer
    // deletes it.
    clip->MarkTemporary();
    RyCurrentSoundSet(clip, nullptr);
    return true;
}

} // namespace

void RyExecMultimedia::ExecStartPlayer(RyExecContext &, RyObject *object)
{
    // A failed start is ignored and the player stays as it is, unlike the play action, which
    // closes it.
    if (RyPlayer *player = PlayerOf(object)) (void)player->PlayStart();
}

void RyExecMultimedia::ExecStopPlaying(RyExecContext &)
{
    RyCurrentSoundStop();
}

void RyExecMultimedia::ExecStopPlayer(RyExecContext &context, RyObject *object)
{
    if (RyPlayer *player = PlayerOf(object))
        StopPlayer(*player);
    else
        ExecStopPlaying(context);
}

void RyExecMultimedia::ExecStopRecording(RyExecContext &) {}

void RyExecMultimedia::ExecPlayAudioClip(RyExecContext &context, RyObject *stack_object,
                                         uint32_t clip_by, RyStringRef name, bool looping)
{
    // The old sound stops before the new one is looked for, so it stays stopped even when nothing
    // is found to play.
    RyCurrentSoundStop();
    RyStack *stack = StackOrDefault(stack_object);
    // A clip of the stack wins over a file or URL of the same name; ImportSound runs only when
    // there is no such clip.
    RyObject *clip = stack != nullptr ? FindClip(*stack, kRyTypeAudioClip, clip_by, name) : nullptr;
    if (clip != nullptr)
        RyCurrentSoundSet(clip, nullptr);
    else if (!ImportSound(context, name))
        return;
    // Looping is set once the new sound is current and before the update. The update may leave no
    // current sound, hence the test of the handle before a message is asked for.
    RyAudioClipSetLooping(looping);
    RyAudioClipUpdateCurrentSound();
    // The sound is polled for its end until it has one.
    if (RyObjectHandle::IsValid(RyCurrentSound) &&
        !RyScreenContextGet().DelayMessage(RyCurrentSound, kRyInternalName, kSoundPollMs))
        RyErrorReset();
}

void RyExecMultimedia::ExecPlayVideoClip(RyExecContext &context, RyObject *stack, uint32_t clip_by,
                                         RyStringRef name, bool looping, const RyPoint *at,
                                         RyStringRef options)
{
    // One already playing under that name or id plays on.
    if (RyPlayer *playing = FindPlayingVideoClip(clip_by, name))
    {
        // The running player keeps its place and looping, as the new ones are not passed on. If it
        // cannot start again it is closed, and no new player is made in its stead.
        ApplyPlayerAction(context, playing, kActionPlay);
        return;
    }
    PlayVideoClip(context, stack, clip_by, name, looping, at, options, false);
}

void RyExecMultimedia::ExecPrepareVideoClip(RyExecContext &context, RyObject *stack,
                                            uint32_t clip_by, RyStringRef name, bool looping,
                                            const RyPoint *at, RyStringRef options)
{
    // There is no search for a clip already playing, so preparing the same name twice makes two
    // players.
    PlayVideoClip(context, stack, clip_by, name, looping, at, options, true);
}

// Settles on a movie file first, then builds a player for it. The source is the stack's clip, else
// an existing file of that name, else movie data from the text or a URL. Each failure before the
// player exists returns at once.
void RyExecMultimedia::PlayVideoClip(RyExecContext &context, RyObject *stack_object,
                                     uint32_t clip_by, RyStringRef name, bool looping,
                                     const RyPoint *at, RyStringRef, bool prepare)
{
    RyStack *stack = StackOrDefault(stack_object);
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    // Without a card there is nowhere to put the player, and the command ends with neither a
    // result nor an error.
    if (card == nullptr) return;
    RyObject *clip = FindClip(*stack, kRyTypeVideoClip, clip_by, name);
    RyOwned<RyName> clip_name;
    // The name is what later actions find the player by. Text of 4096 characters or more gives
    // none, and the player then keeps the name it was made with.
    if (clip != nullptr)
        clip_name.reset(RyValueRetain(clip->GetName()));
    else if (RyStringGetLength(name) <= kLongestMovieName && !RyNameCreate(name, clip_name.out()))
        RyErrorReset();
    RyOwned<RyString> path;
    // True means the file was written here and must be deleted when playing fails. It turns false
    // only for a file that already existed, which must survive.
    bool temporary = true;
    if (clip != nullptr)
    {
        if (!static_cast<RyVideoClip *>(clip)->WriteTempFile(path.out()))
            return context.SetTheResultToStaticCString("error writing videoClip");
    }
    else if (RyStringGetLength(name) <= kLongestMovieName && RySystemFileExists(name, true))
    {
        path.reset(RyValueRetain(name));
        temporary = false;
    }
    else
    {
        // Movie data, given as the text itself or behind a URL, plays from a file of its own.
        RyOwned<RyData> data;
        // Text of 5000 characters is converted to bytes directly and never tried as a URL, while
        // text of up to 4095 characters is fetched.
        if (RyStringGetLength(name) > kLongestMovieName)
        {
            if (!context.ConvertToData(RyValueOf(name), data.out()))
                return context.SetStatus(kRyExecStatusError);
        }
        else if (!FetchUrl(context, name, data, "no data in videoClip"))
            return;
        if (!RyVideoClipWriteMovieFile(RyDataGetBytePtr(data), RyDataGetLength(data), path.out()))
            return context.SetTheResultToStaticCString("error writing videoClip");
    }
    RyPlayer *player = NewPlayer();
    if (player == nullptr)
    {
        // No player has been told of the file yet, so it has to be removed here or it would be
        // left behind.
        if (temporary) (void)RySystemDeleteFile(path);
        return context.SetStatus(kRyExecStatusError);
    }
    player->InitForPlayCommand(path, temporary);
    if (clip_name != nullptr) player->SetName(clip_name);
    // The id comes from the stack's own counter, and it is what an action given by id is matched
    // against.
    player->SetId(stack->NextObjectId());
    // The centre of the card serves unless a point was given: a card at 0,0 of 640 by 480 puts the
    // player at 320,240.
    RyPoint where = {int16_t(card->GetRect().x + card->GetRect().width / 2),
                     int16_t(card->GetRect().y + card->GetRect().height / 2)};
    if (at != nullptr) where = *at;
    player->SetRect({where.x, where.y, 1, 1});
    // Only the visible bit is cleared; the other flags copied from the template stay.
    if (prepare) player->SetFlags(player->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
    player->SetLooping(looping);
    card->AttachControl(player, nullptr);
    (void)player->Open();
    // Starting may delete the player, so its handle is held from before the attempt. After a
    // failure only the handle tells whether the pointer may still be used.
    RyOwnedHandle self = RyOwnedHandle::Retaining(player->GetHandle());
    if (prepare ? player->Prepare() : player->PlayStart()) return;
    // A movie that would not play leaves nothing behind: neither its player nor its file.
    if (RyObjectHandle::IsValid(self)) (void)player->Delete(false);
    // The player may have removed the file already, so the outcome is ignored.
    if (temporary) (void)RySystemDeleteFile(path);
}

void RyExecMultimedia::ExecPlayVideoClipAction(RyExecContext &context, RyObject *, uint32_t clip_by,
                                               RyStringRef name, uint32_t action)
{
    // The id is parsed here only to tell bad text from a miss: 27 with "abc" throws, while 27 with
    // an id that no played clip has sets the result "videoClip is not playing".
    uint32_t id = 0;
    if (clip_by == kPlayerById && !RyParseUInt32(name, id))
        return context.Throw(kRyExecErrorPlayOperand);
    ApplyPlayerAction(context, FindPlayingVideoClip(clip_by, name), action);
}

void RyExecMultimedia::ExecPlayLastVideoClipAction(RyExecContext &context, uint32_t action)
{
    // The list is newest first, so its first live match is the clip played last.
    ApplyPlayerAction(context, NextPlayingVideoClip(RyPlayerListFirst()), action);
}

void RyExecMultimedia::ExecPlayPlayer(RyExecContext &context, RyObject *stack, uint32_t player_by,
                                      RyStringRef name, uint32_t owner_kind, uint32_t action)
{
    RyStack *target = StackOrDefault(stack);
    RyCard *card = target != nullptr ? target->GetCurrentCard() : nullptr;
    RyControl *control = nullptr;
    if (card != nullptr)
    {
        // A number names the player by its layer among the players, as "player 2" does.
        int32_t number = 0;
        // With an id the number test is skipped: 27 with "2" looks for the player with id 2, while
        // another value with "2" takes the second player.
        if (player_by != kPlayerById && RyParseInt32(name, number))
            control = card->FindControlByNumber(number, kRyTypePlayer, owner_kind);
        else
            control = card->FindControl(player_by, name, kRyTypePlayer, owner_kind);
    }
    // With no stack, card or matching player the control is null, which ends in the "videoClip is
    // not playing" result.
    ApplyPlayerAction(context, PlayerOf(control), action);
}

void RyExecMultimedia::ExecRecordSound(RyExecContext &context, RyStringRef)
{
    // A refusal returns before the result is set, so "not supported" appears only where permission
    // was given.
    if (!context.EnsurePrivacyIsAllowed()) return;
    context.SetTheResultToStaticCString("not supported");
}

void RyExecMultimedia::ExecRecordPause(RyExecContext &) {}

void RyExecMultimedia::ExecRecordResume(RyExecContext &) {}

void RyExecMultimedia::EvalSound(RyExecContext &, RyStringRef &r_sound)
{
    // The current sound is brought up to date before its handle is read, so the answer reflects
    // its state at this moment.
    RyAudioClipUpdateCurrentSound();
    RyObject *clip = RyObjectHandle::Get(RyCurrentSound);
    // Both answers are retained, so the caller owns a reference either way and must release it.
    r_sound = RyValueRetain(clip != nullptr ? RyNameGetString(clip->GetName()) : RySTR("done"));
}

void RyExecMultimedia::EvalMovies(RyExecContext &context, RyStringRef &r_movies)
{
    RyPlayer *player = NextPlayingVideoClip(RyPlayerListFirst());
    if (player == nullptr)
    {
        r_movies = RyValueRetain(RySTR("done"));
        return;
    }
    RyOwned<RyList> names;
    // The flag carries any failure out of the loop: the first name that cannot be added ends the
    // walk, and the partial list is not returned.
    bool made = RyListCreateMutable('\n', names.out());
    for (; made && player != nullptr; player = NextPlayingVideoClip(player->GetNextPlayer()))
        made = RyListAppend(names, RyValueOf(RyNameGetString(player->GetName())));
    if (!made || !RyListCopyAsString(names, r_movies))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        // The caller gets a string even after an error, so it can release the answer without a
        // test.
        r_movies = RyValueRetain(kRyEmptyString);
    }
}

void RyExecMultimedia::EvalQtEffects(RyExecContext &, RyStringRef &r_effects)
{
    r_effects = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::EvalQtVersion(RyExecContext &, RyStringRef &r_version)
{
    // The back end of the players the template would make.
    RyObject *model = RyTemplateGet(kRyTemplatePlayer);
    RyPlayer *player = PlayerOf(model);
    RyPlatformPlayer *platform = nullptr;
    // The version is read only when a platform player was created. A missing template counts as
    // not refusing QT.
    if (!RyPlatformCreatePlayer(player != nullptr && player->GetDontUseQT(), platform) ||
        !RyStringCreateWithCString(platform->GetVersion(), r_version))
    {
        RyErrorReset();
        r_version = RyValueRetain(kRyEmptyString);
    }
    // Reached after success and failure alike, so a player that was created is released even when
    // its version could not be turned into a string.
    if (platform != nullptr) platform->Release();
}

void RyExecMultimedia::EvalRecordCompressionTypes(RyExecContext &context, RyStringRef &r_types)
{
    // Only the result reports the lack of support; the status is left alone, so the script goes on
    // with an empty answer.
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
