// The image drawn into a context: a transform maps the representation into the rectangle
// (turned by the angle, scaled when the sizes differ), the resize quality picks the filter,
// and frames are asked for at the density the device needs. Every drawing path ends in DrawRep,
// which also starts an armed animation. A file that is not there draws as a stipple.
#include <cmath>
#include <numbers>

#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "graphics/context.h"
#include "graphics/paint.h"
#include "objects/appearance/geometry.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/context.h"
#include "stack/drawing/image_descriptor.h"

namespace
{

// Quality 0 and values above 2 both mean no filtering.
RyGImageFilter FilterOf(uint8_t quality)
{
    return quality == 1   ? kRyGImageFilterMedium
           : quality == 2 ? kRyGImageFilterHigh
                          : kRyGImageFilterNone;
}

// A side of rotated bounds, up to the next whole pixel; the float error of sines at right
// angles (cos 90° is 6e-17, not 0) must not add a pixel.
uint16_t Side(double length)
{
    // A picture 50 high turned by 90° gives about 50.000000000000006, which stays 50, while 111.6
    // still becomes 112.
    return uint16_t(std::ceil(length - 1e-6));
}

// Half of a size change, as the stored rectangle moves to keep its centre.
int16_t HalfShift(uint16_t old_size, uint16_t new_size)
{
    // The shift rounds down, and the extra step for odd to even makes a change and its reverse
    // cancel: 5 to 4 gives 0 + 1 = 1, and 4 back to 5 gives -1. Without it the rectangle would
    // creep each time its size went back and forth.
    auto shift = int16_t(int16_t(old_size - new_size) >> 1);
    if ((old_size & 1) != 0 && (new_size & 1) == 0) shift++;
    return shift;
}

} // namespace

// With no geometry to be had, the rectangle's own size stands in, so the callers see equal sizes
// and apply no scaling.
void RyImage::GetContentSize(uint32_t &r_width, uint32_t &r_height) const
{
    if (GetGeometry(r_width, r_height)) return;
    r_width = GetRect().width;
    r_height = GetRect().height;
}

// Sets m_transform and m_has_transform for an angle in degrees, and may change the object's
// rectangle as well. With the location locked, the turned picture is squeezed into the present
// rectangle; unlocked, the rectangle takes the size of the turned bounds and keeps its centre.
void RyImage::ComputeRotationTransform(uint16_t angle)
{
    uint32_t w, h;
    GetContentSize(w, h);
    RyRectangle rect = GetRect();
    bool locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
    uint16_t width = uint16_t(w), height = uint16_t(h);
    // If none of this applies, width and height are still the content's own, so an unlocked,
    // unturned image goes back to its natural size further down.
    if (angle != 0 || (locked && (w != rect.width || h != rect.height)) || m_flips != 0)
    {
        double radians = angle * std::numbers::pi / 180;
        double cw = std::fabs(std::cos(radians)), sw = std::fabs(std::sin(radians));
        // The bounding box of the turned content: 100 by 50 at 30° gives 25 + 86.6, so 112 wide,
        // and 50 + 43.3, so 94 high.
        width = Side(h * sw + w * cw);
        height = Side(sw * w + h * cw);
        RyGAffineTransform t =
            RyGAffineTransformMakeTranslation(-float(w) * 0.5f, -float(h) * 0.5f);
        // The content's centre was moved to the origin first, so both the turn and the flips work
        // about the centre; the translation after them puts it in the middle of the new bounds.
        t = RyGAffineTransformPostRotate(t, -float(angle));
        if (m_flips != 0)
            t = RyGAffineTransformPostScale(t, IsFlipped(true) ? -1.0f : 1.0f,
                                            IsFlipped(false) ? -1.0f : 1.0f);
        t = RyGAffineTransformPostTranslate(t, width * 0.5f, height * 0.5f);
        if (locked)
        {
            // Scaling comes last, when the picture already fills its turned bounds. Taking over
            // the rectangle's size then makes the comparison below equal, so a locked rectangle is
            // never changed.
            t = RyGAffineTransformPostScale(t, float(rect.width) / width,
                                            float(rect.height) / height);
            width = rect.width;
            height = rect.height;
        }
        m_transform = t;
        m_has_transform = true;
    }
    else
        m_has_transform = false;
    if (width == rect.width && height == rect.height) return;
    // 100 by 50 at the origin, turned by 90°, becomes 50 by 100: x moves by 25 and y by -25, and
    // the centre stays at 50, 25.
    rect.x = int16_t(rect.x + HalfShift(rect.width, width));
    rect.y = int16_t(rect.y + HalfShift(rect.height, height));
    rect.width = width;
    rect.height = height;
    SetRect(rect);
}

