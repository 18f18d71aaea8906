// Typed big-endian reads on a memory stream. The input's first byte says how many of the
// following bytes choose the reads (each picks a width and signedness); the rest is the stream.
// Every read must give what the bytes say when put together by hand, fail exactly when too few
// are left, and move the position by its width; writing the values back must give the bytes
// read, bit for bit, reals included.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/stream.h"

namespace
{

// Runs a chosen sequence of reads over one memory stream while writing each value to a second one.
// ReadBits turns a typed result into plain bits, BigEndian works out the same bits from the raw
// bytes, and WriteBits turns them back into the typed form. The entry keeps its own position,
// which serves as the offset for the expected bytes, the measure of what is left and, at the end,
// the length the output must have.
enum class Kind
{
    kUInt8,
    kInt8,
    kUInt16,
    kInt16,
    kUInt32,
    kInt32,
    kUInt64,
    kInt64,
    kDouble,
    kSkip,
};
// Has to equal the number of enumerators, since the entry casts numbers below it straight to Kind.
constexpr uint32_t kKindCount = 10;
constexpr uint32_t kMaximumReads = 64;

uint32_t Width(Kind kind)
{
    switch (kind)
    {
    case Kind::kUInt8:
    case Kind::kInt8:
        return 1;
    case Kind::kUInt16:
    case Kind::kInt16:
        return 2;
    case Kind::kUInt32:
    case Kind::kInt32:
        return 4;
    // Three bytes is no typed read's width, so a skip also moves later reads to odd offsets: a
    // skip and then a kUInt32 reads bytes 3 to 6.
    case Kind::kSkip:
        return 3;
    default:
        return 8;
    }
}

// The first byte ends up highest: 12 34 gives 0x1234. Width may be at most 8, or the leading bytes
// would be shifted out.
uint64_t BigEndian(const uint8_t *bytes, uint32_t width)
{
    uint64_t value = 0;
    for (uint32_t i = 0; i < width; i++)
        value = value << 8 | bytes[i];
    return value;
}

// Reads one value of the kind and answers its bits, widened without sign extension.
bool ReadBits(RyStreamRef stream, Kind kind, uint64_t &r_bits)
{
    switch (kind)
    {
    case Kind::kUInt8:
    {
        uint8_t v;
        // The comma expression sets r_bits only after a successful read and then yields true. On
        // failure r_bits is left untouched, so the caller must not use it.
        return RyStreamReadUInt8(stream, v) && (r_bits = v, true);
    }
    case Kind::kInt8:
    {
        int8_t v;
        // Going through the unsigned type of the same width stops sign extension: -1 gives 0xFF,
        // as BigEndian does for one byte. The wider signed kinds do the same.
        return RyStreamReadInt8(stream, v) && (r_bits = uint8_t(v), true);
    }
    case Kind::kUInt16:
    {
        uint16_t v;
        return RyStreamReadUInt16(stream, v) && (r_bits = v, true);
    }
    case Kind::kInt16:
    {
        int16_t v;
        return RyStreamReadInt16(stream, v) && (r_bits = uint16_t(v), true);
    }
    case Kind::kUInt32:
    {
        uint32_t v;
        return RyStreamReadUInt32(stream, v) && (r_bits = v, true);
    }
    case Kind::kInt32:
    {
        int32_t v;
        return RyStreamReadInt32(stream, v) && (r_bits = uint32_t(v), true);
    }
    case Kind::kUInt64:
    {
        uint64_t v;
        return RyStreamReadUInt64(stream, v) && (r_bits = v, true);
    }
    case Kind::kInt64:
    {
        int64_t v;
        return RyStreamReadInt64(stream, v) && (r_bits = uint64_t(v), true);
    }
    case Kind::kDouble:
    {
        double v;
        if (!RyStreamReadDouble(stream, v)) return false;
        // Copies the representation, since comparing doubles would fail for NaN and could not tell
        // -0 from 0.
        std::memcpy(&r_bits, &v, sizeof v);
        return true;
    }
    case Kind::kSkip:
        r_bits = 0;
        return RyStreamSkip(stream, Width(kind));
    }
    return false;
}

// The inverse of ReadBits. For kSkip there is no value to write, so the passed-over source bytes
// are copied instead, which keeps the output in step with the input.
void WriteBits(RyStreamRef stream, Kind kind, uint64_t bits, const uint8_t *skipped)
{
    // Stays false for a kind without a case, so the check at the end fails.
    bool written = false;
    switch (kind)
    {
    case Kind::kUInt8:
        written = RyStreamWriteUInt8(stream, uint8_t(bits));
        break;
    case Kind::kInt8:
        written = RyStreamWriteInt8(stream, int8_t(uint8_t(bits)));
        break;
    case Kind::kUInt16:
        written = RyStreamWriteUInt16(stream, uint16_t(bits));
        break;
    case Kind::kInt16:
        written = RyStreamWriteInt16(stream, int16_t(uint16_t(bits)));
        break;
    case Kind::kUInt32:
        written = RyStreamWriteUInt32(stream, uint32_t(bits));
        break;
    case Kind::kInt32:
        written = RyStreamWriteInt32(stream, int32_t(uint32_t(bits)));
        break;
    case Kind::kUInt64:
        written = RyStreamWriteUInt64(stream, bits);
        break;
    case Kind::kInt64:
        written = RyStreamWriteInt64(stream, int64_t(bits));
        break;
    case Kind::kDouble:
    {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        written = RyStreamWriteDouble(stream, v);
        break;
    }
    case Kind::kSkip:
        written = RyStreamWrite(stream, skipped, Width(kind));
        break;
    }
    RY_FUZZ_CHECK(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    // The bound is exclusive, so 0 to 64 reads are possible.
    uint32_t read_count = input.Below(kMaximumReads + 1);
    std::vector<Kind> kinds;
    for (uint32_t i = 0; i < read_count; i++)
        kinds.push_back(Kind(input.Below(kKindCount)));
    // Taken after the choices have been drawn, so that the stream starts behind them.
    const uint8_t *bytes = input.Rest();
    size_t length = input.RestSize();

    RyOwned<RyCustomValue> in, out;
    RY_FUZZ_CHECK(RyMemoryInputStreamCreate(bytes, length, in.out()));
    RY_FUZZ_CHECK(RyMemoryOutputStreamCreate(out.out()));
    uint64_t position = 0;
    for (Kind kind : kinds)
    {
        uint32_t width = Width(kind);
        uint64_t bits;
        bool read = ReadBits(in, kind, bits);
        RyFuzzDropError();
        // Position grows only by reads that passed this check, so it never exceeds length and the
        // subtraction cannot wrap. With 3 bytes left, a kUInt32 must fail and a kSkip must
        // succeed.
        RY_FUZZ_CHECK(read == (length - position >= width));
        if (!read) break;
        if (kind != Kind::kSkip) RY_FUZZ_CHECK(bits == BigEndian(bytes + position, width));
        // Must come before position moves on, as bytes + position still points at the start of
        // this read.
        WriteBits(out, kind, bits, bytes + position);
        position += width;
        uint64_t told;
        RY_FUZZ_CHECK(RyStreamTell(in, told) && told == position);
    }

    void *written;
    size_t written_length;
    RY_FUZZ_CHECK(RyMemoryOutputStreamFinish(out, written, written_length));
    // Position counts the successful reads and skips but not a read that failed, so nothing may
    // have been written for that one.
    RY_FUZZ_CHECK(written_length == position);
    // With nothing written the pointers may be null, which memcmp does not allow even for a length
    // of zero.
    RY_FUZZ_CHECK(position == 0 || std::memcmp(written, bytes, position) == 0);
    // The finished buffer belongs to the caller and is released here, after its last use.
    std::free(written);
    return 0;
}
