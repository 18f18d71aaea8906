// New strings made by editing a mutable copy of any string: the reversed copy and the copy
// with its line endings in one kind.
#include <algorithm>
#include <cstring>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/owned.h"

namespace
{

// Facts worked out from the units of a text. Code that writes units directly has to clear them, or
// later queries would answer for the old text.
constexpr uint32_t kDerivedFlags = kRyStringFlagBasic | kRyStringFlagScanned |
                                   kRyStringFlagTrivial | kRyStringFlagNumberCached |
                                   kRyStringFlagNativeCapable;

// Moves every character of a UTF-16 source to the mirrored place in the copy, keeping the
// units of each character in their order.
void ReverseByCharacters(RyStringRef source, RyStringRef copy)
{
    // Both strings must hold UTF-16 here. Reading from the source while writing to the copy keeps
    // unread characters from being overwritten.
    const char16_t *units = RyStringStorage(source)->units;
    uint32_t length = copy->owned.length;
    for (uint32_t start = 0; start < length;)
    {
        // A negative boundary makes the rest of the text one last character.
        int32_t boundary = RyStringNextGraphemeBoundary(source, start);
        uint32_t end = boundary < 0 ? length : uint32_t(boundary);
        // In a text of 5 units, a character at 1 up to 3 lands at 5 - 3 = 2, its two units still
        // in order.
        std::memcpy(copy->units + (length - end), units + start, (end - start) * sizeof(char16_t));
        start = end;
    }
}

RyLineEndingKind DetectLineEnding(RyStringRef string)
{
    uint32_t cr, lf;
    // No carriage return means LF, which also covers a text without line endings.
    if (!RyStringFirstIndexOfChar(string, '\r', 0, kRyStringOptionExact, cr))
        return kRyLineEndingLF;
    if (!RyStringFirstIndexOfChar(string, '\n', 0, kRyStringOptionExact, lf))
        return kRyLineEndingCR;
    // With both present the earlier one decides: "a\r\nb" has cr 1 and lf 2, hence CRLF, while
    // "a\rb\nc" has cr 1 and lf 3, hence CR.
    if (lf < cr) return kRyLineEndingLF;
    return lf == cr + 1 ? kRyLineEndingCRLF : kRyLineEndingCR;
}

bool NormalizeInPlace(RyStringRef copy, RyLineEndingKind kind, uint32_t options)
{
    RyStringRef crlf = RySTR("\r\n");
    // Pairs go first: turning single carriage returns first would make two line feeds out of one
    // pair.
    if (!RyStringFindAndReplace(copy, crlf, kRyLineEndString, kRyStringOptionExact) ||
        !RyStringFindAndReplaceChar(copy, '\r', '\n', kRyStringOptionExact))
        return false;
    // U+2028 has no native byte, so a native copy cannot contain it.
    if ((options & kRyLineEndingLineSeparator) != 0 && !RyStringIsNative(copy) &&
        !RyStringFindAndReplaceChar(copy, 0x2028, 0x0B, kRyStringOptionExact))
        return false;
    if ((options & kRyLineEndingParagraphSeparator) != 0 &&
        !RyStringFindAndReplaceChar(copy, 0x2029, '\n', kRyStringOptionExact))
        return false;
    // The target kind comes last, so that line feeds made from U+2029 are converted too.
    if (kind == kRyLineEndingCR)
        return RyStringFindAndReplaceChar(copy, '\n', '\r', kRyStringOptionExact);
    if (kind == kRyLineEndingCRLF)
        return RyStringFindAndReplace(copy, kRyLineEndString, crlf, kRyStringOptionExact);
    return true;
}

} // namespace

bool RyStringCopyReversed(RyStringRef string, RyStringRef &r_reversed)
{
    uint32_t length = RyStringGetLength(string);
    if (length < 2) return RyStringCopy(string, r_reversed);
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(string, copy.out()) || !RyStringResolveForWrite(copy)) return false;
    if (RyStringIsNative(copy))
        std::reverse(copy->native, copy->native + length);
    else
    {
        if (RyStringIsTrivial(string))
            std::reverse(copy->units, copy->units + length);
        else
            ReverseByCharacters(string, copy);
        // Reversed neighbours are new pairs: a mark that began the text now follows a letter.
        copy->flags &= ~kDerivedFlags;
    }
    if (!RyStringCopyAndRelease(copy, r_reversed)) return false;
    // The reference was given up on success, so the owner must not release it again; after a
    // failure it still does.
    copy.forget();
    return true;
}

bool RyStringNormalizeLineEndings(RyStringRef string, RyLineEndingKind kind, uint32_t options,
                                  RyStringRef &r_normalized, RyLineEndingKind *r_detected)
{
    RyLineEndingKind detected = DetectLineEnding(string);
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(string, copy.out())) return false;
    if (!NormalizeInPlace(copy, kind, options) || !RyStringCopyAndRelease(copy, r_normalized))
        return false;
    copy.forget();
    // Written only on success; the kind was read from the source before any edit.
    if (r_detected != nullptr) *r_detected = detected;
    return true;
}
