// The logical font table: object records store a 16-bit index instead of a font name, into
// one table of the distinct (name, style, size, Unicode) combinations a stack or pickle uses.
// The table is process-wide because only one stack or pickle is read or written at a time: it
// is built before a write, read with the body, and emptied by whoever did either.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "objects/io/handle.h"

class RyObject;

// Empty table; the table holds no memory until something is added.
void RyLogicalFontTableInitialize();
void RyLogicalFontTableFinalize();
void RyLogicalFontTableReset();
// Resets, then adds the font of every object below and with the object that sets one itself.
// False, with the error pending, when out of memory.
[[nodiscard]] bool RyLogicalFontTableBuild(RyObject *object, uint32_t part);
// Styled text inside an object (a field's runs) names fonts of its own. The library that owns
// such text sets this hook; the build calls it for every object and it adds the text's fonts
// with RyLogicalFontTableFindOrAdd, answering false when the table is full or memory ran out.
using RyLogicalFontTableTextFonts = bool (*)(RyObject *object);
void RyLogicalFontTableSetTextFonts(RyLogicalFontTableTextFonts hook);
// The entry's index, adding it when asked (-1 when it cannot be added). Names match by
// identity, so two names that differ only in case are two entries.
int32_t RyLogicalFontTableFindOrAdd(RyNameRef name, uint16_t style, uint16_t size, bool unicode,
                                    bool add);
// The entry's index, or -1 when the table has none: a writer must not store another font.
int32_t RyLogicalFontTableIndexOf(RyNameRef name, uint16_t style, uint16_t size, bool unicode);
uint32_t RyLogicalFontTableGetCount();
// The entry, or "Helvetica", style 85, size 14, not Unicode, for an index past the end. The
// name is borrowed.
void RyLogicalFontTableGetEntry(uint32_t index, RyNameRef &r_name, uint16_t &r_style,
                                uint16_t &r_size, bool &r_unicode);
// The stored form: a 16-bit count, then size, style and name per entry (native before 7000,
// compact UTF-8 from 7000; a Unicode entry's name followed by ",unicode"). A failed load
// leaves the table empty.
RyIOStatus RyLogicalFontTableLoad(RyIOHandle *handle, uint32_t version);
RyIOStatus RyLogicalFontTableSave(RyIOHandle *handle, uint32_t version);
