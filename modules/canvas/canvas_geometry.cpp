// Rectangles, points and transforms of the canvas module. Every operation makes a new value and
// interns it, so equal geometry is one shared value that compares and hashes by its bytes (a
// rectangle by those of its edges: it also keeps the path made of it).
#include "modules/canvas/canvas_geometry.h"

#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_values_internal.h"

namespace
{

// Compares the stored bytes rather than the numbers, so 0 and -0 are two values, while a NaN
// equals one of the same bits. P has to be free of padding, whose bytes could differ between equal
// payloads.
template <typename P> bool BitsEqual(RyValueRef left, RyValueRef right)
{
    return left == right ||
           std::memcmp(&RyCanvasPayload<P>(left), &RyCanvasPayload<P>(right), sizeof(P)) == 0;
}

// Hashes the same bytes that BitsEqual compares. The two have to change together, or equal values
// could hash apart and be interned twice.
template <typename P> uint32_t BitsHash(RyValueRef value)
{
    return RyHashBytes(&RyCanvasPayload<P>(value), sizeof(P));
}

// An immutable value needs no duplicate: the copy is the value itself. With release set, the
// caller's reference passes to r_copy; otherwise r_copy gets one of its own.
bool CopyValue(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

// Leaves the payload's path out of the comparison. A rectangle that has gained a path would
// otherwise differ from a new one with the same edges, whose path is still null.
bool RectanglesEqual(RyValueRef left, RyValueRef right)
{
    return left == right || std::memcmp(&RyCanvasPayload<RyCanvasRectanglePayload>(left).rect,
                                        &RyCanvasPayload<RyCanvasRectanglePayload>(right).rect,
                                        sizeof(RyGRectangle)) == 0;
}

// Over the four coordinates' bits, as equality compares them, a word at a time: interning asks
// for the hash of each new rectangle as it is made and again as it goes.
uint32_t RectangleHash(RyValueRef value)
{
    // One word for each 32-bit coordinate; the assertion stops the build if the record ever
    // changes size, since the hash would then miss or overrun part of it.
    uint32_t words[4];
    static_assert(sizeof words == sizeof(RyGRectangle));
    std::memcpy(words, &RyCanvasPayload<RyCanvasRectanglePayload>(value).rect, sizeof words);
    uint32_t hash = 2166136261u;
    // Multiplying after each xor makes the order count, so {1, 2, 3, 4} and {2, 1, 3, 4} take
    // different paths through the loop.
    for (uint32_t word : words)
        hash = (hash ^ word) * 16777619u;
    // A product carries a word's high bits only upwards; the finish brings them down.
    hash = (hash ^ (hash >> 16)) * 0x85ebca6bu;
    // Xor-shifts and odd multipliers can be undone in 32 bits, so the finish merges no two hashes
    // that the loop kept apart.
    hash = (hash ^ (hash >> 13)) * 0xc2b2ae35u;
    return hash ^ (hash >> 16);
}

// The path is the one reference a rectangle owns. It starts out null, so a rectangle that never
// gained a path arrives here with null.
void DestroyRectangle(RyValueRef value)
{
    RyValueRelease(RyCanvasPayload<RyCanvasRectanglePayload>(value).path);
}

// Prints the two corners, not the stored size: {10, 20, 30, 40} reads "<rectangle (10, 20) - (40,
// 60)>".
bool DescribeRectangle(RyValueRef value, RyStringRef &r_description)
{
    const RyGRectangle &r = RyCanvasPayload<RyCanvasRectanglePayload>(value).rect;
    return RyStringFormat(r_description, "<rectangle (%g, %g) - (%g, %g)>", double(r.x),
                          double(r.y), double(r.x + r.width), double(r.y + r.height));
}

bool DescribePoint(RyValueRef value, RyStringRef &r_description)
{
    const RyGPoint &p = RyCanvasPayload<RyGPoint>(value);
    return RyStringFormat(r_description, "(%g, %g)", double(p.x), double(p.y));
}

// Stands in the transform's description slot: it reports that there is no text, leaves the output
// alone and throws nothing.
bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

// A reference into the shared value, not a copy. Writing to its rect would change the rectangle
// for every holder and leave it interned under a stale hash.
RyCanvasRectanglePayload &Payload(RyCustomValueRef rect)
{
    return RyCanvasPayload<RyCanvasRectanglePayload>(RyValueOf(rect));
}

// Returns a copy, which lets the setters edit the record freely before they make a new value of
// it.
RyGRectangle Rect(RyCustomValueRef value)
{
    return Payload(value).rect;
}

RyGPoint Point(RyCustomValueRef value)
{
    return RyCanvasPayload<RyGPoint>(RyValueOf(value));
}

RyGAffineTransform Matrix(RyCustomValueRef value)
{
    return RyCanvasPayload<RyGAffineTransform>(RyValueOf(value));
}

// Makes the new value before touching the variable, so a failure leaves x_rect as it was. On
// success the new reference passes to the variable.
bool SetRect(RyCustomValueRef &x_rect, RyGRectangle rect)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasRectangleCreateWithGRectangle(rect, value)) return false;
    RyCanvasReplace(x_rect, value);
    return true;
}

