// Fuzz entry of the classic-stack import. The input is a file in any of the three containers;
// a stack it gives must hold together: every id once, every card's reference naming a control
// of the stack, and a stack file written from it must read back and, written again, keep its
// bytes.
// A refused file must leave no stack behind (the sanitizers see any leak). The same bytes are
// also decoded as picture data and must give the rows a plain decoder written here gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "controls/classic/bitmap_decoder.h"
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

// The controls form a ring, so the walk ends on returning to the first one; an empty ring is null.
// Groups recurse into the same set, so an id used both inside a group and outside it is caught as
// well.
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
    // The control ids must be complete before the card loop, which checks each card id against
    // them.
    CollectIds(stack->GetControls(), controls);
    RyCard *card = stack->GetCards();
    // A stack needs at least one card, and the loop below reads the card before testing anything.
    RY_FUZZ_CHECK(card != nullptr);
    do
    {
        RY_FUZZ_CHECK(cards.insert(card->GetId()).second);
        RY_FUZZ_CHECK(!controls.contains(card->GetId()));
        RyCardControlRef *entry = card->GetControls();
        // A card without references gives null here; otherwise the references form a ring like the
        // cards.
        if (entry != nullptr) do
            {
                RY_FUZZ_CHECK(stack->FindControlById(kRyTypeAnyControl, entry->GetId(), false));
                entry = entry->GetNext();
            } while (entry != card->GetControls());
        card = static_cast<RyCard *>(card->Next());
    } while (card != stack->GetCards());
    // The set is ordered, so its last element is the largest control id: with controls 5 and 9 the
    // stack's id must be at least 9. The empty test comes first because an empty set has no last
    // element.
    RY_FUZZ_CHECK(controls.empty() || *controls.rbegin() <= stack->GetId());
}

// Returns whether the stack could be written. The handle is closed and its buffer taken in either
// case, so a failed write leaks nothing.
bool Write(RyStack *stack, std::string &r_bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateMemory(handle));
    bool written = RyDispatcher->WriteStackStream(stack, handle, kVersion) == kRyIOStatusNormal;
    void *bytes = nullptr;
    size_t size = 0;
    RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    // The string takes a copy, as the buffer now belongs to this function and is freed next.
    r_bytes.assign(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return written;
}

// Reading back may not fail, since the bytes come from a write that succeeded. The caller owns the
// stack returned.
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

// A plain reading of the picture compression, one byte written at a time, each write checked
// against the output's end: height rows and 64 spare ones.
std::vector<uint8_t> ReferenceDecode(const uint8_t *in, size_t size, size_t width, size_t height)
{
    const size_t stride = (width + 31) / 32 * 4;
    // The buffer has to be exactly as large as the decoder's: how far a clamped opcode gets, and
    // so when decoding stops, depends on it.
    std::vector<uint8_t> out(stride * (height + 64), 0);
    size_t at = 0, read = 0, repeat = 1, index = 0;
    // The plain mode, which none of the tests in finish_row matches.
    uint8_t mode = 0x89;
    uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    bool overran = false;
    // A byte past the end is dropped and at stays put, leaving the same position as the decoder's
    // clamped block write.
    auto put = [&](uint8_t byte)
    {
        if (at < out.size())
            out[at++] = byte;
        else
            overran = true;
    };
    auto copy = [&](size_t count)
    {
        for (size_t k = 0; k < count && read < size; k++)
            put(in[read++]);
    };
    // Bit 0 is the leftmost pixel, the top bit of the first byte. set_bit clears the old bit
    // before placing the new one, so its value must be 0 or 1.
    auto bit = [&](uint8_t *row, size_t i) { return row[i / 8] >> (7 - i % 8) & 1; };
    auto set_bit = [&](uint8_t *row, size_t i, unsigned value)
    { row[i / 8] = uint8_t((row[i / 8] & ~(0x80 >> (i % 8))) | value << (7 - i % 8)); };
    // The modes are separate tests rather than a switch because 0x8D and 0x8E need two steps:
    // first the delta along the row, then the xor with a row above.
    auto finish_row = [&]()
    {
        if (at == 0 || at % stride != 0) return;
        size_t y = at / stride - 1;
        uint8_t *row = out.data() + y * stride;
        auto xor_above = [&](size_t back)
        {
            if (y < back) return;
            for (size_t i = 0; i < stride; i++)
                row[i] ^= row[i - back * stride];
        };
        if (mode == 0x88)
            for (size_t i = 2; i < stride; i++)
                row[i] ^= row[i - 2];
        if (mode == 0x8F)
            for (size_t i = 1; i < stride; i++)
                row[i] ^= row[i - 1];
        if (mode == 0x8C || mode == 0x8D)
        {
            unsigned running = 0;
            // The old bit is read into the running value before set_bit overwrites it, so the row
            // can be decoded in place.
            for (size_t i = 0; i < stride * 8; i++)
                set_bit(row, i, running ^= bit(row, i));
        }
        if (mode == 0x8E)
        {
            // The left and right bits of each pair keep separate running values, which amounts to
            // the decoder's two-bit carry.
            unsigned high = 0, low = 0;
            for (size_t i = 0; i < stride * 8; i += 2)
            {
                set_bit(row, i, high ^= bit(row, i));
                set_bit(row, i + 1, low ^= bit(row, i + 1));
            }
        }
        if (mode == 0x8A || mode == 0x8D) xor_above(1);
        if (mode == 0x8B || mode == 0x8E) xor_above(2);
    };
    while (at < stride * height && read < size)
    {
        uint8_t op = in[read++];
        if (op == 0) continue;
        if (op < 0x80 || op >= 0xC0)
        {
            // All byte opcodes reduce to some zeros followed by some data: 0x32 gives 2 and 3,
            // 0xC2 gives 0 and 16, 0xE1 gives 16 and 0.
            size_t zeros = op < 0x80 ? op & 0x0F : op >= 0xE0 ? size_t(op & 0x1F) * 16 : 0;
            size_t bytes = op < 0x80 ? op >> 4 : op < 0xE0 ? size_t(op & 0x1F) * 8 : 0;
            for (size_t k = 0; k < zeros; k++)
                put(0);
            copy(bytes);
            finish_row();
        }
        else if (op >= 0xA0)
            repeat = op & 0x1F;
        else if (op >= 0x88 && op <= 0x8F)
            mode = op;
        else if (op == 0x80)
        {
            copy(stride);
            repeat = 1;
        }
        else if (op == 0x81 || op == 0x82 || op == 0x83 || op == 0x84)
        {
            if (op == 0x83 && read < size) pattern[index] = in[read++];
            for (size_t r = 0; r < repeat; r++)
            {
                // The fill is chosen anew for each row, because index moves on after every pattern
                // row. Opcodes 0x81 and 0x82 leave index alone.
                uint8_t fill = op == 0x81 ? 0x00 : op == 0x82 ? 0xFF : pattern[index];
                for (size_t k = 0; k < stride; k++)
                    put(fill);
                if (op >= 0x83) index = (index + 1) % 8;
            }
            repeat = 1;
        }
        else if (op == 0x85 || op == 0x86)
        {
            size_t back = (op == 0x85 ? 1 : 2) * stride;
            // Stopping when the output is exactly full leaves overran unset, just as the decoder's
            // CopyRows does.
            for (size_t r = 0; r < repeat && at < out.size(); r++)
            {
                // Decided once per row, before any of its bytes are written; otherwise a row could
                // start as zeros and turn into a copy halfway.
                bool above = at >= back;
                for (size_t k = 0; k < stride; k++)
                    put(above && at < out.size() ? out[at - back] : 0);
            }
            repeat = 1;
        }
        else
            break;
        // Tested after the whole opcode, as in the decoder, so both stop at the same opcode.
        if (overran) break;
    }
    out.resize(stride * height);
    return out;
}

