// Path values: the parser's errors with their positions, implicit and smooth commands, the
// formatter's exact texts, shapes, subpaths and bounds, and parse, format, parse giving the same.
#include "foundation/collections/data.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_path.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// One step of a path, with its own copy of the points. A close has no points, so its vector is
// empty.
struct Element
{
    RyGPathCommand command;
    std::vector<RyGPoint> points;
};

// The callback for RyGPathIterate; context is the vector that Elements passes in. The end command
// is dropped, so the expected rows need not list it, and the points are copied so that they don't
// depend on the iterator's array.
bool Collect(void *context, RyGPathCommand command, const RyGPoint *points, uint32_t count)
{
    if (command != kRyGPathCommandEnd)
        static_cast<std::vector<Element> *>(context)->push_back(
            {command, std::vector<RyGPoint>(points, points + count)});
    return true;
}

std::vector<Element> Elements(RyCustomValueRef path)
{
    std::vector<Element> elements;
    EXPECT_TRUE(RyGPathIterate(RyCanvasPathGetGPath(path), Collect, &elements));
    return elements;
}

// A failed parse is recorded as a test failure and an empty Value comes back. The streamed part of
// the expectation runs only on failure, so the pending error is taken just then.
Value Parsed(const char *data)
{
    Value path;
    EXPECT_TRUE(RyCanvasPathMakeWithInstructionsAsString(Text(data), path.out()))
        << data << ": " << TakeErrorMessage();
    return path;
}

std::string Formatted(RyCustomValueRef path)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyCanvasPathGetInstructionsAsString(path, text.out()));
    return TextOf(text);
}

Value PointAt(float x, float y)
{
    Value point;
    EXPECT_TRUE(RyCanvasPointMake(x, y, point.out()));
    return point;
}

// The position counts from 1 and can lie one past the last character, when the text ends too
// early.
struct ParseErrorRow
{
    const char *data;
    const char *reason;
    int position;
};

TEST(CanvasPathData, MistakesAreReportedWithTheirPositions)
{
    // The three blanks are used up, so the report is at 4. In "L 10 10" the letter is read before
    // it is refused, giving 2, while the digit in "10 10" is refused where it stands, at 1. "M 0 0
    // L 10" has ten characters and lacks a y, hence 11. The second comma of "M0,,0" is the fourth
    // character. 1e39 is more than a float can hold, and the error points at the start of the
    // number, 7.
    const ParseErrorRow rows[] = {
        {"   ", "Path must begin with moveto command", 4},
        {"L 10 10", "Path must begin with moveto command", 2},
        {"10 10", "Path must begin with moveto command", 1},
        {"M 0 0 Z 5 5", "Path command character expected", 9},
        {"M 0 0 L 10", "Expected number value", 11},
        {"M0,,0", "Expected number value", 4},
        {"M0 0 L1e39 0", "Expected number value", 7},
    };
    for (const ParseErrorRow &row : rows)
    {
        SCOPED_TRACE(row.data);
        Value path;
        EXPECT_FALSE(RyCanvasPathMakeWithInstructionsAsString(Text(row.data), path.out()));
        // A failed parse must leave the output null, not half a path.
        EXPECT_EQ(path.get(), nullptr);
        RyErrorRef caught = nullptr;
        ASSERT_TRUE(RyErrorCatch(caught));
        // The owner releases the caught error at the end of the loop body, after its message has
        // been compared.
        RyOwned<RyError> error(caught);
        EXPECT_EQ(TextOf(RyErrorGetMessage(error)), std::string("Unable to parse path data: \"") +
                                                        row.reason + "\" at position " +
                                                        std::to_string(row.position));
    }
}

// The elements are the exact steps expected, with relative coordinates already made absolute.
struct ReadRow
{
    const char *data;
    std::vector<Element> elements;
};

