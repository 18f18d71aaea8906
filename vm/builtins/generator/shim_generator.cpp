// Writes the builtin call shims from the shim table: one function per row that unpacks the
// argument pointers and calls its engine function, and the table of all its entries, with no
// shim where the table has no row; beside it the table of binary forms, for the rows of that
// shape only, and the table of callers made per signature, for the rows with values.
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

// Whether a C type is a plain scalar that fits in a word, as the interpreter keeps unboxed.
bool IsWordScalar(const std::string &type)
{
    static const char *const kTypes[] = {"bool",     "int8_t",  "uint8_t",  "int16_t",
                                         "uint16_t", "int32_t", "uint32_t", "int64_t",
                                         "uint64_t", "float",   "double"};
    for (const char *known : kTypes)
        if (type == known) return true;
    return false;
}

// The binary shape: a boolean answer, two scalars in and one out.
bool IsBinary(const RyShimRow &row)
{
    return row.return_type == "bool" && row.parameters.size() == 3 &&
           IsWordScalar(row.parameters[0]) && IsWordScalar(row.parameters[1]) &&
           RyShimParameterIsReference(row.parameters[2]) &&
           IsWordScalar(row.parameters[2].substr(0, row.parameters[2].size() - 1));
}

// The binary form of a shim of that shape: its inputs are the low bytes of their words.
std::string BinaryShim(const RyShimRow &row)
{
    const std::string &output = row.parameters[2];
    return "bool Binary" + std::to_string(row.index) +
           "(uint64_t left, uint64_t right, void *r_output)\n{\n    return " + row.function +
           "(Low<" + row.parameters[0] + ">(left), Low<" + row.parameters[1] +
           ">(right), *static_cast<" + output.substr(0, output.size() - 1) +
           " *>(r_output));\n}\n\n";
}

// How each parameter passes, as the shaped callers name it: a word scalar or a value, by
// reference where the row marks it.
std::string Part(const std::string &type)
{
    if (!RyShimParameterIsReference(type))
        return IsWordScalar(type) ? "RyShimPart::Scalar" : "RyShimPart::Value";
    return IsWordScalar(type.substr(0, type.size() - 1)) ? "RyShimPart::ScalarReference"
                                                         : "RyShimPart::ValueReference";
}

bool IsValue(const std::string &type)
{
    std::string plain = RyShimParameterIsReference(type) ? type.substr(0, type.size() - 1) : type;
    return plain != "void" && !IsWordScalar(plain);
}

// The row's entry in the table of shaped callers: the caller of its signature with the shape it
// was made for, for a row with a value among its parameters or as its result; none for others.
std::string ShapedEntry(const RyShimRow &row)
{
    constexpr size_t kParameterLimit = 8;
    bool values = IsValue(row.return_type);
    for (const std::string &type : row.parameters)
        values = values || IsValue(type);
    if (!values || row.parameters.size() > kParameterLimit) return "    {},\n";
    std::string caller =
        std::string("RyScriptShapedCall<") + (IsValue(row.return_type) ? "true" : "false");
    uint32_t value_bits = 0, reference_bits = 0;
    for (size_t i = 0; i < row.parameters.size(); i++)
    {
        caller += ", " + Part(row.parameters[i]);
        if (IsValue(row.parameters[i])) value_bits |= 1u << i;
        if (RyShimParameterIsReference(row.parameters[i])) reference_bits |= 1u << i;
    }
    caller += ">";
    return "    {" + caller + ", " + std::to_string(value_bits) + ", " +
           std::to_string(reference_bits) + ", " + std::to_string(row.parameters.size()) + ", " +
           (IsValue(row.return_type) ? "true" : "false") + "},\n";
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
    text += "#include <cstring>\n\nnamespace\n{\n\n";
    text += "template <typename T> T Low(uint64_t word)\n{\n    T value;\n"
            "    std::memcpy(&value, &word, sizeof value);\n    return value;\n}\n\n";
    for (const RyShimRow &row : table.rows)
    {
        text += Shim(row);
        if (IsBinary(row)) text += BinaryShim(row);
    }
    text += "} // namespace\n\nconst RyBuiltinShim kRyBuiltinShims[kRyBuiltinShimCount] = {\n";
    size_t next = 0;
    for (uint32_t i = 0; i < kRyShimTableSize; i++)
    {
        if (next < table.rows.size() && table.rows[next].index == i)
            text += "    Shim" + std::to_string(table.rows[next++].index) + ",\n";
        else
            text += "    nullptr,\n";
    }
    text += "};\n\nconst RyBuiltinBinaryShim kRyBuiltinBinaryShims[kRyBuiltinShimCount] = {\n";
    next = 0;
    for (uint32_t i = 0; i < kRyShimTableSize; i++)
    {
        if (next < table.rows.size() && table.rows[next].index == i)
        {
            const RyShimRow &row = table.rows[next++];
            if (IsBinary(row))
            {
                text += "    Binary" + std::to_string(row.index) + ",\n";
                continue;
            }
        }
        text += "    nullptr,\n";
    }
    text += "};\n\nconst RyBuiltinShapedShim kRyBuiltinShapedShims[kRyBuiltinShimCount] = {\n";
    next = 0;
    for (uint32_t i = 0; i < kRyShimTableSize; i++)
    {
        if (next < table.rows.size() && table.rows[next].index == i)
            text += ShapedEntry(table.rows[next++]);
        else
            text += "    {},\n";
    }
    text += "};\n";
    std::ofstream output(argv[2]);
    output << text;
    return output ? 0 : 1;
}
