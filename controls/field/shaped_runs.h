// A paragraph's runs shaped once while it is laid out. Fitting lines asks the width of every
// word and then of every line's part of each run; the font cache measures each of those a
// piece at a time (every word with its leading space), shaping each piece it has not measured
// before on its own. Here a run with such a piece is shaped whole once and its pieces measured
// from the kept advances, wherever those give the very width the piece alone would
// (graphics/text_advances.h); the others are measured alone as before, and a run whose pieces
// the width cache all holds is not shaped at all. Widths, and so lines and pixels, do not
// change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/text_advances.h"

struct RyFont;
struct RyString;

class RyShapedRuns
{
  public:
    // The transform the paragraph's runs are measured under, set once per layout.
    bool HasTransform() const { return m_has_transform; }
    void SetTransform(const RyGAffineTransform &transform)
    {
        m_transform = transform;
        m_has_transform = true;
    }
    const RyGAffineTransform &GetTransform() const { return m_transform; }

    // What RyFontMeasureTextSubstring gives text[start, end) in the font under the transform,
    // from the run [run_start, run_end) holding it shaped once; the range lies in the text, whose
    // units stay as they are through the layout. False when the run cannot be shaped so: the
    // caller measures through the font cache.
    bool Measure(RyFont *font, const RyString *text, uint32_t run_start, uint32_t run_end,
                 uint32_t start, uint32_t end, float &r_width);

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
        bool shaped = false;
        bool usable = false;
        RyGTextAdvances advances;
        // The run's units where the text holds them as UTF-16, else widened from its native
        // characters (a move of the run moves them, so no pointer to them is kept).
        const char16_t *units = nullptr;
        std::u16string widened;
    };
    // The run in the font holding [start, end), made unshaped for [run_start, run_end) when
    // there is none.
    Run &Find(RyFont *font, const RyGFont &description, uint32_t run_start, uint32_t run_end,
              uint32_t start, uint32_t end);
    void Shape(Run &x_run, const RyString *text);
    // Measure's work; throws only std::bad_alloc.
    bool MeasureIn(RyFont *font, const RyString *text, uint32_t run_start, uint32_t run_end,
                   uint32_t start, uint32_t end, float &r_width);

    // Ordered by start.
    std::vector<Run> m_runs;
    std::vector<uint64_t> m_spaces;
    std::u16string m_widened;
    RyGAffineTransform m_transform = {1, 0, 0, 1, 0, 0};
    bool m_has_transform = false;
};
