// arrayDecode over any bytes. Whatever they hold, the decoder answers an array or fails with
// nothing left over. An array it made either encodes, in the tagged and in the object-stream
// form, or fails cleanly (a text the old form held may be no valid UTF-16, which the tagged form
// cannot write); what encodes reaches a fixed point after one pass: the object-stream form keeps
// only text, so the first pass may change kinds, but from then on decoding the bytes and
// encoding again gives the same bytes (the writers store elements by key, so order cannot
// differ).
#include <cstring>

#include "exec/text/arrays.h"
#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "script/diagnostic_list.h"

namespace
{

// The bytes of the array in the form of that version (null for the current one); null, with
// nothing left over, when it cannot be written.
RyDataRef TryEncode(RyArrayRef array, RyStringRef version)
{
    RyExecContext context;
    RyDataRef bytes = nullptr;
    RyExecArrays::EvalArrayEncode(context, array, version, bytes);
    RY_FUZZ_CHECK(context.HasError() == (bytes == nullptr));
    RyFuzzDropError();
    return bytes;
}

RyDataRef Encode(RyArrayRef array, RyStringRef version)
{
    RyDataRef bytes = TryEncode(array, version);
    RY_FUZZ_CHECK(bytes != nullptr);
    return bytes;
}

RyArrayRef Decode(RyDataRef bytes)
{
    RyExecContext context;
    RyArrayRef array = nullptr;
    RyExecArrays::EvalArrayDecode(context, bytes, array);
    RY_FUZZ_CHECK(!context.HasError() && array != nullptr);
    return array;
}

bool SameBytes(RyDataRef a, RyDataRef b)
{
    return RyDataGetLength(a) == RyDataGetLength(b) &&
           std::memcmp(RyDataGetBytePtr(a), RyDataGetBytePtr(b), RyDataGetLength(a)) == 0;
}

void CheckFixedPoint(RyArrayRef array, RyStringRef version)
{
    RyOwned<RyData> first(TryEncode(array, version));
    if (first == nullptr) return;
    RyOwned<RyArray> normal(Decode(first));
    RyOwned<RyData> second(Encode(normal, version));
    RyOwned<RyArray> again(Decode(second));
    RyOwned<RyData> third(Encode(again, version));
    RY_FUZZ_CHECK(SameBytes(second, third));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyFuzzStartFoundation();
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyOwned<RyData> input;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(data, uint32_t(size), input.out()));
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyArray> array;
    RyExecArrays::EvalArrayDecode(context, input, array.out());
    RyFuzzDropError();
    if (context.HasError())
    {
        RY_FUZZ_CHECK(array == nullptr);
        return 0;
    }
    RY_FUZZ_CHECK(array != nullptr);
    CheckFixedPoint(array, nullptr);
    RyOwned<RyString> legacy;
    RY_FUZZ_CHECK(RyStringCreateWithCString("6.5.0", legacy.out()));
    CheckFixedPoint(array, legacy);
    return 0;
}
