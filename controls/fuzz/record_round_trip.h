// What the fuzz targets of one control's records share: any bytes read as the control's record
// past its kind byte, at a stack-file format the first byte picks. A record that reads must write
// again, and what it writes must read back and write the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

template <typename Control> Control *RyFuzzReadRecord(const std::string &bytes, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    std::unique_ptr<Control> control(new Control);
    RyIOStatus status = control->Load(handle, version);
    RyIOHandleClose(handle);
    return status == kRyIOStatusNormal ? control.release() : nullptr;
}

template <typename Control, size_t kVersionCount>
int RyFuzzRecordRoundTrip(const uint8_t *data, size_t size, size_t max_size,
                          const uint32_t (&versions)[kVersionCount])
{
    if (size < 1 || size > max_size) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    uint32_t version = versions[data[0] % kVersionCount];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::unique_ptr<Control> control(RyFuzzReadRecord<Control>(input, version));
    RyFuzzReport(control != nullptr);
    std::string first;
    if (control != nullptr && RyFuzzWriteRecordBody(*control, version, first))
    {
        // The next record's kind byte ends the custom property sets: a zero stands in.
        std::unique_ptr<Control> again(RyFuzzReadRecord<Control>(first + '\0', version));
        RY_FUZZ_CHECK(again != nullptr);
        std::string second;
        RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*again, version, second));
        RY_FUZZ_CHECK(second == first);
    }
    control.reset();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}
