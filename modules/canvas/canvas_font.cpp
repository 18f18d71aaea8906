// Fonts and text. A font value is identity: two values are equal only when they are one, and
// each holds its own reference to the font cache's record. The canvas's default font is made on
// first use and kept for the rest of the process, as every canvas shares it.
#include "modules/canvas/canvas_font.h"

#include <cmath>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_draw_internal.h"
#include "modules/canvas/canvas_geometry.h"

namespace
{

// Fonts are custom values around records of a font cache that is reached through this table of
// hooks. CreateFont is the single place where a value is made; setters go through it for a new
// font and then replace the caller's. Text operations on a canvas ask CanvasFont for the font,
// which fills in the shared default if there is none, and then measure or draw with its record.
// The hooks must be installed first, because the measuring and drawing ones are called without a
// check.
RyCanvasFontHooks s_hooks = {};
// Holds one reference of its own; each canvas record that uses the default takes another.
RyCustomValueRef s_default_font = nullptr;

constexpr uint32_t kBold = 1;
constexpr uint32_t kItalic = 2;

// Owns a reference to the cache's record and one to the name, both given back in Destroy. The
// style is a set of the kBold and kItalic bits.
struct Payload
{
    void *font;
    RyNameRef name = nullptr;
    uint32_t style;
    // The size as asked for, which may exceed the one given to the cache: for 70000 the cache gets
    // 65535, but this field and the getter keep 70000.
    uint32_t size;
};

const Payload &FontOf(RyCustomValueRef font)
{
    return RyCanvasPayload<Payload>(RyValueOf(font));
}

void Destroy(RyValueRef value)
{
    Payload &font = RyCanvasPayload<Payload>(value);
    if (font.font != nullptr && s_hooks.release != nullptr) s_hooks.release(font.font);
    RyValueRelease(font.name);
}

bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool Same(RyValueRef left, RyValueRef right)
{
    return left == right;
}

// Hashes the cache's record, not the value. Two values sharing one record hash alike though Same
// finds them unequal, which a hash table allows.
uint32_t Hash(RyValueRef value)
{
    return RyHashPointer(RyCanvasPayload<Payload>(value).font);
}

bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

bool NoFonts()
{
    return RyErrorThrowGeneric(RySTR("no fonts"));
}

// Obtains a record from the cache and wraps it in a value that owns it. r_font is written on
// success alone, which lets CanvasFont pass the shared default directly.
bool CreateFont(RyNameRef name, uint32_t style, uint32_t size, RyCustomValueRef &r_font)
{
    if (s_hooks.create == nullptr) return NoFonts();
    // Sizes past what the font cache keeps are held to its largest.
    uint16_t points = uint16_t(size > UINT16_MAX ? UINT16_MAX : size);
    void *font = nullptr;
    // An error already raised by the hook is kept; the generic one is thrown just when the hook
    // failed silently.
    if (!s_hooks.create(name, style, points, font))
        return RyErrorIsPending() ? false : RyErrorThrowGeneric(RySTR("could not make font"));
    RyCustomValueRef value = nullptr;
    if (!RyValueCreateCustom(kRyCanvasFontTypeInfo, sizeof(Payload), value))
    {
        // No value exists yet to own the record, so Destroy will not run and the record must be
        // released by hand.
        s_hooks.release(font);
        return false;
    }
    // The name is retained because the caller's reference may end soon: CreateNamed drops its own
    // on return.
    RyCanvasPayload<Payload>(RyValueOf(value)) = Payload{font, RyValueRetain(name), style, size};
    r_font = value;
    return true;
}

bool CreateNamed(RyStringRef text, uint32_t style, uint32_t size, RyCustomValueRef &r_font)
{
    RyOwned<RyName> name;
    return RyNameCreate(text, name.out()) && CreateFont(name, style, size, r_font);
}

// The new font is made before the old one is replaced. That keeps x_font intact on failure, and
// keeps alive a name borrowed from the old font until CreateFont has retained it.
bool Replace(RyCustomValueRef &x_font, RyNameRef name, uint32_t style, uint32_t size)
{
    RyCustomValueRef value = nullptr;
    if (!CreateFont(name, style, size, value)) return false;
    RyCanvasReplace(x_font, value);
    return true;
}

// Changes one style bit and leaves the other: from bold italic, 3, turning bold off gives 3 & ~1 =
// 2.
uint32_t WithFlag(uint32_t style, uint32_t flag, bool on)
{
    return on ? style | flag : style & ~flag;
}

// The canvas's font, the default one when none was set.
bool CanvasFont(RyCustomValueRef canvas, RyCustomValueRef &r_font)
{
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    if (record.font == nullptr)
    {
        // If making the default fails, the pointer stays null and the next call tries again.
        if (s_default_font == nullptr && !CreateNamed(RySTR("Helvetica"), 0, 12, s_default_font))
            return false;
        // The record needs its own reference, because RyCanvasSetFont releases whatever the record
        // holds.
        record.font = RyValueRetain(s_default_font);
    }
    r_font = record.font;
    return true;
}

// The baseline lies at y = 0, so the top is negative: ascent 9 and descent 3 give y = -9 and
// height 12. The transform affects the measured width alone.
RyGRectangle Typographic(const Payload &font, RyStringRef text, const RyGAffineTransform &t)
{
    float ascent = s_hooks.ascent(font.font), descent = s_hooks.descent(font.font);
    return {0, -ascent, s_hooks.measure(font.font, text, t), ascent + descent};
}

bool ImageBounds(const Payload &font, RyStringRef text, const RyGAffineTransform &t,
                 RyCustomValueRef &r_rect)
{
    RyGRectangle bounds{};
    if (!s_hooks.image_bounds(font.font, text, t, bounds))
        return RyErrorThrowGeneric(RySTR("could not measure text"));
    return RyCanvasRectangleCreateWithGRectangle(bounds, r_rect);
}

RyGAffineTransform DeviceTransform(RyCustomValueRef canvas)
{
    return RyGContextGetDeviceTransform(RyCanvasOf(canvas).context);
}

} // namespace

