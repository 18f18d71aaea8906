// A picture pasted from the clipboard goes into the edited image through a scratch image that
// decodes it, as any other image's picture is pasted, or becomes a new image's own.
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "script/exec_context.h"

bool RyImage::PasteImageData(RyDataRef data)
{
    RyImage picture;
    RyExecContext context;
    picture.SetText(context, data);
    PasteImage(picture);
    return true;
}

bool RyImage::TakeImageData(RyDataRef data)
{
    RyExecContext context;
    SetText(context, data);
    // An encoded picture is decoded when first asked for its size: one that cannot be is none.
    uint32_t width = 0, height = 0;
    return GetRep() != nullptr && GetRep()->GetGeometry(width, height) && width != 0 && height != 0;
}
