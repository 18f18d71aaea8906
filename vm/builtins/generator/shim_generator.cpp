// Writes the builtin call shims from the shim table: one function per row that unpacks the
// argument pointers and calls its engine function, and the table of all 822 entries, with no
// shim where the table has no row.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "vm/builtins/shim_table.h"

namespace
{

std::string Shim(const RyShimRow &row)
{
    std::string call = row.function + "(";
    for (size_t i = 0; i < row.parameters.size(); i++)
    {
        const std::string &type = row.parameters[i];
        std::string argument = "arguments[" + std::to_string(i) + "]";
        if (RyShimParameterIsReference(type))
            call += "**static_cast<" + type.substr(0, type.size() - 1) + " **>(" + argument + ")";
        else
            call += "*static_cast<" + type + " *>(" + argument + ")";
        if (i + 1 < row.parameters.size()) call += ", ";
    }
    call += ")";
    std::string name = "Shim" + std::to_string(row.index);
    std::string body = "void " + name + "(void *r_result, void **arguments)\n{\n";
    if (row.parameters.empty()) body += "    (void)arguments;\n";
    if (row.return_type == "void")
        body += "    (void)r_result;\n    " + call + ";\n";
    else
        body += "    " + row.return_type + " result = " + call +
                ";\n    if (r_result != nullptr) *static_cast<" + row.return_type +
                " *>(r_result) = result;\n";
    return body + "}\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: shim_generator <table> <output.cpp>\n";
        return 1;
    }
    RyShimTable table;
    std::string error;
    if (!RyShimTableRead(argv[1], table, error))
    {
        std::cerr << error << "\n";
        return 1;
    }
    std::string text = "// Generated from the shim table; do not edit.\n";
    text += "#include \"vm/builtins/builtin_shims.h\"\n";
    for (const std::string &include : table.includes)
        text += "#include \"" + include + "\"\n";
    text += "\nnamespace\n{\n\n";
    for (const RyShimRow &row : table.rows)
        text += Shim(row);
    text += "} // namespace\n\nconst RyBuiltinShim kRyBuiltinShims[kRyBuiltinShimCount] = {\n";
    size_t next = 0;
    for (uint32_t i = 0; i < 822; i++)
    {
        if (next < table.rows.size() && table.rows[next].index == i)
            text += "    Shim" + std::to_string(table.rows[next++].index) + ",\n";
        else
            text += "    nullptr,\n";
    }
    text += "};\n";
    std::ofstream output(argv[2]);
    output << text;
    return output ? 0 : 1;
}