const RyValueCustomCallbacks kRyCanvasFontCallbacks = {0,    Destroy,       Copy,    Same,
                                                       Hash, NoDescription, nullptr, nullptr};

void RyCanvasInstallFontHooks(const RyCanvasFontHooks &hooks)
{
    // The table is copied, so the caller's struct need not outlive the call.
    s_hooks = hooks;
}

bool RyCanvasFontMake(RyStringRef name, RyCustomValueRef &r_font)
{
    return CreateNamed(name, 0, 12, r_font);
}

bool RyCanvasFontMakeWithStyle(RyStringRef name, bool bold, bool italic, RyCustomValueRef &r_font)
{
    return CreateNamed(name, (bold ? kBold : 0) | (italic ? kItalic : 0), 12, r_font);
}

bool RyCanvasFontMakeWithSize(RyStringRef name, bool bold, bool italic, uint32_t size,
                              RyCustomValueRef &r_font)
{
    return CreateNamed(name, (bold ? kBold : 0) | (italic ? kItalic : 0), size, r_font);
}

bool RyCanvasFontGetName(RyCustomValueRef font, RyStringRef &r_name)
{
    r_name = RyValueRetain(RyNameGetString(FontOf(font).name));
    return true;
}

bool RyCanvasFontGetBold(RyCustomValueRef font, bool &r_bold)
{
    r_bold = (FontOf(font).style & kBold) != 0;
    return true;
}

bool RyCanvasFontGetItalic(RyCustomValueRef font, bool &r_italic)
{
    r_italic = (FontOf(font).style & kItalic) != 0;
    return true;
}

bool RyCanvasFontGetSize(RyCustomValueRef font, uint32_t &r_size)
{
    r_size = FontOf(font).size;
    return true;
}

bool RyCanvasFontSetName(RyStringRef name, RyCustomValueRef &x_font)
{
    RyOwned<RyName> key;
    return RyNameCreate(name, key.out()) &&
           Replace(x_font, key, FontOf(x_font).style, FontOf(x_font).size);
}

bool RyCanvasFontSetBold(bool bold, RyCustomValueRef &x_font)
{
    const Payload &font = FontOf(x_font);
    // The reference points into the old font, which may be gone once Replace returns, so it must
    // not be used after this call. The same holds for the italic and size setters.
    return Replace(x_font, font.name, WithFlag(font.style, kBold, bold), font.size);
}

bool RyCanvasFontSetItalic(bool italic, RyCustomValueRef &x_font)
{
    const Payload &font = FontOf(x_font);
    return Replace(x_font, font.name, WithFlag(font.style, kItalic, italic), font.size);
}

bool RyCanvasFontSetSize(uint32_t size, RyCustomValueRef &x_font)
{
    const Payload &font = FontOf(x_font);
    return Replace(x_font, font.name, font.style, size);
}

// With no handle hook the result is null and the call still succeeds, so callers must check the
// handle itself.
bool RyCanvasFontGetHandle(RyCustomValueRef font, void *&r_handle)
{
    r_handle = s_hooks.handle != nullptr ? s_hooks.handle(FontOf(font).font) : nullptr;
    return true;
}

bool RyCanvasFontMeasureTextTypographicBounds(RyStringRef text, RyCustomValueRef font,
                                              RyCustomValueRef &r_rect)
{
    return RyCanvasRectangleCreateWithGRectangle(
        Typographic(FontOf(font), text, RyGAffineTransformMakeIdentity()), r_rect);
}

