// Arrays in stack files and the small tests the formats need of them. The classic stream is
// flat (text values, keys cut to 254 bytes, nested arrays left out) and goes straight to a
// handle; the object-stream form is nested and typed and goes through an object stream. In
// the arrays-only mode the object-stream form holds just the elements whose values are
// arrays, the part the classic form leaves out. Nesting is bounded as for tagged values.
#pragma once

#include "foundation/collections/array.h"
#include "foundation/collections/list.h"
#include "objects/io/handle.h"

class RyObjectInputStream;
class RyObjectOutputStream;

RY_API bool RyValueIsArray(RyValueRef value);
// The text of any value the formats write: null and arrays the empty string, booleans "true"
// and "false", numbers in the default number format, names and strings their text, data its
// bytes as native text. False, with an error pending, for other kinds.
[[nodiscard]] bool RyUtilValueToString(RyValueRef value, RyStringRef &r_string);
// The whole native text as a base-10 integer.
[[nodiscard]] bool RyUtilStringToInt32(RyStringRef string, int32_t &r_value);

// Whether the key is an integer: not when it has a leading zero and more characters; a cached
// number counts truncated; otherwise its whole text in base 10, whose value is then cached.
[[nodiscard]] bool RyUtilKeyToInteger(RyNameRef key, int32_t &r_value);
// Whether the key's text is the decimal form of an integer from 0 to 2^31 - 1, with no sign,
// space or leading zero: the one key that names each index.
[[nodiscard]] bool RyUtilKeyIsPlainIndex(RyNameRef key, int32_t &r_value);
// The same of native characters.
[[nodiscard]] bool RyUtilTextIsPlainIndex(const char *chars, uint32_t length, int32_t &r_value);
// Every key an integer and the keys exactly 1 to N.
[[nodiscard]] bool RyUtilArrayIsSequence(RyArrayRef array);
// Every key an integer and the keys one contiguous range; its lowest key.
[[nodiscard]] bool RyUtilArrayGetSequenceStart(RyArrayRef array, int32_t &r_first);
[[nodiscard]] bool RyUtilArrayHasNestedArray(RyArrayRef array);
// The values in iteration order joined with the delimiter.
[[nodiscard]] bool RyUtilArrayToList(RyArrayRef array, char delimiter, RyStringRef &r_text);
[[nodiscard]] bool RyUtilListAppendCString(RyListRef list, const char *cstring);
[[nodiscard]] bool RyUtilListAppendInteger(RyListRef list, int32_t value);
[[nodiscard]] bool RyUtilListAppendUnsigned(RyListRef list, uint32_t value);

// The elements in the order every writer stores them: by key, so that a stack saved, loaded
// and saved again gives the same bytes whatever order its arrays were filled in. The keys and
// values are borrowed; RyMemoryDeallocate frees the buffer. False, with the error pending,
// when out of memory.
struct RyArrayEntry
{
    RyNameRef key;
    RyValueRef value;
};
[[nodiscard]] bool RyUtilArrayCopyEntries(RyArrayRef array, RyArrayEntry *&r_entries,
                                          uint32_t &r_count);
// A key with its native characters, when its text is held as such, for sorting many keys
// without finding their text again at every comparison.
// Its first eight native bytes, most significant first and padded with zeros, order most
// pairs of keys by themselves.
struct RyKeyText
{
    RyNameRef key;
    const char *native;
    uint32_t length;
    uint64_t prefix;
};
RyKeyText RyUtilKeyTextOf(RyNameRef key);
// The order of the stored forms: the keys' texts compared exactly.
bool RyUtilKeyTextPrecedesSlowly(const RyKeyText &left, const RyKeyText &right);
inline bool RyUtilKeyTextPrecedes(const RyKeyText &left, const RyKeyText &right)
{
    // Native texts compare byte by byte, so differing prefixes decide.
    if (left.native != nullptr && right.native != nullptr && left.prefix != right.prefix)
        return left.prefix < right.prefix;
    return RyUtilKeyTextPrecedesSlowly(left, right);
}

// The classic stream.
RY_API RyIOStatus RyUtilArraySave(RyArrayRef array, RyIOHandle *handle);
// Merges into a mutable array, a key replacing a caselessly equal one.
RY_API RyIOStatus RyUtilArrayLoad(RyArrayRef array, RyIOHandle *handle);

// The bytes one element takes in the object-stream form.
RY_API uint32_t RyUtilArrayEntrySize(RyNameRef key, RyValueRef value);
// The bytes the object-stream form of the array takes; 0 in the arrays-only mode for an array
// without array elements.
RY_API uint32_t RyUtilArrayMeasure(RyArrayRef array, bool arrays_only);
RY_API RyIOStatus RyUtilArraySaveToObjectStream(RyArrayRef array, bool arrays_only,
                                                RyObjectOutputStream &stream);
// Merges into a mutable array.
RY_API RyIOStatus RyUtilArrayLoadFromObjectStream(RyArrayRef array, RyObjectInputStream &stream);
