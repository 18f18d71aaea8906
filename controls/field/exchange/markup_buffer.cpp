// The markup buffer's room: grown by doubling, and the largest room of the buffers that go kept
// for the thread's next one unless it grew beyond what is worth holding on to.
#include "controls/field/exchange/markup_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// Room above this goes back when its buffer does: 8 MiB holds the HTML or RTF of a mebibyte
// of styled text.
constexpr size_t kMostKept = size_t(8) << 20;
// A front larger than this (tables of many fonts and colours) is not kept room for.
constexpr size_t kMostFront = size_t(64) << 10;

struct KeptRoom
{
    char *bytes = nullptr;
    size_t capacity = 0;
    // What the last buffer handed over held, and some room to spare, at most kMostKept.
    size_t handed_over = 0;
    // The front the last buffer handed over with one took, at most kMostFront.
    size_t front = 0;

    ~KeptRoom() { std::free(bytes); }
};

thread_local KeptRoom t_kept;

} // namespace

RyMarkupBuffer::RyMarkupBuffer()
    : m_bytes(t_kept.bytes), m_capacity(t_kept.capacity), m_first_room(t_kept.handed_over),
      m_front_room(t_kept.front)
{
    t_kept.bytes = nullptr;
    t_kept.capacity = 0;
    t_kept.handed_over = 0;
}

RyMarkupBuffer::~RyMarkupBuffer()
{
    // A small buffer going after a large one keeps the large one's room.
    if (m_capacity <= kMostKept && m_capacity >= t_kept.capacity)
    {
        std::free(t_kept.bytes);
        t_kept.bytes = m_bytes;
        t_kept.capacity = m_capacity;
        return;
    }
    std::free(m_bytes);
}

void RyMarkupBuffer::Grow(size_t count)
{
    size_t capacity = std::max({m_capacity * 2, m_used + count + 4096, m_first_room});
    void *grown = std::realloc(m_bytes, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    m_bytes = static_cast<char *>(grown);
    m_capacity = capacity;
    m_first_room = 0;
}

void RyMarkupBuffer::KeepFrontRoom()
{
    if (m_used != 0) return;
    Room(m_front_room);
    m_used = m_front = m_front_room;
}

bool RyMarkupBuffer::HandOver(std::string_view front, RyDataRef &r_data)
{
    size_t count = m_used - m_front;
    if (front.size() + count > UINT32_MAX) return RyErrorThrowOutOfMemory();
    try
    {
        if (front.size() > m_front)
        {
            Room(front.size() - m_front);
            std::memmove(m_bytes + front.size(), m_bytes + m_front, count);
            m_front = front.size();
        }
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    size_t unused = m_front - front.size();
    if (!front.empty()) std::memcpy(m_bytes + unused, front.data(), front.size());
    if (unused != 0) std::memmove(m_bytes, m_bytes + unused, front.size() + count);
    m_used = front.size() + count;
    m_front = 0;
    t_kept.front = front.size() <= kMostFront ? front.size() : 0;
    return HandOver(r_data);
}

bool RyMarkupBuffer::HandOver(RyDataRef &r_data)
{
    if (m_front != 0) return HandOver({}, r_data);
    if (m_used > UINT32_MAX) return RyErrorThrowOutOfMemory();
    if (m_used == 0) return RyDataCreateWithBytes(nullptr, 0, r_data);
    // Room beyond an eighth of the bytes goes back rather than staying with the answer.
    if (m_capacity - m_used > m_used / 8)
        if (void *fitted = std::realloc(m_bytes, m_used))
        {
            m_bytes = static_cast<char *>(fitted);
            m_capacity = m_used;
        }
    if (!RyDataCreateWithBytesAndRelease(m_bytes, uint32_t(m_used), r_data)) return false;
    // The same export again fits in the room the next buffer makes at once.
    t_kept.handed_over = std::min(m_used + m_used / 16 + 4096, kMostKept);
    m_bytes = nullptr;
    m_capacity = 0;
    m_used = 0;
    return true;
}

bool RyMarkupJoin(std::string_view first, std::string_view second, std::string &r_text)
{
    std::string text;
    text.reserve(first.size() + second.size());
    text.append(first);
    text.append(second);
    r_text = std::move(text);
    return true;
}

bool RyMarkupJoin(std::string_view first, std::string_view second, RyDataRef &r_data)
{
    size_t count = first.size() + second.size();
    if (count > UINT32_MAX) return RyErrorThrowOutOfMemory();
    if (count == 0) return RyDataCreateWithBytes(nullptr, 0, r_data);
    uint8_t *bytes = nullptr;
    if (!RyMemoryAllocateUnits(count, bytes)) return false;
    if (!first.empty()) std::memcpy(bytes, first.data(), first.size());
    if (!second.empty()) std::memcpy(bytes + first.size(), second.data(), second.size());
    if (RyDataCreateWithBytesAndRelease(bytes, uint32_t(count), r_data)) return true;
    RyMemoryDeallocate(bytes);
    return false;
}