bool RyCanvasFontMeasureTextImageBounds(RyStringRef text, RyCustomValueRef font,
                                        RyCustomValueRef &r_rect)
{
    return ImageBounds(FontOf(font), text, RyGAffineTransformMakeIdentity(), r_rect);
}

bool RyCanvasFontMeasureTextTypographicBoundsOnCanvas(RyStringRef text, RyCustomValueRef canvas,
                                                      RyCustomValueRef &r_rect)
{
    return RyCanvasMeasureText(text, canvas, r_rect);
}

bool RyCanvasFontMeasureTextImageBoundsOnCanvas(RyStringRef text, RyCustomValueRef canvas,
                                                RyCustomValueRef &r_rect)
{
    RyCustomValueRef font = nullptr;
    return CanvasFont(canvas, font) &&
           ImageBounds(FontOf(font), text, DeviceTransform(canvas), r_rect);
}

// Even this getter can change the canvas: with no font set, it makes and stores the default.
bool RyCanvasGetFont(RyCustomValueRef canvas, RyCustomValueRef &r_font)
{
    RyCustomValueRef font = nullptr;
    if (!CanvasFont(canvas, font)) return false;
    r_font = RyValueRetain(font);
    return true;
}

bool RyCanvasSetFont(RyCustomValueRef font, RyCustomValueRef canvas)
{
    RyCanvasRecord &record = RyCanvasCurrentRecord(canvas);
    // Retain comes before release, since the font given may be the one the record already holds
    // and its last reference could otherwise go.
    RyValueRetain(font);
    RyValueRelease(record.font);
    record.font = font;
    return true;
}

bool RyCanvasFillText(RyStringRef text, RyCustomValueRef point, RyCustomValueRef canvas)
{
    RyCustomValueRef font = nullptr;
    if (!CanvasFont(canvas, font)) return false;
    // The hook draws in the context's fill paint, so the canvas's properties are applied to the
    // context first.
    RyCanvasApplyProperties(canvas);
    s_hooks.draw(FontOf(font).font, RyCanvasOf(canvas).context, text,
                 RyCanvasPointGetGPoint(point));
    return true;
}

bool RyCanvasFillTextAligned(RyStringRef text, uint32_t alignment, RyCustomValueRef rect,
                             RyCustomValueRef canvas)
{
    // The low two bits give the column and the next two the row, each shifted to -1, 0 or 1. Code
    // 6 is binary 0110: horizontal 2 - 1 = 1, right, and vertical 1 - 1 = 0, centred. A pair of 3
    // becomes 2, which the next line turns into a successful no-op.
    int32_t horizontal = int32_t(alignment & 3) - 1, vertical = int32_t((alignment >> 2) & 3) - 1;
    if (horizontal > 1 || vertical > 1) return true;
    RyCustomValueRef font = nullptr;
    if (!CanvasFont(canvas, font)) return false;
    const Payload &f = FontOf(font);
    RyGRectangle r = RyCanvasRectangleGetGRectangle(rect);
    float width = std::round(s_hooks.measure(f.font, text, DeviceTransform(canvas)));
    float ascent = s_hooks.ascent(f.font), descent = s_hooks.descent(f.font);
    // In a rectangle 100 wide, text 41 wide starts at 0, 29.5 or 59. Text wider than the rectangle
    // gives a negative offset when centred or right-aligned.
    float dx = horizontal < 0 ? 0 : horizontal == 0 ? (r.width - width) * 0.5f : r.width - width;
    // This is the baseline, not the top of the text. With ascent 9, descent 3 and height 30 it
    // lies at 9, 9 + 18 / 2 = 18, or 30 - 3 = 27.
    float dy = vertical < 0    ? ascent
               : vertical == 0 ? ascent + (r.height - (ascent + descent)) * 0.5f
                               : r.height - descent;
    RyCanvasApplyProperties(canvas);
    // Just the offsets are cut to whole units, towards zero, so 29.5 becomes 29; a fraction in the
    // rectangle's own origin is kept.
    s_hooks.draw(f.font, RyCanvasOf(canvas).context, text,
                 {r.x + std::trunc(dx), r.y + std::trunc(dy)});
    return true;
}

bool RyCanvasMeasureText(RyStringRef text, RyCustomValueRef canvas, RyCustomValueRef &r_rect)
{
    RyCustomValueRef font = nullptr;
    return CanvasFont(canvas, font) &&
           RyCanvasRectangleCreateWithGRectangle(
               Typographic(FontOf(font), text, DeviceTransform(canvas)), r_rect);
}

// Must run while the release hook still works, as this may drop the last reference and so reach
// Destroy. Clearing the pointer lets CanvasFont make a new default if asked again.
void RyCanvasFontFinalize(void)
{
    RyValueRelease(s_default_font);
    s_default_font = nullptr;
}
