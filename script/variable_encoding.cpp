// A variable's value as tagged bytes and back, for callers that keep values outside the
// engine. One kind byte, then the value: 2 nothing; 3 text as a 32-bit length and that many
// UTF-8 bytes; 4 a number as the 8 bytes of a double; 5 an array as a 32-bit count and, per
// element, its key as text without the kind byte and its value encoded the same way. Numbers
// are little-endian. Booleans, names and data are encoded as their text. Decoding checks every
// length against what is left and refuses arrays nested deeper than a script could make them,
// so bad bytes fail cleanly and leave the variable as it was.
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/variable.h"

namespace
{

enum : uint8_t
{
    kKindNothing = 2,
    kKindText = 3,
    kKindNumber = 4,
    kKindArray = 5,
};

// Arrays within arrays deeper than this are refused when decoding.
constexpr uint32_t kMaxDepth = 256;

bool AppendUInt32(RyDataRef data, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
    return RyDataAppendBytes(data, bytes, 4);
}

bool AppendText(RyDataRef data, RyStringRef string)
{
    char *bytes;
    uint32_t count;
    if (!RyStringConvertToUTF8(string, bytes, count)) return false;
    bool appended = AppendUInt32(data, count) && RyDataAppendBytes(data, bytes, count);
    RyMemoryDeallocate(bytes);
    return appended;
}

bool AppendValue(RyExecContext &context, RyDataRef data, RyValueRef value)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    if (code == kRyValueTypeCodeNull)
    {
        uint8_t kind = kKindNothing;
        return RyDataAppendBytes(data, &kind, 1);
    }
    if (code == kRyValueTypeCodeNumber)
    {
        double number = RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
        uint64_t bits;
        memcpy(&bits, &number, 8);
        uint8_t bytes[9] = {kKindNumber};
        for (int i = 0; i < 8; i++)
            bytes[1 + i] = uint8_t(bits >> (8 * i));
        return RyDataAppendBytes(data, bytes, 9);
    }
    if (code == kRyValueTypeCodeArray)
    {
        RyArrayRef array = RyValueAs<RyArray>(value);
        uint8_t kind = kKindArray;
        if (!RyDataAppendBytes(data, &kind, 1) || !AppendUInt32(data, RyArrayGetCount(array)))
            return false;
        uint64_t cursor = 0;
        RyNameRef key;
        RyValueRef element;
        while (RyArrayIterate(array, cursor, key, element))
            if (!AppendText(data, RyNameGetString(key)) || !AppendValue(context, data, element))
                return false;
        return true;
    }
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return RyErrorThrowOutOfMemory();
    uint8_t kind = kKindText;
    return RyDataAppendBytes(data, &kind, 1) && AppendText(data, text);
}

// Reads from the bytes left; every reader answers false on too few bytes or a bad form.
class Reader
{
  public:
    Reader(const uint8_t *bytes, uint32_t count) : m_bytes(bytes), m_left(count) {}
    bool AtEnd() const { return m_left == 0; }

    bool Byte(uint8_t &r_byte)
    {
        if (m_left < 1) return false;
        r_byte = *m_bytes++;
        m_left--;
        return true;
    }
    bool UInt32(uint32_t &r_value)
    {
        if (m_left < 4) return false;
        r_value = uint32_t(m_bytes[0]) | uint32_t(m_bytes[1]) << 8 | uint32_t(m_bytes[2]) << 16 |
                  uint32_t(m_bytes[3]) << 24;
        m_bytes += 4;
        m_left -= 4;
        return true;
    }
    bool Text(RyStringRef &r_text)
    {
        uint32_t count;
        if (!UInt32(count) || count > m_left) return false;
        if (!RyStringCreateWithBytes(m_bytes, count, kRyStringEncodingUTF8, false, r_text))
            return false;
        m_bytes += count;
        m_left -= count;
        return true;
    }
    bool Value(uint32_t depth, RyValueRef &r_value);

  private:
    const uint8_t *m_bytes;
    uint32_t m_left;
};

bool Reader::Value(uint32_t depth, RyValueRef &r_value)
{
    uint8_t kind;
    if (!Byte(kind)) return false;
    switch (kind)
    {
    case kKindNothing:
        r_value = RyValueRetain(kRyNull);
        return true;
    case kKindText:
    {
        RyStringRef text;
        if (!Text(text)) return false;
        r_value = RyValueOf(text);
        return true;
    }
    case kKindNumber:
    {
        if (m_left < 8) return false;
        uint64_t bits = 0;
        for (int i = 0; i < 8; i++)
            bits |= uint64_t(m_bytes[i]) << (8 * i);
        m_bytes += 8;
        m_left -= 8;
        double number;
        memcpy(&number, &bits, 8);
        RyNumberRef value;
        if (!RyNumberCreateWithReal(number, value)) return false;
        r_value = RyValueOf(value);
        return true;
    }
    case kKindArray:
    {
        uint32_t count;
        // Each element takes at least a key length and a kind byte.
        if (depth >= kMaxDepth || !UInt32(count) || count > m_left / 5) return false;
        RyOwned<RyArray> array;
        if (!RyArrayCreateMutable(array.out())) return false;
        for (uint32_t i = 0; i < count; i++)
        {
            RyOwned<RyString> key_text;
            RyOwned<RyName> key;
            RyOwned<RyValue> element;
            if (!Text(key_text.out()) || !RyNameCreate(key_text, key.out()) ||
                !Value(depth + 1, element.out()) || !RyArrayStoreValue(array, false, key, element))
                return false;
        }
        r_value = RyValueOf(array.take());
        return true;
    }
    default:
        return false;
    }
}

bool ThrowBadBytes()
{
    RyOwned<RyString> reason;
    if (!RyStringCreateWithCString("the bytes do not hold an encoded value", reason.out()))
        return false;
    return RyErrorThrowGeneric(reason);
}

} // namespace

bool RyVariable::EncodeValue(RyDataRef &r_bytes)
{
    RyExecContext context;
    RyOwned<RyData> data;
    if (!RyDataCreateMutable(0, data.out())) return false;
    RyValueRef value = IsUnset() ? kRyNull : GetValueRef();
    if (value == nullptr || !AppendValue(context, data, value)) return false;
    return RyDataCopy(data, r_bytes);
}

bool RyVariable::DecodeValue(RyDataRef bytes)
{
    Reader reader(RyDataGetBytePtr(bytes), RyDataGetLength(bytes));
    RyOwned<RyValue> value;
    if (!reader.Value(0, value.out()) || !reader.AtEnd())
    {
        // A failed allocation keeps its own error; a bad form gets one.
        if (!RyErrorIsPending()) return ThrowBadBytes();
        return false;
    }
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNull)
    {
        Clear();
        return true;
    }
    return SetValue(value);
}
