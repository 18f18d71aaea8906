// The module-load fuzz target's entry, shared by the fuzzer and the test that replays its seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Needs the foundation, the system layer and the VM started.
int RyFuzzModuleLoad(const uint8_t *data, size_t size);
