// The canvas value, the current canvas, and the canvas's properties with their stack of saved
// records. Setting a property only records it and flags its group; the drawing half hands the
// flagged groups to the context just before an operation that needs them.
#include "modules/canvas/canvas_draw.h"

#include <cmath>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_draw_internal.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_paint.h"

namespace
{

// Larger off-screen canvases are refused before anything is allocated.
constexpr float kMaximumSide = 32767;
// 2 to the power 28, or 268435456 pixels, which is 1 GiB at four bytes each. The side limit alone
// would let through nearly four times as many.
constexpr double kMaximumPixels = double(1u << 28);
// Slot 0 holds the base record, so four saves fit before the array has to grow.
constexpr uint32_t kInitialRecords = 5;

// Owns one reference to the current canvas, or is null. Pushing hands the previous reference to
// the caller, who must give it back when popping.
RyCustomValueRef s_current = nullptr;

// Lets go of the three references a record owns and empties it, so that the slot keeps no stale
// pointers.
void ReleaseRecord(RyCanvasRecord &record)
{
    RyValueRelease(record.paint);
    RyValueRelease(record.font);
    RyValueRelease(record.dashes);
    record = RyCanvasRecord{};
}

void Destroy(RyValueRef value)
{
    RyCanvasState &state = RyCanvasPayload<RyCanvasState>(value);
    // The bound is inclusive because current is the index of the top record, not a count. Slots
    // above it own nothing: they were never filled or were emptied by a pop.
    for (uint32_t i = 0; i <= state.current; i++)
        ReleaseRecord(state.records[i]);
    RyMemoryDeleteArray(state.records);
    if (state.paint != nullptr) RyGPaintRelease(state.paint);
    RyGContextRelease(state.context);
}

// With release set, the caller gives up its reference and that same reference becomes the copy;
// otherwise one is added. Either way the copy is the same canvas, so drawing through one is seen
// through the other.
bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool Same(RyValueRef left, RyValueRef right)
{
    return left == right;
}

// Hashes the address to match Same, which compares identity: equal values must have equal hashes.
uint32_t Address(RyValueRef value)
{
    return RyHashPointer(value);
}

bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

bool IsSolid(RyCustomValueRef paint)
{
    return RyValueGetTypeInfo(RyValueOf(paint)) == kRyCanvasSolidPaintTypeInfo;
}

bool IsPattern(RyCustomValueRef paint)
{
    return RyValueGetTypeInfo(RyValueOf(paint)) == kRyCanvasPatternTypeInfo;
}

// An index with no name in the table gives the empty string. The result is retained in both cases,
// so the caller always has one reference to release.
bool GetName(RyCanvasNameTable table, uint32_t index, RyStringRef &r_name)
{
    RyNameRef name = RyCanvasNameTableGetName(table, index);
    r_name = RyValueRetain(name != nullptr ? RyNameGetString(name) : kRyEmptyString);
    return true;
}

// A known name sets the field and flags its group; an unknown one changes nothing.
bool SetName(RyCanvasNameTable table, RyStringRef name, uint32_t &x_field, uint16_t &x_dirty,
             uint16_t flag)
{
    uint32_t index{};
    // Still answers true, so a mistyped name is no error to the caller: the property just keeps
    // its value.
    if (!RyCanvasNameTableFind(table, name, index)) return true;
    x_field = index;
    x_dirty |= flag;
    return true;
}

// Sets a plain value in the top record and flags its group, even if the value is unchanged. It
// must not be used for paint, font or dashes, which are counted references that need a retain and
// a release.
template <typename T>
bool SetField(RyCustomValueRef canvas, T RyCanvasRecord::*field, T value, uint16_t flag)
{
    RyCanvasCurrentRecord(canvas).*field = value;
    RyCanvasOf(canvas).dirty |= flag;
    return true;
}

template <typename T> bool GetField(RyCustomValueRef canvas, T RyCanvasRecord::*field, T &r_value)
{
    r_value = RyCanvasCurrentRecord(canvas).*field;
    return true;
}

} // namespace

const RyValueCustomCallbacks kRyCanvasCanvasCallbacks = {
    kRyCustomTypeFlagUnique, Destroy, Copy, Same, Address, NoDescription, nullptr, nullptr};

