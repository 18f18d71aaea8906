// What the files of the date engine share: UTF-16 copies of strings, strings made from them,
// and the engine-wide twelvehourtime flag.
#pragma once

#include <string>

#include "exec/exec_date.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace ry_date
{

std::u16string CharsOf(RyStringRef string);
[[nodiscard]] bool MakeString(const std::u16string &chars, RyStringRef &r_string);
bool TwelveHourTime();

// The table a form word or code chooses: 2000 and above the system table, 1000 and above the
// English one, otherwise the context's usesystemdate flag decides.
const RyExecDate::NameTable &TableForForm(RyExecContext &context, int32_t form);

} // namespace ry_date
