// The video clip object: its visitor hook, its data, scale and frame rate, the temporary file a
// player shows it from, and its stack-file record.
#include "controls/video_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/object/custom_property_set.h"
#include "objects/object/visitor.h"
#include "objects/system/facade.h"
#include "stack/control/kinds.h"

namespace
{

// The record keeps the scale as a whole number of these.
constexpr double kScaleUnit = 65535.0;

// The start of the names of the files movies play from, after the dot that hides them.
constexpr const char *kMoviePrefix = "vantrel-movie-";

} // namespace

// Keeps a movie's bytes with an optional scale and frame rate, and moves them between scripts,
// files and the stack-file record. SetText, Import and Load each fill a new buffer and put it in
// place with its count only when it is complete. Flags on the object tell whether a scale or rate
// was set, and Save and Load go by them to decide which fields the record has. For playing, the
// bytes go to a temporary file whose name holds the process id, by which a later engine finds and
// deletes files whose process has ended.
bool RyVideoClip::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnVideoClip(this);
}

// Setting the scale to 1 flags it too, so the record carries the field from then on. No range is
// checked here; Save fits the value to its field.
void RyVideoClip::SetScale(double scale)
{
    m_scale = scale;
    SetFlag(true, kRyVideoClipFlagScale);
}

// With no rate set, r_rate is left untouched, so the result has to be checked before it is used.
bool RyVideoClip::GetFrameRate(uint16_t &r_rate) const
{
    if ((GetFlags() & kRyVideoClipFlagFrameRate) == 0) return false;
    r_rate = m_frame_rate;
    return true;
}

// Null only clears the flag. The old number stays in m_frame_rate, but GetFrameRate and Save look
// at the flag first.
void RyVideoClip::SetFrameRate(const uint16_t *rate)
{
    SetFlag(rate != nullptr, kRyVideoClipFlagFrameRate);
    if (rate != nullptr) m_frame_rate = *rate;
}

bool RyVideoClip::GetText(RyStringRef &r_text) const
{
    return RyStringCreateWithNativeChars(reinterpret_cast<const char *>(m_data.get()), m_byte_count,
                                         r_text);
}

bool RyVideoClip::SetText(RyStringRef text)
{
    char *chars = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToNative(text, chars, count)) return false;
    std::unique_ptr<uint8_t[]> data;
    // Empty text leaves the pointer null, which WriteTempFile takes as having nothing to play.
    if (count != 0)
    {
        data.reset(new (std::nothrow) uint8_t[count]);
        if (data == nullptr)
        {
            RyMemoryDeallocate(chars);
            return false;
        }
        // The bytes are copied because m_data frees its buffer with delete[], while the converted
        // characters go back through RyMemoryDeallocate.
        std::copy(chars, chars + count, data.get());
    }
    RyMemoryDeallocate(chars);
    m_data = std::move(data);
    m_byte_count = count;
    return true;
}

// Takes what lies between the stream's current position and its end: at position 100 of 1000
// bytes, 900 are read.
bool RyVideoClip::Import(RyStringRef path, RyIOHandle *stream)
{
    int64_t size = RyIOHandleGetFileSize(stream);
    int64_t position = RyIOHandleTell(stream);
    // The position is compared with the size before the subtraction is used, so the difference
    // cannot be negative. The upper limit is there because the clip and its record hold the count
    // in 32 bits.
    if (size < 0 || position < 0 || position > size || uint64_t(size - position) > UINT32_MAX)
        return false;
    auto count = uint32_t(size - position);
    std::unique_ptr<uint8_t[]> data;
    if (count != 0)
    {
        data.reset(new (std::nothrow) uint8_t[count]);
        if (data == nullptr) return RyErrorThrowOutOfMemory();
        if (RyIOReadBytes(data.get(), count, stream) != kRyIOStatusNormal) return false;
    }
    RyOwned<RyName> name;
    // The name is made before anything is stored, so a failure here leaves the clip its old data
    // and name.
    if (!RyObjectNameOfFile(path, name.out())) return false;
    m_data = std::move(data);
    m_byte_count = count;
    SetName(name);
    return true;
}

bool RyVideoClip::WriteTempFile(RyStringRef &r_path) const
{
    if (m_data == nullptr) return false;
    return RyVideoClipWriteMovieFile(m_data.get(), m_byte_count, r_path);
}

// On success the caller takes over the path string; on failure r_path is not touched. A count of
// zero makes an empty file.
bool RyVideoClipWriteMovieFile(const uint8_t *bytes, uint32_t count, RyStringRef &r_path)
{
    // An engine that crashed while playing left its files; the first movie of the next one
    // clears them away.
    static bool s_cleared = false;
    if (!s_cleared) RyVideoClipRemoveLeftovers();
    s_cleared = true;
    RyOwned<RyString> folder, place, made;
    if (!RySystemGetStandardFolder(RySTR("temporary"), folder.out()) ||
        !RyStringFormat(place.out(), "%@/%s%u", folder.get(), kMoviePrefix, RySystemGetProcessId()))
    {
        RyErrorReset();
        return false;
    }
    // The file is made new beside that name, so nothing planted there is followed.
    RyIOHandle *handle = RySystemCreateFileBeside(place, made.out());
    if (handle == nullptr) return false;
    bool written = count == 0 || RyIOWriteBytes(bytes, 1, count, handle) == kRyIOStatusNormal;
    // Closed on both paths, and before a partly written file is deleted.
    RyIOHandleClose(handle);
    if (!written)
    {
        (void)RySystemDeleteFile(made);
        return false;
    }
    r_path = made.take();
    return true;
}

