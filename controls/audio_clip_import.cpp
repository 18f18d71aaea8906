// Sound files into an audio clip: the AU, AIFF and WAV headers read straight from the file's
// bytes with every size and offset checked against them, raw bytes taken as they are, and a rate
// too high for the clip's 16-bit field brought down by averaging runs of frames.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "controls/audio_clip.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"

namespace
{

constexpr uint16_t kRawRate = 11000;

// What a header gives: where the samples lie in the file and how they are encoded.
struct Layout
{
    uint64_t offset = 0;
    uint64_t count = 0;
    uint16_t format = kRyAudioFormatLinear;
    uint32_t channels = 1;
    uint32_t width = 1;
    uint64_t rate = kRawRate;
};

// The bytes read of the file, its first ones or all of them, and the file's whole size: the
// headers are read from the bytes, the samples they point at are checked against the size.
struct FileBytes
{
    const uint8_t *bytes;
    size_t count;
    uint64_t total;
    const uint8_t *data() const { return bytes; }
    size_t size() const { return count; }
};

// What is read first: enough for the headers of every file but those with long chunks before
// their samples, which are read again whole.
constexpr size_t kHeadBytes = 65536;

uint32_t Big32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t Big16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t Little32(const uint8_t *p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint16_t Little16(const uint8_t *p)
{
    return uint16_t(p[1] << 8 | p[0]);
}

bool Is(const FileBytes &file, size_t at, const char *tag)
{
    return at + 4 <= file.size() && std::memcmp(file.data() + at, tag, 4) == 0;
}

// The 80-bit IEEE extended float of AIFF's rate, truncated; 0 for what is not a positive finite
// number.
uint64_t ExtendedRate(const uint8_t *p)
{
    int exponent = ((p[0] & 0x7F) << 8 | p[1]) - 16383;
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; i++)
        mantissa = mantissa << 8 | p[2 + i];
    if ((p[0] & 0x80) != 0 || mantissa == 0 || exponent > 62) return 0;
    double value = std::ldexp(double(mantissa), exponent - 63);
    return value >= 1 ? uint64_t(value) : 0;
}

bool ReadAU(const FileBytes &file, Layout &r_layout)
{
    if (file.size() < 24) return false;
    const uint8_t *p = file.data();
    uint32_t header = Big32(p + 4), encoding = Big32(p + 12);
    // A header that claims more than the file holds has no samples to give.
    if (header < 24 || header > file.total) return false;
    r_layout.offset = header;
    r_layout.count = file.total - header;
    r_layout.rate = Big32(p + 16);
    r_layout.channels = Big32(p + 20);
    switch (encoding)
    {
    case 0:
    case 1:
        r_layout.format = kRyAudioFormatMuLaw;
        r_layout.width = 1;
        break;
    case 2:
        r_layout.width = 1;
        break;
    case 3:
        r_layout.width = 2;
        break;
    case 4:
        r_layout.width = 3;
        break;
    case 5:
        r_layout.width = 4;
        break;
    default:
        r_layout.width = 1;
        break;
    }
    return true;
}

bool ReadAIFF(const FileBytes &file, Layout &r_layout)
{
    bool common = false;
    for (uint64_t at = 12; at + 8 <= file.size();)
    {
        const uint8_t *chunk = file.data() + at;
        uint64_t size = Big32(chunk + 4);
        if (Is(file, size_t(at), "COMM"))
        {
            // Channels, frames, bits and the 10-byte rate: 18 bytes after the header.
            if (size < 18 || at + 8 + 18 > file.size()) return false;
            r_layout.channels = Big16(chunk + 8);
            r_layout.width = Big16(chunk + 14) >> 3;
            r_layout.rate = ExtendedRate(chunk + 16);
            common = true;
        }
        else if (Is(file, size_t(at), "SSND"))
        {
            // The offset and block size come before the samples.
            if (!common || size < 8 || at + 8 + size > file.total) return false;
            r_layout.offset = at + 16;
            r_layout.count = size - 8;
            return true;
        }
        at += size + (size & 1) + 8;
    }
    return false;
}

bool ReadWAV(const FileBytes &file, Layout &r_layout)
{
    bool format = false;
    for (uint64_t at = 12; at + 8 <= file.size();)
    {
        const uint8_t *chunk = file.data() + at;
        uint64_t size = Little32(chunk + 4);
        if (Is(file, size_t(at), "fmt "))
        {
            if (size < 16 || at + 8 + 16 > file.size()) return false;
            r_layout.channels = Little16(chunk + 10);
            r_layout.rate = Little32(chunk + 12);
            r_layout.width = Little16(chunk + 22) >> 3;
            format = true;
        }
        else if (Is(file, size_t(at), "data"))
        {
            // Samples the header promises beyond the file's end are not there to read.
            if (!format || at + 8 + size > file.total) return false;
            r_layout.offset = at + 8;
            r_layout.count = size;
            r_layout.format = kRyAudioFormatWave;
            return true;
        }
        at += size + 8;
    }
    return false;
}

// One sample of the layout's encoding as a signed value, and back.
int64_t SampleAt(const uint8_t *p, uint32_t width, uint16_t format)
{
    if (width == 1)
        return format == kRyAudioFormatWave ? int64_t(p[0]) - 128 : int64_t(int8_t(p[0]));
    int64_t value = 0;
    for (uint32_t i = 0; i < width; i++)
        value |= int64_t(p[format == kRyAudioFormatWave ? i : width - 1 - i]) << (8 * i);
    int64_t sign = int64_t(1) << (8 * width - 1);
    return (value ^ sign) - sign;
}

void PutSample(uint8_t *p, uint32_t width, uint16_t format, int64_t value)
{
    if (width == 1)
    {
        p[0] = format == kRyAudioFormatWave ? uint8_t(value + 128) : uint8_t(int8_t(value));
        return;
    }
    for (uint32_t i = 0; i < width; i++)
        p[format == kRyAudioFormatWave ? i : width - 1 - i] = uint8_t(uint64_t(value) >> (8 * i));
}

// Joins each run of `factor` frames into one: the average of each channel's samples for linear
// encodings, the first frame for mu-law, whose codes do not average. Answers the new count.
uint64_t JoinFrames(uint8_t *samples, uint64_t count, const Layout &layout, uint32_t factor)
{
    uint64_t frame = uint64_t(layout.width) * layout.channels;
    uint64_t frames = count / frame, joined = frames / factor;
    for (uint64_t out = 0; out < joined; out++)
        for (uint32_t channel = 0; channel < layout.channels; channel++)
        {
            uint64_t offset = uint64_t(channel) * layout.width;
            int64_t value = 0;
            if (layout.format == kRyAudioFormatMuLaw)
                value = samples[out * factor * frame + offset];
            else
            {
                int64_t sum = 0;
                for (uint32_t k = 0; k < factor; k++)
                    sum += SampleAt(samples + (out * factor + k) * frame + offset, layout.width,
                                    layout.format);
                value = sum / int64_t(factor);
            }
            if (layout.format == kRyAudioFormatMuLaw)
                samples[out * frame + offset] = uint8_t(value);
            else
                PutSample(samples + out * frame + offset, layout.width, layout.format, value);
        }
    return joined * frame;
}

// The layout of the file by its first bytes; raw bytes are the whole file.
bool ReadLayout(const FileBytes &file, Layout &r_layout)
{
    r_layout = Layout();
    if (Is(file, 0, ".snd")) return ReadAU(file, r_layout);
    if (Is(file, 0, "FORM") || Is(file, 8, "AIFF")) return ReadAIFF(file, r_layout);
    if (Is(file, 0, "RIFF") && Is(file, 8, "WAVE")) return ReadWAV(file, r_layout);
    r_layout.count = file.total;
    return true;
}

} // namespace

