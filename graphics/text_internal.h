// The font machinery behind text: faces opened once and kept for the life of the set-up,
// text formats that resolve a platform font to a face (the added font files first, then the
// system's), fallback faces for characters the face lacks, and the one-line layout.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <hb.h>

#include "graphics/cairo_backend.h"
#include "graphics/text.h"

// One face of a font file: shaped by HarfBuzz in font units, drawn through the back end.
struct RyGFace
{
    RyGFace() = default;
    RyGFace(const RyGFace &) = delete;
    RyGFace &operator=(const RyGFace &) = delete;
    ~RyGFace();

    std::string path;
    uint32_t index = 0;
    std::string family;
    hb_face_t *hb_face = nullptr;
    hb_font_t *hb_font = nullptr;
    cairo_font_face_t *cairo_face = nullptr;
    uint32_t units_per_em = 0;
    // Font units, descent positive downwards.
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t line_gap = 0;
    // One bit per character of the Basic Multilingual Plane that the face maps to a glyph,
    // read once from its character map so that itemizing a text costs no lookups.
    std::vector<uint64_t> coverage;
    // A lone space's advance in font units as it shapes alone, which the size does not change;
    // -1 when it shapes otherwise than as glyphs of this face moving forward, -2 until asked.
    int32_t lone_space = -2;

    bool Covers(uint32_t codepoint) const;
};

enum RyGFontSlant : int32_t
{
    kRyGFontSlantNormal = 0,
    kRyGFontSlantOblique = 1,
    kRyGFontSlantItalic = 2,
};

struct RyGTextFormat
{
    RyGFace *face = nullptr;
    float size = 0;
    int32_t weight = 400;
    RyGFontSlant slant = kRyGFontSlantNormal;
};

void RyGTextInitialize(void);
void RyGTextFinalize(void);

// The text-width cache of the library's start-up; measuring answers 0 before it.
void RyGTextCacheInitialize(void);
void RyGTextCacheFinalize(void);
// Whether measuring answers at all (between the two above).
bool RyGTextMeasureIsStarted(void);
// Whether text[start, end) holds a character of a script of its own, which a piece shaped
// alone takes for its script.
bool RyGTextHasOwnScript(const char16_t *text, uint32_t start, uint32_t end);
struct RyGTextMeasureCache *RyGTextCacheGet(void);

// Resolves the platform font; false (nothing pending) when no face can be found or opened.
bool RyGTextFormatCreate(const RyGFont &font, RyGTextFormat &r_format);
// A face that has the character, for a text format whose face lacks it; none when no face has
// it.
RyGFace *RyGTextFormatFallback(const RyGTextFormat &format, uint32_t codepoint);

// A run of glyphs in one face and one direction; glyphs are kept in visual order.
struct RyGGlyphRun
{
    RyGFace *face;
    bool right_to_left;
    size_t first;
    size_t count;
    // The characters the run shows: its line and the part of it, in UTF-16 units; the layout's
    // clusters count from the line's start.
    const char16_t *line;
    uint32_t text_start;
    uint32_t text_length;
    // Its characters are all of the common or inherited script, so it was shaped as common.
    bool neutral;
};

struct RyGTextLayout
{
    std::vector<hb_codepoint_t> glyphs;
    // Pixels.
    std::vector<float> advances;
    std::vector<float> x_offsets;
    std::vector<float> y_offsets;
    // Set by the caller before the layout is made: each glyph's first character in its run's
    // line is kept, for drawing into a target that keeps text. Measuring needs none.
    bool keep_clusters = false;
    std::vector<uint32_t> clusters;
    // Set likewise for measuring pieces of the text from one shaping: the layout then keeps
    // only each glyph's cluster, its advance in font units and whether the shaper marked it
    // unsafe to break before, and no glyphs to draw or line widths.
    bool keep_breaks = false;
    std::vector<int32_t> font_advances;
    std::vector<uint8_t> unsafe_to_break;
    std::vector<RyGGlyphRun> runs;
    // Each run's ink as the back end measures it from the run's first glyph as drawn, kept by
    // drawing once asked for (drawing a kept layout again asks nothing); `kept` tells the
    // smoothing and direction it was measured with.
    struct RunInk
    {
        enum : uint8_t
        {
            kKept = 1,
            kSubpixel = 2,
            kRightToLeft = 4,
        };
        uint8_t kept = 0;
        cairo_text_extents_t extents;
    };
    mutable std::vector<RunInk> ink;
    uint32_t line_count = 0;
    // The widest line, with and without its trailing white space.
    float width_with_trailing = 0;
    float width = 0;
    // The first line's baseline below its top, and its height.
    float baseline = 0;
    float height = 0;
};

// Lays the text out as lines of unlimited width, one per hard line break, into the layout,
// whose buffers are reused; after a failure the layout holds no meaning. Throws only
// std::bad_alloc.
bool RyGTextLayoutCreate(const char16_t *text, uint32_t units, const RyGTextFormat &format,
                         RyGTextLayout &r_layout);
