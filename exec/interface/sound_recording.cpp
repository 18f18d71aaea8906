// The one recording the engine makes at a time, of the sound input into a WAV file in the
// recorder's settings, through the host's GStreamer recorder.
#include <cmath>
#include <string>

#include "exec/interface/multimedia.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "platform/host/host_gstreamer_recorder.h"

namespace
{

HostRecording *s_recording = nullptr;

// Ends the recording, keeping its file when it is whole; false when it was not.
bool EndRecording()
{
    if (s_recording == nullptr) return true;
    bool whole = HostRecordingStop(s_recording);
    s_recording = nullptr;
    return whole;
}

void SetResult(RyExecContext &context, const std::string &text)
{
    RyOwned<RyString> result;
    // GStreamer's reasons are UTF-8.
    if (!RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8, false,
                                 result.out()))
    {
        RyErrorReset();
        return context.SetTheResultToStaticCString("cannot record sound");
    }
    context.SetTheResultToValue(RyValueOf(result.get()));
}

// The path as the host takes it: absolute, UTF-8. False with nothing made.
bool HostPath(RyStringRef path, std::string &r_path)
{
    RyOwned<RyString> resolved, native;
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RySystemResolvePath(path, resolved.out()) ||
        !RySystemPathToNative(resolved, native.out()) ||
        !RyStringConvertToUTF8(native, bytes, count))
    {
        RyErrorReset();
        return false;
    }
    r_path.assign(bytes, count);
    RyMemoryDeallocate(bytes);
    return true;
}

} // namespace

void RyExecMultimedia::ExecRecordSound(RyExecContext &context, RyStringRef path)
{
    if (!context.EnsurePrivacyIsAllowed()) return;
    context.SetTheResultToEmpty();
    (void)EndRecording();
    std::string host_path;
    if (!HostPath(path, host_path) || host_path.empty())
        return context.SetTheResultToStaticCString("cannot record sound");
    uint16_t channels = 1, sample_size = 8;
    double rate = 22.05;
    GetRecordChannels(context, channels);
    GetRecordSampleSize(context, sample_size);
    GetRecordRate(context, rate);
    HostRecordingFormat format = {channels, sample_size / 8u, uint32_t(std::lround(rate * 1000))};
    std::string error;
    s_recording = HostRecordingStart(host_path.c_str(), format, error);
    if (s_recording == nullptr) SetResult(context, error);
}

void RyExecMultimedia::ExecRecordPause(RyExecContext &context)
{
    if (s_recording != nullptr && !HostRecordingPause(s_recording, true))
        context.SetTheResultToStaticCString("cannot record sound");
}

void RyExecMultimedia::ExecRecordResume(RyExecContext &context)
{
    if (s_recording != nullptr && !HostRecordingPause(s_recording, false))
        context.SetTheResultToStaticCString("cannot record sound");
}

void RyExecMultimedia::ExecStopRecording(RyExecContext &context)
{
    if (!EndRecording()) context.SetTheResultToStaticCString("cannot record sound");
}

void RyExecMultimedia::GetRecording(RyExecContext &, bool &r_value)
{
    // An input that failed has ended the recording; what it wrote is not kept.
    if (s_recording != nullptr && !HostRecordingIsHealthy(s_recording)) (void)EndRecording();
    r_value = s_recording != nullptr;
}

void RyExecMultimedia::SetRecording(RyExecContext &context, bool value)
{
    if (!value) ExecStopRecording(context);
}

void RyExecMultimedia::FinalizeRecording()
{
    (void)EndRecording();
}
