// The two small controls that serve the paint tools: the magnifier, which shows the area of the
// image being painted eight times enlarged inside the author's "Magnify" palette stack, and the
// colour palette, a grid of the screen's 256-colour palette from which a colour is picked.
#pragma once

#include <cstdint>

#include "objects/object/owned_handle.h"
#include "stack/control/control.h"

class RyImage;

// The enlargement of the magnified view; nothing changes it.
constexpr int32_t kRyMagnifyZoom = 8;

// What the engine knows of magnifying; one image magnifies at a time.
struct RyMagnifyState
{
    // The image whose area is shown, and the open magnifier control showing it.
    RyOwnedHandle image;
    RyOwnedHandle magnifier;
    // The shown area, relative to the magnifying image's top-left.
    RyRectangle area{0, 0, 0, 0};
    // The marching ants' step, 0 to 7.
    uint8_t ants_phase = 0;
    // While the area is dragged: the card point the drag has reached.
    int16_t drag_x = 0, drag_y = 0;
    // A press in the magnifier grabbed the pointer for the palette's window.
    bool pointer_grabbed = false;
};

RyMagnifyState &RyMagnifyStateGet();

// The ants frame around a rectangle in card coordinates: eight 1-pixel rings from the
// rectangle grown by 1 outwards, black or white by the phase, so that 2-pixel bands shift by one
// pixel per phase step.
void RyMagnifyDrawAntsFrame(RyContext &context, const RyRectangle &area, uint8_t phase);

// Draws the dirty rows of the magnified view: every source row of the picture (area width ×
// area height pixels, 0xAARRGGBB, row after row) becomes a band of 8 rows, every pixel 8 wide,
// at its place in magnifier coordinates.
void RyMagnifyDrawBands(RyContext &context, const uint32_t *pixels, uint16_t width, uint16_t height,
                        const RyRectangle &dirty);

class RyMagnifier : public RyControl
{
  public:
    RyMagnifier() = default;
    ~RyMagnifier() override;

    uint32_t GetType() const override { return kRyTypeMagnifier; }

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

    // Opening makes it the engine's magnifier; closing forgets it, and the magnifying image
    // stops magnifying.
    uint32_t Open() override;
    uint32_t Close() override;
    bool FocusNext(bool) override { return false; }
    bool FocusPrevious(bool) override { return false; }
    // The first move after entering shows the cursor of the image's tool; moves and presses
    // go to the magnifying image, and without one nothing takes them.
    bool MouseMove(int16_t x, int16_t y) override;
    void MouseUnfocus() override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    bool IsEntered() const { return m_entered != 0; }

  private:
    RyMagnifier(const RyMagnifier &source);
    // The magnifying image, when there is one.
    RyImage *GetMagnifyingImage() const;

    uint32_t m_entered = 0;
};

class RyColorPalette : public RyControl
{
  public:
    RyColorPalette() = default;
    ~RyColorPalette() override;

    uint32_t GetType() const override { return kRyTypeColorPalette; }
    const char *GetTypeName() const override { return "colorPalette"; }

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    // The picked colour as 0xFFRRGGBB (the high byte of each component); 0 until one is picked.
    uint32_t GetSelectedColor() const { return m_selected_color; }
    void SetSelectedColor(uint32_t color) { m_selected_color = color; }

    // The grid's columns and rows for a screen colour depth.
    static void GetGridSize(uint16_t depth, uint32_t &r_columns, uint32_t &r_rows);
    // A palette colour packed as the selected colour is.
    static uint32_t Pack(const RyColor &color);

  private:
    RyColorPalette(const RyColorPalette &source);

    uint32_t m_selected_color = 0;
};

// Makes the stack-file readers build magnifiers and colour palettes for their kind bytes.
void RyMagnifierRegisterKinds();
