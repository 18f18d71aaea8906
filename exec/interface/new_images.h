// The new images the imports make: where they may be made, the copy of the image template they
// start from, and the long id each leaves in `it` (object_pixels.cpp).
#pragma once

#include "script/exec_context.h"

class RyImage;
class RyStack;

// The default stack, when images may be made in it; 264 otherwise.
RyStack *RyExecModifiableDefaultStack(RyExecContext &context);
// A copy of the image template, so that what scripts set on it carries over; null when none
// can be made.
RyImage *RyExecNewImage();
void RyExecPutLongIdIntoIt(RyExecContext &context, RyImage &image);
