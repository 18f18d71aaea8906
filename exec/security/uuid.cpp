// The identifiers' field arithmetic; the random bytes come from the system layer, the digests
// from this library.
#include "exec/security/uuid.h"

#include <cstdio>
#include <cstring>

#include "exec/security/md5.h"
#include "exec/security/sha1.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/system/system.h"
#include "foundation/values/memory.h"

namespace
{

// Builds, prints and parses 16-byte identifiers. The generators fill the fields from random bytes
// or from a digest of namespace and name, then overwrite the version and variant bits last, since
// those bits arrive as arbitrary data. ToOctets and FromOctets convert between the numeric fields
// and network order, which keeps name-based results the same on machines of either byte order.
// Parsing goes through FromOctets too, but leaves version and variant as they were written.
void SetVersionAndVariant(RyUuid &x_uuid, uint16_t version)
{
    // Keeps the low 12 bits and puts the version above them: 0xabcd with version 4 gives 0x0bcd |
    // 0x4000 = 0x4bcd.
    x_uuid.time_high_and_version =
        uint16_t((x_uuid.time_high_and_version & 0x0fff) | version << 12);
    // Clears the top two bits and sets them to binary 10, so the byte ends up between 0x80 and
    // 0xbf; 0xff becomes 0xbf.
    x_uuid.clock_sequence_high_and_variant =
        uint8_t((x_uuid.clock_sequence_high_and_variant & 0x3f) | 0x80);
}

void ToOctets(const RyUuid &uuid, uint8_t r_octets[16])
{
    r_octets[0] = uint8_t(uuid.time_low >> 24);
    r_octets[1] = uint8_t(uuid.time_low >> 16);
    r_octets[2] = uint8_t(uuid.time_low >> 8);
    r_octets[3] = uint8_t(uuid.time_low);
    r_octets[4] = uint8_t(uuid.time_mid >> 8);
    r_octets[5] = uint8_t(uuid.time_mid);
    r_octets[6] = uint8_t(uuid.time_high_and_version >> 8);
    r_octets[7] = uint8_t(uuid.time_high_and_version);
    r_octets[8] = uuid.clock_sequence_high_and_variant;
    r_octets[9] = uuid.clock_sequence_low;
    std::memcpy(r_octets + 10, uuid.node, 6);
}

// The inverse of ToOctets. Shifts instead of a plain copy make the result independent of the
// machine: octets 4 and 5 of 0x12 and 0x34 give time_mid 0x1234 everywhere.
void FromOctets(const uint8_t octets[16], RyUuid &r_uuid)
{
    r_uuid.time_low = uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 |
                      uint32_t(octets[2]) << 8 | octets[3];
    r_uuid.time_mid = uint16_t(octets[4] << 8 | octets[5]);
    r_uuid.time_high_and_version = uint16_t(octets[6] << 8 | octets[7]);
    r_uuid.clock_sequence_high_and_variant = octets[8];
    r_uuid.clock_sequence_low = octets[9];
    std::memcpy(r_uuid.node, octets + 10, 6);
}

// Hashes the namespace's octets and the name's native characters with one of the digests.
template <typename Digest>
bool GenerateFromName(const RyUuid &name_space, RyStringRef name, uint16_t version, Digest digest,
                      RyUuid &r_uuid)
{
    char *chars;
    uint32_t count;
    if (!RyStringConvertToNative(name, chars, count)) return false;
    uint8_t octets[16];
    ToOctets(name_space, octets);
    // Sized for SHA-1's 20 bytes. MD5 fills only the first 16, and FromOctets reads no more than
    // those, so a SHA-1 digest loses its last four bytes.
    uint8_t hash[20];
    digest(octets, reinterpret_cast<const uint8_t *>(chars), count, hash);
    RyMemoryDeallocate(chars);
    FromOctets(hash, r_uuid);
    SetVersionAndVariant(r_uuid, version);
    return true;
}

// Accepts both letter cases, although RyUuidFormat writes lower case. The -1 for anything else,
// the terminator included, lets the parser test for a negative value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool RyUuidGenerateRandom(RyUuid &r_uuid)
{
    uint8_t octets[16];
    if (!RySRandomFill(octets, sizeof octets)) return false;
    // Copied without FromOctets because the byte order of random data does not matter. The fields
    // add up to exactly 16 bytes with no padding between them.
    std::memcpy(&r_uuid, octets, sizeof octets);
    SetVersionAndVariant(r_uuid, 4);
    return true;
}

bool RyUuidGenerateMD5(const RyUuid &name_space, RyStringRef name, RyUuid &r_uuid)
{
    auto md5 = [](const uint8_t *octets, const uint8_t *chars, uint32_t count, uint8_t *r_hash)
    {
        RyMD5Context context;
        RyMD5Init(context);
        // The namespace must be hashed before the name; the reverse order would give different
        // identifiers from other implementations of the standard.
        RyMD5Append(context, octets, 16);
        RyMD5Append(context, chars, count);
        RyMD5Finish(context, r_hash);
    };
    return GenerateFromName(name_space, name, 3, md5, r_uuid);
}

bool RyUuidGenerateSHA1(const RyUuid &name_space, RyStringRef name, RyUuid &r_uuid)
{
    auto sha1 = [](const uint8_t *octets, const uint8_t *chars, uint32_t count, uint8_t *r_hash)
    {
        RySHA1Context context;
        RySHA1Init(context);
        RySHA1Append(context, octets, 16);
        RySHA1Append(context, chars, count);
        RySHA1Finish(context, r_hash);
    };
    return GenerateFromName(name_space, name, 5, sha1, r_uuid);
}

void RyUuidFormat(const RyUuid &uuid, char r_text[37])
{
    // The widths are minimums with zero padding, and each field's type caps its digits, so the
    // text is 32 digits and 4 hyphens, 36 characters plus the terminator.
    std::snprintf(r_text, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  unsigned(uuid.time_low), unsigned(uuid.time_mid),
                  unsigned(uuid.time_high_and_version),
                  unsigned(uuid.clock_sequence_high_and_variant), unsigned(uuid.clock_sequence_low),
                  unsigned(uuid.node[0]), unsigned(uuid.node[1]), unsigned(uuid.node[2]),
                  unsigned(uuid.node[3]), unsigned(uuid.node[4]), unsigned(uuid.node[5]));
}

bool RyUuidParse(const char *text, RyUuid &r_uuid)
{
    // The exact length makes every index used below valid, including the look-ahead to i + 1.
    if (std::strlen(text) != 36) return false;
    uint8_t octets[16];
    int at = 0;
    for (int i = 0; i < 36; i++)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (text[i] != '-') return false;
            continue;
        }
        // Hyphens stand only between whole pairs, since the groups have 8, 4, 4, 4 and 12 digits,
        // so a pair never straddles one. "7f" gives 7 << 4 | 15 = 127.
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        octets[at++] = uint8_t(high << 4 | low);
        // Skips the pair's second digit on top of the loop's own step; the 32 digits thus fill the
        // 16 octets exactly.
        i++;
    }
    // Reached only once the whole text has been accepted, so a failed parse leaves the caller's
    // identifier untouched.
    FromOctets(octets, r_uuid);
    return true;
}