bool SetPoint(RyCustomValueRef &x_point, RyGPoint point)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasPointCreateWithGPoint(point, value)) return false;
    RyCanvasReplace(x_point, value);
    return true;
}

// The last step of each operation that changes a transform in place, with the same order as
// SetRect: create, then replace.
bool SetMatrix(RyCustomValueRef &x_transform, RyGAffineTransform matrix)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasTransformCreateWithGTransform(matrix, value)) return false;
    RyCanvasReplace(x_transform, value);
    return true;
}

// The arguments are factors, not angles: x' = x + skew x * y and y' = y + skew y * x. Skew(2, 0)
// takes (1, 3) to (7, 3).
RyGAffineTransform Skew(float x, float y)
{
    return RyGAffineTransform{1, y, x, 1, 0, 0};
}

// The parts a transform is made of: Tr ∘ R ∘ K ∘ S.
struct Parts
{
    // Factors for x, then y. They act first, so the skew works on coordinates already scaled.
    float scale[2];
    // The x and y factors in the order Skew takes them.
    float skew[2];
    // Degrees, between -180 and 180 when Decompose filled it in.
    float rotation;
    // Outermost, and so simply the matrix's tx and ty.
    float translation[2];
};

// Takes the rotation from where the x axis lands, undoes it, and reads scale and skew off what
// remains. For {0, 2, -3, 0, 5, 6} the angle is 90, the remainder is {2, 0, 0, 3}, and the parts
// are scale {2, 3}, skew {0, 0} and translation {5, 6}, up to rounding.
bool Decompose(RyGAffineTransform t, Parts &r_parts)
{
    // The translation is set aside so that undoing the rotation does not turn it too; the result
    // takes it from t.
    RyGAffineTransform plain{t.a, t.b, t.c, t.d, 0, 0};
    float radians = std::atan2(plain.b, plain.a);
    float degrees = radians * 180 / float(M_PI);
    // What is left is K ∘ S, whose entries are a = sx, b = ky * sx, c = kx * sy and d = sy. Hence
    // the skews are c / d and b / a.
    RyGAffineTransform u =
        RyGAffineTransformConcat(RyGAffineTransformMakeRotation(-degrees), plain);
    // Both entries are divisors in the next step. A matrix that sends the x axis to nothing has a
    // and b of 0 and stops here as well.
    if (u.a == 0 || u.d == 0) return RyCanvasThrow(kRyCanvasErrorTransformDecompose);
    r_parts = Parts{{u.a, u.d}, {u.c / u.d, u.b / u.a}, degrees, {t.tx, t.ty}};
    return true;
}

