// A drag target's replies of any items through the rules of a drag out of the engine. Each
// record is a kind (over a new target, a position sent, a status, a finish, the action asked
// for) and five items; the rules are held to a plain model: replies count only from the target
// the drag is over, a status ends the wait and says whether and how the drop would be taken, and
// a finish tells its own answer from version 5 on and the last status's before.
#include <cstdint>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/host/host_x11_drag_out.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HostX11DragOut out;
    uint64_t target = 0;
    int64_t version = 0;
    bool waiting = false, accepted = false;
    uint64_t action = 0;
    while (size > 0)
    {
        uint8_t kind = Take<uint8_t>(data, size) % 5;
        int64_t items[5];
        for (int64_t &item : items)
            item = Take<int64_t>(data, size);
        uint64_t from = uint64_t(items[0]) & 0xFFFFFFFF;
        bool ours = target != 0 && from == target;
        if (kind == 0)
        {
            // Over the window named by the first item, which says it speaks the second's version.
            int64_t spoken = HostX11DragOut::VersionFor(items[1]);
            RY_FUZZ_CHECK(spoken == (items[1] < 3 ? 0 : items[1] > 5 ? 5 : items[1]));
            out.Over(from, spoken);
            target = from;
            version = target != 0 ? spoken : 0;
            waiting = accepted = false;
            action = 0;
        }
        else if (kind == 1)
        {
            out.Sent();
            waiting = true;
        }
        else if (kind == 2)
        {
            RY_FUZZ_CHECK(out.ReadStatus(items) == ours);
            if (ours)
            {
                waiting = false;
                accepted = (items[1] & 1) != 0;
                action = accepted ? uint64_t(items[4]) & 0xFFFFFFFF : 0;
            }
        }
        else if (kind == 3)
        {
            bool taken = false;
            uint64_t finished = 0;
            RY_FUZZ_CHECK(out.ReadFinished(items, taken, finished) == ours);
            if (ours && version >= 5)
            {
                RY_FUZZ_CHECK(taken == ((items[1] & 1) != 0));
                RY_FUZZ_CHECK(finished == (taken ? uint64_t(items[2]) & 0xFFFFFFFF : 0));
            }
            else if (ours)
            {
                RY_FUZZ_CHECK(taken == accepted);
                RY_FUZZ_CHECK(finished == action);
            }
        }
        else
        {
            uint32_t allowed = uint32_t(items[1]) & 7;
            uint32_t preferred = HostX11DragOut::Preferred(allowed, (items[2] & 1) != 0);
            RY_FUZZ_CHECK(allowed == 0 ? preferred == 0 : (allowed & preferred) == preferred);
            if ((items[2] & 1) != 0 && (allowed & 2) != 0) RY_FUZZ_CHECK(preferred == 2);
            if ((items[2] & 1) == 0 && (allowed & 1) != 0) RY_FUZZ_CHECK(preferred == 1);
        }
        RY_FUZZ_CHECK(out.Target() == target);
        RY_FUZZ_CHECK(out.Version() == version);
        RY_FUZZ_CHECK(out.Waiting() == waiting);
        RY_FUZZ_CHECK(out.Accepted() == accepted);
        RY_FUZZ_CHECK(out.ActionAtom() == action);
    }
    return 0;
}
