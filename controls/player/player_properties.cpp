// The player's table over the control table: thin rows, each handing its value to one player
// operation.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "controls/player/player.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

// The cast is unchecked. It holds because this table is handed out by RyPlayer::GetPropertyTable,
// so the target's object is a player; a row moved to another class's table would break that.
RyPlayer &PlayerOf(const RyPropertyTarget &target)
{
    return *static_cast<RyPlayer *>(target.object);
}

// Movie times as script numbers and back; a negative or not-a-number value is 0.
double NumberOfTime(uint64_t time)
{
    // A double holds whole numbers exactly up to 2 to the 53rd, so a larger time is rounded to a
    // nearby representable value and may not come back the same through TimeOfNumber.
    return double(time);
}

uint64_t TimeOfNumber(double value)
{
    // Written as a negated comparison because each comparison with not-a-number is false: that
    // value leaves here along with zero and the negatives, before a cast to unsigned that would be
    // undefined for it.
    if (!(value > 0)) return 0;
    // As a double this constant is 2 to the 64th, the first value that no longer fits. Anything
    // from there up, infinity included, gives the largest time; below it the cast drops the
    // fraction, so 1500.9 becomes 1500.
    if (value >= 18446744073709551615.0) return UINT64_MAX;
    return uint64_t(value);
}

// The numbers are the ones GetStatus works out: 1 while loading, 2 while playing, 3 when stopped.
// It never answers 0, the entry with the empty name. Renumbering here means changing GetStatus
// too.
const RyEnumElement kStatuses[] = {
    {"", 0, false}, {"loading", 1, false}, {"playing", 2, false}, {"paused", 3, false}};
const RyEnumTable kStatusEnum = {"Interface.PlayerStatus", std::size(kStatuses), kStatuses};

// Set members by bit number; "sprite" and "flash" name one bit.
const RyEnumElement kMediaTypes[] = {{"video", 0, false},  {"audio", 1, false},
                                     {"text", 2, false},   {"qtvr", 3, false},
                                     {"sprite", 4, false}, {"flash", 4, false}};
// The value read through this table is a mask in which the element numbered n stands for bit n: a
// mask of 5, bits 0 and 2, is video and text.
const RyEnumTable kMediaTypeSet = {"Interface.MediaTypes", std::size(kMediaTypes), kMediaTypes};

// The bit is a template argument so that each flag gets a plain function of its own to put in the
// table, with no extra data in the row. Comparing with 0 turns the masked bit, whatever its
// position, into a true or false.
template <uint32_t Bit> void GetFlagRow(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<bool *>(r_value) = (PlayerOf(t).GetFlags() & Bit) != 0;
}

// Changes the flag and answers whether it changed.
bool Change(const RyPropertyTarget &t, const void *value, uint32_t bit)
{
    // The setters below hang their follow-up work on this answer, so writing the value a flag
    // already has costs no redraw and does not reach the player's operation.
    return PlayerOf(t).ChangeFlag(*static_cast<const bool *>(value), bit);
}

void SetDontRefresh(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    if (Change(t, value, kRyPlayerFlagDontRefresh)) PlayerOf(t).RedrawIfVisible();
}

void SetLooping(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // The flag is stored before the player is told. An unchanged value ends here, and SetLooping
    // is not called a second time for it.
    if (!Change(t, value, kRyPlayerFlagLooping)) return;
    PlayerOf(t).SetLooping(*static_cast<const bool *>(value));
    PlayerOf(t).RedrawIfVisible();
}

void SetAlwaysBuffer(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // The flag has to change first, because AlwaysBufferChanged reads it to decide whether to
    // detach the native view or attach one. The answer is kept because it is needed twice.
    bool changed = Change(t, value, kRyPlayerFlagAlwaysBuffer);
    if (changed) PlayerOf(t).AlwaysBufferChanged();
    // An open player is redrawn even when the value was the same; a closed one just when the flag
    // changed.
    if (changed || PlayerOf(t).GetOpenCount() != 0) PlayerOf(t).RedrawIfVisible();
}

