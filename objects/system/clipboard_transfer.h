// The byte forms that clipboard data takes between programs: the names of the known types, file
// lists as URI lists, 8-bit text and HTML as other programs write it. These work on bytes alone,
// so that the readers of another program's data can be fuzzed without an engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The known types a clipboard asks its board for.
enum RyClipboardKnownType : uint32_t
{
    kRyClipboardTypeUTF8Text = 0,
    kRyClipboardTypeUTF16Text = 1,
    kRyClipboardTypePlainUTF8Text = 2,
    kRyClipboardTypePlainText = 3,
    kRyClipboardTypeNativeText = 4,
    kRyClipboardTypeRTF = 5,
    kRyClipboardTypeHTML = 6,
    kRyClipboardTypePNG = 7,
    kRyClipboardTypeGIF = 8,
    kRyClipboardTypeJPEG = 9,
    kRyClipboardTypeTIFF = 10,
    kRyClipboardTypeMetafile = 11,
    kRyClipboardTypeEnhancedMetafile = 12,
    kRyClipboardTypeDIB = 13,
    kRyClipboardTypeDIBV5 = 14,
    kRyClipboardTypeObjects = 15,
    kRyClipboardTypeStyledText = 16,
    kRyClipboardTypeFileURL = 17,
    kRyClipboardTypeFileList = 18,
    kRyClipboardKnownTypeCount = 21,
};

// The selection target a known type travels as; null for a type that has none.
const char *RyClipboardKnownTypeTarget(uint32_t type);
// The target beside the URI list that file managers read a copied file list from.
inline constexpr const char *kRyClipboardCopiedFilesTarget = "x-special/gnome-copied-files";

// A file list, one absolute path a line (UTF-8), as a URI list: one "file://" URI a line, the
// path's bytes outside the unreserved characters and "/" percent-encoded, each line ended by
// CR LF. Empty lines and relative paths are left out.
std::string RyClipboardEncodeFileList(std::string_view paths);
// A URI list back to paths, one a line joined by LF: comment lines ("#"), other schemes, other
// hosts than none or "localhost", malformed escapes, decoded control characters, NULs and empty
// entries are skipped. The path bytes come back as the URI spelt them, which need not be UTF-8.
std::string RyClipboardDecodeFileList(std::string_view uri_list);
// The copied-files form of an encoded URI list: "copy" and the URIs, a line each.
std::string RyClipboardCopiedFilesOf(std::string_view uri_list);

// UTF-8 text as ISO 8859-1; false when a character lies above U+00FF or the bytes are no valid
// UTF-8, since then no 8-bit form says the same text.
bool RyClipboardLatin1FromUTF8(std::string_view utf8, std::string &r_latin1);
// ISO 8859-1 bytes as UTF-8: every byte is a character, those above 0x7F included.
std::string RyClipboardUTF8FromLatin1(std::string_view latin1);
// How another program's HTML is encoded: UTF-16 when a byte-order mark opens it (either order),
// else UTF-8 (a UTF-8 mark is dropped too). r_text is the text after the mark.
enum class RyClipboardHTMLEncoding
{
    kUTF8,
    kUTF16LE,
    kUTF16BE,
};
RyClipboardHTMLEncoding RyClipboardSniffHTML(std::string_view bytes, std::string_view &r_text);
// UTF-8 from another program with each byte that begins no well-formed sequence replaced by
// U+FFFD, so that a reader sees where something was rather than losing it silently.
std::string RyClipboardSanitizeUTF8(std::string_view bytes);
// Whether the bytes are well-formed UTF-8, which then need no replacing; and whether all are
// ASCII, which is its own Latin-1.
bool RyClipboardIsWellFormedUTF8(std::string_view bytes);
bool RyClipboardIsAscii(std::string_view bytes);
