// Whether a name a certificate is issued for covers a host: label by label, case-sensitively,
// a "*" standing for any run of characters within one label and never for a dot.
#pragma once

#include <string>

bool RyTlsMatchHostName(const std::string &pattern, const std::string &host);
