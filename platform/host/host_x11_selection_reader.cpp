// The selection-property reader. A reply is accepted only when its byte length is exactly what
// its format and count say; an INCR transfer keeps the type and format of its first chunk and
// fails as a whole on a chunk that disagrees or on passing the limit.
#include "platform/host/host_x11_selection_reader.h"

#include <cstring>

namespace
{

// The room an INCR transfer starts with.
constexpr size_t kIncrementalReserve = size_t(32) << 20;

// The bytes one item of the format takes in Xlib's reply, and in the reader's data.
size_t ReplyItemSize(int format)
{
    return format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
}

size_t ItemSize(int format)
{
    return size_t(format / 8);
}

bool IsValid(const HostX11PropertyReply &reply)
{
    if (reply.format != 8 && reply.format != 16 && reply.format != 32) return false;
    if (reply.count > kHostX11SelectionLimit) return false;
    if (reply.length != reply.count * ReplyItemSize(reply.format)) return false;
    return reply.count == 0 || reply.bytes != nullptr;
}

} // namespace

HostX11SelectionReader::State HostX11SelectionReader::Fail()
{
    m_data.clear();
    m_data.shrink_to_fit();
    return m_state = State::kFailed;
}

bool HostX11SelectionReader::Append(const HostX11PropertyReply &reply)
{
    size_t size = ItemSize(reply.format);
    if (reply.count > (kHostX11SelectionLimit - m_data.size()) / size) return false;
    if (reply.format == 8)
    {
        m_data.insert(m_data.end(), reply.bytes, reply.bytes + reply.count);
        return true;
    }
    size_t start = m_data.size();
    m_data.resize(start + reply.count * size);
    // 16- and 32-bit items arrive as shorts and longs; keep their natural size.
    for (unsigned long i = 0; i < reply.count; i++)
    {
        if (reply.format == 16)
        {
            short item;
            std::memcpy(&item, reply.bytes + i * sizeof item, sizeof item);
            auto value = uint16_t(item);
            std::memcpy(m_data.data() + start + i * 2, &value, 2);
        }
        else
        {
            long item;
            std::memcpy(&item, reply.bytes + i * sizeof item, sizeof item);
            auto value = uint32_t(item);
            std::memcpy(m_data.data() + start + i * 4, &value, 4);
        }
    }
    return true;
}

HostX11SelectionReader::State HostX11SelectionReader::Begin(const HostX11PropertyReply &reply)
{
    // A reader that has begun takes no second first reply.
    if (m_state != State::kStart) return m_state;
    if (!IsValid(reply)) return Fail();
    if (reply.type == "INCR")
    {
        // The size is a lower bound the owner may give; it only sizes the first allocation.
        // Without one, room for a large transfer is set aside at once: pages not written to
        // cost nothing, while growing by doubling would write every byte several times over.
        if (reply.format != 32) return Fail();
        size_t reserve = kIncrementalReserve;
        if (reply.count >= 1)
        {
            long hint;
            std::memcpy(&hint, reply.bytes, sizeof hint);
            if (uint64_t(uint32_t(hint)) > kHostX11SelectionLimit) return Fail();
            if (size_t(uint32_t(hint)) > reserve) reserve = size_t(uint32_t(hint));
        }
        m_data.reserve(reserve);
        m_incremental = true;
        return m_state = State::kIncremental;
    }
    m_type = reply.type;
    m_format = reply.format;
    if (!Append(reply)) return Fail();
    return m_state = State::kDone;
}

HostX11SelectionReader::State HostX11SelectionReader::Chunk(const HostX11PropertyReply &reply)
{
    if (m_state != State::kIncremental) return m_state;
    if (!IsValid(reply)) return Fail();
    if (reply.count == 0) return m_state = State::kDone;
    if (m_format == 0)
    {
        m_type = reply.type;
        m_format = reply.format;
    }
    else if (reply.type != m_type || reply.format != m_format)
        return Fail();
    if (!Append(reply)) return Fail();
    return m_state;
}

std::vector<uint32_t> HostX11SelectionItems32(const std::vector<uint8_t> &data, size_t limit)
{
    size_t count = data.size() / 4;
    if (count > limit) count = limit;
    std::vector<uint32_t> items(count);
    if (count != 0) std::memcpy(items.data(), data.data(), count * 4);
    return items;
}
