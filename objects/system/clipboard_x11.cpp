#include "objects/system/clipboard_x11.h"

std::unique_ptr<RyRawClipboard> RyX11ClipboardCreate(const char *)
{
    return nullptr;
}