// Brings the transform in line with the present rectangle, angle and flips; DrawRep calls it
// before each drawing, so a changed rectangle needs no other notice. Without an angle the
// rectangle is left alone and the content is scaled into it, locked or not.
void RyImage::UpdateTransform()
{
    uint32_t w, h;
    GetContentSize(w, h);
    const RyRectangle &rect = GetRect();
    if (m_angle != 0)
        ComputeRotationTransform(m_angle);
    else if (w != rect.width || h != rect.height || m_flips != 0)
    {
        // Flips mirror the picture about its own centre before it is scaled into the rectangle.
        m_has_transform = true;
        m_transform = RyGAffineTransformMakeIdentity();
        if (m_flips != 0)
        {
            // For a width of 100 a horizontal flip takes x to x - 50, then 50 - x, then 100 - x,
            // so the picture still covers 0 to 100.
            m_transform = RyGAffineTransformMakeTranslation(-float(w) * 0.5f, -float(h) * 0.5f);
            m_transform = RyGAffineTransformPostScale(m_transform, IsFlipped(true) ? -1.0f : 1.0f,
                                                      IsFlipped(false) ? -1.0f : 1.0f);
            m_transform =
                RyGAffineTransformPostTranslate(m_transform, float(w) * 0.5f, float(h) * 0.5f);
        }
        // A content 200 wide in a rectangle 50 wide gives a = 0.25, or -0.25 when flipped. The
        // resampling code reads the flips back from the signs of a and d.
        m_transform = RyGAffineTransformPostScale(m_transform, float(rect.width) / float(w),
                                                  float(rect.height) / float(h));
    }
    else
        m_has_transform = false;
    // The resampled picture lives while it still is the transform's.
    if (m_resampled_rep != nullptr &&
        (!m_has_transform || m_transform.b != 0 || m_transform.c != 0 ||
         !RyImageRepResampledMatches(m_resampled_rep, rect.width, rect.height, m_transform.a < 0,
                                     m_transform.d < 0, m_rep)))
        DropResampledRep();
}

// The flag is toggled, so flipping twice the same way restores the picture. The pixels of the
// representation are not touched.
void RyImage::Flip(bool horizontal)
{
    m_flips ^= horizontal ? kFlipHorizontal : kFlipVertical;
    UpdateTransform();
    if (GetOwner() != nullptr) RedrawAll();
    NotifyReferrers(false);
}

// Clearing the pointer makes a second call harmless.
void RyImage::DropResampledRep()
{
    if (m_resampled_rep != nullptr) m_resampled_rep->Release();
    m_resampled_rep = nullptr;
}

