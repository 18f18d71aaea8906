// The selection-property reader over replies made from any bytes: a first reply and the chunks
// that follow, each with its own type, format, count and length. Whatever they hold, the reader
// ends failed with no data, or done with exactly the items the accepted replies carried, and it
// takes nothing once it has ended.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_x11_selection_reader.h"

namespace
{

void Check(bool condition)
{
    if (!condition) std::abort();
}

const char *const kTypes[] = {"image/png", "INCR", "ATOM", "UTF8_STRING"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HostX11SelectionReader reader;
    size_t at = 0, expected = 0;
    bool first = true;
    // Each record: type, format, count (two bytes), then the reply's bytes, of the length the
    // format and count make unless the fifth byte says to cut or pad them.
    while (at + 5 <= size)
    {
        HostX11PropertyReply reply;
        reply.type = kTypes[data[at] % 4];
        static const int kFormats[] = {8, 16, 32, 7};
        reply.format = kFormats[data[at + 1] % 4];
        reply.count = unsigned(data[at + 2]) | unsigned(data[at + 3]) << 8;
        int skew = int(data[at + 4] % 3) - 1;
        at += 5;
        size_t item = reply.format == 8 ? 1 : reply.format == 16 ? sizeof(short) : sizeof(long);
        size_t length = reply.count * item;
        if (skew < 0 && length > 0) length--;
        if (skew > 0) length++;
        std::vector<uint8_t> bytes(length);
        size_t available = size - at < length ? size - at : length;
        if (available != 0) std::memcpy(bytes.data(), data + at, available);
        at += available;
        reply.bytes = bytes.data();
        reply.length = bytes.size();
        HostX11SelectionReader::State before = reader.GetState();
        HostX11SelectionReader::State after = first ? reader.Begin(reply) : reader.Chunk(reply);
        bool ended = before == HostX11SelectionReader::State::kDone ||
                     before == HostX11SelectionReader::State::kFailed;
        if (ended) Check(after == before);
        bool accepted = !ended && after != HostX11SelectionReader::State::kFailed;
        // The INCR reply itself brings no data.
        if (accepted && !(first && reply.type == "INCR"))
            expected += reply.count * size_t(reply.format / 8);
        first = false;
    }
    if (reader.GetState() == HostX11SelectionReader::State::kFailed) Check(reader.Data().empty());
    if (reader.GetState() == HostX11SelectionReader::State::kDone)
    {
        Check(reader.Data().size() == expected);
        Check(reader.Data().size() <= kHostX11SelectionLimit);
    }
    std::vector<uint32_t> items = HostX11SelectionItems32(reader.Data(), 3);
    Check(items.size() <= 3 && items.size() <= reader.Data().size() / 4);
    return 0;
}
