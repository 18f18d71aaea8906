// Equality, ordering, hashing, prefixes and suffixes of strings. Two native strings compare
// byte by byte through the native case tables; any other pairing goes through text filters.
#include "foundation/strings/string_compare.h"

#include <cstring>

#include "foundation/strings/string_compare_internal.h"
#include "foundation/text/text_filter.h"
#include "foundation/text/unicode.h"

namespace
{

// Starting state of a 32-bit FNV-1a hash, and so also the hash of an empty native string.
constexpr uint32_t kFnvOffset = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;
// Hashing a unit whose high byte is 0 multiplies by the prime twice.
constexpr uint32_t kFnvPrimeSquared = kFnvPrime * kFnvPrime;

// The cast to uint8_t comes first because char may be signed, and a byte such as 0xE9 would
// otherwise give a negative table index.
uint8_t Fold(char native)
{
    return kRyNativeLowercaseTable[uint8_t(native)];
}

// Wraps borrowed bytes as a text with no string behind it. Its storage is null, so code that reads
// string flags must pick the other side, as RejectsMixed does.
RyStringText NativeText(const char *chars, uint32_t count)
{
    return {nullptr, chars, count, true};
}

// A shortcut on identity, not contents: true proves equality under any options, while false says
// nothing.
bool IsSameText(const RyStringText &left, const RyStringText &right)
{
    return left.chars == right.chars && left.length == right.length;
}

// Whether the UTF-16 side of a mixed pairing provably never matches native text. Only a whole
// string carries the flags that tell; a part of one may well be native.
bool RejectsNative(const RyStringText &unicode, RyStringOptions options)
{
    // IsWhole is tested first because the flags describe the entire string. In a UTF-16 "aΩ" the
    // part "a" is native text although the string is not. The const_cast is needed because the
    // callee takes a mutable reference and may scan the string.
    return unicode.IsWhole() &&
           RyStringCantBeEqualToNative(const_cast<RyString *>(unicode.storage), options);
}

// True settles the pairing as unequal; false only means that the texts still have to be compared.
// Two texts of the same form are never rejected here.
bool RejectsMixed(const RyStringText &left, const RyStringText &right, RyStringOptions options)
{
    if (left.native == right.native) return false;
    return RejectsNative(left.native ? right : left, options);
}

bool AreEqual(const RyStringText &left, const RyStringText &right, RyStringOptions options)
{
    if (IsSameText(left, right)) return true;
    // Only emptiness can be compared this early. Other length differences prove nothing yet, since
    // under normalisation one composed unit can equal a letter followed by a combining mark.
    if ((left.length == 0) != (right.length == 0)) return false;
    if (left.native && right.native)
        return RyNativeIsEqual(left.Native(), left.length, right.Native(), right.length, options);
    if (RejectsMixed(left, right, options)) return false;
    // With exact options equality is identity of code units, so UTF-16 pairs need no filters. The
    // length test must precede memcmp, which reads left.length units from both sides.
    if (options == kRyStringOptionExact && !left.native && !right.native)
        return left.length == right.length &&
               std::memcmp(left.chars, right.chars, left.length * sizeof(char16_t)) == 0;
    // Reached by UTF-16 pairs under other options and by mixed pairs under any options, including
    // exact.
    return RyUnicodeCompare(left.chars, left.length, left.native, right.chars, right.length,
                            right.native, options) == 0;
}

bool BeginsWith(const RyStringText &subject, const RyStringText &prefix, RyStringOptions options,
                uint32_t *r_length)
{
    if (subject.native && prefix.native)
    {
        // The length test also guards the read: the comparison covers prefix.length bytes of the
        // subject. Since native bytes match one to one, the matched length is simply the prefix
        // length.
        if (prefix.length > subject.length ||
            !RyNativeIsEqual(subject.Native(), prefix.length, prefix.Native(), prefix.length,
                             options))
            return false;
        if (r_length != nullptr) *r_length = prefix.length;
        return true;
    }
    // Only a native subject allows this shortcut. A UTF-16 subject holding characters outside the
    // native set can still begin with native text, as "abΩ" begins with "ab".
    if (subject.native && RejectsNative(prefix, options)) return false;
    return RyUnicodeBeginsWith(subject.chars, subject.length, subject.native, prefix.chars,
                               prefix.length, prefix.native, options, r_length);
}

bool EndsWith(const RyStringText &subject, const RyStringText &suffix, RyStringOptions options,
              uint32_t *r_length)
{
    if (subject.native && suffix.native)
    {
        // The length test keeps the unsigned offset from wrapping. With a subject of 5 bytes and a
        // suffix of 2, the comparison starts at byte 3.
        if (suffix.length > subject.length ||
            !RyNativeIsEqual(subject.Native() + subject.length - suffix.length, suffix.length,
                             suffix.Native(), suffix.length, options))
            return false;
        if (r_length != nullptr) *r_length = suffix.length;
        return true;
    }
    if (subject.native && RejectsNative(suffix, options)) return false;
    return RyUnicodeEndsWith(subject.chars, subject.length, subject.native, suffix.chars,
                             suffix.length, suffix.native, options, r_length);
}

} // namespace

