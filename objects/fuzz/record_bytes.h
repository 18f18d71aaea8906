// What the record fuzz targets share: an object's stack-file record written into bytes, so that
// a target can compare what it read with what the writer makes of it again.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/io/handle.h"
#include "objects/io/stored_attributes.h"
#include "objects/object/object.h"

// The whole record at the version, kind byte first; false when the writer refuses it (the
// bytes written until then are kept). Controls are written where they stand.
inline bool RyFuzzWriteRecord(RyObject &object, uint32_t version, std::string &r_bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateMemory(handle));
    RySaveOffset = {0, 0};
    RyIOStatus status = object.Save(handle, 0, false, version);
    void *bytes = nullptr;
    size_t size = 0;
    RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    r_bytes.assign(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return status == kRyIOStatusNormal;
}

// The record past its kind byte, as a reader that already took the kind reads it.
inline bool RyFuzzWriteRecordBody(RyObject &object, uint32_t version, std::string &r_bytes)
{
    if (!RyFuzzWriteRecord(object, version, r_bytes)) return false;
    RY_FUZZ_CHECK(!r_bytes.empty());
    r_bytes.erase(0, 1);
    return true;
}
