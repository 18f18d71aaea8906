#include "platform/host/host_numbers.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>

namespace
{

// The C locale is built into the C library, so asking for it allocates nothing and cannot fail.
locale_t CLocale(void)
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_locale;
}

} // namespace

int64_t HostStringToInteger(const char *text, int base, const char *&r_end, bool &r_out_of_range)
{
    char *end;
    errno = 0;
    long long value = strtoll_l(text, &end, base, CLocale());
    r_out_of_range = errno == ERANGE;
    r_end = end;
    return value;
}

double HostStringToReal(const char *text, const char *&r_end, bool &r_out_of_range)
{
    char *end;
    errno = 0;
    double value = strtod_l(text, &end, CLocale());
    r_out_of_range = errno == ERANGE;
    r_end = end;
    return value;
}