bool RyNativeIsEqual(const char *left, uint32_t left_length, const char *right,
                     uint32_t right_length, RyStringOptions options)
{
    // Folding maps one byte to one byte, so different lengths can never match, even caselessly. Of
    // the options, only the caseless bit is consulted.
    if (left_length != right_length) return false;
    if (!RyStringOptionsAreCaseless(options)) return std::memcmp(left, right, left_length) == 0;
    // Identical bytes skip both table lookups; folding is tried only where the raw bytes differ.
    for (uint32_t i = 0; i < left_length; i++)
        if (left[i] != right[i] && Fold(left[i]) != Fold(right[i])) return false;
    return true;
}

int32_t RyNativeCompare(const char *left, uint32_t left_length, const char *right,
                        uint32_t right_length, RyStringOptions options)
{
    bool caseless = RyStringOptionsAreCaseless(options);
    uint32_t count = left_length < right_length ? left_length : right_length;
    for (uint32_t i = 0; i < count; i++)
    {
        // Bytes are compared as unsigned, so 0xE9 orders after "z" even where char is signed.
        uint8_t a = caseless ? Fold(left[i]) : uint8_t(left[i]);
        uint8_t b = caseless ? Fold(right[i]) : uint8_t(right[i]);
        if (a != b) return int32_t(a) - int32_t(b);
    }
    // With no difference in the common part, the shorter text orders first: "ab" against "abc"
    // gives 2 - 3 = -1.
    return int32_t(left_length) - int32_t(right_length);
}

// Hashes the text as if it were UTF-16, feeding the low byte of each unit and then the high byte.
// This has to stay in step with RyUnicodeHash, or equal strings in different storage forms would
// hash apart.
uint32_t RyNativeHash(const char *chars, uint32_t length, RyStringOptions options)
{
    bool caseless = RyStringOptionsAreCaseless(options);
    uint32_t hash = kFnvOffset;
    for (uint32_t i = 0; i < length; i++)
    {
        uint8_t byte = caseless ? Fold(chars[i]) : uint8_t(chars[i]);
        // Outside 0x80 to 0x9F a native byte has the same value as its code point, so its high
        // byte is 0 and one multiplication by the squared prime is enough. The test looks at the
        // byte after folding.
        if (byte < 0x80 || byte >= 0xA0)
        {
            // Unicode folds the micro sign to the Greek small mu, which the native table cannot
            // express; hashing the mu keeps the hash equal to that of the UTF-16 form.
            if (caseless && byte == 0xB5)
            {
                hash = (hash ^ 0xBC) * kFnvPrime;
                hash = (hash ^ 0x03) * kFnvPrime;
            }
            else
                hash = (hash ^ byte) * kFnvPrimeSquared;
            continue;
        }
        // These bytes stand for characters elsewhere in Unicode, so the real unit is hashed. Byte
        // 0x80 is the euro sign, U+20AC, and feeds 0xAC and then 0x20.
        uint32_t unit = RyUnicodeMapFromWindows1252(byte);
        hash = (hash ^ (unit & 0xFF)) * kFnvPrime;
        hash = (hash ^ (unit >> 8)) * kFnvPrime;
    }
    return hash;
}

