// The shim table's text format: "#" comments, "include" lines, then rows of
// "<index> <function> <return>(<parameter>,...)".
#include <fstream>
#include <sstream>

#include "vm/builtins/shim_table.h"

namespace
{

// Parses the table line by line into includes and rows, stopping at the first bad line with a
// message that names path and line number. Rows read before the failure stay in the caller's
// table, which should be empty at the start because new indices are compared with its last row.
constexpr uint32_t kShimCount = kRyShimTableSize;

std::string Trim(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool RyShimTableRead(const std::string &path, RyShimTable &r_table, std::string &r_error)
{
    std::ifstream input(path);
    if (!input)
    {
        r_error = "cannot read " + path;
        return false;
    }
    std::string line;
    uint32_t number = 0;
    while (std::getline(input, line))
    {
        // Counts blank and comment lines too, so the number matches the file.
        number++;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.rfind("include ", 0) == 0)
        {
            r_table.includes.push_back(Trim(line.substr(8)));
            continue;
        }
        std::istringstream fields(line);
        RyShimRow row;
        std::string signature;
        // Fields split at whitespace, so a signature holds no spaces: "bool(double, double)" would
        // be cut after the comma and rejected below.
        if (!(fields >> row.index >> row.function >> signature))
        {
            r_error = where + "expected index, function and signature";
            return false;
        }
        size_t open = signature.find('(');
        if (open == std::string::npos || signature.back() != ')')
        {
            r_error = where + "bad signature " + signature;
            return false;
        }
        row.return_type = signature.substr(0, open);
        // For "bool(double,double&)" open is 4 and the size 20, so 14 characters from 5 on give
        // "double,double&".
        std::string parameters = signature.substr(open + 1, signature.size() - open - 2);
        std::istringstream list(parameters);
        std::string parameter;
        // Empty pieces are dropped, so "void()" yields no parameters.
        while (std::getline(list, parameter, ','))
            if (!Trim(parameter).empty()) row.parameters.push_back(Trim(parameter));
        // Gaps are fine, but repeats are not: the generator walks the rows once in index order.
        if (row.index >= kShimCount ||
            (!r_table.rows.empty() && row.index <= r_table.rows.back().index))
        {
            r_error = where + "indices must ascend below " + std::to_string(kShimCount);
            return false;
        }
        r_table.rows.push_back(row);
    }
    return true;
}
