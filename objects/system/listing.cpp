// Folder listings as scripts see them: one name a line, folders led by "..", or the detailed
// line of each entry with its name URL-encoded so that no comma or line feed in a name can
// break the line apart.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "foundation/collections/list.h"
#include "foundation/io/encoding.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"

namespace
{

struct ListingState
{
    RyListRef list;
    bool want_files;
    bool detailed;
    bool utf8_names;
    bool failed;
};

bool IsUnreserved(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

// Form-style encoding of the name's native bytes.
bool EncodeNative(RyStringRef name, RyStringRef &r_encoded)
{
    char *chars;
    uint32_t count;
    if (!RyStringConvertToNative(name, chars, count)) return false;
    std::string encoded;
    static const char kHex[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < count; i++)
    {
        uint8_t byte = uint8_t(chars[i]);
        if (IsUnreserved(byte))
            encoded += char(byte);
        else if (byte == ' ')
            encoded += '+';
        else
        {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    RyMemoryDeallocate(chars);
    return RyStringCreateWithNativeChars(encoded.data(), uint32_t(encoded.size()), r_encoded);
}

bool AppendDetailed(ListingState &state, const RySystemFolderEntry &entry)
{
    RyOwned<RyString> composed, encoded;
    if (!RyStringNormalizedCopyNFC(entry.name, composed.out())) return false;
    bool made = state.utf8_names ? RyEncodingUrlEncode(composed, encoded.out())
                                 : EncodeNative(composed, encoded.out());
    if (!made) return false;
    char fields[160];
    snprintf(fields, sizeof fields, ",%" PRIu64 ",,%u,%u,%u,,,,%03o,", entry.data_size,
             entry.creation_time, entry.modification_time, entry.access_time,
             entry.permissions & 0777);
    RyOwned<RyString> rest, line;
    return RyStringCreateWithCString(fields, rest.out()) &&
           RyStringCreateWithStrings(line.out(), encoded, rest) &&
           RyListAppend(state.list, RyValueOf(line.get()));
}

bool Visit(void *context, const RySystemFolderEntry &entry)
{
    auto &state = *static_cast<ListingState *>(context);
    if (RyStringIsEqualToCString(entry.name, "..", kRyStringOptionExact)) return true;
    if (entry.is_folder == state.want_files) return true;
    bool added = state.detailed ? AppendDetailed(state, entry)
                                : RyListAppend(state.list, RyValueOf(entry.name));
    if (!added) state.failed = true;
    return added;
}

} // namespace

bool RySystemListFolder(RyStringRef folder, bool want_files, bool detailed, bool utf8_names,
                        RyStringRef &r_text)
{
    RyOwned<RyString> native;
    if (folder != nullptr)
    {
        RyOwned<RyString> resolved;
        if (!RySystemResolvePath(folder, resolved.out())) return false;
        if (!RySystemServicesGet()->PathToNative(resolved, native.out()))
        {
            RyErrorReset();
            return false;
        }
    }
    RyOwned<RyList> list;
    if (!RyListCreateMutable('\n', list.out())) return false;
    if (!want_files && !RyListAppendNativeChars(list, "..", 2)) return false;
    ListingState state = {list, want_files, detailed, utf8_names, false};
    if (!RySystemServicesGet()->ListFolderEntries(native, Visit, &state))
    {
        if (!state.failed) RyErrorReset();
        return false;
    }
    return RyListCopyAsString(list, r_text);
}