// Works from the inside out: each step puts its matrix on the left, to act after those before it.
// The order has to mirror Decompose, or reading a part and writing it back would alter the
// transform.
RyGAffineTransform Compose(const Parts &parts)
{
    RyGAffineTransform t = RyGAffineTransformMakeScale(parts.scale[0], parts.scale[1]);
    t = RyGAffineTransformConcat(Skew(parts.skew[0], parts.skew[1]), t);
    t = RyGAffineTransformConcat(RyGAffineTransformMakeRotation(parts.rotation), t);
    return RyGAffineTransformConcat(
        RyGAffineTransformMakeTranslation(parts.translation[0], parts.translation[1]), t);
}

// Decomposes first, so that an undecomposable transform reports that before a bad list.
template <typename Change> bool ChangeParts(RyCustomValueRef &x_transform, Change change)
{
    Parts parts{};
    // The change runs only on parts that were filled in, and may leave them half written when it
    // fails: they are local, and x_transform is still untouched.
    if (!Decompose(Matrix(x_transform), parts) || !change(parts)) return false;
    // The whole matrix is rebuilt, so entries that the change did not concern can still shift by a
    // rounding step.
    return SetMatrix(x_transform, Compose(parts));
}

// M goes on the right and acts first. With T a move by (10, 0) and M a scale by 2, the point (1,
// 0) goes to (2, 0) and then (12, 0); the other order would give (22, 0).
bool ConcatWith(RyCustomValueRef &x_transform, RyGAffineTransform m)
{
    return SetMatrix(x_transform, RyGAffineTransformConcat(Matrix(x_transform), m));
}

// Shared by the maker and the in-place form, so both accept the same lists and fail with the same
// error. r_m is written only on success.
bool TranslationOf(RyProperListRef list, RyGAffineTransform &r_m)
{
    float v[2]{};
    if (!RyCanvasReadFloatList(list, 2, kRyCanvasErrorTranslationListFormat, v)) return false;
    r_m = RyGAffineTransformMakeTranslation(v[0], v[1]);
    return true;
}

bool SkewOf(RyProperListRef list, RyGAffineTransform &r_m)
{
    float v[2]{};
    if (!RyCanvasReadFloatList(list, 2, kRyCanvasErrorSkewListFormat, v)) return false;
    r_m = Skew(v[0], v[1]);
    return true;
}

// Scale lists have a reader of their own, which is given no length or error code here, unlike the
// translation and skew lists.
bool ScaleOf(RyProperListRef list, RyGAffineTransform &r_m)
{
    float x = 0, y = 0;
    if (!RyCanvasReadScaleList(list, x, y)) return false;
    r_m = RyGAffineTransformMakeScale(x, y);
    return true;
}

} // namespace

// Equality and hash both look at the edges alone, as interning needs them to agree. This is the
// one table here with a destructor, for the path.
const RyValueCustomCallbacks kRyCanvasRectangleCallbacks = {
    0,       DestroyRectangle, CopyValue, RectanglesEqual, RectangleHash, DescribeRectangle,
    nullptr, nullptr};
// Plain floats own nothing, so there is no destructor. The whole payload is the value's identity.
const RyValueCustomCallbacks kRyCanvasPointCallbacks = {
    0,       nullptr, CopyValue, BitsEqual<RyGPoint>, BitsHash<RyGPoint>, DescribePoint,
    nullptr, nullptr};
const RyValueCustomCallbacks kRyCanvasTransformCallbacks = {0,
                                                            nullptr,
                                                            CopyValue,
                                                            BitsEqual<RyGAffineTransform>,
                                                            BitsHash<RyGAffineTransform>,
                                                            NoDescription,
                                                            nullptr,
                                                            nullptr};

namespace
{

// The rectangle made last, kept: drawing code makes the same rectangle over and over, and this
// answers it as the uniquing table would, without making a value to look it up with.
RyCustomValueRef s_last_rect = nullptr;

} // namespace

