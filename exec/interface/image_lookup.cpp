// Finding an image from an object, as the object itself finds one.
#include "exec/interface/image_lookup.h"

#include "objects/object/object.h"

RyObject *RyInterfaceResolveImage(RyObject *object, uint32_t id, RyNameRef name)
{
    if (object == nullptr) return nullptr;
    return name == nullptr ? object->ResolveImageById(id) : object->ResolveImageByName(name);
}