TEST(CanvasPathData, ImplicitAndSmoothCommands)
{
    // Extra pairs after a move become lines, and relative ones after "m": (1,1) plus (2,2) gives
    // (3,3). A smooth cubic mirrors the last control point only if the step before was a cubic:
    // after the curve ending at (10,0) with control (5,5), the first control is (15,-5). After a
    // move or a quadratic curve it is the current point, so the fifth row has (10,0) and not the
    // mirrored (15,-5).
    const ReadRow rows[] = {
        {"M 0 0 10 10 20 0",
         {{kRyGPathCommandMoveTo, {{0, 0}}},
          {kRyGPathCommandLineTo, {{10, 10}}},
          {kRyGPathCommandLineTo, {{20, 0}}}}},
        {"m 1 1 2 2", {{kRyGPathCommandMoveTo, {{1, 1}}}, {kRyGPathCommandLineTo, {{3, 3}}}}},
        {"M0,0L10-5", {{kRyGPathCommandMoveTo, {{0, 0}}}, {kRyGPathCommandLineTo, {{10, -5}}}}},
        {"M 0 0 S 10 10 20 0",
         {{kRyGPathCommandMoveTo, {{0, 0}}},
          {kRyGPathCommandCubicTo, {{0, 0}, {10, 10}, {20, 0}}}}},
        {"M0 0 Q 5 5 10 0 S 15 5 20 0",
         {{kRyGPathCommandMoveTo, {{0, 0}}},
          {kRyGPathCommandQuadraticTo, {{5, 5}, {10, 0}}},
          {kRyGPathCommandCubicTo, {{10, 0}, {15, 5}, {20, 0}}}}},
        {"M0 0 C 0 5 5 5 10 0 s 5 -5 10 0",
         {{kRyGPathCommandMoveTo, {{0, 0}}},
          {kRyGPathCommandCubicTo, {{0, 5}, {5, 5}, {10, 0}}},
          {kRyGPathCommandCubicTo, {{15, -5}, {15, -5}, {20, 0}}}}},
        {"M1 1 h 4 V 3 z l 1 1",
         {{kRyGPathCommandMoveTo, {{1, 1}}},
          {kRyGPathCommandLineTo, {{5, 1}}},
          {kRyGPathCommandLineTo, {{5, 3}}},
          {kRyGPathCommandClose, {}},
          // A line after a close begins a new subpath at the old one's start.
          {kRyGPathCommandMoveTo, {{1, 1}}},
          {kRyGPathCommandLineTo, {{2, 2}}}}},
    };
    for (const ReadRow &row : rows)
    {
        SCOPED_TRACE(row.data);
        // The parsed path is a temporary that is gone after this statement; the elements stay
        // valid because they hold copies.
        std::vector<Element> got = Elements(Parsed(row.data));
        // The sizes are asserted before the loops, here and for the points below, since a mismatch
        // would index past the end of a vector.
        ASSERT_EQ(got.size(), row.elements.size());
        for (size_t i = 0; i < got.size(); i++)
        {
            EXPECT_EQ(got[i].command, row.elements[i].command) << i;
            ASSERT_EQ(got[i].points.size(), row.elements[i].points.size()) << i;
            for (size_t j = 0; j < got[i].points.size(); j++)
            {
                // Coordinates are compared exactly, which works because the rows use small whole
                // numbers that a float holds without rounding.
                EXPECT_EQ(got[i].points[j].x, row.elements[i].points[j].x) << i << "," << j;
                EXPECT_EQ(got[i].points[j].y, row.elements[i].points[j].y) << i << "," << j;
            }
        }
    }
}

TEST(CanvasPathData, AnEmptyTextIsTheSharedEmptyPath)
{
    Value empty, made = Parsed("");
    ASSERT_TRUE(RyCanvasPathMakeEmpty(empty.out()));
    // The pointers are compared, so the empty text must give the very same object and not just an
    // equal one.
    EXPECT_EQ(made.get(), empty.get());
    EXPECT_EQ(Formatted(made), "");
}

TEST(CanvasPathData, TheFormatterWritesLettersOnlyWhereTheKindChanges)
{
    // The second line has no letter of its own: its pair follows the first after a space. Numbers
    // have six decimals, and no blank stands between a letter and its first number.
    EXPECT_EQ(Formatted(Parsed("M 0 0 L 10 0 L 10 10 Z")),
              "M0.000000 0.000000L10.000000 0.000000 10.000000 10.000000Z");
    EXPECT_EQ(Formatted(Parsed("M 0 0 L -1 2")), "M0.000000 0.000000L-1.000000 2.000000");
}