bool RyAudioClip::Import(RyStringRef path, RyIOHandle *stream)
{
    int64_t size = RyIOHandleGetFileSize(stream);
    int64_t position = RyIOHandleTell(stream);
    if (size <= 0 || position < 0 || position >= size || uint64_t(size - position) > UINT32_MAX)
        return false;
    uint64_t total = uint64_t(size - position);
    size_t head_size = size_t(std::min<uint64_t>(total, kHeadBytes));
    std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[head_size]);
    if (head == nullptr) return RyErrorThrowOutOfMemory();
    if (RyIOReadBytes(head.get(), head_size, stream) != kRyIOStatusNormal) return false;
    FileBytes file{head.get(), head_size, total};
    Layout layout;
    bool read = ReadLayout(file, layout);
    // Headers that run past the first bytes are read again from the whole file.
    std::unique_ptr<uint8_t[]> whole;
    if (!read && head_size < total)
    {
        whole.reset(new (std::nothrow) uint8_t[size_t(total)]);
        if (whole == nullptr) return RyErrorThrowOutOfMemory();
        std::memcpy(whole.get(), head.get(), head_size);
        if (RyIOReadBytes(whole.get() + head_size, size_t(total - head_size), stream) !=
            kRyIOStatusNormal)
            return false;
        file = {whole.get(), size_t(total), total};
        read = ReadLayout(file, layout);
    }
    // A clip without channels, samples of no width or no rate cannot be played or timed.
    if (!read || layout.channels == 0 || layout.channels > 65535 || layout.width == 0 ||
        layout.rate == 0)
        return false;
    // The samples are copied from what was read and read from the stream after it: one pass
    // over the file.
    std::unique_ptr<uint8_t[]> samples;
    if (layout.count != 0)
    {
        samples.reset(new (std::nothrow) uint8_t[size_t(layout.count)]);
        if (samples == nullptr) return RyErrorThrowOutOfMemory();
        uint64_t have = layout.offset < file.size()
                            ? std::min<uint64_t>(file.size() - layout.offset, layout.count)
                            : 0;
        if (have != 0) std::memcpy(samples.get(), file.data() + layout.offset, size_t(have));
        if (have < layout.count)
        {
            if (RyIOHandleSeekSet(stream, position + int64_t(layout.offset + have)) !=
                    kRyIOStatusNormal ||
                RyIOReadBytes(samples.get() + have, size_t(layout.count - have), stream) !=
                    kRyIOStatusNormal)
                return false;
        }
    }
    uint64_t count = layout.count;
    // The stored rate is 16 bits: a higher one is divided by the smallest whole factor that
    // fits, and each run of that many frames becomes one.
    uint32_t factor = uint32_t((layout.rate + 65534) / 65535);
    if (factor > 1)
    {
        count = JoinFrames(samples.get(), count, layout, factor);
        layout.rate /= factor;
    }
    RyOwned<RyName> name;
    if (!RyObjectNameOfFile(path, name.out())) return false;
    SetSamples(std::move(samples), uint32_t(count), layout.format, uint16_t(layout.channels),
               uint16_t(layout.width), uint16_t(layout.rate));
    SetName(name);
    return true;
}
