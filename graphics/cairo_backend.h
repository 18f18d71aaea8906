// The rasterising back end as the library's own sources see it. Only the library's .cpp files
// include this header, so Cairo never reaches the public interface.
#pragma once

#include <cairo.h>
#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "graphics/path.h"

cairo_matrix_t RyGAffineTransformToCairoMatrix(RyGAffineTransform t);
RyGAffineTransform RyGAffineTransformFromCairoMatrix(const cairo_matrix_t &m);

// Replaces the current path of the cairo context by the path's commands.
void RyGPathEmit(cairo_t *cr, RyGPathRef path);

cairo_operator_t RyGBlendModeToCairo(RyGBlendMode mode);

// Operators that change the destination outside the drawn shape, which the library's blend
// modes never do; such draws are confined to the shape by a clip.
bool RyGCairoOperatorIsUnbounded(cairo_operator_t op);

// The device pixels the clip of the cairo context leaves, as integer bounds.
RyGIntegerBounds RyGCairoGetDeviceClipBounds(cairo_t *cr);

// The settings last sent to one cairo context, so that a draw sends only those that changed:
// each setter costs a call through the back end, and a colour a new source pattern. All zero
// knows nothing. Whatever changes the context's settings behind these setters (a restore, a
// popped group, a source set directly, a new context) must forget what was sent.
struct RyGCairoSent
{
    enum : uint16_t
    {
        kLineWidth = 1 << 0,
        kMiterLimit = 1 << 1,
        kJoin = 1 << 2,
        kCap = 1 << 3,
        kOperator = 1 << 4,
        kAntialias = 1 << 5,
        kColour = 1 << 6,
        // No dash pattern.
        kSolid = 1 << 7,
        kFillRule = 1 << 8,
    };
    uint16_t known;
    cairo_line_join_t join;
    cairo_line_cap_t cap;
    cairo_operator_t op;
    cairo_antialias_t antialias;
    cairo_fill_rule_t fill_rule;
    // The colour's red, green and blue bytes under the alpha byte sent with them.
    uint32_t colour;
    double line_width;
    double miter_limit;
};

inline void RyGCairoForget(RyGCairoSent &x_sent)
{
    x_sent.known = 0;
}

inline void RyGCairoForgetSource(RyGCairoSent &x_sent)
{
    x_sent.known &= static_cast<uint16_t>(~RyGCairoSent::kColour);
}

// Whether the setting is known to hold the value; else records that it will.
template <typename T>
inline bool RyGCairoSentHolds(RyGCairoSent &x_sent, uint16_t bit, T &x_field, T value)
{
    if ((x_sent.known & bit) != 0 && x_field == value) return true;
    x_sent.known |= bit;
    x_field = value;
    return false;
}

inline void RyGCairoSetLineWidth(cairo_t *cr, RyGCairoSent &x_sent, double width)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kLineWidth, x_sent.line_width, width))
        cairo_set_line_width(cr, width);
}

inline void RyGCairoSetMiterLimit(cairo_t *cr, RyGCairoSent &x_sent, double limit)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kMiterLimit, x_sent.miter_limit, limit))
        cairo_set_miter_limit(cr, limit);
}

inline void RyGCairoSetLineJoin(cairo_t *cr, RyGCairoSent &x_sent, cairo_line_join_t join)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kJoin, x_sent.join, join))
        cairo_set_line_join(cr, join);
}

inline void RyGCairoSetLineCap(cairo_t *cr, RyGCairoSent &x_sent, cairo_line_cap_t cap)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kCap, x_sent.cap, cap))
        cairo_set_line_cap(cr, cap);
}

inline void RyGCairoSetOperator(cairo_t *cr, RyGCairoSent &x_sent, cairo_operator_t op)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kOperator, x_sent.op, op))
        cairo_set_operator(cr, op);
}

inline void RyGCairoSetAntialias(cairo_t *cr, RyGCairoSent &x_sent, cairo_antialias_t antialias)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kAntialias, x_sent.antialias, antialias))
        cairo_set_antialias(cr, antialias);
}

inline void RyGCairoSetFillRule(cairo_t *cr, RyGCairoSent &x_sent, cairo_fill_rule_t rule)
{
    if (!RyGCairoSentHolds(x_sent, RyGCairoSent::kFillRule, x_sent.fill_rule, rule))
        cairo_set_fill_rule(cr, rule);
}

// Sets a colour source from its bytes: alpha in the top byte, then red, green and blue.
void RyGCairoSetSourceColour(cairo_t *cr, RyGCairoSent &x_sent, uint32_t argb);
