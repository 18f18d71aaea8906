// A line of a laid-out paragraph, cut at its tabs into segments, each placed in the cell that
// starts at a tab stop and aligned in it. The runs of a segment are put in visual order for
// bidirectional text; x positions and text indices map to each other through them.
#pragma once

#include <cstdint>

#include "objects/object/dlist_node.h"

class RyParagraph;
class RyBlock;
class RyLine;
class RyContext;
struct RyRunDrawing;

// Cell alignments.
enum : uint8_t
{
    kRyTabAlignLeft = 0,
    kRyTabAlignCenter = 1,
    kRyTabAlignRight = 2,
    kRyTabAlignJustify = 3,
};

// The runs of a line between two tabs, in a ring the paragraph's lines share.
class RyLineSegment : public RyDListNode
{
  public:
    explicit RyLineSegment(RyLine *line);
    // Line, padding, alignment and state; not the runs.
    RyLineSegment(const RyLineSegment &other);
    RyLineSegment &operator=(const RyLineSegment &) = delete;

    // The runs from first to last in text order, each pointed at the segment.
    void SetRuns(RyBlock *first, RyBlock *last);
    // The same without pointing the runs at it, which fitting does for each run it scans and
    // ClaimRuns for all when the lines are done: the rest of a paragraph handed on line after
    // line would otherwise be walked once a line.
    void SetRunsUnclaimed(RyBlock *first, RyBlock *last);
    void ClaimRuns();
    RyBlock *GetFirstRun() const { return m_first; }
    RyBlock *GetLastRun() const { return m_last; }
    RyBlock *GetFirstVisualRun() const { return m_first_visual; }
    RyBlock *GetLastVisualRun() const { return m_last_visual; }
    RyLine *GetLine() const { return m_line; }
    void SetLine(RyLine *line) { m_line = line; }
    RyLineSegment *GetNext() const { return static_cast<RyLineSegment *>(Next()); }
    RyLineSegment *GetPrevious() const { return static_cast<RyLineSegment *>(Prev()); }

    // Breaks the segment at its last opportunity within the room: answers the new line of
    // what did not fit (the rest of this segment and the segments after it), else null.
    RyLine *Fit(float room);
    // The sum of its runs' widths, kept once known.
    float GetWidth();
    void ClearWidth() { m_width = 0; }
    // The runs in visual order (the bidirectional algorithm's reversal by levels), each given
    // its visual index and x, their metrics added to the line.
    void Reorder();
    // Where the content starts and ends in the cell, by the alignment and, under vGrid, kept
    // inside the padding.
    int32_t GetContentLeft();
    int32_t GetContentRight();
    // Its runs at x (the line's) on the baseline, then the underline of flagged text.
    void Draw(RyContext &context, float x, const RyRunDrawing &base);

    int16_t GetLeft() const { return m_left; }
    int16_t GetRight() const { return m_right; }
    void SetCell(int16_t left, int16_t right)
    {
        m_left = left;
        m_right = right;
    }
    uint8_t GetAlignment() const { return m_alignment; }
    void SetAlignment(uint8_t alignment)
    {
        m_alignment = alignment;
        m_state = 0;
    }

  private:
    bool VGrid() const;

    RyLine *m_line;
    RyBlock *m_first = nullptr;
    RyBlock *m_last = nullptr;
    RyBlock *m_first_visual = nullptr;
    RyBlock *m_last_visual = nullptr;
    int16_t m_left = 0;
    int16_t m_right = 0;
    float m_width = 0;
    uint16_t m_padding = 0;
    uint8_t m_alignment = kRyTabAlignLeft;
    uint8_t m_state = 0;
};

class RyLine : public RyDListNode
{
  public:
    explicit RyLine(RyParagraph *paragraph) : m_paragraph(paragraph) {}
    RyLine(const RyLine &) = delete;
    RyLine &operator=(const RyLine &) = delete;

    RyParagraph *GetParagraph() const { return m_paragraph; }
    RyBlock *GetFirstRun() const { return m_first; }
    RyBlock *GetLastRun() const { return m_last; }
    RyLineSegment *GetFirstSegment() const { return m_first_segment; }
    RyLineSegment *GetLastSegment() const { return m_last_segment; }

    // Takes every run of the paragraph from first on and cuts them at their tabs into
    // segments, which join the paragraph's segment ring; false, the line left empty, without
    // memory. keep_order leaves the runs in text order.
    [[nodiscard]] bool SetRuns(RyBlock *first, bool keep_order);
    // Places the segments at their tab stops without breaking: one line, no alignment offset.
    void Layout();
    // Places them breaking at the width, aligned in it: answers the new line that holds what
    // did not fit, else null.
    RyLine *Fit(float width);
    // Takes a chain of segments a break moved on.
    void SetSegments(RyLineSegment *first, RyLineSegment *last);

    // Metrics: maxima over the runs; the width rounded up.
    void AddRunMetrics(const RyBlock *run);
    uint16_t GetWidth() const;
    void SetWidth(float width) { m_width = width; }
    float GetAscent() const { return m_ascent; }
    float GetDescent() const { return m_descent; }
    float GetLeading() const { return m_leading; }
    float GetHeight() const { return m_ascent + m_descent + m_leading; }
    int16_t GetAlignmentOffset() const { return m_alignment_offset; }
    // The start of the first run and the length to the last run's end.
    void GetRange(uint32_t &r_start, uint32_t &r_length) const;
    float GetDrawnWidth() const { return m_drawn_width; }
    void UpdateDrawnWidth(const RyLine &other);
    void SetMinimumDrawnWidth();
    void ClearDrawnWidth() { m_drawn_width = 0; }

    // The text index at x in the line.
    uint32_t HitTest(float x, bool at_boundary, bool fine);
    // Every segment, at x on the baseline of the drawing.
    void Draw(RyContext &context, float x, const RyRunDrawing &base);
    // The x of an index; at a run boundary later_run takes the run after it.
    float GetIndexX(uint32_t index, bool later_run);
    float GetIndexXLeading(uint32_t index, bool later_run) { return GetIndexX(index, !later_run); }
    float GetIndexXTrailing(uint32_t index, bool later_run) { return GetIndexX(index, later_run); }

    // Where segment index (0 the first) starts when the one before it ended at x: under the
    // paragraph's vGrid the index's stop, else the first stop past x; past the last stop the
    // stops go on at the last step. Always past x, whatever the stops, so no segment lies left
    // of the one before.
    uint16_t GetTabPosition(uint32_t segment, int32_t x) const;
    // The paragraph's alignment for the segment; without any, right in right-to-left text.
    uint8_t GetTabAlignment(uint32_t segment) const;

  private:
    [[nodiscard]] bool SplitIntoSegments();
    // Appends a segment of [first, last] after the line's last one.
    [[nodiscard]] bool AddSegment(RyBlock *first, RyBlock *last);
    RyLine *LayoutSegments(bool fit, float width);

    RyParagraph *m_paragraph;
    RyBlock *m_first = nullptr;
    RyBlock *m_last = nullptr;
    RyLineSegment *m_first_segment = nullptr;
    RyLineSegment *m_last_segment = nullptr;
    float m_width = 0;
    float m_drawn_width = 0;
    float m_ascent = 0;
    float m_descent = 0;
    float m_leading = 0;
    int16_t m_alignment_offset = 0;
};
