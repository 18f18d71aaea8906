// A line draws segment by segment: each segment places its runs in its cell as its alignment
// says, tells each run whether it starts or ends a box frame shared with its neighbours, and
// underlines each stretch of flagged runs with one dashed red line.
#include <algorithm>
#include <cmath>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/text_style.h"
#include "objects/object/object.h"
#include "stack/drawing/context.h"

namespace
{

constexpr RyColor kFlaggedColor = {0xFF00, 0, 0};
constexpr uint8_t kFlaggedDashes[2] = {3, 2};
constexpr uint16_t kFlaggedWidth = 2;
constexpr uint32_t kSmooth = 1;

uint16_t FrameKind(const RyBlock *run, uint16_t inherited)
{
    return run->GetEffectiveStyle(inherited) & (kRyTextStyleBox | kRyTextStyleThreeDBox);
}

// Clamps before narrowing, since converting a double outside the range of int16_t is undefined.
int16_t Clamp16(double value)
{
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

void RyLine::Draw(RyContext &context, float x, const RyRunDrawing &base)
{
    // The ring goes on into other lines' segments, so the walk must stop at the line's own last
    // one; the line needs at least one segment.
    for (RyLineSegment *segment = m_first_segment;; segment = segment->GetNext())
    {
        segment->Draw(context, x, base);
        if (segment == m_last_segment) break;
    }
}

void RyLineSegment::Draw(RyContext &context, float x, const RyRunDrawing &base)
{
    float width = GetWidth();
    // The cell less its padding on both sides. From 10 to 110 with padding 4 the room is 92, so
    // content 40 wide is moved by 26 when centred and by 52 at the right.
    float room = float(m_right - 2 * m_padding - m_left);
    float origin = x + float(m_left);
    if (m_alignment == kRyTabAlignCenter)
        origin += room / 2 - width / 2;
    else if (m_alignment == kRyTabAlignRight)
        origin += room - width;
    RyRunDrawing drawing = base;
    drawing.cell_left = int32_t(std::floor(x)) + m_left;
    drawing.cell_right = int32_t(std::floor(x)) + m_right;
    drawing.padding = m_padding;
    drawing.vgrid = VGrid();
    // The flagged stretch being gathered, in x.
    bool flagged = false;
    float flagged_left = 0, flagged_right = 0;
    // Ends the stretch, if one is open. The line attributes are read first and put back; the
    // foreground is not saved, so the field sets its drawing colour again.
    auto underline_flagged = [&]
    {
        if (!flagged) return;
        flagged = false;
        uint16_t line_width = 0, style = 0, cap = 0, join = 0;
        context.GetLineAttributes(line_width, style, cap, join);
        context.SetForeground(kFlaggedColor);
        context.SetQuality(kSmooth);
        context.SetLineAttributes(kFlaggedWidth, kRyLineOnOffDash, kRyCapButt, kRyJoinMiter);
        context.SetDashes(0, kFlaggedDashes, 2);
        int16_t y = Clamp16(double(base.baseline) + 1);
        context.DrawLine(Clamp16(std::floor(flagged_left)), y, Clamp16(std::ceil(flagged_right)),
                         y);
        context.SetLineAttributes(line_width, style, cap, join);
        context.SetQuality(0);
        if (RyObject *field = m_line->GetParagraph()->GetParent())
            field->SetDrawingColor(context, 0, false, false, false);
    };
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        uint16_t kind = FrameKind(run, base.style);
        drawing.joins = 0;
        if (kind != 0)
        {
            // The segment's ends are tested first, so a run in another segment does not join. One
            // shared bit is enough: box, box with 3D box, 3D box make one frame, started by the
            // first run and ended by the third.
            if (run == m_first || (FrameKind(run->GetPrevious(), base.style) & kind) == 0)
                drawing.joins |= kRyRunStartsFrame;
            if (run == m_last || (FrameKind(run->GetNext(), base.style) & kind) == 0)
                drawing.joins |= kRyRunEndsFrame;
        }
        drawing.x = origin + run->GetOrigin();
        run->Draw(context, drawing);
        if ((run->GetFlags() & kRyBlockFlagged) != 0)
        {
            float left = drawing.x, right = drawing.x + run->GetWidth(&context);
            // Runs come in text order, which can go leftwards on the page: 50 to 80 followed by 20
            // to 50 makes one stretch from 20 to 80.
            flagged_left = flagged ? std::min(flagged_left, left) : left;
            flagged_right = flagged ? std::max(flagged_right, right) : right;
            flagged = true;
        }
        else
            underline_flagged();
        if (run == m_last) break;
    }
    // A stretch that reaches the last run has no unflagged run after it to close it.
    underline_flagged();
}
