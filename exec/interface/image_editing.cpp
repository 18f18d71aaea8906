// The image commands' routines over the images' editing: a whole image is selected, changed and
// its picture stored again; the selection forms change the selection of the image being edited.
#include "controls/image/image.h"
#include "exec/interface/interface.h"
#include "script/error_numbers.h"
#include "stack/card/click_records.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"

namespace
{

RyImage *ImageOf(RyObject *object)
{
    return dynamic_cast<RyImage *>(object);
}

bool ShowsFile(const RyImage &image)
{
    return RyStringGetLength(image.GetFileName()) != 0;
}

// An image a command edits whole stores its picture when done, unless someone was already
// editing it: their selection and undo stay theirs.
void FinishWholeImageEdit(RyImage &image, bool was_editing)
{
    image.CommitSelection();
    if (!was_editing) image.EndEditing();
}

} // namespace

void RyExecInterface::ExecCropImage(RyExecContext &context, RyObject *object,
                                    const RyRectangle *rectangle)
{
    RyImage *image = ImageOf(object);
    if (image == nullptr) return;
    if (ShowsFile(*image)) return context.Throw(kRyExecErrorCropImage);
    image->Crop(rectangle);
}

void RyExecInterface::ExecFlipImage(RyExecContext &context, RyObject *object, bool horizontal)
{
    RyImage *image = ImageOf(object);
    if (image == nullptr) return;
    RyPreviousTool = RyCurrentTool;
    // A picture read from a file has no pixels of its own to turn over.
    if ((image->GetFlags() & kRyImageFlagFileReferenced) != 0) return;
    bool was_editing = image->IsEditing();
    image->SelectAll();
    if (image->IsEditing()) image->FlipSelection(horizontal);
    RyCurrentTool = RyPreviousTool;
    FinishWholeImageEdit(*image, was_editing);
    (void)context;
}

void RyExecInterface::ExecFlipSelection(RyExecContext &context, bool horizontal)
{
    auto *image = dynamic_cast<RyImage *>(RyActiveImageGet());
    if (image == nullptr) return;
    if ((image->GetFlags() & kRyImageFlagFileReferenced) != 0)
        return context.Throw(kRyExecErrorFlipImage);
    image->FlipSelection(horizontal);
}

void RyExecInterface::ExecRotateImage(RyExecContext &context, RyObject *object, int32_t angle)
{
    RyImage *image = ImageOf(object);
    angle %= 360;
    if (angle < 0) angle += 360;
    if (image == nullptr || angle == 0) return;
    if (ShowsFile(*image)) return context.Throw(kRyExecErrorRotateImage);
    bool was_editing = image->IsEditing();
    // Without a selection the turn takes the whole picture.
    image->CommitSelection();
    image->RotateSelection(angle);
    FinishWholeImageEdit(*image, was_editing);
}

void RyExecInterface::ExecRotateSelection(RyExecContext &, int32_t angle)
{
    auto *image = dynamic_cast<RyImage *>(RyActiveImageGet());
    if (image != nullptr) image->RotateSelection(angle);
}

void RyExecInterface::ExecPrepareImage(RyExecContext &, RyObject *) {}

void RyExecInterface::ExecPrepareImageFile(RyExecContext &, RyStringRef) {}
