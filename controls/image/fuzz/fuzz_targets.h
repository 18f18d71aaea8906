// The entry functions of the image family's fuzz targets. Each fuzz program calls one from
// LLVMFuzzerTestOneInput; the replay test runs the seed corpus through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>

int RyFuzzRunLengthPixels(const uint8_t *data, size_t size);
int RyFuzzRunLengthBytes(const uint8_t *data, size_t size);
int RyFuzzRunLengthRows(const uint8_t *data, size_t size);
int RyFuzzLegacyRecord(const uint8_t *data, size_t size);
int RyFuzzPaletteParse(const uint8_t *data, size_t size);