void SetShowBadge(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // While alwaysBuffer is set a write to showBadge is dropped without an error: the flag keeps
    // its earlier value, and a read gives that value back.
    if ((PlayerOf(t).GetFlags() & kRyPlayerFlagAlwaysBuffer) != 0) return;
    if (Change(t, value, kRyPlayerFlagShowBadge)) PlayerOf(t).RedrawIfVisible();
}

void SetShowController(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // The early return matters more here than in the other flag setters: the adjustment below
    // belongs to a change of the flag, and must not run again for a bar that is already shown or
    // already hidden.
    if (!Change(t, value, kRyPlayerFlagShowController)) return;
    // The bar's height comes and goes with the flag, whether or not the player shows.
    PlayerOf(t).AdjustForController(*static_cast<const bool *>(value));
}

void SetPlaySelection(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    if (Change(t, value, kRyPlayerFlagPlaySelection))
        PlayerOf(t).SetPlaySelection(*static_cast<const bool *>(value));
}

void SetShowSelection(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    if (Change(t, value, kRyPlayerFlagShowSelection))
        PlayerOf(t).SetShowSelection(*static_cast<const bool *>(value));
}

void SetMirrored(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // Change stands first in the condition so that the flag is stored even when no movie is
    // prepared. Swapping the two tests would lose a value set before the movie is ready.
    if (Change(t, value, kRyPlayerFlagMirrored) && PlayerOf(t).IsPrepared())
        PlayerOf(t).SetMirrored(*static_cast<const bool *>(value));
}

void GetFileName(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    // A player without a file name may answer null, which a script sees as the empty string. The
    // value is retained because the slot gets a reference of its own beside the one the player
    // keeps.
    RyStringRef name = PlayerOf(t).GetFileName();
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(name != nullptr ? name : kRyEmptyString);
}

void SetFileName(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    PlayerOf(t).SetFileName(*static_cast<const RyStringRef *>(value));
}

void GetCurrentTime(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = NumberOfTime(PlayerOf(t).GetCurrentTime());
}

void SetCurrentTime(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // The number passes through TimeOfNumber first, so setting the time to -5 goes to 0.
    RyPlayer &player = PlayerOf(t);
    player.SetCurrentTime(TimeOfNumber(*static_cast<const double *>(value)), false);
    // When the frames are drawn in the card, the whole player must be redrawn to show the frame at
    // the new time. Otherwise the native view shows it, and only the bar, with its playhead, needs
    // redrawing.
    if (player.IsOffscreen())
        player.RedrawIfVisible();
    else
        player.RedrawController();
}

void GetLoadedTime(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = NumberOfTime(PlayerOf(t).GetLoadedTime());
}

void GetDuration(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = NumberOfTime(PlayerOf(t).GetDuration());
}

void GetTimeScale(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = NumberOfTime(PlayerOf(t).GetTimeScale());
}

// Answered from IsStopped, the same test GetStatus uses, so paused and status agree except while
// the movie is loading, when status says so whichever way paused reads.
void GetPaused(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<bool *>(r_value) = PlayerOf(t).IsStopped();
}

// The value has the sense of the property: true pauses and false starts play. The result of
// PlayPause is discarded, so a script gets no error from this row.
void SetPaused(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    (void)PlayerOf(t).PlayPause(*static_cast<const bool *>(value));
}

void GetPlayRate(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = PlayerOf(t).GetPlayRate();
}

void SetPlayRate(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // Not-a-number and both infinities become 0; finite rates, negative ones included, go on as
    // they are. ApplyPlayRate takes no argument and works from the stored rate, so it has to come
    // second.
    double rate = *static_cast<const double *>(value);
    PlayerOf(t).SetPlayRate(std::isfinite(rate) ? rate : 0);
    PlayerOf(t).ApplyPlayRate();
}

// One body serves both ends of the selection: true gives the start row, false the end row.
template <bool Start>
void GetSelectionEnd(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    RyPlayer &player = PlayerOf(t);
    // For an optional number the slot is a pointer to the caller's double, not the double itself.
    // Setting the pointer to null says there is no value; otherwise the number is written through
    // it, so it must already point somewhere.
    double *&slot = *static_cast<double **>(r_value);
    // The end time is tested for the start row too, so the two properties are either both empty or
    // both filled, never one of each.
    if (!player.HasSelection() || player.GetEndTime() == kRyPlayerNoTime)
    {
        slot = nullptr;
        return;
    }
    *slot = NumberOfTime(Start ? player.GetStartTime() : player.GetEndTime());
}

