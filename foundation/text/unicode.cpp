// Start-up of the Unicode library.
#include "foundation/text/unicode.h"

#include <unicode/uclean.h>

#include "foundation/text/unicode_internal.h"

bool RyUnicodeInitialize(void)
{
    // The system's ICU finds its own common data, which stands in for a data package built into
    // the executable; only its initialisation is left to check, and any status other than plain
    // success fails start-up.
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    return status == U_ZERO_ERROR;
}

void RyUnicodeFinalize(void)
{
    RyUnicodeReleasePropertyText();
}
