// Tagged values on a handle: the form in which custom properties are stored from format 7000
// on. Nesting is bounded by kRyIOValueDepthLimit in both directions, so a file we write always
// reads back and a file made to nest deeply ends in an error rather than in the stack's end.
// Both directions go through a 16 KiB buffer (value_buffers.h), so a dictionary of many
// small values costs a handful of handle calls; text that is all ASCII, as keys nearly always
// are, is copied as it is rather than converted through a temporary string.
#include <algorithm>
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/primitives.h"
#include "objects/io/text_cache.h"
#include "objects/io/value_buffers.h"

namespace
{

enum : uint8_t
{
    kTagNull = 0,
    kTagFalse = 1,
    kTagTrue = 2,
    kTagInteger = 3,
    kTagReal = 4,
    kTagEmptyName = 5,
    kTagName = 6,
    kTagEmptyString = 7,
    kTagString = 8,
    kTagEmptyData = 9,
    kTagData = 10,
    kTagEmptyArray = 11,
    kTagSequence = 12,
    kTagArray = 13,
    kTagEmptyList = 14,
    kTagList = 15,
};

bool IsAscii(const uint8_t *bytes, uint32_t count)
{
    uint64_t any = 0;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        any |= word;
    }
    for (; i < count; i++)
        any |= bytes[i];
    return (any & 0x8080808080808080ull) == 0;
}

// An element of an array being written, with its key's integer when it has one.
struct Entry
{
    RyKeyText key;
    RyValueRef value;
    int32_t index;
};

// The elements of every array on the way down from the top value, one run per array: nested
// arrays take their runs after their parent's and give them back when written.
struct Entries
{
    Entry *items = nullptr;
    uint32_t used = 0;
    uint32_t capacity = 0;
    ~Entries() { RyMemoryDeallocate(items); }
    bool Reserve(uint32_t count)
    {
        if (capacity - used >= count) return true;
        uint64_t wanted = uint64_t(used) + count;
        uint64_t grown = std::max<uint64_t>(wanted, uint64_t(capacity) * 2);
        if (grown > UINT32_MAX / sizeof(Entry)) return RyErrorThrowOutOfMemory();
        void *block = items;
        if (!RyMemoryReallocate(items, size_t(grown) * sizeof(Entry), block)) return false;
        items = static_cast<Entry *>(block);
        capacity = uint32_t(grown);
        return true;
    }
};

class Writer
{
  public:
    explicit Writer(RyIOHandle *handle) : m_out(handle) {}
    RyIOStatus WriteValue(RyValueRef value, uint32_t depth);
    RyIOStatus Flush() { return m_out.Flush(); }

  private:
    RyIOStatus WriteText(RyStringRef string);
    RyIOStatus WriteArray(RyArrayRef array, uint32_t depth);
    RyIOStatus WriteList(RyProperListRef list, uint32_t depth);
    RyIOStatus WriteSequence(uint32_t base, uint32_t count, uint32_t depth);

    RyIOValueWriter m_out;
    Entries m_entries;
};

// A compact length and the UTF-8 bytes of the text.
RyIOStatus Writer::WriteText(RyStringRef string)
{
    // Native text below 0x80 is its own UTF-8 and goes to the buffer as it is, behind a
    // one-word length; anything else is converted.
    uint32_t native_length = RyStringGetLength(string);
    if (native_length <= kRyIOValueBufferSize - 2 && native_length < 0x4000)
        if (const char *chars = RyStringGetNativeCharPtr(string))
            if (IsAscii(reinterpret_cast<const uint8_t *>(chars), native_length))
            {
                uint8_t *p = m_out.Reserve(native_length + 2);
                if (p == nullptr) return kRyIOStatusError;
                m_out.PutUInt16(p, uint16_t(native_length));
                std::memcpy(p + 2, chars, native_length);
                m_out.Commit(native_length + 2);
                return kRyIOStatusNormal;
            }
    char *bytes = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToUTF8(string, bytes, length)) return kRyIOStatusError;
    RyIOStatus status = m_out.WriteCompactLength(length);
    if (status == kRyIOStatusNormal) status = m_out.WriteBytes(bytes, length);
    RyMemoryDeallocate(bytes);
    return status;
}

