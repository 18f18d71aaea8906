// Version tags and the legacy header.
#include "objects/io/stack_file_format.h"

#include <cstring>

#include "foundation/values/error.h"
#include "objects/io/primitives.h"
#include "script/result_variable.h"
#include "script/value_helpers.h"
#include "script/variable.h"

namespace
{

constexpr char kLegacyText[] = "#!/bin/sh\n"
                               "# Quorvant 2.4 stack\n"
                               "# The following is not ASCII text,\n"
                               "# so now would be a good time to q out of more\f\n"
                               "exec ry $0 \"$@\"\n";
static_assert(sizeof kLegacyText - 1 == 130);

constexpr char kMarker[] = "# Quorvant ";
constexpr uint32_t kMarkerLength = sizeof kMarker - 1;

// The legacy header: its text, then zero bytes up to 255.
const char *LegacyHeader()
{
    static char header[kRyStackFileLegacyHeaderSize] = {};
    static bool made = false;
    if (!made)
    {
        std::memcpy(header, kLegacyText, sizeof kLegacyText - 1);
        made = true;
    }
    return header;
}

int32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 36;
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool RyParseVersionTag(const char *bytes, uint32_t &r_version)
{
    if (std::memcmp(bytes, "VURA", 4) != 0) return false;
    uint32_t version = 0;
    for (int i = 4; i < 8; i++)
    {
        int32_t value = DigitValue(bytes[i]);
        if (value < 0) return false;
        version = version * 10 + uint32_t(value);
    }
    r_version = version;
    return true;
}

uint32_t RyRoundFileVersion(uint32_t version)
{
    if (version > 8099) return kRyStackFileCurrent;
    if (version >= 8000) return kRyStackFile8000;
    if (version >= 7000) return kRyStackFile7000;
    if (version >= 5500) return kRyStackFile5500;
    if (version >= 2700) return kRyStackFile2700;
    return version;
}

void RyVersionHeader(uint32_t version, const char *&r_bytes, uint32_t &r_length)
{
    switch (RyRoundFileVersion(version))
    {
    case kRyStackFileCurrent:
        r_bytes = "VURA8100";
        break;
    case kRyStackFile8000:
        r_bytes = "VURA8000";
        break;
    case kRyStackFile7000:
        r_bytes = "VURA7000";
        break;
    case kRyStackFile5500:
        r_bytes = "VURA5500";
        break;
    case kRyStackFile2700:
        r_bytes = "VURA2700";
        break;
    default:
        r_bytes = LegacyHeader();
        r_length = kRyStackFileLegacyHeaderSize;
        return;
    }
    r_length = kRyStackFileTagSize;
}

RyIOStatus RyReadStackFileHeader(RyIOHandle *handle, uint32_t &r_version)
{
    bool damaged = false;
    return RyReadStackFileHeaderChecked(handle, r_version, damaged);
}

RyIOStatus RyReadStackFileHeaderChecked(RyIOHandle *handle, uint32_t &r_version, bool &r_damaged)
{
    r_damaged = false;
    char buffer[kRyStackFileLegacyHeaderSize];
    if (RyIOReadBytes(buffer, kRyStackFileTagSize, handle) != kRyIOStatusNormal)
        return kRyIOStatusError;
    // A tag names the version whose layout the body has, below 2700 as above it: the older
    // layouts are read as they are behind a legacy header.
    if (RyParseVersionTag(buffer, r_version)) return kRyIOStatusNormal;
    if (RyIOReadBytes(buffer + kRyStackFileTagSize,
                      kRyStackFileLegacyHeaderSize - kRyStackFileTagSize,
                      handle) != kRyIOStatusNormal)
        return kRyIOStatusError;
    // The version's two digits stand 11 and 13 characters after the marker's start; both
    // must lie inside the header, or there is no header.
    const char *marker = nullptr;
    for (uint32_t at = 0; at + 14 <= kRyStackFileLegacyHeaderSize; at++)
        if (std::memcmp(buffer + at, kMarker, kMarkerLength) == 0)
        {
            marker = buffer + at;
            break;
        }
    if (marker == nullptr || !IsDigit(marker[11]) || !IsDigit(marker[13])) return kRyIOStatusError;
    // A line feed before the marker, not turned into CR LF by a text-mode transfer; a marker
    // at the very start has no line before it.
    size_t offset = size_t(marker - buffer);
    if (offset < 1 || marker[-1] != '\n' || (offset >= 2 && marker[-2] == '\r'))
    {
        RyStackFileSetResult("stack was corrupted by a non-binary file transfer");
        r_damaged = true;
        return kRyIOStatusError;
    }
    r_version = uint32_t(marker[11] - '0') * 1000 + uint32_t(marker[13] - '0') * 100;
    return kRyIOStatusNormal;
}

void RyStackFileSetResult(const char *message)
{
    if (RyTheResult == nullptr) return;
    RyStringRef text = message != nullptr ? RySTR(message) : kRyEmptyString;
    if (text == nullptr || !RyTheResult->SetValue(RyValueOf(text))) RyErrorReset();
}

bool RyStackFileHasResult()
{
    return RyTheResult != nullptr && !RyValueIsEmpty(RyTheResult->GetValueRef());
}
