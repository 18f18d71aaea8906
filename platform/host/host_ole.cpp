/*
 * Allocates one block holding a byte count, the units and a NUL, and hands out a pointer just past
 * the count. Reading the length and freeing both step back over that prefix, so they take only
 * pointers made here, or null.
 */
#include "platform/host/host_ole.h"

#include <cstdlib>
#include <cstring>

namespace
{

// The prefix is padded to the alignment of the units that follow it.
constexpr size_t kPrefixSize = sizeof(uint32_t);

} // namespace

char16_t *HostSysAllocStringLen(const char16_t *units, uint32_t count)
{
    uint64_t bytes = uint64_t(count) * sizeof(char16_t);
    // The sum is done in 64 bits, so doubling a large count cannot wrap before this check. Three
    // units store a count of 6 and take 4 + 6 + 2 = 12 bytes.
    if (bytes > UINT32_MAX - kPrefixSize - sizeof(char16_t)) return nullptr;
    auto *block = static_cast<uint8_t *>(std::malloc(kPrefixSize + bytes + sizeof(char16_t)));
    if (block == nullptr) return nullptr;
    uint32_t byte_count = uint32_t(bytes);
    std::memcpy(block, &byte_count, kPrefixSize);
    auto *bstr = reinterpret_cast<char16_t *>(block + kPrefixSize);
    if (units != nullptr)
        std::memcpy(bstr, units, bytes);
    else
        std::memset(bstr, 0, bytes);
    bstr[count] = 0;
    return bstr;
}

char16_t *HostSysAllocString(const char16_t *wstring)
{
    if (wstring == nullptr) return nullptr;
    uint32_t count = 0;
    while (wstring[count] != 0)
        count++;
    return HostSysAllocStringLen(wstring, count);
}

uint32_t HostSysStringLen(const char16_t *bstr)
{
    if (bstr == nullptr) return 0;
    uint32_t byte_count;
    std::memcpy(&byte_count, reinterpret_cast<const uint8_t *>(bstr) - kPrefixSize, kPrefixSize);
    return byte_count / sizeof(char16_t);
}

void HostSysFreeString(char16_t *bstr)
{
    if (bstr != nullptr) std::free(reinterpret_cast<uint8_t *>(bstr) - kPrefixSize);
}