// The values of a sequence in the order of their keys. The keys are distinct integers covering
// 1 to count, so each element finds its place by swaps.
RyIOStatus Writer::WriteSequence(uint32_t base, uint32_t count, uint32_t depth)
{
    Entry *entries = m_entries.items + base;
    for (uint32_t i = 0; i < count; i++)
        while (entries[i].index != int32_t(i + 1))
        {
            Entry &home = entries[entries[i].index - 1];
            if (home.index == entries[i].index) return kRyIOStatusError;
            std::swap(entries[i], home);
        }
    for (uint32_t i = 0; i < count; i++)
        RY_IO_TRY(WriteValue(m_entries.items[base + i].value, depth + 1));
    return kRyIOStatusNormal;
}

RyIOStatus Writer::WriteArray(RyArrayRef array, uint32_t depth)
{
    if (RyArrayIsEmpty(array)) return m_out.WriteUInt8(kTagEmptyArray);
    uint32_t count = RyArrayGetCount(array);
    uint32_t base = m_entries.used;
    if (!m_entries.Reserve(count)) return kRyIOStatusError;
    // One walk gathers the elements and tells a sequence: keys that are exactly the decimals 1
    // to count. A key such as "+1" or "1.0" keeps its text, so its array is written with keys.
    Entry *entries = m_entries.items + base;
    bool plain = true;
    int32_t high = 0;
    uint32_t filled = 0;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (filled < count && RyArrayIterate(array, cursor, key, value))
    {
        int32_t index = 0;
        plain = plain && RyUtilKeyIsPlainIndex(key, index) && index != 0;
        high = std::max(high, index);
        entries[filled++] = {{key, nullptr, 0, 0}, value, index};
    }
    if (filled != count) return kRyIOStatusError;
    m_entries.used = base + count;
    // Distinct keys from 1 that go no higher than the count are all of 1 to the count.
    bool sequence = plain && uint32_t(high) == count;
    RyIOStatus status = m_out.WriteUInt8(sequence ? kTagSequence : kTagArray);
    if (status == kRyIOStatusNormal) status = m_out.WriteUInt32(count);
    if (status == kRyIOStatusNormal && sequence)
        status = WriteSequence(base, count, depth);
    else if (status == kRyIOStatusNormal)
    {
        // By key, so that the same array always gives the same bytes.
        for (uint32_t i = 0; i < count; i++)
            entries[i].key = RyUtilKeyTextOf(entries[i].key.key);
        std::sort(entries, entries + count,
                  [](const Entry &left, const Entry &right)
                  { return RyUtilKeyTextPrecedes(left.key, right.key); });
        for (uint32_t i = 0; i < count && status == kRyIOStatusNormal; i++)
        {
            // Nested arrays may move the runs, so each element is found again by position.
            Entry entry = m_entries.items[base + i];
            status = WriteText(RyNameGetString(entry.key.key));
            if (status == kRyIOStatusNormal) status = WriteValue(entry.value, depth + 1);
        }
    }
    m_entries.used = base;
    return status;
}

RyIOStatus Writer::WriteList(RyProperListRef list, uint32_t depth)
{
    uint32_t length = RyProperListGetLength(list);
    if (length == 0) return m_out.WriteUInt8(kTagEmptyList);
    RY_IO_TRY(m_out.WriteUInt8(kTagList));
    RY_IO_TRY(m_out.WriteUInt32(length));
    for (uint32_t i = 0; i < length; i++)
        RY_IO_TRY(WriteValue(RyProperListFetchElementAtIndex(list, i), depth + 1));
    return kRyIOStatusNormal;
}

