// Paths made from caller arrays: a byte of command count, the command bytes, a byte of point
// count and the points. A path is refused (null) or made whole, and then counts exactly the
// commands up to its end byte and the points it was given; the drawing context walks every
// point a command claims, so a count that disagrees would read past the block.
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "stack/drawing/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    std::vector<uint8_t> commands(input.Byte());
    for (uint8_t &command : commands)
        command = input.Byte();
    std::vector<RyPathPoint> points(input.Byte());
    for (RyPathPoint &point : points)
        point = {input.Int32(), input.Int32()};
    RyPath *path = RyPath::CreateFromArrays(commands.data(), uint32_t(commands.size()),
                                            points.data(), uint32_t(points.size()));
    RyFuzzReport(path != nullptr);
    RyFuzzDropError();
    if (path == nullptr) return 0;
    uint32_t counted_commands, counted_points;
    RyPath::Count(path, counted_commands, counted_points);
    RY_FUZZ_CHECK(counted_commands <= commands.size());
    RY_FUZZ_CHECK(commands[counted_commands - 1] == kRyPathEnd);
    RY_FUZZ_CHECK(counted_points == points.size());
    for (uint32_t i = 0; i < counted_points; i++)
        RY_FUZZ_CHECK(path->GetPoints()[i].x == points[i].x &&
                      path->GetPoints()[i].y == points[i].y);
    RyPath::Release(path);
    return 0;
}
