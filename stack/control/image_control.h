// What the selection asks of an image control. The image class lives with the other controls,
// which build on this library, so a copy of the selection sees it through this interface.
#pragma once

#include "foundation/collections/data.h"
#include "stack/control/control.h"

class RyImageControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeImage; }
    const char *GetTypeName() const override { return "image"; }

    // The image as encoded bytes, new data for the caller; false when it has none to give.
    [[nodiscard]] virtual bool CopyImageData(RyDataRef &r_data) = 0;
    // Pastes the encoded picture into the image as a paint selection, entering editing first;
    // false when the image takes no paste.
    virtual bool PasteImageData(RyDataRef) { return false; }
    // Shows the encoded picture as the image's own, sized to it; false when it does not decode.
    virtual bool TakeImageData(RyDataRef) { return false; }

  protected:
    RyImageControl() = default;
    RyImageControl(const RyImageControl &source) : RyControl(source) {}
};