// Duplicates the top record, so a save starts from the current properties and later changes leave
// the saved ones alone. On failure the stack is unchanged.
bool RyCanvasPushRecord(RyCustomValueRef canvas)
{
    RyCanvasState &state = RyCanvasOf(canvas);
    // True when the top record fills the last slot: with a capacity of 5 that is at current 4, so
    // the fifth push is the first to grow the array.
    if (state.current + 1 == state.capacity)
    {
        size_t count = state.capacity;
        // The resize takes its pointer and count by reference, hence the local copies. The state
        // takes them over only after success, so a failure leaves it as it was.
        void *records = state.records;
        if (!RyMemoryResizeArray(count + 1, sizeof(RyCanvasRecord), records, count)) return false;
        state.records = static_cast<RyCanvasRecord *>(records);
        state.capacity = uint32_t(count);
    }
    // Read only after the resize, which may have moved the array. The copy shares its paint, font
    // and dashes with the record below, and each record releases its own, so each needs its own
    // reference.
    RyCanvasRecord copy = state.records[state.current];
    RyValueRetain(copy.paint);
    RyValueRetain(copy.font);
    RyValueRetain(copy.dashes);
    state.records[++state.current] = copy;
    return true;
}

// The base record is never popped: with current at 0 this answers false and changes nothing, so
// there is a record to read at all times.
bool RyCanvasPopRecord(RyCustomValueRef canvas)
{
    RyCanvasState &state = RyCanvasOf(canvas);
    if (state.current == 0) return false;
    ReleaseRecord(state.records[state.current--]);
    // The context's own restore may have undone anything.
    state.dirty = kRyCanvasDirtyAll;
    return true;
}

// Builds the base record and then the value that owns it. Until the value exists, each failure has
// to undo the steps before it; r_canvas is written only on success.
bool RyCanvasCreate(RyGContextRef context, RyCustomValueRef &r_canvas)
{
    RyOwned<RyCustomValue> black;
    if (!RyCanvasSolidPaintCreateWithColor(RyCanvasDefaultColor(), black.out())) return false;
    RyCanvasRecord *records = nullptr;
    if (!RyMemoryNewArray(kInitialRecords, records)) return false;
    // The values are positional and must follow the order of the record's fields. Taking the paint
    // out of its owner moves that reference into the record, so it is not released when this
    // function returns.
    records[0] = RyCanvasRecord{black.take(),
                                kRyGFillRuleNonZero,
                                true,
                                1,
                                kRyGBlendModeSourceOver,
                                false,
                                kRyGImageFilterMedium,
                                nullptr,
                                0,
                                kRyGJoinStyleBevel,
                                kRyGCapStyleButt,
                                0,
                                RyValueRetain(kRyEmptyProperList),
                                0};
    RyCustomValueRef value = nullptr;
    if (!RyValueCreateCustom(kRyCanvasTypeInfo, sizeof(RyCanvasState), value))
    {
        // No canvas exists yet to own the record, so its references and the array have to be given
        // back here.
        ReleaseRecord(records[0]);
        RyMemoryDeleteArray(records);
        return false;
    }
    // Everything starts flagged, so the first drawing operation sends all the properties to the
    // context. The context is retained, which leaves the caller's own reference for the caller to
    // release.
    RyCanvasPayload<RyCanvasState>(RyValueOf(value)) = RyCanvasState{
        kRyCanvasDirtyAll, records, kInitialRecords, 0, RyGContextRetain(context), nullptr};
    r_canvas = value;
    return true;
}

// If the canvas cannot be made, the error is dropped and there is simply no current canvas;
// RyCanvasThisCanvas then throws when one is asked for. The previous canvas moves to r_previous
// and must go to the matching pop.
bool RyCanvasPushThisCanvas(RyGContextRef context, RyCustomValueRef &r_previous)
{
    RyCustomValueRef canvas = nullptr;
    if (!RyCanvasCreate(context, canvas)) RyErrorReset();
    r_previous = s_current;
    s_current = canvas;
    return true;
}

// Releases the canvas that the push made and takes back the previous one without a retain, since
// the push moved that reference out. Pushes and pops must therefore nest.
void RyCanvasPopThisCanvas(RyCustomValueRef previous)
{
    RyValueRelease(s_current);
    s_current = previous;
}

