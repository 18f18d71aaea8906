// A field's styled text as a small HTML dialect: a "p" per paragraph carrying the paragraph's
// attributes, list paragraphs inside "ul" or "ol" and "li", run styles as nested inline
// elements, and every character outside printable ASCII as an entity.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/values/value.h"
#include "objects/object/dlist_node.h"

class RyField;
class RyParagraph;

// The HTML of [start, end) of the list whose head is first, as a string or as a data value;
// effective writes every attribute a paragraph or run inherits. False, r_html untouched, when
// memory ran out: a cut text is never answered.
[[nodiscard]] bool RyFieldExportHtml(const RyField &field, RyParagraph *first, uint32_t start,
                                     uint32_t end, bool effective, std::string &r_html);
[[nodiscard]] bool RyFieldExportHtml(const RyField &field, RyParagraph *first, uint32_t start,
                                     uint32_t end, bool effective, RyDataRef &r_html);

// A paragraph list of the field's own read from HTML bytes, as 8-bit characters or, with
// utf8, as UTF-8 (a charset declaration switches 8-bit input to UTF-8). Never fails on
// ill-formed input; null only when memory ran out.
RyDListNode *RyFieldImportHtml(RyField &field, const std::string &bytes, bool utf8);

// One code point as the writer puts it: an entity name, a numeric reference or itself. In
// attribute mode quotes and ampersands are escaped, in text mode ampersands and angle
// brackets.
void RyHtmlEscapeChar(std::string &x_out, uint32_t codepoint, bool attribute);
