// Pictures of classic stacks: card and background pictures decoded from their compression,
// icons and cursors from their plain bits, each made an image whose content is a 32-bit bitmap
// of opaque black, opaque white and transparent pixels.
#pragma once

#include <cstdint>

#include "objects/io/hypercard_records.h"

class RyControl;
class RyObject;

// The image of the picture owned by owner, or null when the picture has no pixels, lies
// beyond the image limits (logged) or memory runs out.
RyControl *RyHyperCardConvertPicture(const RyHyperCardBitmap &picture, RyObject *owner);