bool RyCanvasThisCanvas(RyCustomValueRef &r_canvas)
{
    if (s_current == nullptr) return RyErrorThrowGeneric(RySTR("no current canvas"));
    r_canvas = RyValueRetain(s_current);
    return true;
}

// Accepts an assignment and ignores it: the current canvas changes only through the push and pop
// above.
bool RyCanvasPretendToAssignToThisCanvas(RyCustomValueRef)
{
    return true;
}

bool RyCanvasNewCanvasWithSize(RyProperListRef size, RyCustomValueRef &r_canvas)
{
    float x = 0, y = 0;
    if (!RyCanvasReadScaleList(size, x, y)) return false;
    // Rounded up so that a partly covered pixel still has room: 10.2 by 5 makes a canvas of 11 by
    // 5. The limits below apply to the rounded sizes.
    float width = std::ceil(x), height = std::ceil(y);
    // Not (a < b) so that a NaN is refused too.
    if (!(width >= 1 && height >= 1 && width <= kMaximumSide && height <= kMaximumSide) ||
        double(width) * double(height) > kMaximumPixels)
        return RyErrorThrowGeneric(RySTR("could not create gcontext"));
    RyGContextRef context = nullptr;
    if (!RyGContextCreate(uint32_t(width), uint32_t(height), false, context))
        return RyErrorThrowGeneric(RySTR("could not create gcontext"));
    bool made = RyCanvasCreate(context, r_canvas);
    // The canvas has retained the context for itself, so this function's reference goes whether or
    // not the canvas was made; after a failure this is the last step of the clean-up.
    RyGContextRelease(context);
    return made;
}

bool RyCanvasGetPixelDataOfCanvas(RyCustomValueRef canvas, RyDataRef &r_data)
{
    RyGContextRef context = RyCanvasOf(canvas).context;
    uint32_t width = RyGContextGetWidth(context), height = RyGContextGetHeight(context);
    // Flushed first so that drawing still queued in the context is in the pixels read below.
    RyGContextFlush(context);
    const uint32_t *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    if (pixels == nullptr || uint64_t(width) * height * 4 > UINT32_MAX)
        return RyErrorThrowGeneric(RySTR("could not read canvas pixels"));
    // The check above has made sure that this size fits in 32 bits, as the length passed to the
    // data value must. The factors are widened before multiplying so that the product cannot wrap.
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; i++)
    {
        // Writes the highest byte first by shifting, so the order is the same on any machine:
        // 0x11223344 becomes 11, 22, 33, 44.
        uint32_t pixel = pixels[i];
        bytes[i * 4] = uint8_t(pixel >> 24);
        bytes[i * 4 + 1] = uint8_t(pixel >> 16);
        bytes[i * 4 + 2] = uint8_t(pixel >> 8);
        bytes[i * 4 + 3] = uint8_t(pixel);
    }
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
}

bool RyCanvasGetPixelWidthOfCanvas(RyCustomValueRef canvas, uint32_t &r_width)
{
    r_width = RyGContextGetWidth(RyCanvasOf(canvas).context);
    return true;
}

bool RyCanvasGetPixelHeightOfCanvas(RyCustomValueRef canvas, uint32_t &r_height)
{
    r_height = RyGContextGetHeight(RyCanvasOf(canvas).context);
    return true;
}

// The context is lent, not retained: it stays valid only as long as the canvas does.
RyGContextRef RyCanvasGetGContext(RyCustomValueRef canvas)
{
    return RyCanvasOf(canvas).context;
}

uint16_t RyCanvasGetDirtyFlags(RyCustomValueRef canvas)
{
    return RyCanvasOf(canvas).dirty;
}

// Properties.

bool RyCanvasGetPaint(RyCustomValueRef canvas, RyCustomValueRef &r_paint)
{
    r_paint = RyValueRetain(RyCanvasCurrentRecord(canvas).paint);
    return true;
}

bool RyCanvasSetPaint(RyCustomValueRef paint, RyCustomValueRef canvas)
{
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    // Retained before the old paint is released: if both are the same object and the record holds
    // its last reference, the other order would destroy it.
    RyValueRetain(paint);
    RyValueRelease(record.paint);
    record.paint = paint;
    RyCanvasOf(canvas).dirty |= kRyCanvasDirtyPaint;
    return true;
}