template <bool Start>
void SetSelectionEnd(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    RyPlayer &player = PlayerOf(t);
    // Null is the script's empty. Written to either end it clears the whole selection, not just
    // that end, and the change is then passed on by SyncSelection.
    if (value == nullptr)
    {
        player.ClearSelection();
        player.SyncSelection(false);
        return;
    }
    // Negative and not-a-number times arrive as 0 here. The order of the two ends is left to the
    // player's property setters.
    uint64_t time = TimeOfNumber(*static_cast<const double *>(value));
    if (Start)
        player.SetStartTimeProperty(time);
    else
        player.SetEndTimeProperty(time);
}

void GetCallbacks(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    // As with the file name, null reads as the empty string and the slot gets its own reference.
    RyStringRef text = PlayerOf(t).GetCallbacks();
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(text != nullptr ? text : kRyEmptyString);
}

void SetCallbacks(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    PlayerOf(t).SetCallbacks(*static_cast<const RyStringRef *>(value));
}

void GetZero(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<int32_t *>(r_value) = 0;
}

// The write is accepted and dropped, so a later read still gives the 0 of GetZero.
void Ignore(RyExecContext &, const RyPropertyTarget &, const void *) {}

// Serves the nodes and hotSpots rows, which read as empty for every player. The shared empty
// string is retained like any other value put in the slot.
void GetEmpty(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(kRyEmptyString);
}

void GetMediaTypes(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = PlayerOf(t).GetMediaTypes();
}

void GetCurrentNode(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = PlayerOf(t).GetCurrentNode();
}

void SetCurrentNode(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // Empty leaves the node as it is, unlike an empty loudness, which counts as 0.
    if (value == nullptr) return;
    uint32_t node = *static_cast<const uint32_t *>(value);
    // The limit has to come before the narrowing: 65537 cast straight to 16 bits would wrap to
    // node 1, while here it becomes 65535. The redraw follows only if the player answers true.
    if (PlayerOf(t).SetCurrentNode(uint16_t(std::min<uint32_t>(node, 65535))))
        PlayerOf(t).RedrawIfVisible();
}

template <uint32_t Property>
void GetPanorama(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = PlayerOf(t).GetPanoramaValue(Property);
}

template <uint32_t Property>
void SetPanorama(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // The redraw depends on the player's answer, so a pan, tilt or zoom it does not take leaves
    // the picture alone.
    if (PlayerOf(t).SetPanoramaValue(Property, *static_cast<const double *>(value)))
        PlayerOf(t).RedrawIfVisible();
}