void CheckPictureDecoding(const uint8_t *data, size_t size)
{
    if (size < 2) return;
    // The first two bytes pick a width of 1 to 96 and a height of 1 to 40, and the rest is picture
    // data. Narrow pictures matter: at 32 pixels the spare rows hold only 256 bytes, so one 0xFF
    // opcode, asking for 496, can reach the clamping.
    size_t width = 1 + data[0] % 96, height = 1 + data[1] % 40;
    std::vector<uint8_t> rows;
    RY_FUZZ_CHECK(
        RyHyperCardDecodeBitmap(data + 2, size - 2, int32_t(width), int32_t(height), rows));
    RY_FUZZ_CHECK(rows == ReferenceDecode(data + 2, size - 2, width, height));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // What the engine's start-up installs before any stack is read.
    RyControlsRegisterKinds();
    // This setup is done once and kept for the whole process; nothing here tears it down between
    // inputs. A failed step returns 1.
    RyParagraphRegisterOperations();
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    // Write and ReadBack both go through this dispatcher, so it has to exist before the first
    // input.
    RyDispatcher = new RyDispatch;
    RyTemplatesCreate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs stay small, so that one run stays short.
    if (size > 65536) return 0;
    // The picture check works on the raw bytes and does not depend on whether they also import as
    // a stack.
    CheckPictureDecoding(data, size);
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(data, size, handle));
    RyStack *stack = nullptr;
    RyIOStatus status = RyHyperCardImport(RySTR("/fuzz/Input Stack"), handle, stack);
    RyIOHandleClose(handle);
    RyFuzzReport(status == kRyIOStatusNormal);
    // Success and a stack must come together: a refusal that still hands back a stack fails here,
    // and so does a success without one.
    RY_FUZZ_CHECK((status == kRyIOStatusNormal) == (stack != nullptr));
    if (stack != nullptr)
    {
        CheckStack(stack);
        // As with any stack, the first write may settle what the format stores in one form
        // only; from then on a stack read and written again keeps its bytes.
        std::string first, second, third;
        // Only this first write may fail, which just skips the round trip. Once it succeeds, every
        // later read and write must succeed too.
        if (Write(stack, first))
        {
            RyStack *again = ReadBack(first);
            RY_FUZZ_CHECK(Write(again, second));
            RyStack *last = ReadBack(second);
            RY_FUZZ_CHECK(Write(last, third));
            // The chain is first, read as again, written as second, read as last, written as
            // third. First is deliberately not compared with second.
            RY_FUZZ_CHECK(second == third);
            delete last;
            delete again;
        }
        delete stack;
    }
    RyErrorReset();
    return 0;
}
