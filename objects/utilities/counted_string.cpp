// Counted byte strings made into strings, compared with strings, and taken from data.
#include "objects/utilities/counted_string.h"

// The length goes along with the pointer, so the bytes need no terminator.
bool RyCountedString::CreateString(const RyLegacyString &bytes, RyStringRef &r_string)
{
    return RyStringCreateWithNativeChars(bytes.chars, bytes.length, r_string);
}

bool RyCountedString::IsEqualToString(const RyLegacyString &bytes, RyStringRef string,
                                      RyStringOptions options)
{
    return RyStringIsEqualToNativeChars(string, bytes.chars, bytes.length, options);
}

RyLegacyString RyCountedString::FromData(RyDataRef data)
{
    // Only the pointer and length are taken over. Nothing is copied or terminated, so the view
    // must be read by its length and not as a C string.
    RyLegacyString bytes;
    bytes.chars = reinterpret_cast<const char *>(RyDataGetBytePtr(data));
    bytes.length = RyDataGetLength(data);
    return bytes;
}
