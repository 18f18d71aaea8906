// The PDF printer: a document writer driven through a table of operations, as a printer library
// of its own would be, so that the custom printer knows it only by this interface. Each
// operation answers false (and the printer's status turns non-zero) when it failed; after a
// failure nothing more is drawn. Coordinates are page points, y downwards.
#pragma once

#include <cstdint>

struct RyGFace;

struct RyCustomPrinterDocument
{
    const char *title;
    // UTF-8.
    const char *output_file;
    uint32_t option_count;
    const char *const *option_names;
    const char *const *option_values;
};

struct RyCustomPrinterPage
{
    int32_t width;
    int32_t height;
    double scale;
};

enum RyCustomPrinterPathCommand : uint32_t
{
    kRyCustomPathEnd = 0,
    kRyCustomPathClose = 1,
    kRyCustomPathMove = 2,
    kRyCustomPathLine = 3,
    kRyCustomPathCubic = 4,
    kRyCustomPathQuadratic = 5,
};

// The commands and, for each, its points as pairs of doubles: one for a move or a line, two for
// a quadratic, three for a cubic.
struct RyCustomPrinterPath
{
    uint32_t command_count;
    const uint32_t *commands;
    const double *points;
};

enum RyCustomPrinterPaintKind : uint32_t
{
    kRyCustomPaintSolid = 1,
    kRyCustomPaintPattern = 2,
    kRyCustomPaintGradient = 3,
};

// Components from 0 to 1.
struct RyCustomPrinterPaint
{
    uint32_t kind;
    double red;
    double green;
    double blue;
};

// Whether a paint of the kind (a pattern's subtype, a gradient's type) can be drawn.
struct RyCustomPrinterPaintQuery
{
    uint32_t kind;
    uint32_t subtype;
};

enum RyCustomPrinterCap : uint32_t
{
    kRyCustomCapButt = 0,
    kRyCustomCapRound = 1,
    kRyCustomCapSquare = 2,
};

enum RyCustomPrinterJoin : uint32_t
{
    kRyCustomJoinBevel = 0,
    kRyCustomJoinRound = 1,
    kRyCustomJoinMiter = 2,
};

struct RyCustomPrinterStroke
{
    double thickness;
    uint32_t cap;
    uint32_t join;
    double miter_limit;
    uint32_t dash_count;
    double dash_offset;
    const double *dashes;
};

enum RyCustomPrinterImageKind : uint32_t
{
    kRyCustomImageOpaque = 1,
    kRyCustomImageMasked = 2,
    kRyCustomImageTranslucent = 3,
};

// Pixels 0xAARRGGBB premultiplied, rows `stride` bytes apart.
struct RyCustomPrinterImage
{
    uint32_t kind;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    const void *pixels;
    uint64_t byte_count;
};

// {x scale, 0, 0, y scale, x offset, y offset}.
struct RyCustomPrinterTransform
{
    double m[6];
};

struct RyCustomPrinterRect
{
    double left;
    double top;
    double right;
    double bottom;
};

struct RyCustomPrinterPoint
{
    double x;
    double y;
};

struct RyCustomPrinterGlyph
{
    uint32_t index;
    double x;
    double y;
};

// Glyphs placed from the text's origin, which the transform puts on the page, with the UTF-8
// characters they show and, for each of their bytes, the index of its cluster's first glyph.
struct RyCustomPrinterGlyphRun
{
    uint32_t glyph_count;
    const RyCustomPrinterGlyph *glyphs;
    const char *text;
    uint32_t text_length;
    const uint32_t *clusters;
    double font_size;
    const RyGFace *face;
    RyCustomPrinterTransform transform;
    RyCustomPrinterPaint paint;
    RyCustomPrinterRect clip;
};

// The normal blend mode; the others are 0 to 22 but the normal one.
inline constexpr uint32_t kRyCustomBlendNormal = 2;

struct RyCustomPrinterObject;

// The operations, in the order the engine reaches them.
struct RyCustomPrinterOperations
{
    void (*destroy)(RyCustomPrinterObject *printer);
    bool (*can_draw_paint)(RyCustomPrinterObject *printer, const RyCustomPrinterPaintQuery &query);
    bool (*can_draw_image)(RyCustomPrinterObject *printer, uint32_t kind);
    bool (*can_draw_group)(RyCustomPrinterObject *printer, uint32_t blend_mode, double opacity);
    uint32_t (*status)(RyCustomPrinterObject *printer);
    bool (*begin_document)(RyCustomPrinterObject *printer, const RyCustomPrinterDocument &document);
    void (*abort_document)(RyCustomPrinterObject *printer);
    bool (*end_document)(RyCustomPrinterObject *printer);
    bool (*begin_page)(RyCustomPrinterObject *printer, const RyCustomPrinterPage &page);
    bool (*end_page)(RyCustomPrinterObject *printer);
    bool (*begin_group)(RyCustomPrinterObject *printer, uint32_t blend_mode, double opacity,
                        const RyCustomPrinterRect &bounds);
    bool (*end_group)(RyCustomPrinterObject *printer);
    bool (*fill)(RyCustomPrinterObject *printer, const RyCustomPrinterPath &path, bool even_odd,
                 const RyCustomPrinterPaint &paint, const RyCustomPrinterTransform &transform,
                 const RyCustomPrinterRect &clip);
    bool (*stroke)(RyCustomPrinterObject *printer, const RyCustomPrinterPath &path,
                   const RyCustomPrinterStroke &stroke, const RyCustomPrinterPaint &paint,
                   const RyCustomPrinterTransform &transform, const RyCustomPrinterRect &clip);
    bool (*draw_image)(RyCustomPrinterObject *printer, const RyCustomPrinterImage &image,
                       const RyCustomPrinterTransform &transform, const RyCustomPrinterRect &clip);
    bool (*draw_glyph_run)(RyCustomPrinterObject *printer, const RyCustomPrinterGlyphRun &run);
    bool (*make_anchor)(RyCustomPrinterObject *printer, RyCustomPrinterPoint at, const char *name);
    bool (*make_link)(RyCustomPrinterObject *printer, const RyCustomPrinterRect &area,
                      const char *target, uint32_t link_type);
    bool (*make_bookmark)(RyCustomPrinterObject *printer, RyCustomPrinterPoint at,
                          const char *title, uint32_t depth, bool closed);
};

struct RyCustomPrinterObject
{
    const RyCustomPrinterOperations *operations;
};

// A new PDF printer; null without memory. Options of the document it understands: "title",
// "author", "subject", "keywords" and "creator" become the document's metadata (the option
// "title" over the job's title); it ignores others.
RyCustomPrinterObject *RyCustomPrinterCreate();
