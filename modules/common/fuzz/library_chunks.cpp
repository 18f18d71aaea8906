// Chunk positions from any indices, held to a plain model of the rules: positions count from
// 1, negative ones from the end; a range starting before the first unit, an empty range and
// one running past the end are refused; a reversed range is empty at its start (which never
// lies past the end). Bytes, code units, characters and elements must all agree with it;
// the characters are clusters of one or two code units, so their count is known here.
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/number.h"
#include "modules/common/library_chunks.h"

namespace
{

struct Model
{
    bool resolved;
    uint32_t start, count;
};

Model Range(int64_t total, int32_t first, int32_t last)
{
    int64_t start = first < 0 ? total + first : int64_t(first) - 1;
    int64_t end = last < 0 ? total + last + 1 : int64_t(last);
    int64_t length = start < 0 ? end : end - start;
    if (start < 0 || length == 0 || start + length > total) return {false, 0, 0};
    return {true, uint32_t(start < total ? start : total), uint32_t(length > 0 ? length : 0)};
}

// An index to search after: 0 is the very beginning, −1 the end.
Model After(int64_t total, int32_t index)
{
    int64_t start = index < 0 ? total + index : int64_t(index) - 1;
    if (start < -1 || start >= total) return {false, 0, 0};
    return {true, uint32_t(start + 1), 0};
}

// An index to search before: N + 1 is the very end, 0 is refused.
Model Before(int64_t total, int32_t index)
{
    int64_t start = index < 0 ? total + index : int64_t(index) - 1;
    if (start < 0 || start > total) return {false, 0, 0};
    return {true, uint32_t(start), 0};
}

void Check(RyLibraryChunkUnit unit, RyValueRef value, uint32_t total, int32_t first, int32_t last)
{
    RY_FUZZ_CHECK(RyLibraryChunkCount(unit, value) == total);
    uint32_t start = 7, count = 7;
    Model range = Range(total, first, last);
    bool resolved = RyLibraryResolveRange(unit, value, first, last, start, count);
    RY_FUZZ_CHECK(resolved == range.resolved);
    RY_FUZZ_CHECK(resolved == !RyErrorIsPending());
    if (resolved) RY_FUZZ_CHECK(start == range.start && count == range.count);
    RyFuzzDropError();
    uint32_t boundary = 0;
    Model after = After(total, first);
    resolved = RyLibraryResolveAfter(unit, value, first, boundary);
    RY_FUZZ_CHECK(resolved == after.resolved);
    if (resolved) RY_FUZZ_CHECK(boundary == after.start);
    RyFuzzDropError();
    Model before = Before(total, last);
    resolved = RyLibraryResolveBefore(unit, value, last, boundary);
    RY_FUZZ_CHECK(resolved == before.resolved);
    if (resolved) RY_FUZZ_CHECK(boundary == before.start);
    RyFuzzDropError();
}

// Indices near the edges come up far more often than chance would bring them.
int32_t Index(RyFuzzInput &x_input, uint32_t total)
{
    switch (x_input.Below(4))
    {
    case 0:
        return int32_t(x_input.Below(2 * total + 5)) - int32_t(total) - 2;
    case 1:
        return INT32_MIN + int32_t(x_input.Below(3));
    case 2:
        return INT32_MAX - int32_t(x_input.Below(3));
    default:
        return x_input.Int32();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    uint32_t total = input.Below(24);
    int32_t first = Index(input, total), last = Index(input, total);
    uint32_t pattern = input.UInt32();

    std::vector<uint8_t> bytes(total, 'x');
    std::u16string units, clusters;
    std::vector<RyValueRef> elements;
    RyOwned<RyNumber> element;
    RY_FUZZ_CHECK(RyNumberCreateWithInteger(1, element.out()));
    for (uint32_t i = 0; i < total; i++)
    {
        units += u'a';
        clusters += (pattern >> (i % 32)) & 1 ? u"e\u0301" : u"e";
        elements.push_back(RyValueOf(element.get()));
    }
    RyOwned<RyData> data_value;
    RyOwned<RyString> string, text;
    RyOwned<RyProperList> list;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(bytes.data(), total, data_value.out()));
    RY_FUZZ_CHECK(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    RY_FUZZ_CHECK(RyStringCreateWithChars(clusters.data(), uint32_t(clusters.size()), text.out()));
    RY_FUZZ_CHECK(RyProperListCreate(elements.data(), total, list.out()));

    Check(RyLibraryChunkUnit::Byte, RyValueOf(data_value.get()), total, first, last);
    Check(RyLibraryChunkUnit::Codeunit, RyValueOf(string.get()), total, first, last);
    Check(RyLibraryChunkUnit::Character, RyValueOf(text.get()), total, first, last);
    Check(RyLibraryChunkUnit::Element, RyValueOf(list.get()), total, first, last);
    return 0;
}
