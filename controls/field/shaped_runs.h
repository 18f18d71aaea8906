// A paragraph's runs shaped once and kept from one layout to the next. Fitting lines asks the
// width of every word and then of every line's part of each run; the font cache measures each
// of those a piece at a time (every word with its leading space), shaping each piece it has not
// measured before on its own. Here a run with such a piece is shaped whole once and its pieces
// measured from the kept advances, wherever those give the very width the piece alone would
// (graphics/text_advances.h); the others are measured alone as before, and a run whose pieces
// the width cache all holds is not shaped at all. Widths, and so lines and pixels, do not
// change. A paragraph is laid out again on every keystroke in it and on every relayout of its
// field, and the widths answered from the advances are not in the width cache; so the runs are
// kept, and each layout keeps them only while the paragraph's text, its runs, their fonts and
// the transform are the ones they were shaped from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/text_advances.h"

class RyBlock;
struct RyFont;
struct RyString;

class RyShapedRuns
{
  public:
    // Starts a layout of the paragraph of the text and the runs from first: what was kept from
    // the last one is forgotten unless the text and the runs (their fonts and ranges) are as
    // they were then.
    void Begin(const RyString *text, const RyBlock *first);

    // The transform the paragraph's runs are measured under, set once per layout; another than
    // the kept runs were measured under forgets them.
    bool HasTransform() const { return m_has_transform; }
    void SetTransform(const RyGAffineTransform &transform);
    const RyGAffineTransform &GetTransform() const { return m_transform; }

    // What RyFontMeasureTextSubstring gives text[start, end) in the font under the transform,
    // from the run [run_start, run_end) holding it shaped once; the text is the one Begin was
    // given, whose units stay as they are through the layout. False when the run cannot be shaped
    // so: the caller measures through the font cache.
    bool Measure(RyFont *font, uint32_t run_start, uint32_t run_end, uint32_t start, uint32_t end,
                 float &r_width);

    // Off, every range goes back to the font cache: the layout's tests compare the two.
    static void SetEnabled(bool enabled);

  private:
    struct Run
    {
        RyFont *font = nullptr;
        uint32_t start = 0;
        uint32_t end = 0;
        // The font as the font cache describes it to the graphics library.
        RyGFont description = {};
        // The layout that last found the font's description the same.
        uint32_t checked = 0;
        bool shaped = false;
        bool usable = false;
        RyGTextAdvances advances;
    };
    // A run as Begin compares them.
    struct RunKey
    {
        const RyFont *font;
        uint32_t start;
        uint32_t length;
        bool operator==(const RunKey &other) const = default;
    };
    // The run in the font holding [start, end), made unshaped for [run_start, run_end) when
    // there is none.
    Run &Find(RyFont *font, const RyGFont &description, uint32_t run_start, uint32_t run_end,
              uint32_t start, uint32_t end);
    void Shape(Run &x_run);
    // Whether the text and the runs are the kept ones, keeping them when not; throws only
    // std::bad_alloc.
    bool KeepsText(const RyString *text);
    bool KeepsRuns(const RyBlock *first);
    void Forget();
    // Measure's work; throws only std::bad_alloc.
    bool MeasureIn(RyFont *font, uint32_t run_start, uint32_t run_end, uint32_t start, uint32_t end,
                   float &r_width);

    // Ordered by start.
    std::vector<Run> m_runs;
    std::vector<uint64_t> m_spaces;
    // The paragraph's text as UTF-16 (native characters widened as the font cache widens them),
    // and its runs, as the kept runs were shaped from them.
    std::u16string m_text;
    std::u16string m_read;
    std::vector<RunKey> m_keys;
    std::vector<RunKey> m_read_keys;
    RyGAffineTransform m_transform = {1, 0, 0, 1, 0, 0};
    bool m_has_transform = false;
    // False when Begin found no memory: every range goes to the font cache.
    bool m_ready = false;
    uint32_t m_layout = 0;
};