TEST(CanvasPathData, ParseFormatParseGivesTheSamePath)
{
    // Between them the texts cover two subpaths, quadratic and cubic curves, relative and smooth
    // commands, and an arc.
    const char *const texts[] = {"M0 0 L10 0 10 10 Z M20 20 Q25 30 30 20 C35 10 40 10 45 20",
                                 "m1.5 2.25 h3 v-4 s1 1 2 0 t3 3 z", "M10 10 A5 3 30 1 0 20 15"};
    for (const char *text : texts)
    {
        SCOPED_TRACE(text);
        Value first = Parsed(text);
        // The string from Formatted is a temporary, but it lives until the end of the full
        // statement, so the pointer stays valid for the parse.
        Value second = Parsed(Formatted(first).c_str());
        // Formatting rounds to six decimals, so the check is that a second trip changes nothing
        // more in the text. The element lists are compared by length only.
        EXPECT_EQ(Formatted(first), Formatted(second));
        EXPECT_EQ(Elements(first).size(), Elements(second).size());
    }
}

TEST(CanvasPathShapes, TheSectorLinesBackToTheCentre)
{
    Value sector;
    ASSERT_TRUE(RyCanvasPathMakeWithSectorWithRadius(PointAt(0, 0), 10, 0, 90, sector.out()));
    std::vector<Element> elements = Elements(sector);
    // At least three elements are needed before the last but one is read as the line back to the
    // centre; the arc's own number of curves is left open.
    ASSERT_GE(elements.size(), 3u);
    const Element &line = elements[elements.size() - 2];
    EXPECT_EQ(line.command, kRyGPathCommandLineTo);
    EXPECT_EQ(line.points[0].x, 0);
    EXPECT_EQ(line.points[0].y, 0);
    EXPECT_EQ(elements.back().command, kRyGPathCommandClose);
}

TEST(CanvasPathShapes, BoundsSubpathsAndPoints)
{
    // The box of the whole path spans both subpaths, from (0,0) to (30,40). Subpath 1 is the one
    // starting at (20,20), so indices count from 0.
    Value path = Parsed("M0 0 L10 0 L10 5 Z M20 20 L30 40");
    Value box, second, second_box, none, past;
    ASSERT_TRUE(RyCanvasPathGetBoundingBox(path, box.out()));
    EXPECT_EQ(Described(RyValueOf(box.get())), "<rectangle (0, 0) - (30, 40)>");
    ASSERT_TRUE(RyCanvasPathGetSubpath(1, path, second.out()));
    ASSERT_TRUE(RyCanvasPathGetBoundingBox(second, second_box.out()));
    EXPECT_EQ(Described(RyValueOf(second_box.get())), "<rectangle (20, 20) - (30, 40)>");
    // An index past the last subpath is no error: the call succeeds and gives a path whose box is
    // all zeros.
    ASSERT_TRUE(RyCanvasPathGetSubpath(5, path, past.out()));
    ASSERT_TRUE(RyCanvasPathGetBoundingBox(past, box.out()));
    EXPECT_EQ(Described(RyValueOf(box.get())), "<rectangle (0, 0) - (0, 0)>");

    // The second element is a number and not a point, so the whole list is refused.
    EXPECT_FALSE(RyCanvasPathMakeWithPoints(
        true, ListOf({RyValueOf(PointAt(1, 1).get()), Number(2)}), none.out()));
    EXPECT_EQ(TakeErrorMessage(), "Invalid value in list of points.");
    Value triangle;
    // The first argument closes the path, which shows as the final Z. The points become one move
    // and then lines.
    ASSERT_TRUE(RyCanvasPathMakeWithPoints(
        true,
        ListOf({RyValueOf(PointAt(0, 0).get()), RyValueOf(PointAt(4, 0).get()),
                RyValueOf(PointAt(0, 3).get())}),
        triangle.out()));
    EXPECT_EQ(Formatted(triangle), "M0.000000 0.000000L4.000000 0.000000 0.000000 3.000000Z");
}