uint32_t RyNativeSharedPrefixLength(const char *left, uint32_t left_length, const char *right,
                                    uint32_t right_length, RyStringOptions options)
{
    bool caseless = RyStringOptionsAreCaseless(options);
    uint32_t count = left_length < right_length ? left_length : right_length;
    uint32_t i = 0;
    // Stopping at the shorter length bounds both reads. "Foobar" and "fooX" share 3 bytes
    // caselessly and 0 exactly.
    while (i < count && (left[i] == right[i] || (caseless && Fold(left[i]) == Fold(right[i]))))
        i++;
    return i;
}

uint32_t RyNativeSharedSuffixLength(const char *left, uint32_t left_length, const char *right,
                                    uint32_t right_length, RyStringOptions options)
{
    bool caseless = RyStringOptionsAreCaseless(options);
    uint32_t count = left_length < right_length ? left_length : right_length;
    uint32_t i = 0;
    for (; i < count; i++)
    {
        // Both indices count back from their own ends, and i < count keeps them from wrapping.
        // "testing" and "ring" share "ing", so the result is 3.
        char a = left[left_length - 1 - i];
        char b = right[right_length - 1 - i];
        if (a != b && (!caseless || Fold(a) != Fold(b))) break;
    }
    return i;
}

bool RyStringIsEqualTo(RyStringRef left, RyStringRef right, RyStringOptions options)
{
    // The same handle is equal to itself under any options, which is answered before either text
    // is looked up.
    return left == right || AreEqual(RyStringTextOf(left), RyStringTextOf(right), options);
}

// The count bounds the bytes, so they need no terminator and may include zero bytes.
bool RyStringIsEqualToNativeChars(RyStringRef string, const char *chars, uint32_t count,
                                  RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string), NativeText(chars, count), options);
}

// The text must be non-null and terminated, since strlen measures it.
bool RyStringIsEqualToCString(RyStringRef string, const char *cstring, RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string), NativeText(cstring, uint32_t(std::strlen(cstring))),
                    options);
}

// A range that covers only part of the string cannot use the flag-based rejection, so a mixed
// pairing is then decided by the filters.
bool RyStringSubstringIsEqualTo(RyStringRef string, RyRange range, RyStringRef other,
                                RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string, range), RyStringTextOf(other), options);
}

bool RyStringSubstringIsEqualToSubstring(RyStringRef string, RyRange range, RyStringRef other,
                                         RyRange other_range, RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string, range), RyStringTextOf(other, other_range), options);
}

bool RyStringSubstringIsEqualToNativeChars(RyStringRef string, RyRange range, const char *chars,
                                           uint32_t count, RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string, range), NativeText(chars, count), options);
}

bool RyStringSubstringIsEqualToCString(RyStringRef string, RyRange range, const char *cstring,
                                       RyStringOptions options)
{
    return AreEqual(RyStringTextOf(string, range),
                    NativeText(cstring, uint32_t(std::strlen(cstring))), options);
}

// Flags can prove two texts unequal but not which comes first, so unlike equality this has no
// early rejection for mixed pairings.
int32_t RyStringCompareTo(RyStringRef left, RyStringRef right, RyStringOptions options)
{
    RyStringText a = RyStringTextOf(left);
    RyStringText b = RyStringTextOf(right);
    if (IsSameText(a, b)) return 0;
    if (a.native && b.native)
        return RyNativeCompare(a.Native(), a.length, b.Native(), b.length, options);
    return RyUnicodeCompare(a.chars, a.length, a.native, b.chars, b.length, b.native, options);
}

uint32_t RyStringHash(RyStringRef string, RyStringOptions options)
{
    RyStringText text = RyStringTextOf(string);
    if (text.native) return RyNativeHash(text.Native(), text.length, options);
    return RyUnicodeHash(text.Units(), text.length, options);
}

