// Reads of the tagged value format. The first byte chooses the reader; the rest is the stream.
// A small parser of the format, written from its layout alone, says whether the bytes hold a
// whole value and how long it is: the reader must succeed exactly then, stop exactly there,
// and read the same value from a stream that cannot tell its length.
#include <cstring>
#include <optional>

#include "foundation/collections/array.h"
#include "foundation/collections/set.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/stream.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"

namespace
{

// Puts one input through the same reader twice, over a memory stream and over a trickle stream,
// and holds both results against a length worked out without the stream code. The entry picks a
// Reader, Layout walks the bytes for the expected length, and Read passes the same choice to the
// matching stream function. A failed read ends the run once both streams have failed alike; a
// successful one goes on to the positions, the equality of the two values and, for integers, the
// number itself.
enum class Reader
{
    kValue,
    kArray,
    kBoolean,
    kNumber,
    kString,
    kName,
    kSet,
};
// Must match the enumerators, which run from 0 to 6. With 8, the value 7 would fit no case, so
// Layout and Read would both fail and the run would pass with nothing tested.
constexpr uint32_t kReaderCount = 7;

class Layout
{
  public:
    Layout(const uint8_t *bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    // The length of what the reader takes from the start, or nothing when the bytes end first
    // or hold a tag the format does not have.
    std::optional<uint64_t> Of(Reader reader)
    {
        m_position = 0;
        if (!Take(reader)) return std::nullopt;
        return m_position;
    }

  private:
    bool Skip(uint64_t count)
    {
        // Compares with what is left rather than adding to the position, which could wrap. The
        // position never passes m_size, so the subtraction cannot.
        if (m_size - m_position < count) return false;
        m_position += count;
        return true;
    }
    bool Count(uint64_t &r_count)
    {
        if (m_size - m_position < 4) return false;
        r_count = 0;
        for (int i = 0; i < 4; i++)
            r_count = r_count << 8 | m_bytes[m_position++];
        return true;
    }
    bool Take(Reader reader)
    {
        uint64_t count;
        switch (reader)
        {
        case Reader::kBoolean:
            return Skip(1);
        case Reader::kNumber:
            if (m_size == m_position) return false;
            // The tag is looked at but not yet consumed, so both lengths include it: 1 + 4 or 1 +
            // 8.
            return Skip(m_bytes[m_position] == 0 ? 5 : 9);
        case Reader::kString:
        case Reader::kName:
            return Count(count) && Skip(count);
        case Reader::kSet:
            // A 32-bit count times 4 fits in 64 bits. A count of 2 takes 4 + 8 = 12 bytes.
            return Count(count) && Skip(count * 4);
        case Reader::kArray:
            if (!Count(count)) return false;
            // An entry takes at least 4 + 1 bytes, so a huge count fails once the bytes run out.
            for (uint64_t i = 0; i < count; i++)
                if (!Take(Reader::kName) || !Take(Reader::kValue)) return false;
            return true;
        case Reader::kValue:
            if (m_size == m_position) return false;
            // Consumes the tag before its payload: 04 00 00 00 02 61 62 gives 1 + 4 + 2 = 7. No
            // tag leads to kArray, so the recursion stays shallow.
            switch (m_bytes[m_position++])
            {
            case 0:
            case 1:
            case 2:
                return true;
            case 3:
                return Skip(4);
            case 4:
            case 5:
                return Take(Reader::kString);
            case 6:
                return Take(Reader::kSet);
            default:
                return false;
            }
        }
        return false;
    }

    const uint8_t *m_bytes;
    size_t m_size;
    uint64_t m_position = 0;
};

// The casts let each typed reader fill the same slot, so the caller needs one kind of owner
// whichever reader runs.
bool Read(RyStreamRef stream, Reader reader, RyValueRef &r_value)
{
    switch (reader)
    {
    case Reader::kValue:
        return RyStreamReadValue(stream, r_value);
    case Reader::kArray:
        return RyStreamReadArray(stream, reinterpret_cast<RyArrayRef &>(r_value));
    case Reader::kBoolean:
        return RyStreamReadBoolean(stream, reinterpret_cast<RyBooleanRef &>(r_value));
    case Reader::kNumber:
        return RyStreamReadNumber(stream, reinterpret_cast<RyNumberRef &>(r_value));
    case Reader::kString:
        return RyStreamReadString(stream, reinterpret_cast<RyStringRef &>(r_value));
    case Reader::kName:
        return RyStreamReadName(stream, reinterpret_cast<RyNameRef &>(r_value));
    case Reader::kSet:
        return RyStreamReadSet(stream, reinterpret_cast<RySetRef &>(r_value));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    auto reader = Reader(input.Below(kReaderCount));
    const uint8_t *bytes = input.Rest();
    size_t length = input.RestSize();
    std::optional<uint64_t> expected = Layout(bytes, length).Of(reader);

    RyOwned<RyCustomValue> memory;
    RY_FUZZ_CHECK(RyMemoryInputStreamCreate(bytes, length, memory.out()));
    RyOwned<RyValue> value;
    bool read = Read(memory, reader, value.out());
    RyFuzzDropError();
    RY_FUZZ_CHECK(read == expected.has_value());

    RyOwned<RyCustomValue> trickle;
    RY_FUZZ_CHECK(RyStreamCreate(&kRyFuzzTrickleCallbacks, sizeof(RyFuzzTrickle), trickle.out()));
    *static_cast<RyFuzzTrickle *>(RyStreamGetExtraBytesPtr(trickle)) = {bytes, length, 0};
    RyOwned<RyValue> trickled;
    RY_FUZZ_CHECK(Read(trickle, reader, trickled.out()) == read);
    RyFuzzDropError();
    if (!read) return 0;

    uint64_t position;
    RY_FUZZ_CHECK(RyStreamTell(memory, position) && position == *expected);
    // Catches a reader that takes bytes beyond the value when it cannot ask for the length.
    RY_FUZZ_CHECK(static_cast<RyFuzzTrickle *>(RyStreamGetExtraBytesPtr(trickle))->position ==
                  position);
    RY_FUZZ_CHECK(RyValueIsEqualTo(value, trickled));
    // A successful read of this shape means five bytes are there, so bytes[0] to bytes[4] exist.
    if (reader == Reader::kNumber && bytes[0] == 0)
    {
        auto number = RyValueAs<RyNumber>(value.get());
        // Each byte is widened before shifting, so a high first byte does not shift into an int's
        // sign. FF FF FF FE gives -2.
        uint32_t bits = uint32_t(bytes[1]) << 24 | uint32_t(bytes[2]) << 16 |
                        uint32_t(bytes[3]) << 8 | bytes[4];
        RY_FUZZ_CHECK(RyNumberIsInteger(number) && RyNumberFetchAsInteger(number) == int32_t(bits));
    }
    return 0;
}
