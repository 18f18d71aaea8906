// Reading the builtin shim table's text: one row per shim with its index, engine function and
// C signature. The shim generator and the assembler's build-time checks share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Indices run from 0 to one below this.
constexpr uint32_t kRyShimTableSize = 823;

struct RyShimRow
{
    uint32_t index;
    std::string function;
    std::string return_type;
    // Parameter C types; a trailing "&" marks one passed by reference.
    std::vector<std::string> parameters;
};

struct RyShimTable
{
    std::vector<std::string> includes;
    std::vector<RyShimRow> rows;
};

// Checks the rows as it reads: indices ascending, unique and below the table's size.
bool RyShimTableRead(const std::string &path, RyShimTable &r_table, std::string &r_error);

inline bool RyShimParameterIsReference(const std::string &type)
{
    return !type.empty() && type.back() == '&';
}
