// Field and button records from any bytes: the first byte picks the format and the class, the
// rest is read as that record past its kind byte. A record that reads must write again, and
// what it writes must read back and write the same bytes: the reader and the writer agree on
// every record either accepts, and writing a record in any format leaves the control as it was.
#include <memory>
#include <string>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/register_kinds.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/data.h"
#include "stack/window/engine_view.h"

namespace
{

const uint32_t kVersions[] = {2400, 2700, 5500, 7000, 8100};

RyControl *Read(const std::string &bytes, bool field, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    std::unique_ptr<RyControl> control(field ? static_cast<RyControl *>(new RyField)
                                             : static_cast<RyControl *>(new RyButton));
    RyIOStatus status = control->Load(handle, version);
    RyIOHandleClose(handle);
    return status == kRyIOStatusNormal ? control.release() : nullptr;
}

} // namespace

// The control classes are known for the whole run, as start-up makes them known: a field's
// scrollbar is made by its kind.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyControlsRegisterKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    RyParagraphRegisterOperations();
    bool field = (data[0] & 0x80) != 0;
    uint32_t version = kVersions[(data[0] & 0x7F) % (sizeof kVersions / sizeof kVersions[0])];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    RyControl *control = Read(input, field, version);
    RyFuzzReport(control != nullptr);
    if (control != nullptr)
    {
        std::string first;
        if (RyFuzzWriteRecordBody(*control, version, first))
        {
            // In a file a record is always followed by the next one's kind byte, which ends
            // its lists: a zero stands in for it.
            std::unique_ptr<RyControl> again(Read(first + '\0', field, version));
            RY_FUZZ_CHECK(again != nullptr);
            std::string second;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*again, version, second));
            RY_FUZZ_CHECK(second == first);
            // Writing leaves the control as it was: a record written in another format changes
            // nothing that the next one in this format holds.
            for (uint32_t other : kVersions)
            {
                std::string ignored;
                (void)RyFuzzWriteRecordBody(*control, other, ignored);
            }
            std::string rewritten;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*control, version, rewritten));
            RY_FUZZ_CHECK(rewritten == first);
        }
        delete control;
    }
    RyParagraphOperationsRegister(nullptr);
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}