// Picks what DrawFrame draws and the transform still to be applied to it. Neither result carries a
// new reference: the image keeps its own, and the caller must not release r_rep. A false return
// leaves the outputs unset.
bool RyImage::GetRepForDrawing(RyImageRep *&r_rep, bool &r_has_transform,
                               RyGAffineTransform &r_transform)
{
    bool pure_scale = m_has_transform && m_transform.b == 0 && m_transform.c == 0;
    // Only plain scaling at the highest quality uses a resampled copy. Turned pictures and those
    // with a centre rectangle are drawn from the original with their transform.
    if (!pure_scale || m_resize_quality != 2 || m_has_center_rect)
    {
        r_rep = m_rep;
        r_has_transform = m_has_transform;
        r_transform = m_transform;
        return true;
    }
    const RyRectangle &rect = GetRect();
    bool flip_horizontally = m_transform.a < 0, flip_vertically = m_transform.d < 0;
    if (!RyImageRepResampledMatches(m_resampled_rep, rect.width, rect.height, flip_horizontally,
                                    flip_vertically, m_rep))
    {
        RyImageRep *made = nullptr;
        if (!RyImageRepCreateResampled(rect.width, rect.height, flip_horizontally, flip_vertically,
                                       m_rep, made))
            return false;
        // The old copy goes only after the new one has been made, so a failure leaves the member
        // valid.
        DropResampledRep();
        m_resampled_rep = made;
    }
    r_rep = m_resampled_rep;
    // Size and flips are already in the resampled pixels; handing the transform on would apply
    // them twice.
    r_has_transform = false;
    r_transform = RyGAffineTransformMakeIdentity();
    return true;
}

void RyImage::DrawMissing(RyContext &context, const RyRectangle &rect)
{
    SetDrawingColor(context, kRyColorFore, false, false, false);
    context.SetBackground(RyContext::GetWhite());
    context.SetFillStyle(kRyFillOpaqueStippled, nullptr, 0, 0);
    context.FillRect(rect, false);
    // These are fixed defaults, not the values the context had on entry, so a caller can't count
    // on its own background or fill style surviving.
    context.SetBackground(RyContext::GetBlack());
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
}

namespace
{

// The paint drawing data take for their default colour: the image's foreground colour.
bool CreateForeColorPaint(const RyImage &image, RyGPaintRef &r_paint)
{
    // The top byte is ignored and the paint is fully opaque: 0x00FF8000 gives 1, 0.502 and 0.
    uint32_t argb = image.GetColorValue(kRyColorFore);
    return RyGPaintCreateWithSolidColor(float((argb >> 16) & 0xFF) / 255,
                                        float((argb >> 8) & 0xFF) / 255, float(argb & 0xFF) / 255,
                                        1, r_paint);
}

} // namespace

// The source is in the image's coordinates and the destination in the context's. Their difference
// is where the image's top-left lies: a redraw from x = 30 of an image at 10 has source x = 20, so
// ox = 10.
void RyImage::DrawVector(RyContext &context, const RyRectangle &source,
                         const RyRectangle &destination)
{
    RyGAffineTransform t = m_has_transform ? m_transform : RyGAffineTransformMakeIdentity();
    if (source.width != destination.width || source.height != destination.height)
        t = RyGAffineTransformPostScale(t, float(destination.width) / source.width,
                                        float(destination.height) / source.height);
    context.Save();
    // Drawing data plays whole: only the clip keeps a partial redraw inside its area.
    context.ClipToRect(destination);
    // The transform applies about the image's top-left in the context.
    float ox = float(destination.x - source.x), oy = float(destination.y - source.y);
    t = RyGAffineTransformConcat(t, RyGAffineTransformMakeTranslation(-ox, -oy));
    t = RyGAffineTransformPostTranslate(t, ox, oy);
    uint32_t w = 0, h = 0;
    RyGContext *graphics = nullptr;
    RyGPaintRef paint = nullptr;
    // Geometry is asked for first, so the graphics context is locked only when there is something
    // to draw, and the single unlock below matches it.
    if (m_rep->GetGeometry(w, h) && context.LockGraphicsContext(graphics))
    {
        // A paint that can't be made does not stop the drawing; the data are rendered with none.
        if (!CreateForeColorPaint(*this, paint)) paint = nullptr;
        RyGContextSave(graphics);
        RyGContextConcatCTM(graphics, t);
        RyImageRepRender(m_rep, graphics, 0, {0, 0, float(w), float(h)},
                         {ox, oy, float(w), float(h)}, FilterOf(m_resize_quality), paint);
        RyGContextRestore(graphics);
        if (paint != nullptr) RyGPaintRelease(paint);
        context.UnlockGraphicsContext(graphics);
    }
    context.Restore();
}

