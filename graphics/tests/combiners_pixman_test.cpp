// pixman as a second opinion on the combiners whose inks are its operators, over opaque
// destinations, which is how the compositor uses them. The Porter-Duff inks agree exactly at
// full opacity. A partial opacity is pixman's mask applied to the source first and the
// combiner's mix of the result with the destination after: where the operator leaves the
// destination alone under a clear source and is linear in the source, the two are one sum
// rounded at other places and agree within one; destination-in (a clear source clears) and
// plus (it saturates) mean different things there and are compared at full opacity only. The
// blend inks agree within one on the colour bytes, but for dodge over a colour byte of 0 and
// burn over 255: pixman takes the later special cases of the W3C formulas there, and the
// combiners keep the earlier rule.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/combiners.h"

namespace
{

uint32_t Byte(uint32_t pixel, int channel)
{
    return pixel >> (8 * channel) & 0xFF;
}

// Random premultiplied sources, with every alpha from 0 to 255 among them and colour bytes
// at the ends of their range, over random opaque destinations.
struct Rows
{
    std::vector<uint32_t> source, destination;
};

Rows MakeRows()
{
    std::mt19937 random(59);
    Rows rows;
    const uint32_t edges[] = {0, 1, 127, 128, 254, 255};
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t c : edges)
            for (uint32_t d : edges)
            {
                uint32_t cs = c * a / 255;
                rows.source.push_back(a << 24 | cs << 16 | (a - cs) << 8 | cs);
                rows.destination.push_back(0xFF000000u | d << 16 | (255 - d) << 8 | d);
            }
    for (int i = 0; i < 4096; i++)
    {
        uint32_t a = random() & 0xFF;
        uint32_t pixel = a << 24;
        for (int channel = 0; channel < 3; channel++)
            pixel |= (a == 0 ? 0 : uint32_t(random()) % (a + 1)) << (8 * channel);
        rows.source.push_back(pixel);
        rows.destination.push_back(0xFF000000u | (uint32_t(random()) & 0xFFFFFF));
    }
    return rows;
}

// The destination row after pixman composites the source row onto it with the operator, under
// a solid mask of the opacity below 255.
std::vector<uint32_t> Pixman(pixman_op_t op, const Rows &rows, uint32_t opacity)
{
    std::vector<uint32_t> source = rows.source, destination = rows.destination;
    int width = int(source.size());
    pixman_image_t *from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 1, source.data(), width * 4);
    pixman_image_t *to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 1, destination.data(), width * 4);
    pixman_color_t alpha = {0, 0, 0, uint16_t(opacity * 257)};
    pixman_image_t *mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(op, from, mask, to, 0, 0, 0, 0, 0, 0, width, 1);
    if (mask != nullptr) pixman_image_unref(mask);
    pixman_image_unref(from);
    pixman_image_unref(to);
    return destination;
}

std::vector<uint32_t> Combined(uint32_t ink, const Rows &rows, uint32_t opacity)
{
    std::vector<uint32_t> destination = rows.destination;
    uint32_t width = uint32_t(destination.size());
    RyCombinerTable[ink](destination.data(), int32_t(width * 4), rows.source.data(), width * 4,
                         width, 1, opacity);
    return destination;
}

constexpr uint32_t kDodge = 44, kBurn = 45;

struct Row
{
    const char *name;
    uint32_t ink;
    pixman_op_t op;
    // The largest difference of a byte at full opacity; whether the other opacities are
    // compared too; whether it is a blend ink, whose alpha byte is not pixman's.
    int tolerance;
    bool opacities;
    bool blend;
};

const Row kRows[] = {
    {"copy over", 3, PIXMAN_OP_OVER, 0, true, false},
    {"source over", 29, PIXMAN_OP_OVER, 0, true, false},
    {"destination in", 32, PIXMAN_OP_IN_REVERSE, 0, false, false},
    {"destination out", 34, PIXMAN_OP_OUT_REVERSE, 0, true, false},
    {"source atop", 35, PIXMAN_OP_ATOP, 0, true, false},
    {"xor", 37, PIXMAN_OP_XOR, 0, true, false},
    {"plus", 38, PIXMAN_OP_ADD, 0, false, false},
    {"multiply", 39, PIXMAN_OP_MULTIPLY, 1, false, true},
    {"screen", 40, PIXMAN_OP_SCREEN, 1, false, true},
    {"overlay", 41, PIXMAN_OP_OVERLAY, 1, false, true},
    {"darken", 42, PIXMAN_OP_DARKEN, 1, false, true},
    {"lighten", 43, PIXMAN_OP_LIGHTEN, 1, false, true},
    {"dodge", kDodge, PIXMAN_OP_COLOR_DODGE, 1, false, true},
    {"burn", kBurn, PIXMAN_OP_COLOR_BURN, 1, false, true},
    {"hard light", 46, PIXMAN_OP_HARD_LIGHT, 1, false, true},
    {"soft light", 47, PIXMAN_OP_SOFT_LIGHT, 1, false, true},
    {"difference", 48, PIXMAN_OP_DIFFERENCE, 1, false, true},
    {"exclusion", 49, PIXMAN_OP_EXCLUSION, 1, false, true},
};

class CombinersPixmanTest : public testing::TestWithParam<Row>
{
};

TEST_P(CombinersPixmanTest, AgreesWithPixmanOverOpaqueDestinations)
{
    const Row &row = GetParam();
    static const Rows rows = MakeRows();
    for (uint32_t opacity : {255u, 254u, 128u, 1u})
    {
        if (opacity != 255 && !row.opacities) continue;
        SCOPED_TRACE(opacity);
        int tolerance = opacity == 255 ? row.tolerance : 1;
        std::vector<uint32_t> ours = Combined(row.ink, rows, opacity);
        std::vector<uint32_t> theirs = Pixman(row.op, rows, opacity);
        int failures = 0;
        for (size_t i = 0; i < ours.size() && failures < 5; i++)
            for (int channel = 0; channel < 4; channel++)
            {
                uint32_t d = Byte(rows.destination[i], channel);
                // The blend inks leave alpha to the opaque window they composite into.
                if (row.blend && channel == 3) continue;
                if ((row.ink == kDodge && d == 0 && channel < 3) ||
                    (row.ink == kBurn && d == 255 && channel < 3))
                    continue;
                int difference =
                    std::abs(int(Byte(ours[i], channel)) - int(Byte(theirs[i], channel)));
                if (difference > tolerance)
                {
                    ADD_FAILURE() << std::hex << "source " << rows.source[i] << " destination "
                                  << rows.destination[i] << ": " << ours[i] << " against "
                                  << theirs[i];
                    failures++;
                    break;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Inks, CombinersPixmanTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row> &info)
                         {
                             std::string name;
                             for (const char *c = info.param.name; *c != 0; c++)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

} // namespace
