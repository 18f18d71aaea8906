// The text conversions of classic stacks: their texts, names and scripts are Mac OS Roman with
// carriage returns ending the lines, and their scripts spell four operators as single
// characters the engine's language writes with two or with a backslash.
#pragma once

#include <string>

#include "foundation/api.h"

// Carriage returns to line feeds, every other byte through the Mac-to-native table.
RY_API std::string RyHyperCardConvertText(const std::string &mac);
// As text, with not-equal, less-or-equal, greater-or-equal and the continuation character
// spelt "<>", "<=", ">=" and "\".
RY_API std::string RyHyperCardConvertScript(const std::string &mac);
