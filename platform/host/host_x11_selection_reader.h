// Reading what another X client put into a property for a selection transfer: the reply of one
// request, or the chunks of an INCR transfer. The bytes come from any client, so every reply is
// checked against its declared format and count, the whole is bounded, and a transfer that goes
// wrong gives nothing rather than part of a value. No Xlib types: the fuzz target feeds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most a transfer may bring; a larger one is refused whole.
inline constexpr size_t kHostX11SelectionLimit = size_t(256) << 20;
// The most targets kept of a TARGETS reply.
inline constexpr size_t kHostX11SelectionMaxTargets = 1024;

// One property as Xlib hands it over: its type's name, its format (8, 16 or 32), its item count
// and its bytes, 32-bit items widened to the size of a long.
struct HostX11PropertyReply
{
    std::string type;
    int format = 0;
    unsigned long count = 0;
    const uint8_t *bytes = nullptr;
    size_t length = 0;
};

class HostX11SelectionReader
{
  public:
    enum class State
    {
        // The first reply is still to come.
        kStart,
        // An INCR transfer: chunks follow until one of length zero.
        kIncremental,
        kDone,
        kFailed,
    };

    // The first reply; an INCR reply turns the reader to chunks.
    State Begin(const HostX11PropertyReply &reply);
    // One chunk of an INCR transfer; the empty one ends it. A reader that has ended, done or
    // failed, stays as it is.
    State Chunk(const HostX11PropertyReply &reply);
    State GetState() const { return m_state; }
    // What arrived: the bytes of 8-bit data, or the items of 16- and 32-bit data in their natural
    // size (two or four bytes each, in host order).
    const std::vector<uint8_t> &Data() const { return m_data; }
    // Hands the data over, leaving the reader empty.
    std::vector<uint8_t> TakeData() { return std::move(m_data); }
    // The type of the data (the first chunk's type in an INCR transfer).
    const std::string &Type() const { return m_type; }
    int Format() const { return m_format; }
    // Whether the transfer went by INCR.
    bool WasIncremental() const { return m_incremental; }

  private:
    bool Append(const HostX11PropertyReply &reply);
    State Fail();

    State m_state = State::kStart;
    std::vector<uint8_t> m_data;
    std::string m_type;
    int m_format = 0;
    bool m_incremental = false;
};

// The items of 32-bit data as numbers (atoms, times), at most `limit` of them.
std::vector<uint32_t> HostX11SelectionItems32(const std::vector<uint8_t> &data, size_t limit);
