// The EPS object: an Encapsulated PostScript document imported from a file, its structuring
// comments scanned for the bounding box, a preview to cut out and the pages, and sized to the
// page at a scale. It does not render the PostScript: it shows its background and border, and
// a dashed cross while the pointer moves or resizes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stack/control/control.h"

class RyImage;

// EPS bits of the object flags word.
enum : uint32_t
{
    kRyEPSFlagRetainImage = 0x4000,
    kRyEPSFlagRetainPostScript = 0x8000,
    kRyEPSFlagScaleIndependently = 0x10000,
};

class RyEPS : public RyControl
{
  public:
    // The 612 × 792 point page at half scale, sized in pixels from the screen's points per
    // pixel.
    RyEPS();
    ~RyEPS() override;

    uint32_t GetType() const override { return kRyTypeEps; }
    const char *GetTypeName() const override { return "EPS"; }

    // Reads the whole stream as the document, names the object after the path's last part,
    // scans the header and sizes the object to the page; false when reading fails.
    [[nodiscard]] bool Import(RyStringRef path, RyIOHandle *stream);
    // The document's structuring comments: DOS header, preview, bounding box and pages.
    void ScanHeader();
    // Fits the scale to the rectangle's size, one scale for both directions unless they are
    // independent.
    void FitScale();

    const std::string &GetPostScript() const { return m_postscript; }
    void SetPostScript(std::string text) { m_postscript = std::move(text); }
    const std::string &GetProlog() const { return m_prolog; }
    double GetXScale() const { return m_x_scale; }
    double GetYScale() const { return m_y_scale; }
    void SetScale(double x, double y)
    {
        m_x_scale = x;
        m_y_scale = y;
    }
    int16_t GetXOffset() const { return m_x_offset; }
    int16_t GetYOffset() const { return m_y_offset; }
    uint16_t GetXExtent() const { return m_x_extent; }
    uint16_t GetYExtent() const { return m_y_extent; }
    uint16_t GetCurrentPage() const { return m_current_page; }
    const std::vector<uint32_t> &GetPageOffsets() const { return m_page_offsets; }
    const RyImage *GetPreviewImage() const { return m_image.get(); }

    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    void SetRect(const RyRectangle &rect) override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;

  private:
    RyEPS(const RyEPS &source);
    // The size the page takes at the scales, with the border.
    void SizeToPage();

    std::string m_postscript;
    std::string m_prolog;
    double m_x_scale = 0.5;
    double m_y_scale = 0.5;
    int16_t m_reserved = 0;
    int16_t m_x_offset = 0;
    int16_t m_y_offset = 0;
    uint16_t m_x_extent = 612;
    uint16_t m_y_extent = 792;
    uint16_t m_current_page = 1;
    std::vector<uint32_t> m_page_offsets;
    std::unique_ptr<RyImage> m_image;
};

// Points per pixel of the screen, from its size in millimetres and in pixels; 0.75 when the
// screen reports either as 0. Every construction works them out again.
extern double RyEPSPointsPerPixelX;
extern double RyEPSPointsPerPixelY;

// The header scan's caseless search, up to the text's first zero byte: the offset of the
// needle at or after from, or npos.
size_t RyEPSFindCaseless(const std::string &text, const char *needle, size_t from);

// Makes the stack-file readers build EPS objects for their kind byte.
void RyEPSRegisterKind();
