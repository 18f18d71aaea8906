// A path handed to Cairo: whatever shortcut the emission takes, Cairo holds the outline that
// the path's own commands, issued one by one, would give it.
#include <cairo.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/cairo_backend.h"
#include "graphics/path_internal.h"
#include "graphics/tests/test_support.h"

namespace
{

// A transparent 64 by 64 surface with a context on it. The surface must stay declared before cr,
// whose initialiser reads it.
struct CairoCanvas
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t *cr = cairo_create(surface);
    ~CairoCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// One step of a path as Cairo reports it, its points flattened to x, y, x, y; a close has no
// coordinates.
struct Element
{
    cairo_path_data_type_t type;
    std::vector<double> coordinates;
};

std::vector<Element> CopyPath(cairo_t *cr)
{
    std::vector<Element> elements;
    cairo_path_t *path = cairo_copy_path(cr);
    // The header's length counts the header itself, so adding it reaches the next element, and the
    // element's points start at index 1. A line has length 2, a close length 1.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t *data = &path->data[i];
        Element element{data->header.type, {}};
        for (int j = 1; j < data->header.length; j++)
        {
            element.coordinates.push_back(data[j].point.x);
            element.coordinates.push_back(data[j].point.y);
        }
        elements.push_back(element);
    }
    cairo_path_destroy(path);
    return elements;
}

// The path's stored commands issued to Cairo one at a time.
void IssueCommands(cairo_t *cr, RyGPathRef path)
{
    cairo_new_path(cr);
    // Walks the points alongside the commands: a move or a line uses up one, a close none.
    const RyGPoint *p = path->points;
    for (uint32_t i = 0; i < path->command_count; i++)
        switch (path->commands[i])
        {
        case kRyGPathCommandMoveTo:
            cairo_move_to(cr, p[0].x, p[0].y);
            p += 1;
            break;
        case kRyGPathCommandLineTo:
            cairo_line_to(cr, p[0].x, p[0].y);
            p += 1;
            break;
        case kRyGPathCommandClose:
            cairo_close_path(cr);
            break;
        default:
            // FAIL returns from this helper only; the test itself carries on with the commands
            // issued so far.
            FAIL() << "only lines in these paths";
        }
}

// One case: the rectangles are added first, then the polygon if it has points, then the extra
// line, all drawn under the matrix.
struct Row
{
    const char *name;
    std::vector<RyGRectangle> rectangles;
    std::vector<RyGPoint> polygon;
    bool line_after;
    cairo_matrix_t matrix;
};

TEST(CairoEmit, RectanglesReachCairoAsTheirSides)
{
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    // Cairo's order is xx, yx, xy, yy, x0, y0, so this maps x to 2.5x + 3.25 and y to 1.5y - 1:
    // the point (2, 2) lands on (8.25, 2).
    const cairo_matrix_t scaled{2.5, 0, 0, 1.5, 3.25, -1};
    // A rotation without scaling, as 0.8² + 0.6² = 1. It sends (1, 2) to (19.6, 6.2) and leaves a
    // rectangle's sides slanted on the device.
    const cairo_matrix_t turned{0.8, 0.6, -0.6, 0.8, 20, 4};
    // The row far from the origin starts at device x 1000.3 · 2.5 + 3.25 = 2504, right of the
    // 64-pixel surface, so only the comparison of path elements can tell anything about it.
    const Row rows[] = {
        {"whole pixels", {{2, 3, 10, 5}}, {}, false, identity},
        {"quarters and a nine-chunk batch",
         {{2.25f, 3.25f, 9, 14}, {13.25f, 3.25f, 9, 14}, {24.25f, 3.25f, 9, 14}},
         {},
         false,
         identity},
        {"negative sizes", {{30, 30, -12, -7.5f}}, {}, false, identity},
        {"empty", {{5, 5, 0, 0}, {6, 6, 0, 4}}, {}, false, identity},
        {"far from the origin", {{1000.3f, 0.1f, 0.7f, 4096.9f}}, {}, false, scaled},
        {"turned", {{1, 2, 30, 20}}, {}, false, turned},
        {"a line after the close", {{4, 4, 8, 8}}, {}, true, identity},
        // Four points that are no rectangle, and a rectangle traced the other way round.
        {"a quad", {}, {{0, 0}, {10, 0}, {10, 10}, {1, 10}}, false, identity},
        {"upright first", {}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false, identity},
        {"rectangle and polygon", {{2, 2, 6, 6}}, {{10, 10}, {20, 10}, {20, 20}}, false, scaled},
    };
    for (const Row &row : rows)
    {
        PathHolder path;
        for (const RyGRectangle &rectangle : row.rectangles)
            RyGPathAddRectangle(path, rectangle);
        if (!row.polygon.empty())
            RyGPathAddPolygon(path, row.polygon.data(), uint32_t(row.polygon.size()));
        // The line starts from the current point that the closed outline left behind, so this
        // shows whether the emission leaves Cairo at the same point as the single commands do.
        if (row.line_after) RyGPathLineTo(path, {40, 2});
        CairoCanvas emitted, issued;
        // Both matrices are set before any path is issued, because Cairo transforms points as they
        // are added, not when they are filled.
        cairo_set_matrix(emitted.cr, &row.matrix);
        cairo_set_matrix(issued.cr, &row.matrix);
        RyGPathEmit(emitted.cr, path);
        IssueCommands(issued.cr, path);
        std::vector<Element> got = CopyPath(emitted.cr), want = CopyPath(issued.cr);
        // Stops the test on a mismatch, since the loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(got.size(), want.size()) << row.name;
        for (size_t i = 0; i < got.size(); i++)
        {
            EXPECT_EQ(got[i].type, want[i].type) << row.name << " element " << i;
            ASSERT_EQ(got[i].coordinates.size(), want[i].coordinates.size()) << row.name;
            // Cairo keeps points in 1/256 of a device pixel; a side's length may round apart
            // from its end by that step at most.
            for (size_t j = 0; j < got[i].coordinates.size(); j++)
                EXPECT_NEAR(got[i].coordinates[j], want[i].coordinates[j], 2.0 / 256)
                    << row.name << " element " << i;
        }
        // Filled, the two outlines cover the same pixels, give or take that step's coverage.
        for (CairoCanvas *canvas : {&emitted, &issued})
        {
            cairo_set_source_rgb(canvas->cr, 1, 0, 0);
            cairo_fill(canvas->cr);
            // Cairo requires a flush before the pixels are read directly, so that pending drawing
            // has reached them.
            cairo_surface_flush(canvas->surface);
        }
        const unsigned char *a = cairo_image_surface_get_data(emitted.surface);
        const unsigned char *b = cairo_image_surface_get_data(issued.surface);
        // One stride serves both buffers, as the two surfaces share format and width.
        int stride = cairo_image_surface_get_stride(emitted.surface);
        // Counts bytes, so a single pixel can add one for each channel; a difference of 1 in 255
        // is let through as rounding of coverage.
        int differing = 0;
        for (int k = 0; k < stride * 64; k++)
            differing += std::abs(a[k] - b[k]) > 1;
        EXPECT_EQ(differing, 0) << row.name;
    }
}

} // namespace