void RyImage::DrawFrame(RyContext &context, const RyRectangle &source,
                        const RyRectangle &destination)
{
    RyImageRep *rep = nullptr;
    bool has_transform = false;
    RyGAffineTransform t;
    // A resampled picture that cannot be made is not drawn at all.
    if (!GetRepForDrawing(rep, has_transform, t)) return;
    if (source.width != destination.width || source.height != destination.height)
    {
        // Without a transform, t may hold whatever m_transform was last set to, so it has to start
        // from the identity before the scale is added.
        if (!has_transform) t = RyGAffineTransformMakeIdentity();
        has_transform = true;
        t = RyGAffineTransformPostScale(t, float(destination.width) / source.width,
                                        float(destination.height) / source.height);
    }
    RyGAffineTransform m = context.GetDeviceTransform();
    if (has_transform) m = RyGAffineTransformConcat(t, m);
    // The larger sum of the matrix rows bounds how many device pixels one image unit can cover.
    // Halving a picture on a device of scale 2 gives 0.5 * 2 = 1, while a 45° turn gives 1.41, so
    // a turned picture asks for more rather than less.
    float density = std::max(std::fabs(m.a) + std::fabs(m.c), std::fabs(m.b) + std::fabs(m.d));
    uint32_t frame_index = uint32_t(m_current_frame);
    RyGImageFrame frame = {};
    if (!rep->LockGImageFrame(frame_index, density, frame))
    {
        DrawMissing(context, destination);
        return;
    }
    RyImageDescriptor image = {};
    if (has_transform)
    {
        image.flags |= RyImageDescriptor::kHasTransform;
        image.transform = t;
    }
    image.filter = FilterOf(m_resize_quality);
    // The frame reports its own scale, which need not be the density asked for.
    image.x_scale = frame.x_scale;
    image.y_scale = frame.y_scale;
    image.image = frame.image;
    if (m_has_center_rect)
    {
        // GetRepForDrawing never resamples when a centre rectangle is set, so these coordinates
        // refer to the original picture.
        image.flags |= RyImageDescriptor::kHasCentre;
        image.centre = {float(m_center_rect.x), float(m_center_rect.y), float(m_center_rect.width),
                        float(m_center_rect.height)};
    }
    context.DrawImage(image, source.x, source.y, source.width, source.height, destination.x,
                      destination.y);
    // The frame must stay locked until DrawImage is done with it, and is unlocked under the index
    // it was locked with.
    rep->UnlockGImageFrame(frame_index, frame);
}

void RyImage::DrawRep(RyContext &context, const RyRectangle &source, const RyRectangle &destination)
{
    // The size ratios taken further on divide by the source's sides, so empty areas have to stop
    // here.
    if (source.width == 0 || source.height == 0 || destination.width == 0 ||
        destination.height == 0)
        return;
    if (m_rep == nullptr)
    {
        // An image with neither a representation nor a file name is simply empty and draws
        // nothing.
        if (!RyStringIsEmpty(GetFileName())) DrawMissing(context, destination);
        return;
    }
    UpdateTransform();
    if (m_rep->GetType() == kRyImageRepTypeVector)
        DrawVector(context, source, destination);
    else
        DrawFrame(context, source, destination);
    // Comes after the drawing, so the current frame is drawn before the animation starts.
    StartAnimationIfArmed();
}