bool RyCanvasGetFillRuleAsString(RyCustomValueRef canvas, RyStringRef &r_rule)
{
    return GetName(kRyCanvasNameTableFillRules, RyCanvasCurrentRecord(canvas).fill_rule, r_rule);
}

bool RyCanvasSetFillRuleAsString(RyStringRef rule, RyCustomValueRef canvas)
{
    return SetName(kRyCanvasNameTableFillRules, rule, RyCanvasCurrentRecord(canvas).fill_rule,
                   RyCanvasOf(canvas).dirty, kRyCanvasDirtyFillRule);
}

bool RyCanvasGetAntialias(RyCustomValueRef canvas, bool &r_antialias)
{
    return GetField(canvas, &RyCanvasRecord::antialias, r_antialias);
}

bool RyCanvasSetAntialias(bool antialias, RyCustomValueRef canvas)
{
    return SetField(canvas, &RyCanvasRecord::antialias, antialias, kRyCanvasDirtyAntialias);
}

bool RyCanvasGetOpacity(RyCustomValueRef canvas, float &r_opacity)
{
    return GetField(canvas, &RyCanvasRecord::opacity, r_opacity);
}

bool RyCanvasSetOpacity(float opacity, RyCustomValueRef canvas)
{
    return SetField(canvas, &RyCanvasRecord::opacity, opacity, kRyCanvasDirtyOpacity);
}

bool RyCanvasGetBlendModeAsString(RyCustomValueRef canvas, RyStringRef &r_mode)
{
    return GetName(kRyCanvasNameTableBlendModes, RyCanvasCurrentRecord(canvas).blend_mode, r_mode);
}

bool RyCanvasSetBlendModeAsString(RyStringRef mode, RyCustomValueRef canvas)
{
    return SetName(kRyCanvasNameTableBlendModes, mode, RyCanvasCurrentRecord(canvas).blend_mode,
                   RyCanvasOf(canvas).dirty, kRyCanvasDirtyBlendMode);
}

bool RyCanvasGetStippled(RyCustomValueRef canvas, bool &r_stippled)
{
    return GetField(canvas, &RyCanvasRecord::stippled, r_stippled);
}

bool RyCanvasSetStippled(bool stippled, RyCustomValueRef canvas)
{
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    // Recorded even under another kind of paint. Setting a solid paint later flags the paint group
    // by itself, so the recorded value is picked up then.
    record.stippled = stippled;
    // Stippling reaches the context with a solid paint, when that paint is applied.
    if (IsSolid(record.paint)) RyCanvasOf(canvas).dirty |= kRyCanvasDirtyPaint;
    return true;
}

bool RyCanvasGetImageResizeQualityAsString(RyCustomValueRef canvas, RyStringRef &r_quality)
{
    return GetName(kRyCanvasNameTableImageResizeQualities,
                   RyCanvasCurrentRecord(canvas).image_resize_quality, r_quality);
}

bool RyCanvasSetImageResizeQualityAsString(RyStringRef quality, RyCustomValueRef canvas)
{
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    // The quality reaches the context with a pattern paint. Under any other paint the flag is 0,
    // so the name is recorded and nothing is marked for sending.
    uint16_t flag = IsPattern(record.paint) ? kRyCanvasDirtyPaint : 0;
    return SetName(kRyCanvasNameTableImageResizeQualities, quality, record.image_resize_quality,
                   RyCanvasOf(canvas).dirty, flag);
}

bool RyCanvasGetStrokeWidth(RyCustomValueRef canvas, float &r_width)
{
    return GetField(canvas, &RyCanvasRecord::stroke_width, r_width);
}

bool RyCanvasSetStrokeWidth(float width, RyCustomValueRef canvas)
{
    return SetField(canvas, &RyCanvasRecord::stroke_width, width, kRyCanvasDirtyStrokeWidth);
}

bool RyCanvasGetJoinStyleAsString(RyCustomValueRef canvas, RyStringRef &r_style)
{
    return GetName(kRyCanvasNameTableJoinStyles, RyCanvasCurrentRecord(canvas).join_style, r_style);
}