// Clearing up is best effort: a failure resets the error and gives up the sweep or skips that one
// file, and the caller is told nothing.
void RyVideoClipRemoveLeftovers()
{
    RyOwned<RyString> folder, names;
    if (!RySystemGetStandardFolder(RySTR("temporary"), folder.out()) ||
        !RySystemListFolder(folder, true, false, false, names.out()))
    {
        RyErrorReset();
        return;
    }
    char *text = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToUTF8(names, text, length))
    {
        RyErrorReset();
        return;
    }
    std::string listing(text, length);
    RyMemoryDeallocate(text);
    std::string prefix = std::string(".") + kMoviePrefix;
    size_t start = 0;
    while (start < listing.size())
    {
        // Without a final newline find returns npos, which min turns into the listing's length.
        // Start then moves past the end and the loop stops; it is advanced before the checks so
        // that each continue goes on to the next name.
        size_t end = std::min(listing.find('\n', start), listing.size());
        std::string name = listing.substr(start, end - start);
        start = end + 1;
        // ".<prefix><pid>.<sixteen hex digits>"; a running engine's files are its own.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        uint32_t process = 0;
        size_t digits = prefix.size();
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
            process = process * 10 + uint32_t(name[digits++] - '0');
        // A name counts only if at least one digit follows the prefix and a dot follows the
        // digits: "123." gives process 123, while "." or "123" alone is passed over.
        if (digits == prefix.size() || digits >= name.size() || name[digits] != '.') continue;
        RyOwned<RyString> proc, path;
        if (!RyStringFormat(proc.out(), "/proc/%u", process) ||
            !RyStringFormat(path.out(), "%@/%s", folder.get(), name.c_str()))
        {
            RyErrorReset();
            continue;
        }
        // On Linux /proc has an entry for a process as long as it exists, so a file whose process
        // is still there stays. If the id has since gone to another process, the file waits for a
        // later sweep.
        if (process == RySystemGetProcessId() || RySystemFileExists(proc, false)) continue;
        (void)RySystemDeleteFile(path);
    }
}

// The order is fixed, since Load reads the fields back in the same sequence, except for the kind
// byte, which is consumed before Load is called.
RyIOStatus RyVideoClip::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                             uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindVideoClip, handle));
    RY_IO_TRY(RyObject::Save(handle, part, force_extensions, version));
    RY_IO_TRY(RyIOWriteUInt32(m_byte_count, handle));
    if (m_byte_count != 0) RY_IO_TRY(RyIOWriteBytes(m_data.get(), 1, m_byte_count, handle));
    if ((GetFlags() & kRyVideoClipFlagFrameRate) != 0)
        RY_IO_TRY(RyIOWriteUInt16(m_frame_rate, handle));
    if ((GetFlags() & kRyVideoClipFlagScale) != 0)
    {
        // A scale the field cannot hold is kept at the field's end, not wrapped.
        double units = std::trunc(m_scale * kScaleUnit);
        // NaN has to go before the clamp, which would let it through to an integer conversion that
        // is undefined for it.
        if (std::isnan(units)) units = 0;
        // A scale of 40000 would be 2621400000 units, so it is stored as 2147483647.
        units = std::clamp(units, double(INT32_MIN), double(INT32_MAX));
        RY_IO_TRY(RyIOWriteInt32(int32_t(units), handle));
    }
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyVideoClip::SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                       uint32_t version)
{
    return SaveExtensionsAfterEmptyTag(stream, part, version);
}

RyIOStatus RyVideoClip::Load(RyIOHandle *handle, uint32_t version)
{
    // This comes first because it restores the flags that tell which optional fields follow the
    // data.
    RY_IO_TRY(RyObject::Load(handle, version));
    uint32_t byte_count = 0;
    RY_IO_TRY(RyIOReadUInt32(byte_count, handle));
    std::unique_ptr<uint8_t[]> data;
    if (byte_count != 0)
    {
        // A count beyond the stream is a damaged record, not a buffer to make.
        if (!RyIOHandleHasBytes(handle, byte_count)) return kRyIOStatusError;
        data.reset(new (std::nothrow) uint8_t[byte_count]);
        if (data == nullptr) return kRyIOStatusError;
        RY_IO_TRY(RyIOReadBytes(data.get(), byte_count, handle));
    }
    m_data = std::move(data);
    m_byte_count = byte_count;
    if ((GetFlags() & kRyVideoClipFlagFrameRate) != 0)
        RY_IO_TRY(RyIOReadUInt16(m_frame_rate, handle));
    if ((GetFlags() & kRyVideoClipFlagScale) != 0)
    {
        int32_t stored = 0;
        RY_IO_TRY(RyIOReadInt32(stored, handle));
        // The fraction cut off by Save does not come back: 0.5 was stored as 32767 and reads as
        // 32767 / 65535, slightly under half.
        m_scale = stored / kScaleUnit;
    }
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

RyIOStatus RyVideoClip::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                       uint32_t byte_count)
{
    return LoadExtensionsAfterTag(stream, version, byte_count);
}

void RyVideoClipRegisterKind()
{
    // The maker returns null when memory runs out instead of throwing, and the new clip belongs to
    // whoever asked for it.
    RyClipKindRegister(kRyKindVideoClip,
                       []() -> RyObject * { return new (std::nothrow) RyVideoClip; });
}
