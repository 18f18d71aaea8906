// Read-only views of files: a whole file, or one section of an ELF file (the running executable
// carries its application and its payload as sections that objcopy added). The bytes stay
// mapped until the mapping is closed, so that readers can index them where they lie. Every
// function that answers false leaves the system's code in the last error (host_errors.h).
#pragma once

#include <cstdint>

struct HostMapping;

// The path that names the running executable's own file.
extern const char *const kHostExecutableSelf;

// Maps the whole file, whatever its size: the bytes are read only as they are touched. An empty
// file gives a mapping of no bytes.
[[nodiscard]] bool HostMappingOpenFile(const char *path, HostMapping *&r_mapping,
                                       const uint8_t *&r_bytes, uint64_t &r_size);
// Maps the data of the ELF file's section whose name is exactly `name`, checking every offset of
// the headers against the file's size; not found when the file has no such section, invalid when
// its headers are damaged or it is no ELF file of this machine's kind.
[[nodiscard]] bool HostMappingOpenSection(const char *path, const char *name,
                                          HostMapping *&r_mapping, const uint8_t *&r_bytes,
                                          uint64_t &r_size);
// Unmaps the bytes; a null mapping is ignored.
void HostMappingClose(HostMapping *mapping);

// The running executable's path, in a block freed with std::free; null on failure.
char *HostGetExecutablePath(void);
