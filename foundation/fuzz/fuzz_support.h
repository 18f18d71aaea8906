// What every fuzz target shares: the foundation started once for the whole run, a reader that
// takes an operation's parameters off the front of the input, a check that ends the run with a
// message, the note of whether a reader accepted the input, and a stream that cannot tell its
// length. A wrong answer must count as a finding
// just as a crash does, so checks stay on in every build and never go through assert().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/io/stream.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"

[[noreturn]] inline void RyFuzzFail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

#define RY_FUZZ_CHECK(condition)                                                                   \
    ((condition) ? (void)0 : RyFuzzFail(#condition, __FILE__, __LINE__))

// A target whose reader takes a file or a record says whether the reader accepted the input.
// The replay of the seeds holds each seed to its name: one named "fault-..." or "refuse-..."
// must be refused, every other one accepted, so a seed that no longer reads fails the replay
// instead of passing unseen. The fuzzer defines no such note and ignores the answer.
extern "C" [[gnu::weak]] void RyFuzzReplayNoteOutcome(bool accepted);

inline void RyFuzzReport(bool accepted)
{
    if (RyFuzzReplayNoteOutcome != nullptr) RyFuzzReplayNoteOutcome(accepted);
}

// The foundation stays up until the process ends: a shut-down per input would cost more than
// most inputs, and the values it keeps stay reachable, so they are not leaks.
inline void RyFuzzStartFoundation()
{
    static const bool started = RyFoundationStartup();
    RY_FUZZ_CHECK(started);
}

// A failure an input may cause leaves one error pending; the next input starts clean.
inline void RyFuzzDropError()
{
    RyErrorReset();
}

// Takes fixed-size parameters off the front of the input; past its end every read gives zeros,
// so a short input still makes a whole call.
class RyFuzzInput
{
  public:
    RyFuzzInput(const uint8_t *bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    uint8_t Byte() { return m_size == 0 ? 0 : (m_size--, *m_bytes++); }
    bool Flag() { return (Byte() & 1) != 0; }
    uint16_t UInt16() { return uint16_t(Byte() | Byte() << 8); }
    uint32_t UInt32() { return uint32_t(UInt16()) | uint32_t(UInt16()) << 16; }
    int32_t Int32() { return int32_t(UInt32()); }
    float Float()
    {
        uint32_t bits = UInt32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A small number below the bound, for choices among a few cases.
    uint32_t Below(uint32_t bound) { return bound == 0 ? 0 : Byte() % bound; }

    // Up to count bytes of what is left.
    std::string Bytes(size_t count)
    {
        size_t taken = count < m_size ? count : m_size;
        std::string bytes(reinterpret_cast<const char *>(m_bytes), taken);
        m_bytes += taken;
        m_size -= taken;
        return bytes;
    }
    // The rest as UTF-16 units, two bytes each, little-endian.
    std::u16string Units()
    {
        std::u16string units;
        while (m_size >= 2)
            units += char16_t(UInt16());
        return units;
    }
    const uint8_t *Rest() const { return m_bytes; }
    size_t RestSize() const { return m_size; }

  private:
    const uint8_t *m_bytes;
    size_t m_size;
};

inline RyOwned<RyString> RyFuzzString(const std::u16string &units)
{
    RyOwned<RyString> string;
    RY_FUZZ_CHECK(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

inline std::u16string RyFuzzUnits(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, {0, uint32_t(units.size())}, units.data());
    return units;
}

// A stream over bytes that cannot tell how many it still holds, as a pipe could: its state
// lies in the stream's extra bytes.
struct RyFuzzTrickle
{
    const uint8_t *bytes;
    uint64_t length;
    uint64_t position;
};

inline bool RyFuzzTrickleRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    auto *trickle = static_cast<RyFuzzTrickle *>(RyStreamGetExtraBytesPtr(stream));
    if (trickle->length - trickle->position < count) return false;
    if (count != 0) std::memcpy(r_buffer, trickle->bytes + trickle->position, count);
    trickle->position += count;
    return true;
}

inline const RyStreamCallbacks kRyFuzzTrickleCallbacks = {.read = RyFuzzTrickleRead};
