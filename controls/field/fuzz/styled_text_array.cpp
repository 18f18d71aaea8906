// Styled-text arrays from any bytes, read into a field's paragraphs: the reader never fails
// on what it does not understand, and the array written from what it read, read and written
// again, is the same array. Input: one byte per step: 0-3 open an array under the next key,
// 4-5 close one, anything else stores a value from a small table under a key; nesting stops
// at 80 (past the reader's limit) and the whole array at 600 entries.
#include <string>
#include <vector>

#include "controls/field/exchange/styled_text.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/fuzz/field_on_card.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/array.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"

namespace
{

// The outermost array counts too, so at most 79 open below it. At the limit a step of 0-3 no
// longer opens: it falls to the next branch of Decode and closes the innermost array.
constexpr uint32_t kMostDepth = 80;
// Steps are counted, not stored values, so a close uses one up too; the closes after the loop are
// not counted.
constexpr uint32_t kMostEntries = 600;

const char *const kKeys[] = {"runs",        "style",           "text",        "metadata",
                             "unicodeText", "textStyle",       "textFont",    "textSize",
                             "textColor",   "textShift",       "linkText",    "textAlign",
                             "listStyle",   "listIndex",       "listDepth",   "hidden",
                             "tabStops",    "backgroundColor", "imageSource", "x"};
const char *const kValues[] = {"",       "a",       "b\nc",  "bold",  "italic,underline",
                               "center", "decimal", "12",    "-3",    "red",
                               "1,2,3",  "Font,x",  "true",  "40000", "disc",
                               "\v",     "70000",   "plain", "left",  "10,20"};

// Draws one of the 20 names or, past them, one of four numeric keys: choice 20 gives the key 1 and
// choice 23 the key 4.
RyOwned<RyName> Key(RyFuzzInput &input)
{
    uint32_t choice = input.Below(sizeof kKeys / sizeof kKeys[0] + 4);
    RyOwned<RyName> name;
    if (choice >= sizeof kKeys / sizeof kKeys[0])
        RY_FUZZ_CHECK(RyNameCreateWithIndex(int32_t(choice - sizeof kKeys / sizeof kKeys[0] + 1),
                                            name.out()));
    else
        RY_FUZZ_CHECK(RyNameCreateWithNativeChars(
            kKeys[choice], uint32_t(std::char_traits<char>::length(kKeys[choice])), name.out()));
    return name;
}

// The nested array the bytes describe; the open arrays are stored into their parents as they
// close, so each is stored whole.
RyOwned<RyArray> Decode(RyFuzzInput &input)
{
    // An array still being filled and the key its parent will hold it under. The outermost one, at
    // the bottom of the stack, has no key, since it is returned and not stored.
    struct Open
    {
        RyOwned<RyArray> array;
        RyOwned<RyName> key;
    };
    std::vector<Open> stack;
    stack.emplace_back();
    RY_FUZZ_CHECK(RyArrayCreateMutable(stack.back().array.out()));
    uint32_t entries = 0;
    // Needs at least two open arrays, which both callers test. The top is moved out before the
    // pop, so that back() is then its parent and done keeps the array alive until it is stored.
    auto close = [&stack]()
    {
        Open done = std::move(stack.back());
        stack.pop_back();
        RY_FUZZ_CHECK(
            RyArrayStoreValue(stack.back().array, false, done.key, RyValueOf(done.array.get())));
    };
    while (input.RestSize() != 0 && entries < kMostEntries)
    {
        uint8_t step = input.Byte();
        entries++;
        if (step < 4 && stack.size() < kMostDepth)
        {
            Open opened;
            opened.key = Key(input);
            RY_FUZZ_CHECK(RyArrayCreateMutable(opened.array.out()));
            stack.push_back(std::move(opened));
        }
        else if (step < 6 && stack.size() > 1)
            close();
        else
        {
            // Steps 4 and 5 land here too while only the outermost array is open: with nothing to
            // close, they store a value.
            RyOwned<RyName> key = Key(input);
            const char *text = kValues[input.Below(sizeof kValues / sizeof kValues[0])];
            RyOwned<RyString> value;
            RY_FUZZ_CHECK(RyStringCreateWithCString(text, value.out()));
            RY_FUZZ_CHECK(
                RyArrayStoreValue(stack.back().array, false, key, RyValueOf(value.get())));
        }
    }
    // Input or entries may run out with arrays still open; closing from the innermost outwards
    // gives each parent its finished child.
    while (stack.size() > 1)
        close();
    return std::move(stack.back().array);
}

// Deep equality in which the order of keys does not count: with equal counts and every key of a
// found in b, b has no room for an extra key.
bool Same(RyValueRef a, RyValueRef b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr || RyValueGetTypeCode(a) != RyValueGetTypeCode(b))
        return false;
    switch (RyValueGetTypeCode(a))
    {
    case kRyValueTypeCodeString:
        return RyStringIsEqualTo(RyValueAs<RyString>(a), RyValueAs<RyString>(b),
                                 kRyStringOptionExact);
    case kRyValueTypeCodeArray:
    {
        RyArrayRef left = RyValueAs<RyArray>(a), right = RyValueAs<RyArray>(b);
        if (RyArrayGetCount(left) != RyArrayGetCount(right)) return false;
        uint64_t cursor = 0;
        RyNameRef key = nullptr;
        RyValueRef element = nullptr;
        while (RyArrayIterate(left, cursor, key, element))
        {
            RyValueRef other = nullptr;
            if (!RyArrayFetchValue(right, true, key, other) || !Same(element, other)) return false;
        }
        return true;
    }
    // Values of other types are equal only as the same reference, which the first test answers.
    default:
        return false;
    }
}

RyOwned<RyArray> Written(RyField &field, bool effective)
{
    RyOwned<RyArray> array;
    RY_FUZZ_CHECK(RyFieldExportStyledText(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                          false, effective, array.out()));
    return array;
}

void Read(RyField &field, RyArrayRef array)
{
    RyDListNode *list = RyImportStyledTextArray(field, array);
    RY_FUZZ_CHECK(list != nullptr);
    RY_FUZZ_CHECK(field.SetParagraphs(0, list));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    {
        RyFuzzFieldOnCard on_card;
        RyField *field = &on_card.Field();
        RyFuzzInput input(data, size);
        bool effective = input.Flag();
        RyOwned<RyArray> array = Decode(input);
        // This first import may answer null, which ends the run without a failure; from here on,
        // Read insists that whatever the writer made can be read back.
        if (RyDListNode *list = RyImportStyledTextArray(*field, array))
        {
            RY_FUZZ_CHECK(field->SetParagraphs(0, list));
            RyOwned<RyArray> first = Written(*field, effective);
            Read(*field, first);
            RyOwned<RyArray> second = Written(*field, effective);
            // The input itself is not compared, since it may hold entries the reader does not
            // understand; only the written form must hold still. Both were written with the same
            // effective flag, so that it cannot make them differ.
            RY_FUZZ_CHECK(Same(RyValueOf(first.get()), RyValueOf(second.get())));
        }
    }
    return 0;
}
