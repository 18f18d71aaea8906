// The lines of the small text files the host layer reads itself (the user-dirs file, a
// process's maps), through the C library: C++ file streams would bring the whole of the C++
// locale machinery into the engine executable for two loops.
#pragma once

#include <string>
#include <vector>

// Every line of the file, each without its newline; a last line without one counts when it is
// not empty. False, with the lines untouched, when the file cannot be opened; a read error ends
// the lines early. Running out of memory throws std::bad_alloc, as the strings do.
[[nodiscard]] bool HostReadLines(const char *path, std::vector<std::string> &r_lines);
