// Mappings over open, fstat and mmap. A section's data starts wherever objcopy put it, which is
// seldom on a page boundary, so the view starts at the page at or below it and the caller's
// pointer skips the slack. ELF headers are outside bytes like any other: each table and name
// is checked to lie in the file before it is read.
#include "platform/host/host_mapping.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"

struct HostMapping
{
    void *view;
    size_t length;
};

const char *const kHostExecutableSelf = "/proc/self/exe";

namespace
{

int OpenForReading(const char *path)
{
    if (HostFaultHit(kHostFaultOpen)) return -1;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Closes the descriptor keeping the error that made the caller give up.
bool Fail(int descriptor, int code)
{
    close(descriptor);
    errno = code;
    return false;
}

bool ReadAt(int descriptor, uint64_t offset, void *r_bytes, size_t count)
{
    auto *bytes = static_cast<uint8_t *>(r_bytes);
    while (count > 0)
    {
        if (HostFaultHit(kHostFaultRead)) return false;
        ssize_t got;
        do
            got = pread(descriptor, bytes, count, off_t(offset));
        while (got < 0 && errno == EINTR);
        if (got < 0) return false;
        if (got == 0)
        {
            errno = EINVAL;
            return false;
        }
        bytes += got;
        offset += uint64_t(got);
        count -= size_t(got);
    }
    return true;
}

// Maps length bytes of the file from offset, which need not be page aligned.
bool MapRange(int descriptor, uint64_t offset, uint64_t length, HostMapping *&r_mapping,
              const uint8_t *&r_bytes)
{
    if (HostFaultHit(kHostFaultAllocate)) return false;
    auto *mapping = new (std::nothrow) HostMapping{nullptr, 0};
    if (mapping == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    static const uint8_t kNothing = 0;
    if (length == 0)
    {
        r_mapping = mapping;
        r_bytes = &kNothing;
        return true;
    }
    uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    uint64_t start = offset - offset % page;
    uint64_t slack = offset - start;
    void *view =
        mmap(nullptr, size_t(length + slack), PROT_READ, MAP_PRIVATE, descriptor, off_t(start));
    if (view == MAP_FAILED)
    {
        delete mapping;
        return false;
    }
    mapping->view = view;
    mapping->length = size_t(length + slack);
    r_mapping = mapping;
    r_bytes = static_cast<const uint8_t *>(view) + slack;
    return true;
}

bool SizeOf(int descriptor, uint64_t &r_size)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0) return false;
    if (!S_ISREG(status.st_mode))
    {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    r_size = uint64_t(status.st_size);
    return true;
}

// Finds the section's offset and size in the file's section table.
bool FindSection(int descriptor, uint64_t file_size, const char *name, uint64_t &r_offset,
                 uint64_t &r_size)
{
    Elf64_Ehdr header;
    if (file_size < sizeof header || !ReadAt(descriptor, 0, &header, sizeof header))
    {
        errno = EINVAL;
        return false;
    }
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
    {
        errno = EINVAL;
        return false;
    }
    uint64_t count = header.e_shnum;
    uint64_t table = header.e_shoff;
    if (count == 0 || header.e_shstrndx >= count || table > file_size ||
        count * sizeof(Elf64_Shdr) > file_size - table)
    {
        errno = EINVAL;
        return false;
    }
    Elf64_Shdr names;
    if (!ReadAt(descriptor, table + uint64_t(header.e_shstrndx) * sizeof names, &names,
                sizeof names))
        return false;
    if (names.sh_offset > file_size || names.sh_size > file_size - names.sh_offset)
    {
        errno = EINVAL;
        return false;
    }
    size_t name_length = std::strlen(name);
    char candidate[256];
    if (name_length >= sizeof candidate)
    {
        errno = ENOENT;
        return false;
    }
    for (uint64_t index = 0; index < count; index++)
    {
        Elf64_Shdr section;
        if (!ReadAt(descriptor, table + index * sizeof section, &section, sizeof section))
            return false;
        // The name and its terminating zero must lie in the name table.
        if (section.sh_name > names.sh_size || names.sh_size - section.sh_name < name_length + 1)
            continue;
        if (!ReadAt(descriptor, names.sh_offset + section.sh_name, candidate, name_length + 1))
            return false;
        if (std::memcmp(candidate, name, name_length + 1) != 0) continue;
        if (section.sh_type == SHT_NOBITS || section.sh_offset > file_size ||
            section.sh_size > file_size - section.sh_offset)
        {
            errno = EINVAL;
            return false;
        }
        r_offset = section.sh_offset;
        r_size = section.sh_size;
        return true;
    }
    errno = ENOENT;
    return false;
}

} // namespace

bool HostMappingOpenFile(const char *path, HostMapping *&r_mapping, const uint8_t *&r_bytes,
                         uint64_t &r_size)
{
    int descriptor = OpenForReading(path);
    if (descriptor < 0) return false;
    uint64_t size;
    if (!SizeOf(descriptor, size)) return Fail(descriptor, errno);
    if (!MapRange(descriptor, 0, size, r_mapping, r_bytes)) return Fail(descriptor, errno);
    close(descriptor);
    r_size = size;
    return true;
}

bool HostMappingOpenSection(const char *path, const char *name, HostMapping *&r_mapping,
                            const uint8_t *&r_bytes, uint64_t &r_size)
{
    int descriptor = OpenForReading(path);
    if (descriptor < 0) return false;
    uint64_t file_size, offset, size;
    if (!SizeOf(descriptor, file_size) || !FindSection(descriptor, file_size, name, offset, size) ||
        !MapRange(descriptor, offset, size, r_mapping, r_bytes))
        return Fail(descriptor, errno);
    close(descriptor);
    r_size = size;
    return true;
}

void HostMappingClose(HostMapping *mapping)
{
    if (mapping == nullptr) return;
    if (mapping->view != nullptr) munmap(mapping->view, mapping->length);
    delete mapping;
}

char *HostGetExecutablePath(void)
{
    char buffer[PATH_MAX + 1];
    ssize_t length = readlink(kHostExecutableSelf, buffer, PATH_MAX);
    if (length < 0) return nullptr;
    auto *path = static_cast<char *>(std::malloc(size_t(length) + 1));
    if (path == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    std::memcpy(path, buffer, size_t(length));
    path[length] = '\0';
    return path;
}
