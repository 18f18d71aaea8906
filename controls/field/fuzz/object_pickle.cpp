// Object pickles from any bytes, as a script may put them on the clipboard: what reads must
// pickle again, and that pickle must read back and pickle to the same bytes. A field of shared
// text that arrives with text holds it as its shared record, the one it writes.
#include <string>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/register_kinds.h"
#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/startup.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/core/stack.h"
#include "stack/pickle/object_pickle.h"
#include "stack/window/engine_view.h"

namespace
{

// The objects of the bytes, pickled again; false when the bytes make nothing.
bool Repickle(const std::string &bytes, RyStack &stack, std::string &r_bytes)
{
    RyOwned<RyData> data;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    RyObject **objects = nullptr;
    uint32_t count = 0;
    if (!RyObjectPickleRead(data, &stack, objects, count)) return false;
    for (uint32_t i = 0; i < count; i++)
        if (auto *field = dynamic_cast<RyField *>(objects[i]))
            if ((field->GetFlags() & kRyFieldFlagSharedText) != 0 &&
                field->GetCardData() != nullptr)
                RY_FUZZ_CHECK(RyCardDataFind(field->GetCardData(), 0) != nullptr);
    RyObjectPickleContext *context = RyObjectPickleBegin(false);
    RY_FUZZ_CHECK(context != nullptr);
    for (uint32_t i = 0; i < count; i++)
        RyObjectPickleWrite(context, objects[i], 0);
    RyOwned<RyData> again;
    bool written = RyObjectPickleFinish(context, again.out());
    for (uint32_t i = 0; i < count; i++)
        RyObjectPickleDiscard(objects[i]);
    delete[] objects;
    if (!written) return false;
    r_bytes.assign(reinterpret_cast<const char *>(RyDataGetBytePtr(again)), RyDataGetLength(again));
    return true;
}

} // namespace

// The control classes are known for the whole run, as start-up makes them known.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyControlsRegisterKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    RyParagraphRegisterOperations();
    {
        RyStack stack;
        stack.SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        std::string first;
        bool read = Repickle(std::string(reinterpret_cast<const char *>(data), size), stack, first);
        RyFuzzReport(read);
        if (read)
        {
            std::string second;
            RY_FUZZ_CHECK(Repickle(first, stack, second));
            RY_FUZZ_CHECK(second == first);
        }
    }
    RyParagraphOperationsRegister(nullptr);
    RyLogicalFontTableReset();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}