TEST(CanvasPathChanges, ChangesMakeNewValuesAndKeepTheOld)
{
    Value original = Parsed("M0 0 L1 1");
    // The changing calls replace the reference they are given. The extra retain gives them one to
    // replace, so that original keeps its own and can be compared afterwards.
    RyCustomValueRef path = RyValueRetain(original.get());
    // The move by (10,20) takes (1,1) to (11,21). The line added next goes to (0,0) itself, as it
    // comes after the translation.
    ASSERT_TRUE(RyCanvasPathTranslate(path, 10, 20));
    ASSERT_TRUE(RyCanvasPathLineTo(PointAt(0, 0), path));
    ASSERT_TRUE(RyCanvasPathClosePath(path));
    // Ownership is taken only after the last change, because path may name a different value after
    // each call.
    Value changed(path);
    EXPECT_EQ(Formatted(original), "M0.000000 0.000000L1.000000 1.000000");
    EXPECT_EQ(Formatted(changed), "M10.000000 20.000000L11.000000 21.000000 0.000000 0.000000Z");
    RyCustomValueRef kept = RyValueRetain(changed.get());
    // Three numbers are refused, and the failed call must leave kept naming the same value. The
    // test still owns that reference and releases it by hand.
    EXPECT_FALSE(RyCanvasPathScaleWithList(kept, Numbers({1, 2, 3})));
    EXPECT_EQ(TakeErrorMessage(), "Scale parameter must be a list of 1 or 2 numbers.");
    EXPECT_EQ(kept, changed.get());
    RyValueRelease(kept);
}

// A path value hashes as its path: the parsed outline of a rectangle, made apart from it, is the
// same value, and the paths of rectangles in other places hash differently.
TEST(CanvasPathShapes, RectanglePathsHashByWhereTheyAre)
{
    // The two rectangles have the same size and differ only by 1 in x, so a hash of width and
    // height alone would not tell them apart.
    Value rect, moved;
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(1, 2, 11, 22, rect.out()));
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(2, 2, 12, 22, moved.out()));
    Value path, elsewhere;
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, path.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(moved, elsewhere.out()));
    EXPECT_NE(RyValueHash(RyValueOf(path.get())), RyValueHash(RyValueOf(elsewhere.get())));
    Value parsed = Parsed(Formatted(path).c_str());
    // The path is still held while its text is parsed, and the parse must give that same object.
    // The equal hashes checked next follow from this.
    EXPECT_EQ(parsed.get(), path.get());
    EXPECT_EQ(RyValueHash(RyValueOf(parsed.get())), RyValueHash(RyValueOf(path.get())));
}

// A rectangle makes its path once and keeps it: every rectangle equal to it gives that path
// while it lives, and a change of the path leaves the rectangle's as it was.
TEST(CanvasPathShapes, ARectangleMakesItsPathOnce)
{
    Value rect, equal, other;
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(1, 2, 11, 22, rect.out()));
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(5, 5, 6, 6, other.out()));
    // The same edges given as a list. The assertion below makes sure both variables name one
    // rectangle, which the check on the shared path relies on.
    ASSERT_TRUE(RyCanvasRectangleMakeWithList(Numbers({1, 2, 11, 22}), equal.out()));
    ASSERT_EQ(rect.get(), equal.get());
    Value first, again, elsewhere;
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, first.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(equal, again.out()));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(other, elsewhere.out()));
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), elsewhere.get());
    const char *outline = "M1.000000 2.000000L11.000000 2.000000 11.000000 22.000000 1.000000 "
                          "22.000000Z";
    EXPECT_EQ(Formatted(first), outline);
    EXPECT_TRUE(RyValueIsEqualTo(RyValueOf(first.get()), RyValueOf(Parsed(outline).get())));
    // The retained reference is the one that the translation replaces, so again and first still
    // name the rectangle's own path.
    RyCustomValueRef moved = RyValueRetain(again.get());
    ASSERT_TRUE(RyCanvasPathTranslate(moved, 1, 0));
    Value translated(moved);
    EXPECT_EQ(Formatted(first), outline);
    Value third;
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, third.out()));
    EXPECT_EQ(third.get(), first.get());
    // The path outlives the rectangle it was made of.
    rect.reset(nullptr);
    equal.reset(nullptr);
    EXPECT_EQ(Formatted(first), outline);
}

