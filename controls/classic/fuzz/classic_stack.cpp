// Fuzz entry of the classic-stack import. The input is a file in any of the three containers;
// a stack it gives must hold together: every id once, every card's reference naming a control
// of the stack, and a stack file written from it must read back and, written again, keep its
// bytes.
// A refused file must leave no stack behind (the sanitizers see any leak).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "controls/field/paragraph.h"
#include "controls/register_kinds.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/hypercard_import.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/variant_factories.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kVersion = 8100;

void CollectIds(RyControl *first, std::set<uint32_t> &ids)
{
    RyControl *control = first;
    if (control == nullptr) return;
    do
    {
        RY_FUZZ_CHECK(ids.insert(control->GetId()).second);
        if (control->GetType() == kRyTypeGroup)
            CollectIds(static_cast<RyGroup *>(control)->GetControls(), ids);
        control = static_cast<RyControl *>(control->Next());
    } while (control != first);
}

void CheckStack(RyStack *stack)
{
    std::set<uint32_t> controls, cards;
    CollectIds(stack->GetControls(), controls);
    RyCard *card = stack->GetCards();
    RY_FUZZ_CHECK(card != nullptr);
    do
    {
        RY_FUZZ_CHECK(cards.insert(card->GetId()).second);
        RY_FUZZ_CHECK(!controls.contains(card->GetId()));
        RyCardControlRef *entry = card->GetControls();
        if (entry != nullptr) do
            {
                RY_FUZZ_CHECK(stack->FindControlById(kRyTypeAnyControl, entry->GetId(), false));
                entry = entry->GetNext();
            } while (entry != card->GetControls());
        card = static_cast<RyCard *>(card->Next());
    } while (card != stack->GetCards());
    RY_FUZZ_CHECK(controls.empty() || *controls.rbegin() <= stack->GetId());
}

bool Write(RyStack *stack, std::string &r_bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateMemory(handle));
    bool written = RyDispatcher->WriteStackStream(stack, handle, kVersion) == kRyIOStatusNormal;
    void *bytes = nullptr;
    size_t size = 0;
    RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    r_bytes.assign(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return written;
}

RyStack *ReadBack(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK(status == kRyIOStatusNormal && stack != nullptr);
    return stack;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // What the engine's start-up installs before any stack is read.
    RyControlsRegisterKinds();
    RyParagraphRegisterOperations();
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    RyDispatcher = new RyDispatch;
    RyTemplatesCreate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs stay small, so that one run stays short.
    if (size > 65536) return 0;
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data, size, handle));
    RyStack *stack = nullptr;
    RyIOStatus status = RyHyperCardImport(RySTR("/fuzz/Input Stack"), handle, stack);
    RyIOHandleClose(handle);
    RyFuzzReport(status == kRyIOStatusNormal);
    RY_FUZZ_CHECK((status == kRyIOStatusNormal) == (stack != nullptr));
    if (stack != nullptr)
    {
        CheckStack(stack);
        // As with any stack, the first write may settle what the format stores in one form
        // only; from then on a stack read and written again keeps its bytes.
        std::string first, second, third;
        if (Write(stack, first))
        {
            RyStack *again = ReadBack(first);
            RY_FUZZ_CHECK(Write(again, second));
            RyStack *last = ReadBack(second);
            RY_FUZZ_CHECK(Write(last, third));
            RY_FUZZ_CHECK(second == third);
            delete last;
            delete again;
        }
        delete stack;
    }
    RyErrorReset();
    return 0;
}