bool RyCanvasRectangleCreateWithGRectangle(RyGRectangle rect, RyCustomValueRef &r_rect)
{
    // The same byte test as RectanglesEqual, so the shortcut never joins two rectangles that
    // interning would keep apart, such as those with x of 0 and -0.
    if (s_last_rect != nullptr && std::memcmp(&Payload(s_last_rect).rect, &rect, sizeof rect) == 0)
    {
        // The caller gets a reference of its own; the kept rectangle holds on to its own.
        r_rect = RyValueRetain(s_last_rect);
        return true;
    }
    // Goes through a local, so a failure writes neither r_rect nor the kept rectangle.
    RyCustomValueRef made = nullptr;
    if (!RyCanvasValueCreate(kRyCanvasRectangleTypeInfo, RyCanvasRectanglePayload{rect, nullptr},
                             made))
        return false;
    // Two references are needed from here on: the extra one stays with s_last_rect, and the one
    // from creation goes to the caller.
    RyCanvasReplace(s_last_rect, RyValueRetain(made));
    r_rect = made;
    return true;
}

// Gives up the reference that s_last_rect holds. Clearing the pointer matters: a later creation
// would otherwise compare against a rectangle that may be gone.
void RyCanvasGeometryFinalize(void)
{
    RyValueRelease(s_last_rect);
    s_last_rect = nullptr;
}

bool RyCanvasPointCreateWithGPoint(RyGPoint point, RyCustomValueRef &r_point)
{
    return RyCanvasValueCreate(kRyCanvasPointTypeInfo, point, r_point);
}

bool RyCanvasTransformCreateWithGTransform(RyGAffineTransform transform,
                                           RyCustomValueRef &r_transform)
{
    return RyCanvasValueCreate(kRyCanvasTransformTypeInfo, transform, r_transform);
}

// Hands out a copy of the record, which stays valid after the value is released.
RyGRectangle RyCanvasRectangleGetGRectangle(RyCustomValueRef rect)
{
    return Rect(rect);
}

RyGPoint RyCanvasPointGetGPoint(RyCustomValueRef point)
{
    return Point(point);
}

RyGAffineTransform RyCanvasTransformGetGTransform(RyCustomValueRef transform)
{
    return Matrix(transform);
}

// Rectangles.

bool RyCanvasRectangleMakeWithLTRB(float left, float top, float right, float bottom,
                                   RyCustomValueRef &r_rect)
{
    // Edges 10, 20, 110, 70 become {10, 20, 100, 50}. A right edge below the left gives a negative
    // width, passed on as it is.
    return RyCanvasRectangleCreateWithGRectangle({left, top, right - left, bottom - top}, r_rect);
}

bool RyCanvasRectangleMakeWithList(RyProperListRef list, RyCustomValueRef &r_rect)
{
    // Kept in double so that the size is right even where the edges do not fit a float. Left
    // 16777217 and right 16777219 give width 2; narrowed first, they would be 16777216 and
    // 16777220 and give 4.
    double edges[4]{};
    // Checked before any element is fetched, so the indices 0 to 3 exist.
    if (RyProperListGetLength(list) != 4) return RyCanvasThrow(kRyCanvasErrorRectangleListFormat);
    for (uint32_t i = 0; i < 4; i++)
        if (!RyCanvasReadNumber(RyProperListFetchElementAtIndex(list, i), edges[i]))
            return RyCanvasThrow(kRyCanvasErrorRectangleListFormat);
    // The differences in double precision, then narrowed.
    return RyCanvasRectangleCreateWithGRectangle(
        {float(edges[0]), float(edges[1]), float(edges[2] - edges[0]), float(edges[3] - edges[1])},
        r_rect);
}

bool RyCanvasRectangleGetLeft(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).x;
    return true;
}

bool RyCanvasRectangleGetTop(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).y;
    return true;
}

// Computed, as the right edge is not stored, and so subject to rounding. Made from left -1 and
// right 16777216, the width rounds to 16777216 and the right edge reads 16777215.
bool RyCanvasRectangleGetRight(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).x + Rect(rect).width;
    return true;
}

bool RyCanvasRectangleGetBottom(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).y + Rect(rect).height;
    return true;
}

bool RyCanvasRectangleGetWidth(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).width;
    return true;
}

bool RyCanvasRectangleGetHeight(RyCustomValueRef rect, float &r_value)
{
    r_value = Rect(rect).height;
    return true;
}

