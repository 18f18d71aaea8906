// The records of the magnifier (kind byte 16: the object record alone) and of the colour
// palette (kind byte 17: the object record and the custom property sets). Neither keeps tagged
// data of its own: the extension block is an empty class tag and the common sections.
#include <new>

#include "controls/magnifier/magnifier.h"
#include "objects/io/primitives.h"
#include "stack/control/kinds.h"

RyIOStatus RyMagnifier::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                             uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindMagnifier, handle));
    return RyObject::Save(handle, part, force_extensions, version);
}

RyIOStatus RyMagnifier::SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                       uint32_t version)
{
    return SaveExtensionsAfterEmptyTag(stream, part, version);
}

RyIOStatus RyMagnifier::Load(RyIOHandle *handle, uint32_t version)
{
    return RyObject::Load(handle, version);
}

RyIOStatus RyMagnifier::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                       uint32_t byte_count)
{
    return LoadExtensionsAfterTag(stream, version, byte_count);
}

RyIOStatus RyColorPalette::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                                uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindColorPalette, handle));
    RY_IO_TRY(RyObject::Save(handle, part, force_extensions, version));
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyColorPalette::SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                          uint32_t version)
{
    return SaveExtensionsAfterEmptyTag(stream, part, version);
}

RyIOStatus RyColorPalette::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyObject::Load(handle, version));
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

RyIOStatus RyColorPalette::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                          uint32_t byte_count)
{
    return LoadExtensionsAfterTag(stream, version, byte_count);
}

void RyMagnifierRegisterKinds()
{
    RyControlKindRegister(kRyKindMagnifier,
                          []() -> RyControl * { return new (std::nothrow) RyMagnifier; });
    RyControlKindRegister(kRyKindColorPalette,
                          []() -> RyControl * { return new (std::nothrow) RyColorPalette; });
}
