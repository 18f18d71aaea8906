// The module assembler: turns a readable text of a whole module into a module image, lists an
// image as text that assembles to the same bytes, and checks that an image reads back and
// writes again byte for byte. It stands in for the extension-language compiler, which this
// system does not have: builtin images and test modules are made with it. It needs a started
// foundation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// On failure r_error reads "file:line: what is wrong".
bool RyAssembleModule(const std::string &text, const std::string &file_name,
                      std::vector<uint8_t> &r_image, std::string &r_error);

// Text that assembles to exactly these bytes (for images whose numbers use the shortest
// encodings, as the assembler writes them).
bool RyListModule(const std::vector<uint8_t> &image, std::string &r_text, std::string &r_error);

// Reads the record of an image with the module schema and writes it again; false when the
// read fails or the bytes differ.
bool RyRoundTripModule(const std::vector<uint8_t> &image, std::string &r_error);
