// One-line layout: each hard line break starts a line of unlimited width. A line is split by
// the bidirectional algorithm into runs in visual order, each run by script and by face (a
// character the face lacks goes to a fallback face, a combining mark stays with its base), and
// each piece is shaped by HarfBuzz in font units and scaled to the em size, so that widths are
// the unhinted ones whatever the size.
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "graphics/harfbuzz_internal.h"
#include "graphics/text_advances.h"
#include "graphics/text_internal.h"

namespace
{

struct Piece
{
    int32_t start;
    int32_t length;
    RyGFace *face;
    UScriptCode script;
};

bool IsLineBreak(char16_t c)
{
    if (c <= 0x0D) return c >= 0x0A;
    return c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool StaysWithBase(UChar32 c)
{
    int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
           type == U_COMBINING_SPACING_MARK ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// The face's own answer, with the common case read straight from its bitmap.
bool Covers(const RyGFace *face, UChar32 c)
{
    if (c < 0x10000) return (face->coverage[size_t(c) / 64] >> (c % 64) & 1) != 0;
    return face->Covers(uint32_t(c));
}

RyGFace *FaceFor(const RyGTextFormat &format, RyGFace *current, UChar32 c)
{
    if (Covers(format.face, c)) return format.face;
    if (current != nullptr && StaysWithBase(c)) return current;
    if (current != nullptr && current != format.face && Covers(current, c)) return current;
    RyGFace *fallback = RyGTextFormatFallback(format, uint32_t(c));
    return fallback != nullptr ? fallback : format.face;
}

UScriptCode LookUpScript(UChar32 c)
{
    UErrorCode error = U_ZERO_ERROR;
    return uscript_getScript(c, &error);
}

UScriptCode ScriptOf(UChar32 c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? USCRIPT_LATIN : USCRIPT_COMMON;
    if (c >= 0x10000) return LookUpScript(c);
    // The scripts of the Basic Multilingual Plane are kept as they are first asked for: text
    // keeps to a few blocks, and the property lookup is the larger part of itemizing.
    static uint8_t known[0x10000] = {};
    uint8_t &entry = known[c];
    if (entry == 0)
    {
        UScriptCode script = LookUpScript(c);
        if (script < 0 || script >= 255) return script;
        entry = uint8_t(script + 1);
    }
    return UScriptCode(entry - 1);
}

// The canonical combining class of a unit, kept for the basic plane as it is first asked for:
// cutting long mark runs asks it of every unit shaped.
uint8_t CombiningClassOf(char16_t c)
{
    if (c < 0x300) return 0;
    static uint8_t known[0x10000] = {};
    uint8_t &entry = known[c];
    if (entry == 0) entry = uint8_t(u_getCombiningClass(c) + 1);
    return uint8_t(entry - 1);
}

// HarfBuzz's tag for a script, by ICU's code, found once per script through its short name.
hb_script_t HarfBuzzScript(UScriptCode script)
{
    if (script == USCRIPT_COMMON) return HB_SCRIPT_COMMON;
    // A newer ICU may hand out codes past the ones this build's header names, so the bound is
    // checked on the number.
    const RyGHarfBuzz &hb = RyGHarfBuzzLoaded();
    int32_t code = script;
    if (code < 0 || code >= 256) return hb.hb_script_from_string(uscript_getShortName(script), -1);
    static hb_script_t known[256] = {};
    hb_script_t &entry = known[script];
    if (entry == HB_SCRIPT_INVALID)
        entry = hb.hb_script_from_string(uscript_getShortName(script), -1);
    return entry;
}

// Where a piece in the format's own face of the script ends, from i on: the plain case of
// itemizing, where each character is in the Basic Multilingual Plane, the face has it and its
// script is the piece's or neutral. A piece of neutral script takes the first script it meets.
int32_t ExtendInFace(const char16_t *text, int32_t i, int32_t end, const RyGFace &face,
                     UScriptCode &x_script)
{
    const uint64_t *coverage = face.coverage.data();
    for (; i < end; i++)
    {
        const char16_t c = text[i];
        if (U16_IS_SURROGATE(c) || (coverage[c / 64] >> (c % 64) & 1) == 0) break;
        const UScriptCode script = ScriptOf(c);
        if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == x_script) continue;
        if (x_script != USCRIPT_COMMON) break;
        x_script = script;
    }
    return i;
}

// Splits text[start, start + length) into pieces of one script and one face.
void Itemize(const char16_t *text, int32_t start, int32_t length, const RyGTextFormat &format,
             std::vector<Piece> &r_pieces)
{
    r_pieces.clear();
    const int32_t end = start + length;
    // The piece being grown is kept here and listed once it ends.
    Piece piece{start, 0, nullptr, USCRIPT_COMMON};
    bool open = false;
    for (int32_t i = start; i < end;)
    {
        int32_t at = i;
        UChar32 c;
        U16_NEXT(text, i, end, c);
        UScriptCode script = ScriptOf(c);
        bool neutral = script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
        RyGFace *face = FaceFor(format, open ? piece.face : nullptr, c);
        if (open && piece.face == face &&
            (neutral || piece.script == script || piece.script == USCRIPT_COMMON))
        {
            if (!neutral) piece.script = script;
        }
        else
        {
            if (open) r_pieces.push_back(piece);
            piece = {at, 0, face, neutral ? USCRIPT_COMMON : script};
            open = true;
        }
        if (face == format.face) i = ExtendInFace(text, i, end, *face, piece.script);
        piece.length = i - piece.start;
    }
    if (open) r_pieces.push_back(piece);
}

// The shaping buffer, the bidirectional state and the list of pieces are kept for the life of
// the process and reused, each growing to the longest line seen: laying out is main-thread
// only and runs very often.
hb_buffer_t *Buffer()
{
    static hb_buffer_t *buffer = RyGHarfBuzzLoaded().hb_buffer_create();
    return buffer;
}

UBiDi *Bidi()
{
    static UBiDi *bidi = ubidi_open();
    return bidi;
}

std::vector<Piece> &Pieces()
{
    static std::vector<Piece> pieces;
    return pieces;
}

struct LineMetrics
{
    float width = 0;
    float trailing = 0;
    float ascent = 0;
    float descent = 0;
    float gap = 0;
};

void NoteFace(LineMetrics &m, const RyGFace *face, float size)
{
    float scale = size / float(face->units_per_em);
    m.ascent = std::max(m.ascent, face->ascent * scale);
    m.descent = std::max(m.descent, face->descent * scale);
    m.gap = std::max(m.gap, face->line_gap * scale);
}

void ShapePiece(const char16_t *line, int32_t line_length, const Piece &piece, bool rtl,
                int32_t trailing_start, const RyGTextFormat &format, RyGTextLayout &x_layout,
                LineMetrics &x_metrics)
{
    // A piece has a face, and faces exist only where HarfBuzz was loaded.
    const RyGHarfBuzz &hb = RyGHarfBuzzLoaded();
    hb_buffer_t *buffer = Buffer();
    hb.hb_buffer_clear_contents(buffer);
    hb.hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(line), line_length,
                           unsigned(piece.start), piece.length);
    hb.hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb.hb_buffer_set_script(buffer, HarfBuzzScript(piece.script));
    static const hb_language_t english = hb.hb_language_from_string("en", -1);
    hb.hb_buffer_set_language(buffer, english);
    hb.hb_shape(piece.face->hb_font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t *info = hb.hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *position = hb.hb_buffer_get_glyph_positions(buffer, &count);
    if (x_layout.keep_breaks)
    {
        // Only what measuring pieces of the text needs: clusters, advances in font units and
        // the shaper's break flags.
        const size_t first = x_layout.font_advances.size();
        x_layout.clusters.resize(first + count);
        x_layout.font_advances.resize(first + count);
        x_layout.unsafe_to_break.resize(first + count);
        uint32_t *clusters = x_layout.clusters.data() + first;
        int32_t *advances = x_layout.font_advances.data() + first;
        uint8_t *unsafe = x_layout.unsafe_to_break.data() + first;
        for (unsigned g = 0; g < count; g++)
        {
            clusters[g] = info[g].cluster;
            advances[g] = position[g].x_advance;
            unsafe[g] =
                (hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        }
        if (count > 0)
            x_layout.runs.push_back({piece.face, rtl, first, count, line, uint32_t(piece.start),
                                     uint32_t(piece.length), piece.script == USCRIPT_COMMON});
        return;
    }
    const float scale = format.size / float(piece.face->units_per_em);
    const size_t first = x_layout.glyphs.size();
    x_layout.glyphs.resize(first + count);
    x_layout.advances.resize(first + count);
    x_layout.x_offsets.resize(first + count);
    x_layout.y_offsets.resize(first + count);
    if (x_layout.keep_clusters) x_layout.clusters.resize(first + count);
    hb_codepoint_t *glyphs = x_layout.glyphs.data() + first;
    float *advances = x_layout.advances.data() + first;
    float *x_offsets = x_layout.x_offsets.data() + first;
    float *y_offsets = x_layout.y_offsets.data() + first;
    uint32_t *clusters = x_layout.keep_clusters ? x_layout.clusters.data() + first : nullptr;
    float width = x_metrics.width, trailing = x_metrics.trailing;
    for (unsigned g = 0; g < count; g++)
    {
        float advance = position[g].x_advance * scale;
        glyphs[g] = info[g].codepoint;
        advances[g] = advance;
        x_offsets[g] = position[g].x_offset * scale;
        y_offsets[g] = position[g].y_offset * scale;
        if (clusters != nullptr) clusters[g] = info[g].cluster;
        width += advance;
        if (int32_t(info[g].cluster) >= trailing_start) trailing += advance;
    }
    x_metrics.width = width;
    x_metrics.trailing = trailing;
    NoteFace(x_metrics, piece.face, format.size);
    if (count > 0)
        x_layout.runs.push_back({piece.face, rtl, first, count, line, uint32_t(piece.start),
                                 uint32_t(piece.length), piece.script == USCRIPT_COMMON});
}

enum class LineDirection
{
    kLeftToRight,
    kRightToLeft,
    kMixed,
};

// Hebrew letters and the Arabic letters short of the tatweel: all strongly right to left.
bool IsRightToLeftLetter(char16_t c)
{
    return (c >= 0x05D0 && c <= 0x05EA) || (c >= 0x0620 && c <= 0x063F) ||
           (c >= 0x0641 && c <= 0x064A);
}

// Only right-to-left letters, Arabic digits and the explicit controls can raise a level in a
// left-to-right paragraph.
bool MayRaiseALevel(char16_t c)
{
    return c >= 0x0590 && ((c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
                           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x200F && c <= 0x202E) ||
                           (c >= 0x2066 && c <= 0x2069) || (c >= 0xD800 && c <= 0xDFFF));
}

// A line without any character that may raise a level is one left-to-right run. Right-to-left
// letters and the spaces between them are one right-to-left run, since spaces between two such
// letters take their direction; the line must begin and end with a letter, as edge spaces keep
// the paragraph's. Anything else goes to the full algorithm.
LineDirection DirectionOf(const char16_t *line, int32_t length)
{
    int32_t i = 0;
    while (i < length && !MayRaiseALevel(line[i]))
        i++;
    if (i == length) return LineDirection::kLeftToRight;
    if (!IsRightToLeftLetter(line[0]) || !IsRightToLeftLetter(line[length - 1]))
        return LineDirection::kMixed;
    for (i = 1; i < length - 1; i++)
        if (line[i] != u' ' && !IsRightToLeftLetter(line[i])) return LineDirection::kMixed;
    return LineDirection::kRightToLeft;
}

// The shaper attaches each mark by looking back over the marks before it, so a base carrying
// many thousands of marks costs it time in their square. A piece is cut after every 32
// combining marks in a row: the rest shape on their own, each at no advance as before.
constexpr int32_t kMarksPerShaping = 32;

void CutLongMarkRuns(const char16_t *line, std::vector<Piece> &x_pieces)
{
    static std::vector<Piece> cut;
    cut.clear();
    for (const Piece &piece : x_pieces)
    {
        int32_t from = piece.start, marks = 0;
        const int32_t end = piece.start + piece.length;
        for (int32_t i = piece.start; i < end; i++)
        {
            marks = CombiningClassOf(line[i]) != 0 ? marks + 1 : 0;
            if (marks <= kMarksPerShaping) continue;
            cut.push_back({from, i - from, piece.face, piece.script});
            from = i;
            marks = 1;
        }
        cut.push_back({from, end - from, piece.face, piece.script});
    }
    x_pieces.swap(cut);
}

// Shapes text[start, start + length) as one run of the direction, its pieces in visual order.
void ShapeRun(const char16_t *line, int32_t length, int32_t start, int32_t run_length, bool rtl,
              int32_t trailing_start, const RyGTextFormat &format, RyGTextLayout &x_layout,
              LineMetrics &x_metrics)
{
    std::vector<Piece> &pieces = Pieces();
    Itemize(line, start, run_length, format, pieces);
    CutLongMarkRuns(line, pieces);
    for (size_t p = 0; p < pieces.size(); p++)
        ShapePiece(line, length, pieces[rtl ? pieces.size() - 1 - p : p], rtl, trailing_start,
                   format, x_layout, x_metrics);
}

bool LayOutLine(const char16_t *line, int32_t length, const RyGTextFormat &format,
                RyGTextLayout &x_layout, LineMetrics &r_metrics)
{
    LineMetrics metrics;
    NoteFace(metrics, format.face, format.size);
    int32_t trailing_start = length;
    while (trailing_start > 0 && u_isUWhiteSpace(line[trailing_start - 1]))
        trailing_start--;

    const LineDirection direction = DirectionOf(line, length);
    if (direction != LineDirection::kMixed)
    {
        ShapeRun(line, length, 0, length, direction == LineDirection::kRightToLeft, trailing_start,
                 format, x_layout, metrics);
        r_metrics = metrics;
        return true;
    }
    UErrorCode error = U_ZERO_ERROR;
    UBiDi *bidi = Bidi();
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(line), length, UBIDI_LTR, nullptr, &error);
    int32_t runs = ubidi_countRuns(bidi, &error);
    if (U_FAILURE(error)) return false;
    for (int32_t r = 0; r < runs; r++)
    {
        int32_t start = 0, run_length = 0;
        bool rtl = ubidi_getVisualRun(bidi, r, &start, &run_length) == UBIDI_RTL;
        ShapeRun(line, length, start, run_length, rtl, trailing_start, format, x_layout, metrics);
    }
    r_metrics = metrics;
    return true;
}

} // namespace

bool RyGTextLayoutCreate(const char16_t *text, uint32_t units, const RyGTextFormat &format,
                         RyGTextLayout &r_layout)
{
    RyGTextLayout &layout = r_layout;
    if (units > INT32_MAX) return false;
    const int32_t length = int32_t(units);
    layout.glyphs.clear();
    layout.advances.clear();
    layout.x_offsets.clear();
    layout.y_offsets.clear();
    layout.clusters.clear();
    layout.font_advances.clear();
    layout.unsafe_to_break.clear();
    layout.runs.clear();
    layout.ink.clear();
    layout.line_count = 0;
    layout.width_with_trailing = layout.width = layout.baseline = layout.height = 0;
    if (layout.keep_breaks)
    {
        layout.clusters.reserve(units);
        layout.font_advances.reserve(units);
        layout.unsafe_to_break.reserve(units);
    }
    else
    {
        layout.glyphs.reserve(units);
        layout.advances.reserve(units);
        layout.x_offsets.reserve(units);
        layout.y_offsets.reserve(units);
        if (layout.keep_clusters) layout.clusters.reserve(units);
    }
    for (int32_t start = 0;;)
    {
        int32_t end = start;
        while (end < length && !IsLineBreak(text[end]))
            end++;
        LineMetrics m;
        if (!LayOutLine(text + start, end - start, format, layout, m)) return false;
        if (layout.line_count++ == 0)
        {
            layout.baseline = m.ascent;
            layout.height = m.ascent + m.descent + m.gap;
        }
        layout.width_with_trailing = std::max(layout.width_with_trailing, m.width);
        layout.width = std::max(layout.width, m.width - m.trailing);
        if (end == length) break;
        start = end + (text[end] == 0x0D && end + 1 < length && text[end + 1] == 0x0A ? 2 : 1);
    }
    return true;
}

namespace
{

// The odd whole number the scale is a power of two times, or 0 when the scale is not finite.
int64_t OddPartOf(float scale)
{
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    int exponent = 0;
    // The significand as a 24-bit whole number, its trailing zeros dropped.
    auto whole = int64_t(std::ldexp(std::frexp(double(scale), &exponent), 24));
    while (whole != 0 && whole % 2 == 0)
        whole /= 2;
    return whole;
}

// Bits kept only while the units are noted: a cluster begins at the unit, and the shaper said
// it is unsafe to break before it.
constexpr uint8_t kClusterStart = 0x40;
constexpr uint8_t kUnsafe = 0x80;

// Fills the sums, counts and bits of each unit from a layout of the whole text; every unit
// starts unknown.
void NoteRuns(const char16_t *text, const RyGTextFormat &format, const RyGTextLayout &layout,
              RyGTextAdvances &x_advances)
{
    const size_t length = x_advances.flags.size() - 1;
    uint8_t *flags = x_advances.flags.data();
    // Each cluster's advance goes after its first unit, and is summed into the units after.
    x_advances.sums.assign(length + 1, 0);
    int64_t *sums = x_advances.sums.data();
    // The units of the face's own pieces become known; their clusters are noted.
    for (const RyGGlyphRun &run : layout.runs)
    {
        if (run.face != format.face) continue;
        const uint32_t begin = run.text_start, end = begin + run.text_length;
        std::fill(flags + begin, flags + end, uint8_t(0));
        flags[begin] = kRyGTextAdvancePieceStart;
        for (size_t g = run.first; g < run.first + run.count; g++)
        {
            const uint32_t c = layout.clusters[g];
            if (c < begin || c >= end) continue;
            flags[c] |= kClusterStart;
            if (layout.unsafe_to_break[g] != 0) flags[c] |= kUnsafe;
            // A glyph moving back leaves its cluster unknown.
            if (layout.font_advances[g] < 0)
                flags[c] |= kRyGTextAdvanceUnknown;
            else
                sums[c + 1] += layout.font_advances[g];
        }
    }
    x_advances.barriers.resize(length + 1);
    uint32_t *barriers = x_advances.barriers.data();
    barriers[0] = 0;
    const bool right_to_left = x_advances.right_to_left;
    for (size_t u = 0; u < length; u++)
    {
        const char16_t unit = text[u];
        const uint8_t bits = flags[u];
        const bool known = (bits & kRyGTextAdvanceUnknown) == 0;
        uint8_t made = bits & (kRyGTextAdvanceUnknown | kRyGTextAdvancePieceStart);
        // A cut lies at a cluster the shaper may break before, beside a space, so that the
        // piece alone loses no context a shaper could read; at a character of the face that
        // starts no combining sequence, where a piece alone takes the same face and cuts marks
        // alike.
        if (u == 0 ||
            (known && (unit == u' ' || text[u - 1] == u' ') && (bits & kClusterStart) != 0 &&
             ((bits & kRyGTextAdvancePieceStart) != 0 || (bits & kUnsafe) == 0) &&
             !U16_IS_SURROGATE(unit) && CombiningClassOf(unit) == 0 && Covers(format.face, unit)))
            made |= kRyGTextAdvanceCut;
        flags[u] = made;
        const bool barrier =
            !known || (bits & kRyGTextAdvancePieceStart) != 0 || (right_to_left && unit == u' ');
        sums[u + 1] += sums[u];
        barriers[u + 1] = barriers[u] + (barrier ? 1u : 0u);
    }
    flags[length] = kRyGTextAdvanceCut;
    // A piece of only neutral characters is shaped in the common script, as such a piece alone.
    for (const RyGGlyphRun &run : layout.runs)
        if (run.face == format.face && run.neutral)
            for (uint32_t u = run.text_start; u < run.text_start + run.text_length; u++)
                flags[u] |= kRyGTextAdvanceNeutralPiece;
}

} // namespace

bool RyGTextHasOwnScript(const char16_t *text, uint32_t start, uint32_t end)
{
    for (uint32_t u = start; u < end; u++)
    {
        UChar32 c = text[u];
        if (U16_IS_SURROGATE(c))
        {
            if (!U16_IS_LEAD(c) || u + 1 >= end || !U16_IS_TRAIL(text[u + 1])) continue;
            c = U16_GET_SUPPLEMENTARY(c, text[u + 1]);
        }
        const UScriptCode script = ScriptOf(c);
        if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED) return true;
    }
    return false;
}

