// The engine-wide media settings scripts read and set: the recorder's, which this build keeps
// and snaps but never records with, the play loudness (the engine's own output volume) and
// destination, the players' idle rate and back end.
#include <algorithm>
#include <cstring>

#include "controls/audio_clip.h"
#include "controls/player/player.h"
#include "controls/sound_device.h"
#include "exec/interface/multimedia.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/interface/screen_context.h"
#include "stack/control/kinds.h"
#include "stack/core/templates.h"

namespace
{

// A four-character code; a shorter text is filled with zero bytes.
struct FourCharacterCode
{
    // Exactly four bytes with no terminator, so code that reads it has to pass the length itself.
    char code[4];
};

// These statics are one set for the whole process, not one for each context. Each starts at a
// value its own setter could have produced, so a getter called before any setter needs no special
// case.
FourCharacterCode s_record_compression = {{'r', 'a', 'w', ' '}};
FourCharacterCode s_record_input = {{'d', 'f', 'l', 't'}};
uint16_t s_record_sample_size = 8;
uint16_t s_record_channels = 1;
double s_record_rate = 22.05;
uint16_t s_qt_idle_rate = 50;
bool s_dont_use_qt = true;
bool s_dont_use_qt_effects = true;
uint32_t s_record_format = 0;

// All four bytes go into the text, including the zero bytes that fill up a shorter code. A text
// that cannot be made reads as empty and raises no error.
void GetCode(const FourCharacterCode &code, RyStringRef &r_value)
{
    if (!RyStringCreateWithNativeChars(code.code, 4, r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

// The conversion comes first and the stored code is replaced last, so a text that cannot be
// converted sets the error status and leaves the old code in force.
void SetCode(RyExecContext &context, FourCharacterCode &code, RyStringRef value)
{
    char *chars = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToNative(value, chars, count))
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    // Zeroed before the copy, which takes at most four bytes: "ab" is kept as a, b, 0, 0 and
    // "abcdef" as "abcd".
    FourCharacterCode made = {};
    std::memcpy(made.code, chars, std::min<uint32_t>(count, 4));
    RyMemoryDeallocate(chars);
    code = made;
}

// The recorder's rates, in kHz, each taking the values up to its bound.
constexpr struct
{
    // The bound is inclusive. SetRecordRate takes the first row that fits, so the rows must stay
    // in ascending order.
    double up_to;
    double rate;
} kRecordRates[] = {{9.5125, 8},   {11.076, 11.025}, {16.5885, 12}, {22.1525, 22.05},
                    {27.1275, 24}, {38.05, 32},      {46.05, 44.1}};

} // namespace

void RyExecMultimedia::GetRecordCompression(RyExecContext &, RyStringRef &r_value)
{
    GetCode(s_record_compression, r_value);
}

void RyExecMultimedia::SetRecordCompression(RyExecContext &context, RyStringRef value)
{
    SetCode(context, s_record_compression, value);
}

void RyExecMultimedia::GetRecordInput(RyExecContext &, RyStringRef &r_value)
{
    GetCode(s_record_input, r_value);
}

void RyExecMultimedia::SetRecordInput(RyExecContext &context, RyStringRef value)
{
    SetCode(context, s_record_input, value);
}

void RyExecMultimedia::GetRecordSampleSize(RyExecContext &, uint16_t &r_value)
{
    r_value = s_record_sample_size;
}

void RyExecMultimedia::SetRecordSampleSize(RyExecContext &, uint16_t value)
{
    // Two sizes are kept: 0 to 8 become 8, and anything from 9 up becomes 16.
    s_record_sample_size = value < 9 ? 8 : 16;
}

void RyExecMultimedia::GetRecordChannels(RyExecContext &, uint16_t &r_value)
{
    r_value = s_record_channels;
}

void RyExecMultimedia::SetRecordChannels(RyExecContext &, uint16_t value)
{
    // 0 counts as mono, and anything above 2 as stereo.
    s_record_channels = value < 2 ? 1 : 2;
}

void RyExecMultimedia::GetRecordRate(RyExecContext &, double &r_value)
{
    r_value = s_record_rate;
}

void RyExecMultimedia::SetRecordRate(RyExecContext &, double value)
{
    // The rate for values above the last bound, set first so that the loop only has to overwrite
    // it. 44 passes 38.05 and stops at 46.05, giving 44.1; 47 fits no row and stays at 48.
    s_record_rate = 48;
    for (const auto &step : kRecordRates)
        if (value <= step.up_to)
        {
            s_record_rate = step.rate;
            break;
        }
}

void RyExecMultimedia::GetQtIdleRate(RyExecContext &, uint16_t &r_value)
{
    r_value = s_qt_idle_rate;
}

void RyExecMultimedia::SetQtIdleRate(RyExecContext &, uint16_t value)
{
    // 0 would be no rate at all, so it becomes 1; larger values are kept as given.
    s_qt_idle_rate = value < 2 ? 1 : value;
}

void RyExecMultimedia::GetDontUseQT(RyExecContext &, bool &r_value)
{
    r_value = s_dont_use_qt;
}

void RyExecMultimedia::SetDontUseQT(RyExecContext &, bool value)
{
    s_dont_use_qt = value;
}

void RyExecMultimedia::GetDontUseQTEffects(RyExecContext &, bool &r_value)
{
    r_value = s_dont_use_qt_effects;
}

void RyExecMultimedia::SetDontUseQTEffects(RyExecContext &, bool value)
{
    s_dont_use_qt_effects = value;
}

void RyExecMultimedia::GetRecording(RyExecContext &, bool &r_value)
{
    // Nothing records here.
    r_value = false;
}

// Accepted without effect or error, so a script that sets it runs on, and GetRecording still
// answers false.
void RyExecMultimedia::SetRecording(RyExecContext &, bool) {}

void RyExecMultimedia::GetPlayLoudness(RyExecContext &, uint16_t &r_value)
{
    // Asked of the device each time; this file keeps no copy that could drift from it.
    r_value = RyAudioGetDeviceLoudness();
}

void RyExecMultimedia::SetPlayLoudness(RyExecContext &, uint16_t value)
{
    // Clamped once here, so the players, the device and both templates get the same value, at most
    // 100.
    value = std::min<uint16_t>(value, 100);
    // Players made in other ways keep their own loudness. SetLoudness stores the value, and
    // ApplyLoudness has to follow for a live player.
    for (RyPlayer *player = RyPlayerListFirst(); player != nullptr;
         player = player->GetNextPlayer())
        if (player->IsLive() && player->IsMadeByPlayCommand())
        {
            player->SetLoudness(value);
            player->ApplyLoudness();
        }
    RyAudioSetDeviceLoudness(value);
    RyObject *model = RyTemplateGet(kRyTemplateAudioClip);
    // The cast gives null for a missing template as well as for one of another type, so either is
    // skipped.
    if (auto *clip = dynamic_cast<RyAudioClip *>(model)) (void)clip->SetLoudness(value);
    RyObject *player = RyTemplateGet(kRyTemplatePlayer);
    if (auto *template_player = dynamic_cast<RyPlayer *>(player))
        template_player->SetLoudness(value);
}

void RyExecMultimedia::GetPlayDestination(RyExecContext &, uint32_t &r_value)
{
    RyObject *model = RyTemplateGet(kRyTemplateAudioClip);
    // With no template the answer is 1, internal. The numbers are those of the kPlayDestination
    // table, where external is 0.
    bool external = model != nullptr && (model->GetFlags() & kRyAudioClipFlagExternal) != 0;
    r_value = external ? 0 : 1;
}

// Kept as a flag on the audio clip template, where GetPlayDestination reads it. Any value but 0
// clears the flag, and without a template the setting is dropped.
void RyExecMultimedia::SetPlayDestination(RyExecContext &, uint32_t value)
{
    if (RyObject *model = RyTemplateGet(kRyTemplateAudioClip))
        model->SetFlag(value == 0, kRyAudioClipFlagExternal);
}

void RyExecMultimedia::GetRecordFormat(RyExecContext &, uint32_t &r_value)
{
    r_value = s_record_format;
}

void RyExecMultimedia::SetRecordFormat(RyExecContext &, uint32_t value)
{
    s_record_format = value;
}