RyIOStatus Writer::WriteValue(RyValueRef value, uint32_t depth)
{
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return m_out.WriteUInt8(kTagNull);
    case kRyValueTypeCodeBoolean:
        return m_out.WriteUInt8(value == RyValueOf(kRyTrue) ? kTagTrue : kTagFalse);
    case kRyValueTypeCodeNumber:
    {
        RyNumberRef number = RyValueAs<RyNumber>(value);
        if (RyNumberIsInteger(number))
        {
            RY_IO_TRY(m_out.WriteUInt8(kTagInteger));
            return m_out.WriteUInt32(uint32_t(RyNumberFetchAsInteger(number)));
        }
        RY_IO_TRY(m_out.WriteUInt8(kTagReal));
        return m_out.WriteFloat64(RyNumberFetchAsReal(number));
    }
    case kRyValueTypeCodeName:
    {
        RyNameRef name = RyValueAs<RyName>(value);
        if (RyNameIsEmpty(name)) return m_out.WriteUInt8(kTagEmptyName);
        RY_IO_TRY(m_out.WriteUInt8(kTagName));
        return WriteText(RyNameGetString(name));
    }
    case kRyValueTypeCodeString:
    {
        RyStringRef string = RyValueAs<RyString>(value);
        if (RyStringIsEmpty(string)) return m_out.WriteUInt8(kTagEmptyString);
        RY_IO_TRY(m_out.WriteUInt8(kTagString));
        return WriteText(string);
    }
    case kRyValueTypeCodeData:
    {
        RyDataRef data = RyValueAs<RyData>(value);
        if (RyDataIsEmpty(data)) return m_out.WriteUInt8(kTagEmptyData);
        RY_IO_TRY(m_out.WriteUInt8(kTagData));
        RY_IO_TRY(m_out.WriteUInt32(RyDataGetLength(data)));
        return m_out.WriteBytes(RyDataGetBytePtr(data), RyDataGetLength(data));
    }
    case kRyValueTypeCodeArray:
        return WriteArray(RyValueAs<RyArray>(value), depth);
    case kRyValueTypeCodeProperList:
        return WriteList(RyValueAs<RyProperList>(value), depth);
    default:
        return kRyIOStatusError;
    }
}

class Reader
{
  public:
    explicit Reader(RyIOHandle *handle) : m_in(handle) {}
    RyIOStatus ReadValue(RyValueRef &r_value, uint32_t depth);
    RyIOStatus Finish() { return m_in.Finish(); }

  private:
    // The compact length and UTF-8 bytes of a text, made into a string or a name.
    template <typename Make> RyIOStatus ReadText(Make make);
    RyIOStatus ReadString(RyStringRef &r_string);
    RyIOStatus ReadName(RyNameRef &r_name);
    RyIOStatus ReadData(RyValueRef &r_value);
    RyIOStatus ReadArray(bool sequence, RyValueRef &r_value, uint32_t depth);
    RyIOStatus ReadList(RyValueRef &r_value, uint32_t depth);

    RyIOValueReader m_in;
    RyIOTextCache m_strings;
    RyIOTextCache m_names;
};

template <typename Make> RyIOStatus Reader::ReadText(Make make)
{
    uint32_t length;
    RY_IO_TRY(m_in.ReadCompactLength(length));
    if (!m_in.HasBytes(length)) return kRyIOStatusError;
    if (length <= kRyIOValueBufferSize)
    {
        const uint8_t *bytes = m_in.Peek(length);
        if (bytes == nullptr || !make(bytes, length)) return kRyIOStatusError;
        m_in.Skip(length);
        return kRyIOStatusNormal;
    }
    void *bytes = nullptr;
    if (!RyMemoryAllocate(length, bytes)) return kRyIOStatusError;
    RyIOStatus status = m_in.ReadBytes(bytes, length);
    if (status == kRyIOStatusNormal && !make(static_cast<const uint8_t *>(bytes), length))
        status = kRyIOStatusError;
    RyMemoryDeallocate(bytes);
    return status;
}

