// The engine's small utilities: charsets, URLs from scripts, shared libraries, object-name
// matching, range lists and growing byte buffers. The number syntax is in numbers.h,
// paths in path_utilities.h, the C-string kit in c_string.h, the random generator in
// script/random_generator.h.
#pragma once

#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "objects/io/handle.h"

class RyExecContext;
class RyVariable;

// Start-up: the quarter-circle table, and a seed for the random generator
// (script/random_generator.h) from the system's random bytes.
void RyUtilitiesInitialize();
// For k = 0..90 degrees: int(sin(k°) × 32767) and 32767 − int(cos(k°) × 32767).
extern int16_t RyQuarterCircle[91][2];

// Charsets: 0 ansi, 1 roman, 2 japanese ... 17 unicode (UTF-16), 18 utf8.
constexpr uint32_t kRyCharsetUnicode = 17;
constexpr uint32_t kRyCharsetUTF8 = 18;
uint32_t RyCharsetFromName(RyNameRef name);
uint32_t RyCharsetFromString(RyStringRef name);
// Borrowed; the empty name when the id has none.
RyNameRef RyCharsetToName(uint32_t charset);
uint32_t RyCharsetFromWindowsCharset(uint32_t windows_charset);
uint32_t RyCharsetToWindowsCharset(uint32_t charset);
uint32_t RyCharsetOfChar(char16_t unit);
// Bytes in a charset to UTF-16 in host order and back.
[[nodiscard]] bool RyConvertToUnicode(RyDataRef data, uint32_t charset, RyDataRef &r_data);
[[nodiscard]] bool RyConvertFromUnicode(RyDataRef data, uint32_t charset, RyDataRef &r_data);
// The same into a caller's buffer in one pass; r_written is in bytes.
void RyConvertBytesToUnicode(const void *bytes, uint32_t size, void *r_output, uint32_t capacity,
                             uint32_t &r_written, uint32_t charset);
void RyConvertBytesFromUnicode(const void *units, uint32_t size, void *r_output, uint32_t capacity,
                               uint32_t &r_written, uint32_t charset);

// URLs from scripts. "file:", "binfile:" and "resfile:" are read here; any other scheme is
// sent to the script as "getURL" or "putURL" and, when no handler takes it, to the build's
// fallback. What a getURL handler leaves for the URL is in RyUrlResult.
extern RyVariable *RyUrlResult;
void RyGetUrlContents(RyExecContext &context, RyStringRef url, RyValueRef &r_value);
void RyPutUrlContents(RyExecContext &context, RyStringRef url, RyValueRef value);
// A letter, then letters, digits, "+", "-" and "." up to the end, or up to a ":" after at
// least two of them and before at least one more character.
bool RyUrlIsScheme(RyStringRef text);

// Shared libraries: "./name" is looked up in the library mapping and found beside the engine.
[[nodiscard]] bool RyLibraryResolvePath(RyStringRef name, RyStringRef &r_path);
// Null when it cannot be loaded; nothing is left pending. A leaf without "." is tried as
// "name.so".
RySLibraryRef RyLibraryLoad(RyStringRef path);
RySLibraryRef RyLibraryLoadCString(const char *utf8_name);
void *RyLibraryLookupSymbol(RySLibraryRef library, RyStringRef name);
void *RyLibraryLookupSymbolCString(RySLibraryRef library, const char *utf8_name);
void RyLibraryUnload(RySLibraryRef library);
// A heap C string (c_string.h), or null.
char *RyLibraryCopyPathCString(RySLibraryRef library);
// The engine's folder, beside which "./" names are found; the executable's folder by default.
[[nodiscard]] bool RyLibraryGetEngineFolder(RyStringRef &r_folder);

// Whether the given name names the object: equal caselessly, or a type word followed by the
// object's name in double quotes.
bool RyMatchObjectName(RyStringRef name, uint32_t type_code, RyStringRef object_name);
// Whether the string is exactly one token of the script language.
bool RyStringIsOneToken(RyStringRef string);

// Inclusive ranges, sorted, neither overlapping nor adjacent.
struct RyRange32
{
    int32_t from;
    int32_t to;
};
// Adds the range, merging what it touches; false when memory is short.
[[nodiscard]] bool RyRangeListAdd(RyRange32 *&x_ranges, uint32_t &x_count, int32_t from,
                                  int32_t to);
bool RyRangeListContains(const RyRange32 *ranges, uint32_t count, int32_t value);

// A new block of new_count × size bytes holding the old elements that fit; false when the
// product overflows or memory is short (the old block is then kept).
[[nodiscard]] bool RyReallocArray(void *&x_array, uint32_t old_count, uint32_t new_count,
                                  size_t element_size);
// Appends count × size bytes, growing the block geometrically; status 2 when the product
// overflows or the block cannot grow.
RyIOStatus RyByteBufferAppend(uint8_t *&x_bytes, uint32_t &x_size, const void *data,
                              size_t element_size, size_t count);
// A tokenizer with one process-wide cursor: a null text goes on from it.
char *RyCStringTokenize(char *text, const char *delimiters);
// Appends to a heap C string, after "," or a line feed unless first.
[[nodiscard]] bool RyCStringAppendItem(char *&x_text, const char *item, bool first);
[[nodiscard]] bool RyCStringAppendLine(char *&x_text, const char *line, bool first);
