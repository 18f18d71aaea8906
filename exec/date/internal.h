// What the files of the date engine share: UTF-16 copies of strings, strings made from them,
// the fixed English names, decimal fields, the internet date's quick writer and reader, and the
// engine-wide twelvehourtime flag.
#pragma once

#include <string>

#include "exec/date/date.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace ry_date
{

std::u16string CharsOf(RyStringRef string);
[[nodiscard]] bool MakeString(const std::u16string &chars, RyStringRef &r_string);
bool TwelveHourTime();

// A row of the English table as fixed ASCII text.
const char *EnglishRow(uint32_t row);

// A number as printf writes it with "%d" (width 0), "%02d", "%04d" or, with a plus, "%+05d":
// the sign, then zeros up to the width. Answers the characters written, at most 24.
uint32_t FormatDecimal(int64_t value, int32_t width, bool plus, char *r_chars);

// The longest text WriteInternetDate writes.
constexpr uint32_t kInternetDateMaximum = 96;
// A local record through the internet picture, the same text the picture language writes;
// answers its length.
uint32_t WriteInternetDate(const RyExecDate::DateTimeRecord &local, char *r_chars);
// The fields and zone of an internet date as machines write it: ASCII, single spaces, a day of
// one or two digits, a four-digit year, two-digit times and a four-digit offset. False for any
// other text, which the picture language then reads; for a text of this shape both read the
// same fields.
bool ScanInternetDate(RyStringRef text, RyExecDate::DateTimeRecord &r_record);

// The table a form word or code chooses: 2000 and above the system table, 1000 and above the
// English one, otherwise the context's usesystemdate flag decides.
const RyExecDate::NameTable &TableForForm(RyExecContext &context, int32_t form);

} // namespace ry_date
