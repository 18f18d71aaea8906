/*
 * Translates the library's transforms, paths, blend modes and colours into Cairo's terms, and
 * reads Cairo's matrices and clip back as library types. Paths are replayed by walking the command
 * bytes and the point array side by side, while blend modes go through a table indexed by mode
 * number. The only state kept between calls lives in the Cairo context and in the caller's
 * RyGCairoSent, which lets a repeated colour be skipped; the two must therefore always be passed
 * as a matching pair.
 */
#include "graphics/cairo_backend.h"

#include <array>
#include <cmath>

#include "graphics/geometry_internal.h"
#include "graphics/path_internal.h"

cairo_matrix_t RyGAffineTransformToCairoMatrix(RyGAffineTransform t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Narrows Cairo's doubles to floats, so a matrix made from a library transform comes back exactly,
// but one that Cairo has computed may be rounded.
RyGAffineTransform RyGAffineTransformFromCairoMatrix(const cairo_matrix_t &m)
{
    return RyGAffineTransform{static_cast<float>(m.xx), static_cast<float>(m.yx),
                              static_cast<float>(m.xy), static_cast<float>(m.yy),
                              static_cast<float>(m.x0), static_cast<float>(m.y0)};
}

namespace
{

// Whether the commands from `i` are a move, three lines and a close along the sides of a
// rectangle whose first side runs level, as a rectangle added to a path is.
bool IsRectangleAt(RyGPathRef path, uint32_t i, const RyGPoint *p)
{
    const uint8_t *c = path->commands + i;
    // The bound comes first so that no command past the end is read, and the points are compared
    // only after three line commands have shown that p[1] to p[3] exist. A rectangle whose first
    // side is vertical fails here and is emitted command by command.
    return i + 4 < path->command_count && c[1] == kRyGPathCommandLineTo &&
           c[2] == kRyGPathCommandLineTo && c[3] == kRyGPathCommandLineTo &&
           c[4] == kRyGPathCommandClose && p[1].y == p[0].y && p[2].x == p[1].x &&
           p[3].y == p[2].y && p[3].x == p[0].x;
}

} // namespace

// Each case must advance p by exactly the points its command owns (one, two, three, or none for a
// close), otherwise every later command reads the wrong points.
void RyGPathEmit(cairo_t *cr, RyGPathRef path)
{
    cairo_new_path(cr);
    const RyGPoint *p = path->points;
    // Tracks the pen in path coordinates, because a quadratic needs its start point to become a
    // cubic.
    RyGPoint current{0, 0};
    for (uint32_t i = 0; i < path->command_count; i++)
    {
        switch (path->commands[i])
        {
        case kRyGPathCommandMoveTo:
            // Cairo traces the same outline from one call, much cheaper than five: the sides'
            // lengths are exact in double precision, so the corners land where the points are.
            if (IsRectangleAt(path, i, p))
            {
                // The lengths keep their sign, so the direction of travel, and with it the
                // winding, survives: corners (10, 0), (0, 0), (0, 5), (10, 5) give width -10 and
                // height 5.
                cairo_rectangle(cr, p[0].x, p[0].y, double(p[1].x) - double(p[0].x),
                                double(p[2].y) - double(p[1].y));
                current = p[0];
                p += 4;
                // Skips the three lines and the close; the loop's own increment accounts for the
                // move. Only four points are passed, as the close has none.
                i += 4;
                break;
            }
            cairo_move_to(cr, p[0].x, p[0].y);
            current = p[0];
            p += 1;
            break;
        case kRyGPathCommandLineTo:
            cairo_line_to(cr, p[0].x, p[0].y);
            current = p[0];
            p += 1;
            break;
        case kRyGPathCommandQuadraticTo:
        {
            // The cubic that traces the same quadratic.
            double c1x = current.x + 2.0 / 3.0 * (p[0].x - current.x);
            double c1y = current.y + 2.0 / 3.0 * (p[0].y - current.y);
            // The second control lies two thirds of the way from the end point to the quadratic's
            // control. On one axis, start 0, control 30 and end 60 give cubic controls 20 and 40.
            double c2x = p[1].x + 2.0 / 3.0 * (p[0].x - p[1].x);
            double c2y = p[1].y + 2.0 / 3.0 * (p[0].y - p[1].y);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, p[1].x, p[1].y);
            current = p[1];
            p += 2;
            break;
        }
        case kRyGPathCommandCubicTo:
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            current = p[2];
            p += 3;
            break;
        case kRyGPathCommandClose:
            cairo_close_path(cr);
            break;
        }
    }
}

