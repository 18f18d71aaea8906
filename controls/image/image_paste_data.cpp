// A picture pasted from the clipboard goes into the edited image through a scratch image that
// decodes it, as any other image's picture is pasted.
#include "controls/image/image.h"
#include "script/exec_context.h"

bool RyImage::PasteImageData(RyDataRef data)
{
    RyImage picture;
    RyExecContext context;
    picture.SetText(context, data);
    PasteImage(picture);
    return true;
}
