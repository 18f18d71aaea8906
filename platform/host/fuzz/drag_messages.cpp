// Drag messages of any items, kinds and windows through the session that decides which of them
// the engine follows. Each record is a kind (enter, position, leave, drop, finish), a window (the
// first two of four take drops) and five items; the session is held to a plain model of the rules:
// an enter is read only from a source of version 3 or later to a drop target and replaces the
// drag before it, and the other messages belong to the drag only from its source to its window.
#include <cstdint>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/host/host_x11_drag_session.h"

namespace
{

template <typename T> T Take(const uint8_t *&data, size_t &size)
{
    T value{};
    size_t n = size < sizeof value ? size : sizeof value;
    memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

int32_t Signed16(uint64_t bits)
{
    int32_t value = int32_t(bits & 0xFFFF);
    return value >= 0x8000 ? value - 0x10000 : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HostX11DragSession session;
    bool active = false;
    uint64_t target = 0, source = 0;
    while (size > 0)
    {
        uint8_t kind = Take<uint8_t>(data, size) % 5;
        uint64_t window = 100 + Take<uint8_t>(data, size) % 4;
        bool drop_target = window < 102;
        int64_t items[5];
        for (int64_t &item : items)
            item = Take<int64_t>(data, size);
        uint64_t from = uint64_t(items[0]) & 0xFFFFFFFF;
        bool follows = active && window == target && from == source;
        RY_FUZZ_CHECK(session.Follows(window, from) == follows);
        if (kind == 0)
        {
            HostX11DragEnter enter;
            bool read = HostX11DragSession::ReadEnter(items, enter);
            bool readable = from != 0 && ((uint64_t(items[1]) >> 24) & 0xFF) >= 3;
            RY_FUZZ_CHECK(read == readable);
            if (!read || !drop_target) continue;
            RY_FUZZ_CHECK(enter.source == from);
            RY_FUZZ_CHECK(enter.listed == ((items[1] & 1) != 0));
            for (int i = 0; i < 3; i++)
                RY_FUZZ_CHECK(enter.types[i] ==
                              (enter.listed ? 0 : uint64_t(items[2 + i]) & 0xFFFFFFFF));
            RY_FUZZ_CHECK(session.Begin(window, enter.source) == (active ? target : 0));
            active = true;
            target = window;
            source = from;
        }
        else if (kind == 1)
        {
            int32_t x = 0, y = 0;
            HostX11DragSession::ReadPoint(items[2], x, y);
            RY_FUZZ_CHECK(x == Signed16(uint64_t(items[2]) >> 16));
            RY_FUZZ_CHECK(y == Signed16(uint64_t(items[2])));
        }
        else if ((kind == 2 && follows) || kind == 4)
        {
            // A leave of the drag, or its finish once the drop has been answered, ends it.
            session.End();
            active = false;
        }
        RY_FUZZ_CHECK(session.Target() == (active ? target : 0));
        RY_FUZZ_CHECK(session.Source() == (active ? source : 0));
    }
    return 0;
}