// The width stays, so the right edge moves along: x 10 and width 30 with left set to 50 puts the
// right edge at 80.
bool RyCanvasRectangleSetLeft(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.x = value;
    return SetRect(x_rect, r);
}

bool RyCanvasRectangleSetTop(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.y = value;
    return SetRect(x_rect, r);
}

// Expressed as a new width, with the left edge fixed. With x 10, a right of 25 gives width 15 and
// a right of 4 gives -6.
bool RyCanvasRectangleSetRight(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.width = value - r.x;
    return SetRect(x_rect, r);
}

bool RyCanvasRectangleSetBottom(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.height = value - r.y;
    return SetRect(x_rect, r);
}

// The left edge stays and the right one moves.
bool RyCanvasRectangleSetWidth(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.width = value;
    return SetRect(x_rect, r);
}

bool RyCanvasRectangleSetHeight(float value, RyCustomValueRef &x_rect)
{
    RyGRectangle r = Rect(x_rect);
    r.height = value;
    return SetRect(x_rect, r);
}

// Points.

bool RyCanvasPointMake(float x, float y, RyCustomValueRef &r_point)
{
    return RyCanvasPointCreateWithGPoint({x, y}, r_point);
}

// A bad list ends the expression before the point is made, so r_point is not written.
bool RyCanvasPointMakeWithList(RyProperListRef list, RyCustomValueRef &r_point)
{
    float v[2]{};
    return RyCanvasReadFloatList(list, 2, kRyCanvasErrorPointListFormat, v) &&
           RyCanvasPointMake(v[0], v[1], r_point);
}

bool RyCanvasPointGetX(RyCustomValueRef point, float &r_value)
{
    r_value = Point(point).x;
    return true;
}

bool RyCanvasPointGetY(RyCustomValueRef point, float &r_value)
{
    r_value = Point(point).y;
    return true;
}

// The other coordinate is read from the old value before SetPoint replaces it.
bool RyCanvasPointSetX(float value, RyCustomValueRef &x_point)
{
    return SetPoint(x_point, {value, Point(x_point).y});
}

bool RyCanvasPointSetY(float value, RyCustomValueRef &x_point)
{
    return SetPoint(x_point, {Point(x_point).x, value});
}

// Transforms, made.

bool RyCanvasTransformMakeIdentity(RyCustomValueRef &r_transform)
{
    // Shares the default transform instead of making a value; the caller still owns a reference
    // and releases it as any other.
    r_transform = RyValueRetain(RyCanvasDefaultTransform());
    return true;
}

// A factor of 0 is accepted here, but the result can be neither inverted nor read as parts.
bool RyCanvasTransformMakeScale(float x, float y, RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform(RyGAffineTransformMakeScale(x, y), r_transform);
}

bool RyCanvasTransformMakeScaleWithList(RyProperListRef list, RyCustomValueRef &r_transform)
{
    RyGAffineTransform m{};
    return ScaleOf(list, m) && RyCanvasTransformCreateWithGTransform(m, r_transform);
}

// Any angle is taken, but only the matrix is kept: a rotation of 450 later reads back as 90, up to
// rounding.
bool RyCanvasTransformMakeRotation(float rotation, RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform(RyGAffineTransformMakeRotation(rotation),
                                                 r_transform);
}

bool RyCanvasTransformMakeTranslation(float x, float y, RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform(RyGAffineTransformMakeTranslation(x, y),
                                                 r_transform);
}

bool RyCanvasTransformMakeTranslationWithList(RyProperListRef list, RyCustomValueRef &r_transform)
{
    RyGAffineTransform m{};
    return TranslationOf(list, m) && RyCanvasTransformCreateWithGTransform(m, r_transform);
}

// When x * y is 1 the plane collapses onto a line, as the determinant is 1 - x * y. Skew (1, 1)
// can be made but has no inverse.
bool RyCanvasTransformMakeSkew(float x, float y, RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform(Skew(x, y), r_transform);
}