void GetTracks(RyExecContext &context, const RyPropertyTarget &t, void *r_value)
{
    RyStringRef text = nullptr;
    // The text is made for this call and its reference passes straight to the slot, which is why
    // it is not retained as the file name is.
    if (!PlayerOf(t).GetTracks(text))
    {
        // The failure is carried by the context's status instead of the recorded error, which is
        // cleared. The slot stays unwritten, so the status must be set before returning.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyStringRef *>(r_value) = text;
}

void GetTrackCount(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = PlayerOf(t).CountTracks();
}

void GetConstraints(RyExecContext &context, const RyPropertyTarget &t, void *r_value)
{
    RyPlatformConstraints limits = PlayerOf(t).GetConstraints();
    // This points into the local copy of the limits, which therefore has to live until the text is
    // formatted.
    const float *v = limits.values;
    RyStringRef text = nullptr;
    // The six limits become three lines of two numbers with a comma between them, in the order
    // they are stored.
    if (!RyStringFormat(text, "%f,%f\n%f,%f\n%f,%f", double(v[0]), double(v[1]), double(v[2]),
                        double(v[3]), double(v[4]), double(v[5])))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyStringRef *>(r_value) = text;
}

void GetPlayLoudness(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = PlayerOf(t).GetLoudness();
}

void SetPlayLoudness(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // Empty counts as 0, which is silence, not as no change.
    uint32_t loudness = value != nullptr ? *static_cast<const uint32_t *>(value) : 0;
    // Limited to 100 before the cast to 16 bits: 250 becomes 100, and 65586, which would wrap to
    // 50, becomes 100 as well. ApplyLoudness then works from the stored loudness.
    PlayerOf(t).SetLoudness(uint16_t(std::min<uint32_t>(loudness, 100)));
    PlayerOf(t).ApplyLoudness();
}

template <bool Height>
void GetFormattedSize(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    // Both sizes come from the movie's natural rectangle, not from the rectangle the player has on
    // the card.
    RyRectangle natural = PlayerOf(t).GetNaturalRect();
    *static_cast<int32_t *>(r_value) = Height ? natural.height : natural.width;
}

void GetDontUseQT(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<bool *>(r_value) = PlayerOf(t).GetDontUseQT();
}

void SetDontUseQT(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    PlayerOf(t).SetDontUseQT(*static_cast<const bool *>(value));
}

template <uint32_t Property>
void GetAudioValue(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = PlayerOf(t).GetAudioValue(Property);
}

template <uint32_t Property>
void SetAudioValue(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    double number = *static_cast<const double *>(value);
    // This must precede the limits: not-a-number would pass through clamp unchanged. It also means
    // that infinity gives 0, not 100.
    if (!std::isfinite(number)) number = 0;
    // The pan is signed and held between -100 and 100, so -250 becomes -100. The two balances are
    // limited at the top alone here.
    number = Property == kRyPlatformPlayerAudioPan ? std::clamp(number, -100.0, 100.0)
                                                   : std::min(number, 100.0);
    PlayerOf(t).SetAudioValue(Property, number);
}

void GetStatus(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    RyPlayer &player = PlayerOf(t);
    uint64_t loaded = player.GetLoadedTime();
    // Loading comes before the other two: with 500 loaded of 2000 the status is 1 even when
    // stopped. Nothing loaded does not count as loading, so 0 falls through to paused or playing,
    // as does a fully loaded movie.
    uint32_t status = loaded != 0 && loaded < player.GetDuration() ? 1 : player.IsStopped() ? 3 : 2;
    *static_cast<uint32_t *>(r_value) = status;
}

// The type in a row must match what its functions cast the untyped pointers to: a bool row reads
// and writes a bool, an optional double row a pointer to one. The compiler cannot check this. A
// null last argument leaves a property without a setter.
constexpr RyPropertyInfo kPlayerRows[] = {
    RyPropertyRow(kRyPropertyFileName, kRyPropertyTypeString, nullptr, GetFileName, SetFileName),
    RyPropertyRow(kRyPropertyDontRefresh, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagDontRefresh>, SetDontRefresh),
    RyPropertyRow(kRyPropertyCurrentTime, kRyPropertyTypeDouble, nullptr, GetCurrentTime,
                  SetCurrentTime),
    RyPropertyRow(kRyPropertyLoadedTime, kRyPropertyTypeDouble, nullptr, GetLoadedTime, nullptr),
    RyPropertyRow(kRyPropertyDuration, kRyPropertyTypeDouble, nullptr, GetDuration, nullptr),
    RyPropertyRow(kRyPropertyLooping, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagLooping>, SetLooping),
    RyPropertyRow(kRyPropertyPaused, kRyPropertyTypeBool, nullptr, GetPaused, SetPaused),
    RyPropertyRow(kRyPropertyAlwaysBuffer, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagAlwaysBuffer>, SetAlwaysBuffer),
    RyPropertyRow(kRyPropertyPlayRate, kRyPropertyTypeDouble, nullptr, GetPlayRate, SetPlayRate),
    RyPropertyRow(kRyPropertyStartTime, kRyPropertyTypeOptionalDouble, nullptr,
                  GetSelectionEnd<true>, SetSelectionEnd<true>),
    RyPropertyRow(kRyPropertyEndTime, kRyPropertyTypeOptionalDouble, nullptr,
                  GetSelectionEnd<false>, SetSelectionEnd<false>),
    RyPropertyRow(kRyPropertyShowBadge, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagShowBadge>, SetShowBadge),
    RyPropertyRow(kRyPropertyShowController, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagShowController>, SetShowController),
    RyPropertyRow(kRyPropertyPlaySelection, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagPlaySelection>, SetPlaySelection),
    RyPropertyRow(kRyPropertyShowSelection, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagShowSelection>, SetShowSelection),
    RyPropertyRow(kRyPropertyCallbacks, kRyPropertyTypeString, nullptr, GetCallbacks, SetCallbacks),
    RyPropertyRow(kRyPropertyMovieControllerId, kRyPropertyTypeInt32, nullptr, GetZero, Ignore),
    RyPropertyRow(kRyPropertyMediaTypes, kRyPropertyTypeSet, &kMediaTypeSet, GetMediaTypes,
                  nullptr),
    RyPropertyRow(kRyPropertyCurrentNode, kRyPropertyTypeUInt32, nullptr, GetCurrentNode,
                  SetCurrentNode),
    RyPropertyRow(kRyPropertyPan, kRyPropertyTypeDouble, nullptr, GetPanorama<kRyPlatformPlayerPan>,
                  SetPanorama<kRyPlatformPlayerPan>),
    RyPropertyRow(kRyPropertyTilt, kRyPropertyTypeDouble, nullptr,
                  GetPanorama<kRyPlatformPlayerTilt>, SetPanorama<kRyPlatformPlayerTilt>),
    RyPropertyRow(kRyPropertyZoom, kRyPropertyTypeDouble, nullptr,
                  GetPanorama<kRyPlatformPlayerZoom>, SetPanorama<kRyPlatformPlayerZoom>),
    RyPropertyRow(kRyPropertyTracks, kRyPropertyTypeString, nullptr, GetTracks, nullptr),
    RyPropertyRow(kRyPropertyTrackCount, kRyPropertyTypeUInt, nullptr, GetTrackCount, nullptr),
    RyPropertyRow(kRyPropertyNodes, kRyPropertyTypeString, nullptr, GetEmpty, nullptr),
    RyPropertyRow(kRyPropertyHotSpots, kRyPropertyTypeString, nullptr, GetEmpty, nullptr),
    RyPropertyRow(kRyPropertyConstraints, kRyPropertyTypeString, nullptr, GetConstraints, nullptr),
    RyPropertyRow(kRyPropertyPlayLoudness, kRyPropertyTypeUInt32, nullptr, GetPlayLoudness,
                  SetPlayLoudness),
    RyPropertyRow(kRyPropertyTimeScale, kRyPropertyTypeDouble, nullptr, GetTimeScale, nullptr),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr, GetFormattedSize<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormattedSize<false>,
                  nullptr),
    RyPropertyRow(kRyPropertyDontUseQT, kRyPropertyTypeBool, nullptr, GetDontUseQT, SetDontUseQT),
    RyPropertyRow(kRyPropertyLeftBalance, kRyPropertyTypeDouble, nullptr,
                  GetAudioValue<kRyPlatformPlayerLeftBalance>,
                  SetAudioValue<kRyPlatformPlayerLeftBalance>),
    RyPropertyRow(kRyPropertyRightBalance, kRyPropertyTypeDouble, nullptr,
                  GetAudioValue<kRyPlatformPlayerRightBalance>,
                  SetAudioValue<kRyPlatformPlayerRightBalance>),
    RyPropertyRow(kRyPropertyAudioPan, kRyPropertyTypeDouble, nullptr,
                  GetAudioValue<kRyPlatformPlayerAudioPan>,
                  SetAudioValue<kRyPlatformPlayerAudioPan>),
    RyPropertyRow(kRyPropertyStatus, kRyPropertyTypeEnum, &kStatusEnum, GetStatus, nullptr),
    RyPropertyRow(kRyPropertyMirrored, kRyPropertyTypeBool, nullptr,
                  GetFlagRow<kRyPlayerFlagMirrored>, SetMirrored),
};

// Built at compile time from these rows together with the control table, whose index count fixes
// the size.
constexpr auto kPlayerIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kPlayerRows, kRyControlPropertyTable);
// The index is only good for the rows it was made from, so both arguments must come from the same
// array.
constexpr RyPropertyTable kPlayerTable = RyPropertyTableMake(kPlayerRows, kPlayerIndex);

} // namespace

const RyPropertyTable *RyPlayer::GetPropertyTable() const
{
    // One constant table serves all players and lives as long as the program, so the pointer may
    // be kept.
    return &kPlayerTable;
}