RyIOStatus Reader::ReadString(RyStringRef &r_string)
{
    return ReadText(
        [&](const uint8_t *bytes, uint32_t length)
        {
            if (length == 0)
            {
                r_string = RyValueRetain(kRyEmptyString);
                return true;
            }
            if (length > RyIOTextCache::kLongest || !IsAscii(bytes, length))
                return RyStringCreateWithBytes(bytes, length, kRyStringEncodingUTF8, false,
                                               r_string);
            RyValueRef held;
            uint32_t slot = m_strings.SlotFor(bytes, length, held);
            if (held != nullptr)
            {
                r_string = RyValueAs<RyString>(RyValueRetain(held));
                return true;
            }
            // ASCII is native text as it stands.
            if (!RyStringCreateWithNativeChars(reinterpret_cast<const char *>(bytes), length,
                                               r_string))
                return false;
            m_strings.Keep(slot, bytes, length, RyValueOf(r_string));
            return true;
        });
}

RyIOStatus Reader::ReadName(RyNameRef &r_name)
{
    return ReadText(
        [&](const uint8_t *bytes, uint32_t length)
        {
            if (length > RyIOTextCache::kLongest || !IsAscii(bytes, length))
            {
                RyOwned<RyString> string;
                return RyStringCreateWithBytes(bytes, length, kRyStringEncodingUTF8, false,
                                               string.out()) &&
                       RyNameCreate(string, r_name);
            }
            RyValueRef held;
            uint32_t slot = m_names.SlotFor(bytes, length, held);
            if (held != nullptr)
            {
                r_name = RyValueAs<RyName>(RyValueRetain(held));
                return true;
            }
            // A name that exists is found without making a string.
            if (!RyNameCreateWithNativeChars(reinterpret_cast<const char *>(bytes), length, r_name))
                return false;
            m_names.Keep(slot, bytes, length, RyValueOf(r_name));
            return true;
        });
}

RyIOStatus Reader::ReadData(RyValueRef &r_value)
{
    uint32_t count;
    RY_IO_TRY(m_in.ReadUInt32(count));
    if (!m_in.HasBytes(count)) return kRyIOStatusError;
    void *bytes = nullptr;
    if (!RyMemoryAllocate(count != 0 ? count : 1, bytes)) return kRyIOStatusError;
    RyIOStatus status = m_in.ReadBytes(bytes, count);
    RyDataRef data;
    if (status != kRyIOStatusNormal || !RyDataCreateWithBytesAndRelease(bytes, count, data))
    {
        RyMemoryDeallocate(bytes);
        return kRyIOStatusError;
    }
    r_value = RyValueOf(data);
    return kRyIOStatusNormal;
}

RyIOStatus Reader::ReadArray(bool sequence, RyValueRef &r_value, uint32_t depth)
{
    uint32_t count;
    RY_IO_TRY(m_in.ReadUInt32(count));
    // Every element takes at least one byte.
    if (!m_in.HasBytes(count)) return kRyIOStatusError;
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return kRyIOStatusError;
    for (uint32_t i = 0; i < count; i++)
    {
        if (sequence)
        {
            // Stored by index, the table makes no name for the key until one is asked for.
            RyOwned<RyValue> element;
            RY_IO_TRY(ReadValue(element.out(), depth + 1));
            if (!RyArrayStoreValueAtIndex(array, int32_t(i + 1), element)) return kRyIOStatusError;
            continue;
        }
        RyOwned<RyName> key;
        RY_IO_TRY(ReadName(key.out()));
        RyOwned<RyValue> element;
        RY_IO_TRY(ReadValue(element.out(), depth + 1));
        if (!RyArrayStoreValue(array, true, key, element)) return kRyIOStatusError;
    }
    RyArrayRef frozen;
    if (!RyArrayCopyAndRelease(array.get(), frozen)) return kRyIOStatusError;
    (void)array.take();
    r_value = RyValueOf(frozen);
    return kRyIOStatusNormal;
}

