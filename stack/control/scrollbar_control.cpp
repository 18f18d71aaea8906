/*
 * Writes a scrollbar's kind byte and then the control record, stopping at the first write that
 * fails and returning its status.
 */
#include "stack/control/scrollbar_control.h"

#include "objects/io/primitives.h"
#include "stack/control/kinds.h"

RyIOStatus RyScrollbarControl::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                                    uint32_t version)
{
    RyIOStatus status = RyIOWriteUInt8(kRyKindScrollbar, handle);
    if (status != kRyIOStatusNormal) return status;
    return RyControl::Save(handle, part, force_extensions, version);
}
