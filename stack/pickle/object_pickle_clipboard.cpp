// The clipboard's side of copying objects: their pickle and, for a lone image, its picture.
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "stack/control/image_control.h"
#include "stack/pickle/object_pickle.h"

bool RyObjectPickleStoreOnClipboard(RyDataRef pickle, RyObject *lone)
{
    auto *image = dynamic_cast<RyImageControl *>(lone);
    RyOwned<RyData> image_data;
    if (image != nullptr && !image->CopyImageData(image_data.out())) RyErrorReset();
    if (RyMainClipboard == nullptr || !RyMainClipboard->Lock()) return false;
    RyMainClipboard->Clear();
    bool stored = RyMainClipboard->AddObjects(pickle);
    // A picture in a form no other program reads still leaves the objects.
    if (stored && image_data != nullptr && !RyMainClipboard->AddImage(image_data)) RyErrorReset();
    RyMainClipboard->Unlock();
    return stored;
}
