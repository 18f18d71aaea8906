// The clipboard's side of copying objects: their pickle and, for a lone image, its picture.
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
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
    RyOwned<RyName> format(RyNAME(kRyClipboardObjectsFormat));
    bool stored = RyMainClipboard->Store(format, RyValueOf(pickle));
    if (stored && image_data != nullptr)
    {
        RyOwned<RyName> image_format(RyNAME("image"));
        stored = RyMainClipboard->Store(image_format, RyValueOf(image_data.get()));
    }
    RyMainClipboard->Unlock();
    return stored;
}
