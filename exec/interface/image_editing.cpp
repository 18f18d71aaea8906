// The image commands' routines over the images' editing: a whole image is selected, changed and
// its picture stored again (one that shows a file is mirrored as it is drawn); the selection
// forms change the selection of the image being edited.
// Preparing decodes an image's or a file's first frame ahead of its drawing.
#include <algorithm>
#include <vector>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_files.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/system/facade.h"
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
    // A picture read from a file has no pixels of its own to turn over: it is drawn mirrored.
    if ((image->GetFlags() & kRyImageFlagFileReferenced) != 0) return image->Flip(horizontal);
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

namespace
{

// The files prepared, each held once so that its decoded frame stays in the image cache (until
// the cache's budget flushes it) for the images that show the file later.
std::vector<RyImageRep *> s_prepared;

// The first frame decoded and let go again, which leaves it in the image cache.
void PrepareFirstFrame(RyImageRep *rep, float density)
{
    RyBitmap *frame = nullptr;
    if (RyImageRepLockBitmapFrame(rep, 0, density, frame))
        RyImageRepUnlockBitmapFrame(rep, 0, frame);
    RyErrorReset();
}

} // namespace

void RyExecInterface::ExecPrepareImage(RyExecContext &, RyObject *object)
{
    auto *image = dynamic_cast<RyImage *>(object);
    if (image == nullptr) return;
    image->OpenRep();
    if (image->GetRep() != nullptr) PrepareFirstFrame(image->GetRep(), 1.0f);
    image->CloseRep();
}

void RyExecInterface::ExecPrepareImageFile(RyExecContext &, RyStringRef path)
{
    // A path that resolves to no file prepares nothing, and says nothing.
    RyOwned<RyString> resolved;
    if (!RySystemResolvePath(path, resolved.out()))
    {
        RyErrorReset();
        return;
    }
    RyImageRep *rep = nullptr;
    if (!RyImageRepGetForFile(resolved, rep) || rep == nullptr)
    {
        RyErrorReset();
        return;
    }
    PrepareFirstFrame(rep, 1.0f);
    if (std::find(s_prepared.begin(), s_prepared.end(), rep) != s_prepared.end())
        rep->Release();
    else
        s_prepared.push_back(rep);
}

void RyExecInterface::FinalizePreparedImages()
{
    for (RyImageRep *rep : s_prepared)
        rep->Release();
    s_prepared.clear();
}
