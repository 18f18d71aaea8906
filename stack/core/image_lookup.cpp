// Finding an image from an object, as the object itself finds one.
#include "stack/core/image_lookup.h"

#include "objects/object/object.h"

RyObject *RyStackResolveImage(RyObject *object, uint32_t id, RyNameRef name)
{
    if (object == nullptr) return nullptr;
    return name == nullptr ? object->ResolveImageById(id) : object->ResolveImageByName(name);
}