// Paints the picture first, then the selection, the magnify frame, the border and the focus border
// over it. An isolated or sprite drawing leaves ink and opacity to the caller.
void RyImage::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite)
{
    if (!isolated && !sprite)
    {
        context.SetInk(GetInk());
        // Takes 0 to 100 to 0 to 255, rounding down: 50 becomes 127.
        context.SetOpacity(uint8_t(GetOpacity() * 255 / 100));
    }
    const RyRectangle &rect = GetRect();
    RyRectangle area = dirty;
    bool border = (GetFlags() & kRyObjectFlagShowBorder) != 0;
    const RyBitmapEffects *effects = GetBitmapEffects();
    bool focused = HasState(kRyControlStateFocused);
    // With a layer, the picture and its decorations are combined first and meet the background as
    // one. An isolated drawing opens none, even with effects set.
    bool layer = !isolated && (border || focused ||
                               (m_rep != nullptr && m_rep->GetType() == kRyImageRepTypeVector) ||
                               effects != nullptr);
    if (layer)
    {
        if (effects != nullptr)
        {
            // Nothing was begun on failure, so this leaves without End and skips the decorations
            // too.
            if (!context.BeginWithEffects(*effects, rect)) return;
        }
        else
            (void)context.Begin(false);
        // Inside the layer the area to paint is the layer's clip, which may differ from the dirty
        // rectangle.
        area = context.GetClipBounds();
    }
    area = RyRectangleIntersect(area, rect);
    // Source and destination have the same size here, so DrawRep adds no scale of its own; only
    // the offset differs.
    if (area.width != 0 && area.height != 0)
        DrawRep(context,
                {int16_t(area.x - rect.x), int16_t(area.y - rect.y), area.width, area.height},
                area);
    // A paint selection floats above the picture, with its ants around it.
    if (RyEditableImageRep *editing = GetEditableRep())
    {
        editing->SetImageRect(rect);
        editing->Draw(context);
    }
    if (HasState(kRyImageStateMagnify)) DrawMagnifyFrame(context);
    if (border)
    {
        if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, rect, 1, GetBorderWidth());
        else
            DrawBorder(context, rect, GetBorderWidth());
    }
    if (focused) DrawFocusBorder(context, dirty);
    if (layer) context.End();
}

// Draws the image at its own size at one of nine places (modes 1 to 9) or stretched over the
// rectangle (10 to 12). Other modes leave the destination empty, and DrawRep then draws nothing.
void RyImage::DrawAligned(RyContext &context, const RyRectangle &rect, uint32_t mode)
{
    const RyRectangle &own = GetRect();
    int32_t iw = own.width, ih = own.height;
    int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // An image 20 wide in a rectangle 100 wide at x = 10 gets left 10, centre 50 and right 90. An
    // image wider than the rectangle sticks out on both sides when centred.
    int32_t left = x, centre_x = x + w / 2 - iw / 2, right = x + w - iw;
    int32_t top = y, middle = y + h / 2 - ih / 2, bottom = y + h - ih;
    const struct
    {
        int32_t x, y;
    } placed[] = {{left, middle}, {centre_x, top}, {right, middle}, {centre_x, bottom}, {left, top},
                  {right, top},   {left, bottom},  {right, bottom}, {centre_x, middle}};
    RyRectangle destination = {0, 0, 0, 0};
    if (mode >= 1 && mode <= 9)
        destination = {int16_t(placed[mode - 1].x), int16_t(placed[mode - 1].y), uint16_t(iw),
                       uint16_t(ih)};
    else if (mode >= 10 && mode <= 12)
        destination = rect;
    // The context belongs to the caller, so its ink and opacity are kept here and put back after
    // the drawing.
    uint8_t ink = context.GetInk(), opacity = context.GetOpacity();
    context.SetInk(GetInk());
    context.SetOpacity(uint8_t(GetOpacity() * 255 / 100));
    DrawRep(context, {0, 0, own.width, own.height}, destination);
    context.SetOpacity(opacity);
    context.SetInk(ink);
}

// Mode 5 is top left, and the rectangle passed has the image's own size, so the halved sides alone
// do the centring: 21 wide at x = 100 starts at 90.
void RyImage::DrawCentered(RyContext &context, int16_t x, int16_t y)
{
    const RyRectangle &own = GetRect();
    DrawAligned(context,
                {int16_t(x - own.width / 2), int16_t(y - own.height / 2), own.width, own.height},
                5);
}
