// The image control: a card object showing a picture, held as one shared image representation
// (encoded bytes kept with the image, or drawing data). This holds what others need of it so
// far: its content set from encoded data, that content given back as encoded bytes for the
// clipboard, and the fill pattern objects paint with when their pattern names the image. It
// neither draws nor is edited yet, and has no stack-file record of its own.
#pragma once

#include <cstdint>

#include "objects/appearance/patterns.h"
#include "stack/control/image_control.h"

class RyImageRep;
struct RyCursor;

// Image flag bits of the object flags word.
enum : uint32_t
{
    // The representation comes from a file name.
    kRyImageFlagFileReferenced = 0x10000,
    // GIF, JPEG or PNG bytes are stored (the representation's compression code).
    kRyImageFlagCompressionMask = 0x60000,
    kRyImageFlagVector = 0x400000,
    // Every bit that says what kind of content is stored.
    kRyImageFlagContentMask = 0x4F8000,
};

class RyImage : public RyImageControl
{
  public:
    // An empty image without border or traversal.
    RyImage();
    ~RyImage() override;

    // The representation, borrowed; null for an empty image.
    RyImageRep *GetRep() const { return m_rep; }
    // Shows the representation (null empties the image), keeping a reference of its own.
    void SetRep(RyImageRep *rep);
    // Shows a copy of encoded image bytes (PNG, GIF, JPEG and the other formats the loaders
    // read); the content flags follow the bytes' compression. False, the image unchanged, when
    // the copy cannot be made.
    [[nodiscard]] bool SetRepFromEncodedData(const void *bytes, uint32_t length);
    // The representation's compression code, 0 without one.
    uint32_t GetCompression() const;
    // The representation's size in logical pixels; false without one or when it cannot tell.
    [[nodiscard]] bool GetGeometry(uint32_t &r_width, uint32_t &r_height) const;
    uint8_t GetResizeQuality() const { return m_resize_quality; }
    void SetResizeQuality(uint8_t quality) { m_resize_quality = quality; }
    // The point of the picture that is the mouse's position when the image is a cursor.
    int16_t GetXHot() const { return m_x_hot; }
    int16_t GetYHot() const { return m_y_hot; }
    void SetHotSpot(int16_t x, int16_t y)
    {
        m_x_hot = x;
        m_y_hot = y;
    }
    // Counted uses of the pixels.
    void OpenRep() { m_rep_open_count++; }
    void CloseRep();
    uint32_t GetRepOpenCount() const { return m_rep_open_count; }

    // Stored bytes as they were set (encoded data or drawing data); a representation over
    // pixels only is encoded as PNG.
    bool CopyImageData(RyDataRef &r_data) override;
    // The fill pattern showing the image for objects whose pattern names it: over the
    // representation, or a transparent image of the control's size for an empty image.
    [[nodiscard]] bool CreatePattern(RyPatternRef &r_pattern);

    // A cursor of the screen's from the first frame at the image's hot spot; null
    // without a representation or when the screen makes none (image_cursor.cpp).
    RyCursor *CreateCursor();

    // An image has no text, so no font of its own ever changes.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    // Under a paint tool the first button paints into the image (image_paint.cpp); any other
    // press is the control's.
    bool MouseDown(uint32_t button) override;

  private:
    // Shares the source's representation; uses of the pixels are not copied.
    RyImage(const RyImage &source);

    RyImageRep *m_rep = nullptr;
    uint32_t m_rep_open_count = 0;
    uint8_t m_resize_quality = 0;
    int16_t m_x_hot = 1, m_y_hot = 1;
};

// Makes the pattern cache find images by id and make their patterns.
void RyImageInstallPatternCacheHooks();