namespace
{

// The face's lone space shaped alone, as a piece of one space alone is.
int32_t LoneSpaceOf(const RyGTextFormat &format, RyGTextLayout &x_layout)
{
    RyGFace &face = *format.face;
    if (face.lone_space != -2) return face.lone_space;
    face.lone_space = -1;
    const char16_t space = u' ';
    if (Covers(&face, space) && RyGTextLayoutCreate(&space, 1, format, x_layout) &&
        x_layout.runs.size() == 1 && x_layout.runs[0].face == &face)
    {
        int64_t sum = 0;
        for (int32_t advance : x_layout.font_advances)
            sum = advance < 0 || sum < 0 ? -1 : sum + advance;
        face.lone_space = sum >= 0 && sum < INT32_MAX ? int32_t(sum) : -1;
    }
    return face.lone_space;
}

// The direction of a text that is one run as DirectionOf finds it, in one pass; false for a
// text of both directions or holding a hard line break.
bool OneDirectionOf(const char16_t *text, int32_t length, bool &r_right_to_left)
{
    bool raises = false, letters_and_spaces = true;
    for (int32_t i = 0; i < length; i++)
    {
        const char16_t c = text[i];
        if (IsLineBreak(c)) return false;
        raises = raises || MayRaiseALevel(c);
        letters_and_spaces = letters_and_spaces && (c == u' ' || IsRightToLeftLetter(c));
    }
    r_right_to_left = raises;
    return !raises || (letters_and_spaces && IsRightToLeftLetter(text[0]) &&
                       IsRightToLeftLetter(text[length - 1]));
}

} // namespace