cairo_operator_t RyGBlendModeToCairo(RyGBlendMode mode)
{
    // Indexed by the mode's number, so the entries must stay in the order of RyGBlendMode. Modes 1
    // and 2 share one operator, as do 11 and 12.
    static const cairo_operator_t kOperators[] = {
        CAIRO_OPERATOR_CLEAR,       CAIRO_OPERATOR_OVER,
        CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_IN,
        CAIRO_OPERATOR_OUT,         CAIRO_OPERATOR_ATOP,
        CAIRO_OPERATOR_DEST_OVER,   CAIRO_OPERATOR_DEST_IN,
        CAIRO_OPERATOR_DEST_OUT,    CAIRO_OPERATOR_DEST_ATOP,
        CAIRO_OPERATOR_XOR,         CAIRO_OPERATOR_ADD,
        CAIRO_OPERATOR_ADD,         CAIRO_OPERATOR_MULTIPLY,
        CAIRO_OPERATOR_SCREEN,      CAIRO_OPERATOR_OVERLAY,
        CAIRO_OPERATOR_DARKEN,      CAIRO_OPERATOR_LIGHTEN,
        CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,
        CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_HARD_LIGHT,
        CAIRO_OPERATOR_DIFFERENCE,  CAIRO_OPERATOR_EXCLUSION,
        CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION,
        CAIRO_OPERATOR_HSL_COLOR,   CAIRO_OPERATOR_HSL_LUMINOSITY,
    };
    // A negative mode or one past the table falls back to plain source-over instead of reading
    // outside it.
    if (mode < 0 || mode >= static_cast<int32_t>(sizeof kOperators / sizeof kOperators[0]))
        return CAIRO_OPERATOR_OVER;
    return kOperators[mode];
}

bool RyGCairoOperatorIsUnbounded(cairo_operator_t op)
{
    // These operators treat the area outside the shape as a transparent source and so erase the
    // destination there.
    return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
           op == CAIRO_OPERATOR_DEST_ATOP;
}

RyGIntegerBounds RyGCairoGetDeviceClipBounds(cairo_t *cr)
{
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // Cairo reports clip extents in user space. Under a scale of 2, a clip 100 pixels wide would
    // read as 50, so the matrix is set aside for the query and put back after it.
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &saved);
    // Rounds outwards so that partly covered pixels count: 10.2 to 20.5 becomes 10 to 21.
    // Saturation keeps huge extents within the integer range.
    return RyGIntegerBounds{RyGSaturateToInt(std::floor(x1)), RyGSaturateToInt(std::floor(y1)),
                            RyGSaturateToInt(std::ceil(x2)), RyGSaturateToInt(std::ceil(y2))};
}

void RyGCairoSetSourceColour(cairo_t *cr, RyGCairoSent &x_sent, uint32_t argb)
{
    // On a mismatch this call has already recorded the new colour, so the source must be set below
    // without another early return.
    if (RyGCairoSentHolds(x_sent, RyGCairoSent::kColour, x_sent.colour, argb)) return;
    // Each byte's fraction comes from a table: four divisions a fill showed in the profile.
    static const auto kFractions = []
    {
        std::array<double, 256> fractions{};
        for (uint32_t i = 0; i < 256; i++)
            fractions[i] = i / 255.0;
        return fractions;
    }();
    // Channels are passed unpremultiplied, as Cairo expects here: 0x80FF0000 sends red 1, green 0,
    // blue 0 and alpha 128 / 255, about 0.502.
    cairo_set_source_rgba(cr, kFractions[(argb >> 16) & 0xFF], kFractions[(argb >> 8) & 0xFF],
                          kFractions[argb & 0xFF], kFractions[argb >> 24]);
}
