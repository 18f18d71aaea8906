// The ICU locale behind a locale, for the Unicode services, and the locale module's hooks.
#pragma once

#include "foundation/text/locale.h"

#include <unicode/utypes.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// The wrapped ICU locale and its ICU name, for the Unicode services. A null locale stands for
// the default locale.
const icu::Locale &RyLocaleGetICULocale(RyLocaleRef locale);
const char *RyLocaleGetICUName(RyLocaleRef locale);

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyLocaleInitialize(void);
void RyLocaleFinalize(void);
