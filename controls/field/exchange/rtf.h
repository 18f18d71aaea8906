// A field's styled text as Rich Text Format: a font, colour and list table collected by a
// first walk, then one "\pard" group of paragraph words per paragraph and character words
// only where the style changes. Every character outside printable ASCII is escaped.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/values/value.h"

class RyField;
class RyParagraph;

// The RTF of [start, end) of the list whose head is first, as a string or as a data value.
// False, r_rtf untouched, when memory ran out: a cut text is never answered.
[[nodiscard]] bool RyFieldExportRtf(const RyField &field, RyParagraph *first, uint32_t start,
                                    uint32_t end, std::string &r_rtf);
[[nodiscard]] bool RyFieldExportRtf(const RyField &field, RyParagraph *first, uint32_t start,
                                    uint32_t end, RyDataRef &r_rtf);

// The longest run at the start of units that is all Windows-1252 or all not, taken by groups
// of a base unit and its combining marks; a letter with one mark that has a precomposed form
// is one byte. True, with the bytes in x_bytes, for a converting run; r_consumed is its
// length in units either way (at least 1 when count is not 0).
bool RyUnicodeToNativeChunk(const char16_t *units, uint32_t count, std::string &x_bytes,
                            uint32_t &r_consumed);

struct RyImportParagraph;
struct RyImportRun;
class RyDListNode;

// Where a reader hands what it read: a paragraph record alone starts a paragraph, a run
// record alone adds a run. False stops the reading.
using RyRtfSink = bool (*)(void *context, const RyImportParagraph *paragraph,
                           const RyImportRun *run);

// Reads the RTF bytes through the sink; false after an error (bad escapes, an unmatched group
// close, overlong words or numbers, a refusing sink), what was handed over staying.
bool RyImportRtf(const char *bytes, uint32_t count, RyRtfSink sink, void *sink_context);

// A paragraph list of the field's own read from RTF; a reading error keeps what was read
// before it. Null only when memory ran out.
RyDListNode *RyFieldImportRtf(RyField &field, const std::string &bytes);