// A rectangle's path draws through its outline until its graphics path is asked for. Each way of
// drawing it (filled, stroked, added to the current path, clipped to) sets the pixels that the
// same outline set as a path of its own does, at edges between pixels; the graphics path, once
// asked for, is the outline, and the value hashes and formats as before.
TEST(CanvasPathShapes, ARectanglesPathDrawsAsItsOutlineMadeAPath)
{
    using Draw = bool (*)(RyCustomValueRef path, RyCustomValueRef canvas);
    // In the clip case the path itself is never filled. It becomes the clip, and a rectangle over
    // the whole 30 by 20 canvas is filled through it, so the clip alone shapes the pixels.
    const Draw draws[] = {
        RyCanvasFillPath,
        [](RyCustomValueRef path, RyCustomValueRef canvas)
        { return RyCanvasSetStrokeWidth(1.5f, canvas) && RyCanvasStrokePath(path, canvas); },
        [](RyCustomValueRef path, RyCustomValueRef canvas)
        { return RyCanvasAddPath(path, canvas) && RyCanvasFill(canvas); },
        [](RyCustomValueRef path, RyCustomValueRef canvas)
        {
            Value whole, all;
            return RyCanvasClipToPath(path, canvas) &&
                   RyCanvasRectangleMakeWithLTRB(0, 0, 30, 20, whole.out()) &&
                   RyCanvasPathMakeWithRectangle(whole, all.out()) && RyCanvasFillPath(all, canvas);
        },
    };
    // The third number ends in 1 because 21.45 has no exact float; the nearest one prints as
    // 21.450001 with six decimals.
    const char *outline = "M3.300000 2.700000L21.450001 2.700000 21.450001 15.150000 3.300000 "
                          "15.150000Z";
    // A new canvas for each drawing keeps strokes, clips and current paths from carrying over.
    // Antialiasing is on so that edges between pixels give partly covered pixels, where a small
    // difference in the outline would show.
    auto pixels = [](Draw draw, RyCustomValueRef path)
    {
        Value canvas;
        EXPECT_TRUE(RyCanvasNewCanvasWithSize(Numbers({30, 20}), canvas.out()));
        EXPECT_TRUE(RyCanvasSetAntialias(true, canvas));
        EXPECT_TRUE(draw(path, canvas)) << TakeErrorMessage();
        RyOwned<RyData> data;
        EXPECT_TRUE(RyCanvasGetPixelDataOfCanvas(canvas, data.out()));
        const uint8_t *bytes = RyDataGetBytePtr(data);
        // The bytes are copied into the vector before data lets go of them at the end of the
        // function.
        return std::vector<uint8_t>(bytes, bytes + RyDataGetLength(data));
    };
    for (Draw draw : draws)
    {
        std::vector<uint8_t> through_outline;
        uint32_t hash = 0;
        {
            Value rect, path;
            ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(3.3f, 2.7f, 21.45f, 15.15f, rect.out()));
            ASSERT_TRUE(RyCanvasPathMakeWithRectangle(rect, path.out()));
            // The hash is taken before anything asks for the graphics path, so the later
            // comparison shows that building it changes nothing.
            hash = RyValueHash(RyValueOf(path.get()));
            // This must come before RyCanvasPathGetGPath below; after that call the drawing would
            // no longer go through the outline alone.
            through_outline = pixels(draw, path);
            EXPECT_EQ(Formatted(path), outline);
            RyGPathRef built = RyCanvasPathGetGPath(path);
            ASSERT_NE(built, nullptr);
            // A second request must return the graphics path already built.
            EXPECT_EQ(RyCanvasPathGetGPath(path), built);
            RyGPathRef expected = nullptr;
            ASSERT_TRUE(RyGPathCreateMutable(expected));
            // The size is computed in floats from the same edges, because the bounds hold a width
            // and height and not the far corner.
            RyGPathAddRectangle(expected, {3.3f, 2.7f, 21.45f - 3.3f, 15.15f - 2.7f});
            EXPECT_TRUE(RyGPathIsEqual(built, expected));
            RyGPathRelease(expected);
            EXPECT_EQ(RyValueHash(RyValueOf(path.get())), hash);
            EXPECT_EQ(Formatted(path), outline);
        }
        // Another rectangle made lets go of the one kept, and with it of its path, so the parsed
        // outline is a path of its own.
        Value other;
        ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(0, 0, 1, 1, other.out()));
        Value parsed = Parsed(outline);
        EXPECT_EQ(RyValueHash(RyValueOf(parsed.get())), hash);
        std::vector<uint8_t> through_path = pixels(draw, parsed);
        EXPECT_EQ(through_outline, through_path);
        // Two blank canvases would also compare equal. With four bytes for each of the 600 pixels,
        // 2400 zeros would mean that nothing was drawn.
        EXPECT_NE(std::count(through_path.begin(), through_path.end(), 0), ptrdiff_t(30 * 20 * 4));
    }
}

} // namespace
