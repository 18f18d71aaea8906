// What a script and the user's locale can reach of ICU's data, written out as text: the same
// code runs in icu_data_tests, linked with the engine's cut data package, and in
// icu_data_reference, linked with the system's whole package, and the two texts must agree.
#pragma once

#include <string>
#include <vector>

// The kinds of data, one test each.
const std::vector<std::string> &RyIcuReachCategories();

// Every reachable item of the category, one line each; a line says "missing" where ICU found
// nothing. Needs the foundation started.
std::string RyIcuReachDescribe(const std::string &category);

// The locale names the user's environment can select (the system's list of supported
// locales, without code sets).
const std::vector<std::string> &RyIcuReachUserLocales();

// The English name of the locale's language, which only the whole package holds.
std::string RyIcuReachDisplayLanguage(const char *name);