// The answer is one-sided: false means equality is possible or undecided, never that it holds.
// Native storage therefore answers false at once.
bool RyStringCantBeEqualToNative(RyStringRef string, RyStringOptions options)
{
    const RyString *storage = RyStringStorage(string);
    if ((storage->flags & kRyStringFlagUnicode) == 0) return false;
    // Only the scan makes a clear native-capable bit mean anything: a UTF-16 string made
    // without checking its units may well hold native text.
    RyStringScanProperties(string);
    // The flags are read again through the storage pointer, after the scan has had its chance to
    // update them; testing this bit before the scan would reject strings that do hold native text.
    if ((storage->flags & kRyStringFlagNativeCapable) != 0) return false;
    // A character outside the native set stays outside it unless normalisation may compose,
    // decompose or replace it, which no cheap test rules out.
    return !RyStringOptionsAreNormalized(options);
}

bool RyStringBeginsWith(RyStringRef string, RyStringRef prefix, RyStringOptions options,
                        uint32_t *r_length)
{
    return BeginsWith(RyStringTextOf(string), RyStringTextOf(prefix), options, r_length);
}

// The match length is not available here; callers that need it use the form taking a string.
bool RyStringBeginsWithCString(RyStringRef string, const char *prefix, RyStringOptions options)
{
    return BeginsWith(RyStringTextOf(string), NativeText(prefix, uint32_t(std::strlen(prefix))),
                      options, nullptr);
}

bool RyStringEndsWith(RyStringRef string, RyStringRef suffix, RyStringOptions options,
                      uint32_t *r_length)
{
    return EndsWith(RyStringTextOf(string), RyStringTextOf(suffix), options, r_length);
}

bool RyStringEndsWithCString(RyStringRef string, const char *suffix, RyStringOptions options)
{
    return EndsWith(RyStringTextOf(string), NativeText(suffix, uint32_t(std::strlen(suffix))),
                    options, nullptr);
}

bool RyStringSharedPrefix(RyStringRef string, RyRange range, RyStringRef prefix,
                          RyStringOptions options, uint32_t &r_length)
{
    RyStringText subject = RyStringTextOf(string, range);
    RyStringText other = RyStringTextOf(prefix);
    if (subject.native && other.native)
    {
        r_length = RyNativeSharedPrefixLength(subject.Native(), subject.length, other.Native(),
                                              other.length, options);
        // An empty prefix matches with length 0. On a partial match the answer is false, but
        // r_length still holds the shared length.
        return r_length == other.length;
    }
    // Two counts are needed because the sides can advance differently: under normalisation one
    // subject unit "é" can match two prefix units. Completeness is judged by the units consumed
    // from the prefix, not by r_length.
    uint32_t matched;
    RyUnicodeSharedPrefix(subject.chars, subject.length, subject.native, other.chars, other.length,
                          other.native, options, r_length, matched);
    return matched == other.length;
}

bool RyStringSharedSuffix(RyStringRef string, RyRange range, RyStringRef suffix,
                          RyStringOptions options, uint32_t &r_length)
{
    RyStringText subject = RyStringTextOf(string, range);
    RyStringText other = RyStringTextOf(suffix);
    if (subject.native && other.native)
    {
        r_length = RyNativeSharedSuffixLength(subject.Native(), subject.length, other.Native(),
                                              other.length, options);
        // As with prefixes, a false answer still leaves the length of the shared end in r_length.
        return r_length == other.length;
    }
    uint32_t matched;
    RyUnicodeSharedSuffix(subject.chars, subject.length, subject.native, other.chars, other.length,
                          other.native, options, r_length, matched);
    // Compares the units consumed from the suffix, which may differ in number from the subject
    // units in r_length.
    return matched == other.length;
}

// Uses the same exact option as RyStringIsEqualToValue. The two must change together, or values
// that compare equal could hash differently.
uint32_t RyStringHashValue(RyStringRef string)
{
    return RyStringHash(string, kRyStringOptionExact);
}

bool RyStringIsEqualToValue(RyStringRef left, RyStringRef right)
{
    return RyStringIsEqualTo(left, right, kRyStringOptionExact);
}
