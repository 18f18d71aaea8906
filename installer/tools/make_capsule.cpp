// The capsule half of the installer builder: reads the application's stacks and start-up
// script and writes them as one capsule, either as the executable's section (length field
// first) or as the bare compressed bytes of a ".dat" file. tools/make-installer runs it and adds
// what it writes to a copy of the engine; tests run it to make installers of their own.
//
//   ry-make-capsule [--main-stack F | --main-script F] [--aux-stack F]... [--aux-script F]...
//                   [--startup F] (--section OUT | --dat OUT)
//
// The sections follow in the order the start-up expects: prologue, main stack, auxiliary stacks
// in the order given, start-up script, checksum, end.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "installer/tools/capsule_writer.h"

namespace
{

int Usage(const char *why)
{
    std::fprintf(stderr,
                 "ry-make-capsule: %s\n"
                 "usage: ry-make-capsule [--main-stack FILE | --main-script FILE]\n"
                 "         [--aux-stack FILE]... [--aux-script FILE]... [--startup FILE]\n"
                 "         (--section OUT | --dat OUT)\n",
                 why);
    return 2;
}

bool ReadWhole(const std::string &path, std::string &r_bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r_bytes = bytes.str();
    return !in.bad();
}

bool WriteWhole(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    std::string main_stack;
    uint32_t main_type = 0;
    std::vector<std::pair<uint32_t, std::string>> auxiliaries;
    std::string startup;
    bool has_startup = false;
    std::string output;
    bool dat = false;
    for (int i = 1; i < argc; i++)
    {
        std::string option = argv[i];
        if (i + 1 >= argc) return Usage(("missing file after " + option).c_str());
        std::string path = argv[++i];
        std::string bytes;
        bool reads = option == "--section" || option == "--dat" || ReadWhole(path, bytes);
        if (!reads) return Usage(("cannot read " + path).c_str());
        if (option == "--main-stack" || option == "--main-script")
        {
            if (main_type != 0) return Usage("only one main stack");
            main_type = option == "--main-stack" ? kRyCapsuleSectionMainStack
                                                 : kRyCapsuleSectionMainScriptStack;
            main_stack = std::move(bytes);
        }
        else if (option == "--aux-stack")
            auxiliaries.emplace_back(kRyCapsuleSectionAuxiliaryStack, std::move(bytes));
        else if (option == "--aux-script")
            auxiliaries.emplace_back(kRyCapsuleSectionAuxiliaryScriptStack, std::move(bytes));
        else if (option == "--startup")
        {
            // The start-up reads its script up to a NUL, so one inside the file would cut it.
            if (bytes.find('\0') != std::string::npos)
                return Usage(("NUL byte in start-up script " + path).c_str());
            startup = std::move(bytes);
            has_startup = true;
        }
        else if (option == "--section" || option == "--dat")
        {
            output = path;
            dat = option == "--dat";
        }
        else
            return Usage(("unknown option " + option).c_str());
    }
    if (main_type == 0) return Usage("no main stack");
    if (output.empty()) return Usage("no output");

    RyCapsuleWriter writer;
    writer.AddSection(kRyCapsuleSectionPrologue, std::string(8, '\0'));
    writer.AddSection(main_type, main_stack);
    for (const auto &[type, bytes] : auxiliaries)
        writer.AddSection(type, bytes);
    if (has_startup) writer.AddSection(kRyCapsuleSectionStartupScript, startup + '\0');
    writer.AddChecksum();
    writer.AddEnd();
    std::vector<uint8_t> compressed = writer.Compress();
    if (!WriteWhole(output, dat ? compressed : RyCapsuleWriter::MakeSection(compressed)))
    {
        std::fprintf(stderr, "ry-make-capsule: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
