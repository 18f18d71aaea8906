// A line of a laid-out paragraph, cut at its tabs into segments, each placed in the cell that
// starts at a tab stop. For now the line answers where its segments start and how they align;
// the rest of its layout comes with the paragraph's.
#pragma once

#include <cstdint>

class RyParagraph;

// Cell alignments.
enum : uint8_t
{
    kRyTabAlignLeft = 0,
    kRyTabAlignCenter = 1,
    kRyTabAlignRight = 2,
    kRyTabAlignJustify = 3,
};

class RyLine
{
  public:
    explicit RyLine(RyParagraph *paragraph) : m_paragraph(paragraph) {}

    // Where segment index (0 the first) starts when the one before it ended at x: under the
    // paragraph's vGrid the index's stop, else the first stop past x; past the last stop the
    // stops go on at the last step. Always past x, whatever the stops, so no segment lies left
    // of the one before.
    uint16_t GetTabPosition(uint32_t segment, int32_t x) const;
    // The paragraph's alignment for the segment; without any, right in right-to-left text.
    uint8_t GetTabAlignment(uint32_t segment) const;

  private:
    RyParagraph *m_paragraph;
};