bool RyCanvasTransformMakeSkewWithList(RyProperListRef list, RyCustomValueRef &r_transform)
{
    RyGAffineTransform m{};
    return SkewOf(list, m) && RyCanvasTransformCreateWithGTransform(m, r_transform);
}

// Stores the six entries unchecked, so a singular matrix is a valid transform until its inverse or
// parts are asked for.
bool RyCanvasTransformMakeWithMatrixValues(float a, float b, float c, float d, float tx, float ty,
                                           RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform({a, b, c, d, tx, ty}, r_transform);
}

bool RyCanvasTransformMakeWithMatrixAsList(RyProperListRef list, RyCustomValueRef &r_transform)
{
    float v[6]{};
    return RyCanvasReadFloatList(list, 6, kRyCanvasErrorTransformMatrixListFormat, v) &&
           RyCanvasTransformMakeWithMatrixValues(v[0], v[1], v[2], v[3], v[4], v[5], r_transform);
}

// Transforms, read and written as parts.

bool RyCanvasTransformGetMatrixAsList(RyCustomValueRef transform, RyProperListRef &r_list)
{
    // Reads the raw entries without decomposing, so it also works for matrices that have no parts.
    RyGAffineTransform t = Matrix(transform);
    const float v[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    return RyCanvasFloatListCreate(v, 6, r_list);
}

// The old matrix is never read, which makes this a way out of a transform that cannot be
// decomposed.
bool RyCanvasTransformSetMatrixAsList(RyProperListRef list, RyCustomValueRef &x_transform)
{
    float v[6]{};
    return RyCanvasReadFloatList(list, 6, kRyCanvasErrorTransformMatrixListFormat, v) &&
           SetMatrix(x_transform, {v[0], v[1], v[2], v[3], v[4], v[5]});
}

bool RyCanvasTransformGetInverse(RyCustomValueRef transform, RyCustomValueRef &r_inverse)
{
    // A singular matrix has no inverse; handing out one of infinities would poison every point
    // drawn through it.
    RyGAffineTransform t = Matrix(transform);
    RyGAffineTransform inverse = RyGAffineTransformInvert(t);
    // Catches what the determinant test misses. A scale of (1e-39, 1) has a determinant that is
    // not 0, yet its inverse needs 1e39, past the largest float; NaN entries also fail only here.
    bool finite = std::isfinite(inverse.a) && std::isfinite(inverse.b) &&
                  std::isfinite(inverse.c) && std::isfinite(inverse.d) &&
                  std::isfinite(inverse.tx) && std::isfinite(inverse.ty);
    if (t.a * t.d - t.b * t.c == 0 || !finite)
        return RyErrorThrowGeneric(RySTR("transform is not invertible"));
    return RyCanvasTransformCreateWithGTransform(inverse, r_inverse);
}

// Mirroring shows in the y factor: {-1, 0, 0, 1, 0, 0} reads as scale {1, -1} with a rotation of
// 180, not as scale {-1, 1}.
bool RyCanvasTransformGetScaleAsList(RyCustomValueRef transform, RyProperListRef &r_list)
{
    Parts parts{};
    return Decompose(Matrix(transform), parts) && RyCanvasFloatListCreate(parts.scale, 2, r_list);
}

bool RyCanvasTransformSetScaleAsList(RyProperListRef list, RyCustomValueRef &x_transform)
{
    return ChangeParts(x_transform, [&](Parts &parts)
                       { return RyCanvasReadScaleList(list, parts.scale[0], parts.scale[1]); });
}

// The angle comes from atan2, so a rotation set as 270 reads back as -90.
bool RyCanvasTransformGetRotation(RyCustomValueRef transform, float &r_rotation)
{
    Parts parts{};
    if (!Decompose(Matrix(transform), parts)) return false;
    r_rotation = parts.rotation;
    return true;
}

// Replaces the angle and keeps the other parts, where RyCanvasTransformRotate turns further from
// the present one.
bool RyCanvasTransformSetRotation(float rotation, RyCustomValueRef &x_transform)
{
    return ChangeParts(x_transform,
                       [&](Parts &parts)
                       {
                           parts.rotation = rotation;
                           return true;
                       });
}

// The x axis defines the rotation, so a y skew turns up as rotation. Skew (0, 1) reads as rotation
// 45, scale {1.414, 0.707} and skew {1, 0}, up to rounding.
bool RyCanvasTransformGetSkewAsList(RyCustomValueRef transform, RyProperListRef &r_list)
{
    Parts parts{};
    return Decompose(Matrix(transform), parts) && RyCanvasFloatListCreate(parts.skew, 2, r_list);
}

bool RyCanvasTransformSetSkewAsList(RyProperListRef list, RyCustomValueRef &x_transform)
{
    return ChangeParts(
        x_transform, [&](Parts &parts)
        { return RyCanvasReadFloatList(list, 2, kRyCanvasErrorSkewListFormat, parts.skew); });
}

// Goes through Decompose like the other parts, and so fails for an undecomposable matrix although
// tx and ty are copied as they stand.
bool RyCanvasTransformGetTranslationAsList(RyCustomValueRef transform, RyProperListRef &r_list)
{
    Parts parts{};
    return Decompose(Matrix(transform), parts) &&
           RyCanvasFloatListCreate(parts.translation, 2, r_list);
}

// Sets the offset outright; RyCanvasTransformTranslate adds one that passes through the transform
// first.
bool RyCanvasTransformSetTranslationAsList(RyProperListRef list, RyCustomValueRef &x_transform)
{
    return ChangeParts(x_transform,
                       [&](Parts &parts) {
                           return RyCanvasReadFloatList(
                               list, 2, kRyCanvasErrorTranslationListFormat, parts.translation);
                       });
}

// Transforms, changed.

bool RyCanvasTransformConcat(RyCustomValueRef &x_transform, RyCustomValueRef other)
{
    // Both matrices are copied out before the variable is replaced, so other may be the very value
    // x_transform holds.
    return ConcatWith(x_transform, Matrix(other));
}

// Scales ahead of the present transform, so its tx and ty stay as they are.
bool RyCanvasTransformScale(RyCustomValueRef &x_transform, float x, float y)
{
    return ConcatWith(x_transform, RyGAffineTransformMakeScale(x, y));
}

// The list is read first; a bad one leaves x_transform unchanged.
bool RyCanvasTransformScaleWithList(RyCustomValueRef &x_transform, RyProperListRef list)
{
    RyGAffineTransform m{};
    return ScaleOf(list, m) && ConcatWith(x_transform, m);
}

bool RyCanvasTransformRotate(RyCustomValueRef &x_transform, float rotation)
{
    return ConcatWith(x_transform, RyGAffineTransformMakeRotation(rotation));
}

// The offset is subject to the present transform: after a scale by 2, translating by (5, 0) raises
// tx by 10.
bool RyCanvasTransformTranslate(RyCustomValueRef &x_transform, float x, float y)
{
    return ConcatWith(x_transform, RyGAffineTransformMakeTranslation(x, y));
}

bool RyCanvasTransformTranslateWithList(RyCustomValueRef &x_transform, RyProperListRef list)
{
    RyGAffineTransform m{};
    return TranslationOf(list, m) && ConcatWith(x_transform, m);
}

bool RyCanvasTransformSkew(RyCustomValueRef &x_transform, float x, float y)
{
    return ConcatWith(x_transform, Skew(x, y));
}

bool RyCanvasTransformSkewWithList(RyCustomValueRef &x_transform, RyProperListRef list)
{
    RyGAffineTransform m{};
    return SkewOf(list, m) && ConcatWith(x_transform, m);
}

// Leaves both operands alone. Swapping them generally gives another transform, as right acts
// first.
bool RyCanvasTransformMultiply(RyCustomValueRef left, RyCustomValueRef right,
                               RyCustomValueRef &r_transform)
{
    return RyCanvasTransformCreateWithGTransform(
        RyGAffineTransformConcat(Matrix(left), Matrix(right)), r_transform);
}
