// The magnifier control: it registers itself while open, tracks the pointer over the magnified
// area for the magnifying image, and draws that image's area eight times enlarged.
#include "controls/magnifier/magnifier.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "controls/image/image.h"
#include "graphics/image.h"
#include "objects/appearance/geometry.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/lock_state.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/image_descriptor.h"

// The state is one static object built on the first call, so the magnifier, its drawing and the
// tests all read and change the same copy.
RyMagnifyState &RyMagnifyStateGet()
{
    static RyMagnifyState state;
    return state;
}

void RyMagnifyDrawAntsFrame(RyContext &context, const RyRectangle &area, uint8_t phase)
{
    RyRectangle r = RyRectangleInset(area, -1);
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    // Rings are stroked from the inside out as n falls from 8 to 1. At phase 0, n = 8 and 7 give 7
    // & 2 and 6 & 2, both black, and n = 6 and 5 give white. At phase 1 the black pair is n = 7
    // and 6, one ring further out.
    for (int32_t n = kRyMagnifyZoom; n >= 1; n--)
    {
        context.SetForeground(((phase + n - 1) & 2) != 0 ? RyContext::GetBlack()
                                                         : RyContext::GetWhite());
        context.DrawRect(r, false);
        r = RyRectangleInset(r, -1);
    }
}

void RyMagnifyDrawBands(RyContext &context, const uint32_t *pixels, uint16_t width, uint16_t height,
                        const RyRectangle &dirty)
{
    if (width == 0 || height == 0) return;
    uint32_t wide = uint32_t(width) * kRyMagnifyZoom;
    std::vector<uint32_t> band(size_t(wide) * kRyMagnifyZoom);
    // Rounding down to a multiple of 8 starts at the band that holds the first dirty row: dirty.y
    // = 9 gives 8, which reads source row 1. A negative dirty.y starts at 0, and the end is capped
    // at the picture's last band.
    int32_t first = dirty.y >= 0 ? dirty.y / kRyMagnifyZoom * kRyMagnifyZoom : 0;
    int32_t end = std::min<int32_t>(dirty.y + dirty.height, int32_t(height) * kRyMagnifyZoom);
    for (int32_t y = first; y < end; y += kRyMagnifyZoom)
    {
        const uint32_t *source = pixels + size_t(y / kRyMagnifyZoom) * width;
        for (uint32_t x = 0; x < wide; x++)
            band[x] = source[x / kRyMagnifyZoom];
        // The first row was widened above and is copied to the other seven, so the horizontal
        // scaling is worked out once per band.
        for (int32_t row = 1; row < kRyMagnifyZoom; row++)
            std::copy_n(band.data(), wide, band.data() + size_t(row) * wide);
        RyGRaster raster{kRyGRasterFormatUARGB, wide, uint32_t(kRyMagnifyZoom), wide * 4,
                         band.data()};
        RyGImageRef image = nullptr;
        // A failed image creation ends the drawing here, leaving the bands already drawn in place.
        if (!RyGImageCreateWithRaster(raster, image)) return;
        RyImageDescriptor descriptor{};
        descriptor.filter = kRyGImageFilterNone;
        descriptor.image = image;
        context.DrawImage(descriptor, 0, 0, uint16_t(wide), uint16_t(kRyMagnifyZoom), 0,
                          int16_t(y));
        RyGImageRelease(image);
    }
}

// m_entered is not copied and takes its initial 0, so the first move over a clone sets the cursor
// again.
RyMagnifier::RyMagnifier(const RyMagnifier &source) : RyControl(source) {}

RyMagnifier::~RyMagnifier() = default;

RyImage *RyMagnifier::GetMagnifyingImage() const
{
    // The cast is unchecked, so whatever is stored in the state's image handle has to be an image.
    // The result is null while none is magnifying, and callers test for that.
    return static_cast<RyImage *>(RyMagnifyStateGet().image.Resolve());
}

