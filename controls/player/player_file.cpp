// The player's record in a stack file: kind byte 23, the control record, the file name, the two
// ends of the selection, the play rate in tenths of the i32 range, the callbacks text and the
// custom property sets. A player of the play command writes nothing.
#include <algorithm>
#include <cmath>

#include "controls/player/player.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "stack/control/kinds.h"

namespace
{

// From this format on the strings are stored as Unicode.
constexpr uint32_t kUnicodeFormat = 7000;
constexpr double kRateUnit = 2147483647.0;
// The stored rate is a tenth of the i32 range per unit, so rates beyond ten would overflow.
constexpr double kLargestRate = 10.0;

} // namespace

RyIOStatus RyPlayer::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                          uint32_t version)
{
    // The play command's player is transient and goes when its play stops: it writes nothing,
    // since property sets without the record's kind byte would be read as the next record.
    if (m_made_by_play_command) return kRyIOStatusNormal;
    bool unicode = version >= kUnicodeFormat;
    RY_IO_TRY(RyIOWriteUInt8(kRyKindPlayer, handle));
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions, version));
    RY_IO_TRY(RyIOWriteStringRef(m_file_name, handle, unicode, 2));
    RY_IO_TRY(RyIOWriteUInt32(uint32_t(m_start_time), handle));
    RY_IO_TRY(RyIOWriteUInt32(uint32_t(m_end_time), handle));
    double rate =
        std::isfinite(m_play_rate) ? std::clamp(m_play_rate, -kLargestRate, kLargestRate) : 0.0;
    RY_IO_TRY(RyIOWriteInt32(int32_t(std::trunc(rate / kLargestRate * kRateUnit)), handle));
    RY_IO_TRY(RyIOWriteStringRef(m_callbacks, handle, unicode, 2));
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyPlayer::Load(RyIOHandle *handle, uint32_t version)
{
    bool unicode = version >= kUnicodeFormat;
    RY_IO_TRY(RyControl::Load(handle, version));
    RyOwned<RyString> name, callbacks;
    RY_IO_TRY(RyIOReadStringRef(name.out(), handle, unicode, 2));
    uint32_t start = 0, end = 0;
    int32_t rate = 0;
    RY_IO_TRY(RyIOReadUInt32(start, handle));
    RY_IO_TRY(RyIOReadUInt32(end, handle));
    RY_IO_TRY(RyIOReadInt32(rate, handle));
    RY_IO_TRY(RyIOReadStringRef(callbacks.out(), handle, unicode, 2));
    m_file_name = std::move(name);
    m_start_time = start;
    m_end_time = end;
    m_play_rate = rate * kLargestRate / kRateUnit;
    m_callbacks = std::move(callbacks);
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}
