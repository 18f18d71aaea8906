// Text files read line by line with getline(3), which reads a line of any length.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/host_lines_internal.h"

namespace
{

// The open file and getline's buffer, both given back however the reading ends.
struct LineReader
{
    FILE *file = nullptr;
    char *buffer = nullptr;
    size_t capacity = 0;

    ~LineReader()
    {
        std::free(buffer);
        if (file != nullptr) std::fclose(file);
    }
};

} // namespace

bool HostReadLines(const char *path, std::vector<std::string> &r_lines)
{
    LineReader reader;
    reader.file = std::fopen(path, "re");
    if (reader.file == nullptr) return false;
    std::vector<std::string> lines;
    ssize_t length;
    while ((length = getline(&reader.buffer, &reader.capacity, reader.file)) >= 0)
    {
        if (length > 0 && reader.buffer[length - 1] == '\n') length--;
        lines.emplace_back(reader.buffer, size_t(length));
    }
    r_lines.swap(lines);
    return true;
}