bool RyCanvasSetJoinStyleAsString(RyStringRef style, RyCustomValueRef canvas)
{
    return SetName(kRyCanvasNameTableJoinStyles, style, RyCanvasCurrentRecord(canvas).join_style,
                   RyCanvasOf(canvas).dirty, kRyCanvasDirtyJoinStyle);
}

bool RyCanvasGetCapStyleAsString(RyCustomValueRef canvas, RyStringRef &r_style)
{
    return GetName(kRyCanvasNameTableCapStyles, RyCanvasCurrentRecord(canvas).cap_style, r_style);
}

bool RyCanvasSetCapStyleAsString(RyStringRef style, RyCustomValueRef canvas)
{
    return SetName(kRyCanvasNameTableCapStyles, style, RyCanvasCurrentRecord(canvas).cap_style,
                   RyCanvasOf(canvas).dirty, kRyCanvasDirtyCapStyle);
}

bool RyCanvasGetMiterLimit(RyCustomValueRef canvas, float &r_limit)
{
    return GetField(canvas, &RyCanvasRecord::miter_limit, r_limit);
}

bool RyCanvasSetMiterLimit(float limit, RyCustomValueRef canvas)
{
    return SetField(canvas, &RyCanvasRecord::miter_limit, limit, kRyCanvasDirtyMiterLimit);
}

bool RyCanvasGetDashes(RyCustomValueRef canvas, RyProperListRef &r_dashes)
{
    r_dashes = RyValueRetain(RyCanvasCurrentRecord(canvas).dashes);
    return true;
}

bool RyCanvasSetDashes(RyProperListRef dashes, RyCustomValueRef canvas)
{
    // The list is taken whole or not at all: one element that is no number leaves the old dashes
    // in place, still answering true. An empty list passes, which is how dashes are cleared.
    uint32_t length = RyProperListGetLength(dashes);
    for (uint32_t i = 0; i < length; i++)
        if (RyValueGetTypeCode(RyProperListFetchElementAtIndex(dashes, i)) !=
            kRyValueTypeCodeNumber)
            return true;
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    RyValueRetain(dashes);
    RyValueRelease(record.dashes);
    record.dashes = dashes;
    RyCanvasOf(canvas).dirty |= kRyCanvasDirtyDashes;
    return true;
}

bool RyCanvasGetDashPhase(RyCustomValueRef canvas, float &r_phase)
{
    return GetField(canvas, &RyCanvasRecord::dash_phase, r_phase);
}

bool RyCanvasSetDashPhase(float phase, RyCustomValueRef canvas)
{
    // Shares the flag of the dash list, so a change to either marks both to be sent together.
    return SetField(canvas, &RyCanvasRecord::dash_phase, phase, kRyCanvasDirtyDashes);
}

bool RyCanvasGetClipBounds(RyCustomValueRef canvas, RyCustomValueRef &r_bounds)
{
    // Asked of the context each time, since the records hold no clip.
    return RyCanvasRectangleCreateWithGRectangle(
        RyGContextGetClipBounds(RyCanvasOf(canvas).context), r_bounds);
}

// State.

bool RyCanvasSaveState(RyCustomValueRef canvas)
{
    // The push can fail, so it comes before the context's save; the other order could leave the
    // context one level deeper than the records.
    if (!RyCanvasPushRecord(canvas)) return false;
    RyGContextSave(RyCanvasOf(canvas).context);
    return true;
}

bool RyCanvasRestoreState(RyCustomValueRef canvas)
{
    // With no saved record left, the context is not restored either, which keeps both stacks at
    // the same depth. A restore too many is ignored and is no error.
    if (RyCanvasPopRecord(canvas)) RyGContextRestore(RyCanvasOf(canvas).context);
    return true;
}

bool RyCanvasAlignmentEvaluate(int32_t horizontal, int32_t vertical, uint32_t &r_alignment)
{
    // Packs two positions from -1 to 1 into one value, horizontal in the low two bits and vertical
    // above them. -1 and -1 give 0, 0 and 0 give 4 + 1 = 5, and 1 and 1 give 8 + 2 = 10. A
    // horizontal value outside -1 to 2 would spill into the vertical bits.
    r_alignment = uint32_t(((vertical + 1) << 2) | (horizontal + 1));
    return true;
}