uint32_t RyMagnifier::Open()
{
    uint32_t count = RyControl::Open();
    // A magnifier opened while another is registered takes its place, as the state has room for
    // one.
    RyMagnifyStateGet().magnifier = RyOwnedHandle::Retaining(GetHandle());
    m_entered = 0;
    return count;
}

uint32_t RyMagnifier::Close()
{
    uint32_t count = RyControl::Close();
    RyMagnifyState &state = RyMagnifyStateGet();
    // The image stops magnifying; the palette holding this control is already closing.
    if (RyControl *image = GetMagnifyingImage())
    {
        image->ChangeState(false, kRyImageStateMagnify);
        image->RedrawAll();
    }
    state.image.reset();
    state.magnifier.reset();
    return count;
}

bool RyMagnifier::MouseMove(int16_t x, int16_t y)
{
    RyImage *image = GetMagnifyingImage();
    if (image == nullptr) return false;
    if (m_entered == 0)
    {
        // The palette shows the cursor of the tool the image is painted with.
        RyStack *image_stack = image->GetControlStack();
        if (image_stack != nullptr)
            RyStackSetCursor(GetControlStack(), RyStackGetToolCursor(*image_stack), false);
        // Reached only with an image present, so moves made before one magnifies do not use up the
        // cursor change.
        m_entered = 1;
    }
    return image->MagnifierMouseMove(x, y);
}

void RyMagnifier::MouseUnfocus()
{
    m_entered = 0;
}

// A press carries no position. The image goes by the point the last MouseMove handed it, so a move
// has to come first.
bool RyMagnifier::MouseDown(uint32_t button)
{
    RyImage *image = GetMagnifyingImage();
    return image != nullptr && image->MagnifierMouseDown(button);
}

bool RyMagnifier::MouseUp(uint32_t button, bool)
{
    RyImage *image = GetMagnifyingImage();
    return image != nullptr && image->MagnifierMouseUp(button);
}

bool RyMagnifier::MouseDoubleDown(uint32_t button)
{
    RyImage *image = GetMagnifyingImage();
    return image != nullptr && image->MagnifierDoubleDown(button);
}

bool RyMagnifier::MouseDoubleUp(uint32_t button)
{
    RyImage *image = GetMagnifyingImage();
    return image != nullptr && image->MagnifierDoubleUp(button);
}

void RyMagnifier::Draw(RyContext &context, const RyRectangle &dirty, bool, bool)
{
    RyControl *image = GetMagnifyingImage();
    if (image == nullptr) return;
    const RyRectangle &area = RyMagnifyStateGet().area;
    if (area.width == 0 || area.height == 0) return;
    // The card under the area, the image and whatever else shows there, in a picture of the
    // area's size.
    std::vector<uint32_t> pixels(size_t(area.width) * area.height, 0);
    {
        RyGraphicsContext picture(area.width, area.height, true, pixels.data(), area.width * 4u);
        const RyRectangle &rect = image->GetRect();
        // The area is relative to the image, and the card draws in its own coordinates. An image
        // at (100, 100) with the area {1, 2, 2, 2} gives the card rectangle {101, 102, 2, 2}, and
        // the origin below brings its corner to pixel (0, 0).
        RyRectangle shown{int16_t(rect.x + area.x), int16_t(rect.y + area.y), area.width,
                          area.height};
        picture.SetOrigin(int16_t(-shown.x), int16_t(-shown.y));
        picture.ClipToRect(shown);
        if (RyCard *card = image->GetCard())
            card->Draw(picture, shown);
        else
            image->Draw(picture, shown, true, false);
    }
    RyMagnifyDrawBands(context, pixels.data(), area.width, area.height, dirty);
}

// Returns null when memory runs out. With attach false the copy is returned without being placed.
RyControl *RyMagnifier::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyMagnifier *copy = new (std::nothrow) RyMagnifier(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}
