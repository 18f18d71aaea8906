// The texts scripts give the stack and control rows that parse their own forms: decorations,
// stackFiles, the style and full-screen mode of a stack, and the margins and layer clip of a
// control. The first byte picks the row, the rest is the text. A text is refused cleanly or
// taken; what a taken one reads back is taken again and reads back the same.
#include <iterator>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/tests/plain_control.h"
#include "stack/window/engine_view.h"

namespace
{

const struct
{
    uint32_t property;
    bool on_control;
} kRows[] = {
    {kRyPropertyDecorations, false}, {kRyPropertyStackFiles, false},
    {kRyPropertyStyle, false},       {kRyPropertyFullscreenMode, false},
    {kRyPropertyMargins, true},      {kRyPropertyLayerClipRect, true},
};

bool Write(RyExecContext &context, RyObject &object, uint32_t property, RyStringRef text)
{
    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = RyExecValueEmpty();
    // The empty text goes as a script's empty does.
    value.value = RyStringIsEmpty(text) ? RyValueOf(kRyEmptyString) : RyValueOf(text);
    value.type = RyStringIsEmpty(text) ? kRyExecValueTypeValueRef : kRyExecValueTypeStringRef;
    return object.SetProperty(context, 0, property, nullptr, false, value);
}

// The row's value as text; null when it could not be read.
RyStringRef Read(RyExecContext &context, RyObject &object, uint32_t property)
{
    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = RyExecValueEmpty();
    if (!object.GetProperty(context, 0, property, nullptr, false, value))
    {
        RyExecValueRelease(value);
        return nullptr;
    }
    RyExecValue text = RyExecValueEmpty();
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
    if (context.HasError()) return nullptr;
    return RyValueAs<RyString>(text.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    RyFuzzStartFoundation();
    static const bool names = RyPredefinedNamesInitialize();
    RY_FUZZ_CHECK(names);
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    {
        const auto &row = kRows[data[0] % std::size(kRows)];
        RyStack stack;
        RyCard *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        PlainControl *control = new PlainControl;
        control->SetId(stack.NextObjectId());
        card->AttachControl(control, nullptr);
        RyObject &object = row.on_control ? static_cast<RyObject &>(*control) : stack;
        RyExecContext context;
        RyOwned<RyString> text;
        if (RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data + 1),
                                          uint32_t(size - 1), text.out()))
        {
            bool taken = Write(context, object, row.property, text);
            RyFuzzReport(taken);
            if (taken)
            {
                RyOwned<RyString> first(Read(context, object, row.property));
                RY_FUZZ_CHECK(first != nullptr);
                RY_FUZZ_CHECK(Write(context, object, row.property, first));
                RyOwned<RyString> second(Read(context, object, row.property));
                RY_FUZZ_CHECK(second != nullptr);
                RY_FUZZ_CHECK(RyStringIsEqualTo(first, second, kRyStringOptionExact));
            }
        }
        card->DetachControl(control);
        delete control;
    }
    if (RyExecErrors != nullptr) RyExecErrors->Clear();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}
