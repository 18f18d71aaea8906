// Pickle reading and writing back, over a table that uses every field kind. Whatever the reader
// accepts, the writer must write, and reading that again must give the same record, numbers
// keeping their kind and their bits; a stream that cannot tell its length (which grows arrays
// instead of sizing them at once) must accept what a memory stream accepts, and read the same
// record from it.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/pickle.h"
#include "foundation/values/number.h"

namespace
{

struct Point
{
    uint32_t x;
    RyValueRef label;
};
const RyPickleField kPointFields[] = {
    {kRyPickleKindUInt, "x", offsetof(Point, x), 0, nullptr},
    {kRyPickleKindValue, "label", offsetof(Point, label), 0, nullptr},
    {}};
const RyPickleInfo kPointInfo = {sizeof(Point), kPointFields};

struct Jump
{
    int32_t tag;
    uint32_t target;
};
struct Call
{
    int32_t tag;
    RyNameRef handler;
    uint32_t *arguments;
    uint32_t argument_count;
};
const RyPickleField kJumpFields[] = {
    {kRyPickleKindUInt, "target", offsetof(Jump, target), 0, nullptr}, {}};
const RyPickleInfo kJumpInfo = {sizeof(Jump), kJumpFields};
const RyPickleField kCallFields[] = {
    {kRyPickleKindName, "handler", offsetof(Call, handler), 0, nullptr},
    {kRyPickleKindUIntArray, "arguments", offsetof(Call, arguments), offsetof(Call, argument_count),
     nullptr},
    {}};
const RyPickleInfo kCallInfo = {sizeof(Call), kCallFields};
const RyPickleVariantCase kStepCases[] = {{1, &kJumpInfo}, {7, &kCallInfo}, {-1, nullptr}};
const RyPickleVariantInfo kStepInfo = {0, kStepCases};

// Records with no fields write no bytes, so only the reader's bound stands between their count
// and a loop that reads nothing; they come last, where what the stream still holds is known.
struct Nothing
{
    uint8_t unused;
};
const RyPickleField kNothingFields[] = {{}};
const RyPickleInfo kNothingInfo = {sizeof(Nothing), kNothingFields};

struct Module
{
    uint8_t version;
    uint32_t flags;
    uint32_t kind;
    RyValueRef value;
    RyStringRef title;
    RyNameRef name;
    RyTypeInfoRef type;
    uint8_t *bytes;
    uint32_t byte_count;
    uint32_t *numbers;
    uint32_t number_count;
    RyValueRef *values;
    uint32_t value_count;
    RyNameRef *names;
    uint32_t name_count;
    RyTypeInfoRef *types;
    uint32_t type_count;
    Point *points;
    uint32_t point_count;
    void **steps;
    uint32_t step_count;
    Nothing *nothings;
    uint32_t nothing_count;
};

#define FIELD(kind, member)                                                                        \
    {                                                                                              \
        kind, #member, offsetof(Module, member), 0, nullptr                                        \
    }
#define ARRAY(kind, member, count, nested)                                                         \
    {                                                                                              \
        kind, #member, offsetof(Module, member), offsetof(Module, count), nested                   \
    }
const RyPickleField kModuleFields[] = {
    FIELD(kRyPickleKindByte, version),
    FIELD(kRyPickleKindUInt, flags),
    FIELD(kRyPickleKindEnum, kind),
    FIELD(kRyPickleKindValue, value),
    FIELD(kRyPickleKindString, title),
    FIELD(kRyPickleKindName, name),
    FIELD(kRyPickleKindTypeInfo, type),
    ARRAY(kRyPickleKindBytes, bytes, byte_count, nullptr),
    ARRAY(kRyPickleKindUIntArray, numbers, number_count, nullptr),
    ARRAY(kRyPickleKindValueArray, values, value_count, nullptr),
    ARRAY(kRyPickleKindNameArray, names, name_count, nullptr),
    ARRAY(kRyPickleKindTypeInfoArray, types, type_count, nullptr),
    ARRAY(kRyPickleKindRecordArray, points, point_count, &kPointInfo),
    ARRAY(kRyPickleKindVariantArray, steps, step_count, &kStepInfo),
    ARRAY(kRyPickleKindRecordArray, nothings, nothing_count, &kNothingInfo),
    {}};
#undef FIELD
#undef ARRAY
const RyPickleInfo kModuleInfo = {sizeof(Module), kModuleFields};

// Reads a record from a memory stream, or from a stream that cannot tell its length; r_left is
// what the read left unread.
bool Read(const uint8_t *bytes, size_t size, bool trickle, Module &r_module, uint64_t &r_left)
{
    std::memset(&r_module, 0, sizeof r_module);
    RyOwned<RyCustomValue> stream;
    if (trickle)
    {
        RY_FUZZ_CHECK(
            RyStreamCreate(&kRyFuzzTrickleCallbacks, sizeof(RyFuzzTrickle), stream.out()));
        *static_cast<RyFuzzTrickle *>(RyStreamGetExtraBytesPtr(stream)) = {bytes, size, 0};
    }
    else
        RY_FUZZ_CHECK(RyMemoryInputStreamCreate(bytes, size, stream.out()));
    bool read = RyPickleRead(stream, &kModuleInfo, &r_module);
    RyFuzzDropError();
    r_left = 0;
    if (trickle)
    {
        const auto *state = static_cast<const RyFuzzTrickle *>(RyStreamGetExtraBytesPtr(stream));
        r_left = state->length - state->position;
    }
    return read;
}

// The bytes of a record, which the caller frees with std::free; false when the writer refuses
// the record.
bool Write(const Module &module, void *&r_bytes, size_t &r_size)
{
    RyOwned<RyCustomValue> stream;
    RY_FUZZ_CHECK(RyMemoryOutputStreamCreate(stream.out()));
    bool written = RyPickleWrite(stream, &kModuleInfo, &module);
    RyFuzzDropError();
    RY_FUZZ_CHECK(RyMemoryOutputStreamFinish(stream, r_bytes, r_size));
    if (!written) std::free(r_bytes);
    return written;
}

// Record and error type informations read back as nothing, which leaves an empty slot that no
// writer takes.
bool HoldsNothing(const Module &module)
{
    if (module.value == nullptr || module.type == nullptr) return true;
    for (uint32_t i = 0; i < module.value_count; i++)
        if (module.values[i] == nullptr) return true;
    for (uint32_t i = 0; i < module.type_count; i++)
        if (module.types[i] == nullptr) return true;
    for (uint32_t i = 0; i < module.point_count; i++)
        if (module.points[i].label == nullptr) return true;
    return false;
}

bool SameNumber(RyValueRef left, RyValueRef right)
{
    auto a = RyValueAs<RyNumber>(left);
    auto b = RyValueAs<RyNumber>(right);
    double x = RyNumberFetchAsReal(a);
    double y = RyNumberFetchAsReal(b);
    if (RyNumberIsReal(a) != RyNumberIsReal(b)) return false;
    if (RyNumberIsInteger(a)) return RyNumberFetchAsInteger(a) == RyNumberFetchAsInteger(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

struct ValueRecord
{
    RyValueRef value;
};
const RyPickleField kValueFields[] = {
    {kRyPickleKindValue, "value", offsetof(ValueRecord, value), 0, nullptr}, {}};
const RyPickleInfo kValueInfo = {sizeof(ValueRecord), kValueFields};

// Type informations with an empty name are anonymous, each read a new one, so two of them are
// the same when they are written the same; they hold no arrays, so their bytes keep one order.
bool SameTypeInfo(RyValueRef left, RyValueRef right)
{
    if (left == right) return true;
    void *bytes[2];
    size_t sizes[2];
    RyValueRef types[2] = {left, right};
    for (int i = 0; i < 2; i++)
    {
        ValueRecord record = {types[i]};
        RyOwned<RyCustomValue> stream;
        RY_FUZZ_CHECK(RyMemoryOutputStreamCreate(stream.out()));
        RY_FUZZ_CHECK(RyPickleWrite(stream, &kValueInfo, &record));
        RY_FUZZ_CHECK(RyMemoryOutputStreamFinish(stream, bytes[i], sizes[i]));
    }
    bool same = sizes[0] == sizes[1] && std::memcmp(bytes[0], bytes[1], sizes[0]) == 0;
    std::free(bytes[0]);
    std::free(bytes[1]);
    return same;
}

bool SameValue(RyValueRef left, RyValueRef right)
{
    if (left == nullptr || right == nullptr) return left == right;
    RyValueTypeCode code = RyValueGetTypeCode(left);
    if (code != RyValueGetTypeCode(right)) return false;
    switch (code)
    {
    case kRyValueTypeCodeNumber:
        return SameNumber(left, right);
    case kRyValueTypeCodeTypeInfo:
        return SameTypeInfo(left, right);
    case kRyValueTypeCodeArray:
    {
        auto a = RyValueAs<RyArray>(left);
        auto b = RyValueAs<RyArray>(right);
        if (RyArrayGetCount(a) != RyArrayGetCount(b)) return false;
        uint64_t cursor = 0;
        RyNameRef key;
        RyValueRef value, other;
        while (RyArrayIterate(a, cursor, key, value))
            if (!RyArrayFetchValue(b, true, key, other) || !SameValue(value, other)) return false;
        return true;
    }
    case kRyValueTypeCodeProperList:
    {
        auto a = RyValueAs<RyProperList>(left);
        auto b = RyValueAs<RyProperList>(right);
        uint32_t length = RyProperListGetLength(a);
        if (length != RyProperListGetLength(b)) return false;
        for (uint32_t i = 0; i < length; i++)
            if (!SameValue(RyProperListFetchElementAtIndex(a, i),
                           RyProperListFetchElementAtIndex(b, i)))
                return false;
        return true;
    }
    default:
        return RyValueIsEqualTo(left, right);
    }
}

template <typename T> T Load(const void *record, uint64_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t *>(record) + offset, sizeof value);
    return value;
}

bool SameRecord(const RyPickleInfo *info, const void *left, const void *right);

bool SameVariant(const void *left, const void *right)
{
    if (left == nullptr || right == nullptr) return left == right;
    int32_t tag = Load<int32_t>(left, kStepInfo.tag_offset);
    if (tag != Load<int32_t>(right, kStepInfo.tag_offset)) return false;
    for (const RyPickleVariantCase *c = kStepInfo.cases; c->tag != -1; c++)
        if (c->tag == tag) return SameRecord(c->info, left, right);
    return false;
}

bool SameElements(const RyPickleField &field, const void *left, const void *right, uint32_t count)
{
    const auto *a = static_cast<const uint8_t *>(left);
    const auto *b = static_cast<const uint8_t *>(right);
    if (count == 0) return true;
    if (a == nullptr || b == nullptr) return false;
    switch (field.kind)
    {
    case kRyPickleKindBytes:
        return std::memcmp(a, b, count) == 0;
    case kRyPickleKindUIntArray:
        return std::memcmp(a, b, size_t(count) * sizeof(uint32_t)) == 0;
    case kRyPickleKindRecordArray:
    {
        auto nested = static_cast<const RyPickleInfo *>(field.nested);
        for (uint32_t i = 0; i < count; i++)
            if (!SameRecord(nested, a + i * nested->record_size, b + i * nested->record_size))
                return false;
        return true;
    }
    case kRyPickleKindVariantArray:
        for (uint32_t i = 0; i < count; i++)
            if (!SameVariant(Load<const void *>(a, i * sizeof(void *)),
                             Load<const void *>(b, i * sizeof(void *))))
                return false;
        return true;
    default:
        for (uint32_t i = 0; i < count; i++)
            if (!SameValue(Load<RyValueRef>(a, i * sizeof(void *)),
                           Load<RyValueRef>(b, i * sizeof(void *))))
                return false;
        return true;
    }
}

// Field by field through the table, as the writer walks it.
bool SameRecord(const RyPickleInfo *info, const void *left, const void *right)
{
    for (const RyPickleField *f = info->fields; f->kind != kRyPickleKindEnd; f++)
    {
        switch (f->kind)
        {
        case kRyPickleKindByte:
            if (Load<uint8_t>(left, f->value_offset) != Load<uint8_t>(right, f->value_offset))
                return false;
            break;
        case kRyPickleKindUInt:
        case kRyPickleKindEnum:
            if (Load<uint32_t>(left, f->value_offset) != Load<uint32_t>(right, f->value_offset))
                return false;
            break;
        case kRyPickleKindValue:
        case kRyPickleKindString:
        case kRyPickleKindName:
        case kRyPickleKindTypeInfo:
            if (!SameValue(Load<RyValueRef>(left, f->value_offset),
                           Load<RyValueRef>(right, f->value_offset)))
                return false;
            break;
        default:
        {
            uint32_t count = Load<uint32_t>(left, f->count_offset);
            if (count != Load<uint32_t>(right, f->count_offset)) return false;
            if (!SameElements(*f, Load<const void *>(left, f->value_offset),
                              Load<const void *>(right, f->value_offset), count))
                return false;
        }
        }
    }
    return true;
}

// A memory stream counts each record that writes nothing as one byte of what it still holds;
// the other stream cannot know that and takes them all. Since those records come last, the
// memory stream must accept exactly what the other accepts with no more of them than bytes left.
void CheckMemoryRead(const uint8_t *bytes, size_t size, bool trickled,
                     const Module &trickled_module, uint64_t left)
{
    Module module;
    uint64_t unused;
    bool read = Read(bytes, size, false, module, unused);
    RY_FUZZ_CHECK(read == (trickled && trickled_module.nothing_count <= left));
    if (!read) return;
    RY_FUZZ_CHECK(SameRecord(&kModuleInfo, &module, &trickled_module));
    RyPickleRelease(&kModuleInfo, &module);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The stream that cannot tell its length takes records that write nothing up to a first
    // block of 64 KiB; below that size the memory stream's bound is always the tighter one.
    if (size > 65536) return 0;
    RyFuzzStartFoundation();
    Module first;
    uint64_t left;
    bool read = Read(data, size, true, first, left);
    CheckMemoryRead(data, size, read, first, left);
    RyFuzzReport(read);
    if (!read) return 0;

    void *bytes;
    size_t length;
    bool written = Write(first, bytes, length);
    RY_FUZZ_CHECK(written != HoldsNothing(first));
    if (!written)
    {
        RyPickleRelease(&kModuleInfo, &first);
        return 0;
    }
    Module second;
    RY_FUZZ_CHECK(Read(static_cast<uint8_t *>(bytes), length, true, second, left));
    RY_FUZZ_CHECK(left == 0 && SameRecord(&kModuleInfo, &first, &second));
    CheckMemoryRead(static_cast<uint8_t *>(bytes), length, true, second, left);
    // Arrays are written in hash order, which a re-read may change, so only the length of a
    // second writing is sure to be the same.
    void *again;
    size_t again_length;
    RY_FUZZ_CHECK(Write(second, again, again_length));
    RY_FUZZ_CHECK(again_length == length);

    std::free(bytes);
    std::free(again);
    RyPickleRelease(&kModuleInfo, &first);
    RyPickleRelease(&kModuleInfo, &second);
    return 0;
}
