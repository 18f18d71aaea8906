// The image commands' routines. The images of this build draw what they decoded and keep no
// editable pixels, so cropping, flipping and rotating leave them as they are.
#include "exec/interface/interface.h"

void RyExecInterface::ExecCropImage(RyExecContext &, RyObject *, const RyRectangle *) {}

void RyExecInterface::ExecFlipImage(RyExecContext &, RyObject *, bool) {}

void RyExecInterface::ExecFlipSelection(RyExecContext &, bool) {}

void RyExecInterface::ExecRotateImage(RyExecContext &, RyObject *, int32_t) {}

void RyExecInterface::ExecRotateSelection(RyExecContext &, int32_t) {}

void RyExecInterface::ExecPrepareImage(RyExecContext &, RyObject *) {}

void RyExecInterface::ExecPrepareImageFile(RyExecContext &, RyStringRef) {}
