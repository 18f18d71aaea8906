// The image codecs the clipboards use, given to them at start-up.
#pragma once

// Lets the clipboards check GIF and JPEG images as they are added and offer them as PNG.
void RyImageInstallClipboardCodecs();
