// The reference side of icu_data_tests: prints what the category reaches (or the English name
// of a locale's language), through the system's whole ICU data package.
#include <cstdio>
#include <string>

#include "foundation/tests/icu_data/reach.h"
#include "foundation/values/value.h"

int main(int argc, char **argv)
{
    if (argc < 2 || !RyFoundationStartup()) return 2;
    std::string text = argc == 3 && std::string(argv[1]) == "display-language"
                           ? RyIcuReachDisplayLanguage(argv[2])
                           : RyIcuReachDescribe(argv[1]);
    std::fwrite(text.data(), 1, text.size(), stdout);
    RyFoundationShutdown();
    return 0;
}