RyIOStatus Reader::ReadList(RyValueRef &r_value, uint32_t depth)
{
    uint32_t length;
    RY_IO_TRY(m_in.ReadUInt32(length));
    if (!m_in.HasBytes(length)) return kRyIOStatusError;
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return kRyIOStatusError;
    for (uint32_t i = 0; i < length; i++)
    {
        RyOwned<RyValue> element;
        RY_IO_TRY(ReadValue(element.out(), depth + 1));
        if (!RyProperListPushElementOntoBack(list, element)) return kRyIOStatusError;
    }
    RyProperListRef frozen;
    if (!RyProperListCopyAndRelease(list.get(), frozen)) return kRyIOStatusError;
    (void)list.take();
    r_value = RyValueOf(frozen);
    return kRyIOStatusNormal;
}

RyIOStatus Reader::ReadValue(RyValueRef &r_value, uint32_t depth)
{
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    uint8_t tag;
    RY_IO_TRY(m_in.ReadUInt8(tag));
    switch (tag)
    {
    case kTagNull:
        r_value = RyValueRetain(kRyNull);
        return kRyIOStatusNormal;
    case kTagFalse:
    case kTagTrue:
        r_value = RyValueRetain(RyValueOf(tag == kTagTrue ? kRyTrue : kRyFalse));
        return kRyIOStatusNormal;
    case kTagInteger:
    {
        uint32_t bits;
        RY_IO_TRY(m_in.ReadUInt32(bits));
        RyNumberRef number;
        if (!RyNumberCreateWithInteger(int32_t(bits), number)) return kRyIOStatusError;
        r_value = RyValueOf(number);
        return kRyIOStatusNormal;
    }
    case kTagReal:
    {
        double real;
        RY_IO_TRY(m_in.ReadFloat64(real));
        RyNumberRef number;
        if (!RyNumberCreateWithReal(real, number)) return kRyIOStatusError;
        r_value = RyValueOf(number);
        return kRyIOStatusNormal;
    }
    case kTagEmptyName:
        r_value = RyValueRetain(RyValueOf(kRyEmptyName));
        return kRyIOStatusNormal;
    case kTagName:
    {
        RyNameRef name;
        RY_IO_TRY(ReadName(name));
        r_value = RyValueOf(name);
        return kRyIOStatusNormal;
    }
    case kTagEmptyString:
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return kRyIOStatusNormal;
    case kTagString:
    {
        RyStringRef string;
        RY_IO_TRY(ReadString(string));
        r_value = RyValueOf(string);
        return kRyIOStatusNormal;
    }
    case kTagEmptyData:
        r_value = RyValueRetain(RyValueOf(kRyEmptyData));
        return kRyIOStatusNormal;
    case kTagData:
        return ReadData(r_value);
    case kTagEmptyArray:
        r_value = RyValueRetain(RyValueOf(kRyEmptyArray));
        return kRyIOStatusNormal;
    case kTagSequence:
    case kTagArray:
        return ReadArray(tag == kTagSequence, r_value, depth);
    case kTagEmptyList:
        r_value = RyValueRetain(RyValueOf(kRyEmptyProperList));
        return kRyIOStatusNormal;
    case kTagList:
        return ReadList(r_value, depth);
    default:
        return kRyIOStatusError;
    }
}

} // namespace

RyIOStatus RyIOReadValue(RyValueRef &r_value, RyIOHandle *handle)
{
    Reader reader(handle);
    RyValueRef value = nullptr;
    RyIOStatus status = reader.ReadValue(value, 0);
    // The bytes taken ahead go back whatever happened, so the handle stands after the value.
    RyIOStatus finished = reader.Finish();
    if (status == kRyIOStatusNormal && finished != kRyIOStatusNormal)
    {
        RyValueRelease(value);
        status = finished;
    }
    if (status == kRyIOStatusNormal) r_value = value;
    return status;
}

RyIOStatus RyIOWriteValue(RyValueRef value, RyIOHandle *handle)
{
    Writer writer(handle);
    RY_IO_TRY(writer.WriteValue(value, 0));
    return writer.Flush();
}