bool RyGTextAdvancesCreate(const char16_t *text, uint32_t units, const RyGFont &font,
                           RyGTextAdvances &r_advances)
{
    r_advances = RyGTextAdvances();
    if (text == nullptr || units == 0 || units > INT32_MAX || !RyGTextMeasureIsStarted())
        return false;
    const auto length = int32_t(units);
    bool right_to_left = false;
    if (!OneDirectionOf(text, length, right_to_left)) return false;
    try
    {
        RyGTextFormat format;
        if (!RyGTextFormatCreate(font, format) || format.face->units_per_em == 0) return false;
        RyGTextAdvances &made = r_advances;
        made.scale = format.size / float(format.face->units_per_em);
        made.scale_odd = OddPartOf(made.scale);
        // Beyond this not even a word of a few letters would sum exactly.
        if (made.scale_odd == 0 || made.scale_odd >= 1 << 12) return false;
        made.right_to_left = right_to_left;
        static RyGTextLayout layout;
        layout.keep_breaks = true;
        made.space = LoneSpaceOf(format, layout);
        // One line of one direction: its one run, shaped as laying the line out shapes it.
        layout.clusters.clear();
        layout.font_advances.clear();
        layout.unsafe_to_break.clear();
        layout.runs.clear();
        LineMetrics metrics;
        ShapeRun(text, length, 0, length, right_to_left, length, format, layout, metrics);
        made.flags.assign(size_t(units) + 1, kRyGTextAdvanceUnknown);
        NoteRuns(text, format, layout, made);
        // A long text's buffers are let go after it.
        if (layout.font_advances.capacity() > 4096) layout = RyGTextLayout();
        return true;
    }
    catch (const std::bad_alloc &)
    {
        r_advances = RyGTextAdvances();
        return false;
    }
}
