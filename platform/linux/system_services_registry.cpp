// The registry of the platform interface over the host's per-user store. Scripts name data by
// one path: the root, the keys and, last, the value name, joined by "\". The roots are top-level
// keys of the store (the 32- and 64-bit views of the local machine share one), and values are
// kept as the system would keep them: a type number and its bytes, text as UTF-16 with its NUL.
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/files/files.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_registry.h"
#include "platform/linux/system_services_windows.h"

namespace
{

// The query and set paths branch on these numbers: the four text types (1, 2, 6 and 7) are
// converted to and from strings, and none carries no bytes. A number they do not test for, such as
// 3 or 4, travels as plain bytes.
enum RegistryType : uint32_t
{
    kRegistryNone = 0,
    kRegistryString = 1,
    kRegistryExpandString = 2,
    kRegistryBinary = 3,
    kRegistryLink = 6,
    kRegistryMultiString = 7,
};

struct TypeName
{
    // Static text, so RyRegistryTypeName can hand the pointer out and nobody frees it.
    const char *name;
    uint32_t type;
};

// Searched in order, so a number's name is the first listed for it.
constexpr TypeName kTypeNames[] = {
    {"binary", 3},
    {"dword", 4},
    {"dwordlittleendian", 4},
    {"dwordbigendian", 5},
    {"expandsz", 2},
    {"link", 6},
    {"multisz", 7},
    {"none", 0},
    {"resourcelist", 8},
    {"string", 1},
    {"sz", 1},
    {"qword", 11},
    {"qwordlittleendian", 11},
};

struct RootName
{
    // Compared without regard to the case of ASCII letters.
    const char *name;
    // The top-level key of the store that holds the root.
    const char *key;
};

// A write to HKEY_LOCAL_MACHINE_32\Software\App is read back through
// HKEY_LOCAL_MACHINE_64\Software\App, because both become HKEY_LOCAL_MACHINE\Software\App in the
// store.
constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
    {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},
    {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
    {"HKEY_LOCAL_MACHINE_32", "HKEY_LOCAL_MACHINE"},
    {"HKEY_LOCAL_MACHINE_64", "HKEY_LOCAL_MACHINE"},
    {"HKEY_USERS", "HKEY_USERS"},
    {"HKEY_PERFORMANCE_DATA", "HKEY_PERFORMANCE_DATA"},
    {"HKEY_CURRENT_CONFIG", "HKEY_CURRENT_CONFIG"},
    {"HKEY_DYN_DATA", "HKEY_DYN_DATA"},
};

// The system's error code for a missing value, which scripts see as the error number.
constexpr int32_t kErrorFileNotFound = 2;

// Folds only A to Z, so the answer does not depend on the locale. "hkey_users" matches
// "HKEY_USERS"; letters beyond ASCII must be equal byte for byte.
bool EqualsCaseless(const std::string &text, const char *name)
{
    size_t length = strlen(name);
    // Equal lengths are settled first, so the loop can index both texts by one counter and a mere
    // prefix does not match.
    if (text.size() != length) return false;
    for (size_t i = 0; i < length; i++)
    {
        char a = text[i], b = name[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Answers the store's key from the static table, or null for a name that is no root; the empty
// name matches none. The callers turn null into their own error text.
const char *FindRoot(const std::string &name)
{
    for (const RootName &root : kRoots)
        if (EqualsCaseless(name, root.name)) return root.key;
    return nullptr;
}

// The one open store that all registry calls share. It is closed only when
// RyWindowsSetRegistryPath changes the path.
HostRegistry *s_registry = nullptr;
// Empty means the host's default path.
std::string s_registry_path;

// The store, opened on first use.
HostRegistry *Store()
{
    // While this is null each call tries to open again, so a failed open is not remembered.
    if (s_registry != nullptr) return s_registry;
    if (s_registry_path.empty())
    {
        char *path;
        if (!HostRegistryGetDefaultPath(path)) return nullptr;
        s_registry = HostRegistryOpen(path);
        std::free(path);
    }
    else
        s_registry = HostRegistryOpen(s_registry_path.c_str());
    return s_registry;
}

// The answer tells whether the text could be made, not whether the registry call worked. A failure
// that the script should see therefore returns true with r_error filled, and false is left for
// errors of the engine itself.
bool SetError(const char *text, RyStringRef &r_error)
{
    return RyStringCreateWithCString(text, r_error);
}

// An empty text stands for success. It is retained because the caller owns what it gets in
// r_error.
bool ClearError(RyStringRef &r_error)
{
    r_error = RyValueRetain(kRyEmptyString);
    return true;
}

// A path of the root, the key path and the value name: root before the first "\", value after
// the last, the keys between (empty with one "\"). False when there is no "\".
struct RegistryPath
{
    std::string root;
    std::string keys;
    std::string value;
    // Split adds to this count, so one RegistryPath serves one Split.
    size_t separators = 0;

    // "HKEY_CURRENT_USER\Software\App\Name" gives the keys "Software\App", the value "Name" and 3
    // separators. A final "\" leaves the value empty. Without a "\" the root is still set, so that
    // a caller can check it.
    bool Split(const std::string &path)
    {
        size_t first = path.find('\\');
        if (first == std::string::npos)
        {
            root = path;
            return false;
        }
        size_t last = path.rfind('\\');
        root = path.substr(0, first);
        value = path.substr(last + 1);
        // With a single "\" the count last - first - 1 would wrap round to the largest size and
        // take the value name in as the keys.
        keys = last > first ? path.substr(first + 1, last - first - 1) : std::string();
        for (char c : path)
            separators += c == '\\';
        return true;
    }
};

// The root alone gets no final "\", so an empty key path names the top-level key itself.
std::string StoreKey(const char *root, const std::string &keys)
{
    return keys.empty() ? std::string(root) : std::string(root) + "\\" + keys;
}

bool KeyExists(HostRegistry *store, const std::string &key, bool is_root)
{
    // The roots are always there, as the system's are.
    if (is_root) return true;
    // A lookup that fails counts the same as a key that is not there.
    bool exists = false;
    return HostRegistryHasKey(store, key.c_str(), exists) && exists;
}

// UTF-16 text of the value's bytes, trailing NULs dropped (a multi-string keeps one).
bool TextOfBytes(const uint8_t *bytes, size_t size, uint32_t type, RyValueRef &r_value)
{
    // Counts whole units, so an odd last byte is left out.
    size_t count = size / 2;
    // The bytes are copied into units of their own because the buffer need not be aligned for
    // 16-bit access.
    std::u16string units(count, u'\0');
    if (count != 0) memcpy(units.data(), bytes, count * 2);
    // A link's text is kept whole, including any NUL at its end.
    if (type != kRegistryLink)
    {
        size_t kept = units.size();
        while (kept > 0 && units[kept - 1] == u'\0')
            kept--;
        // The units a, NUL, b, NUL, NUL are first cut to 3, then one NUL is put back: a, NUL, b,
        // NUL. The last entry of the list so keeps its terminator. A text that had no NUL at its
        // end gains none.
        if (type == kRegistryMultiString && kept < units.size()) kept++;
        units.resize(kept);
    }
    // A string's length is a 32-bit number, so the cast below must not cut it.
    if (units.size() > UINT32_MAX) return RyErrorThrowOutOfMemory();
    RyStringRef text;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), text)) return false;
    r_value = RyValueOf(text);
    return true;
}

} // namespace

// Type 1 answers "string" and not "sz", and 4 answers "dword". A number outside the table, such as
// 9, answers the empty text, not null.
const char *RyRegistryTypeName(uint32_t type)
{
    for (const TypeName &entry : kTypeNames)
        if (entry.type == type) return entry.name;
    return "";
}

// Looks for the store's file without going through Store, so that asking does not open anything. A
// store that is already open answers yes at once.
bool RyWindowsRegistryStoreExists()
{
    if (s_registry != nullptr) return true;
    // Stays null when a path has been set. The kind is then asked of s_registry_path, and freeing
    // null does nothing.
    char *path = nullptr;
    if (s_registry_path.empty() && !HostRegistryGetDefaultPath(path)) return false;
    HostFileKind kind;
    // Only a plain file counts; a folder of that name is no store.
    bool exists = HostFileGetKind(path != nullptr ? path : s_registry_path.c_str(), true, kind) &&
                  kind == kHostFileKindFile;
    std::free(path);
    return exists;
}

// Closes the open store, so a HostRegistry pointer from an earlier Store call must not be used
// after this. The next Store call opens the new path; null goes back to the default one.
void RyWindowsSetRegistryPath(const char *path)
{
    if (s_registry != nullptr) HostRegistryClose(s_registry);
    s_registry = nullptr;
    s_registry_path = path != nullptr ? path : "";
}

// Splits the path, finds the key, then reads the value. Text types come back as a string, other
// types as data, and no bytes as the empty string. Problems with the key or value return true with
// a text in r_error; false means that a result could not be made.
bool RyWindowsSystemExtension::QueryRegistry(RyStringRef key, RyValueRef &r_value,
                                             RyStringRef &r_type, RyStringRef &r_error)
{
    RyHostText text;
    RegistryPath path;
    const char *root = nullptr;
    // Both results hold the empty string from the start, so the early returns leave the caller
    // references it can release.
    r_value = RyValueRetain(RyValueOf(kRyEmptyString));
    r_type = RyValueRetain(kRyEmptyString);
    if (!text.Read(key) || !path.Split(text.text)) return SetError("no key", r_error);
    // The store is opened only once the root is known, so a misspelt root does not touch it.
    HostRegistry *store = (root = FindRoot(path.root)) != nullptr ? Store() : nullptr;
    std::string store_key = root != nullptr ? StoreKey(root, path.keys) : std::string();
    if (store == nullptr || !KeyExists(store, store_key, path.keys.empty()))
        return SetError("bad key", r_error);

    uint32_t type;
    uint8_t *bytes;
    size_t size;
    if (!HostRegistryQueryValue(store, store_key.c_str(), path.value.c_str(), type, bytes, size))
    {
        // Taken before the key lookup below, which may replace the last error. The error number
        // further down reads the host's code only when this is false, and then that lookup has not
        // run.
        bool missing = HostErrorGetLastKind() == kHostErrorNotFound;
        // The last component may name a key rather than a value.
        bool exists = false;
        // Asking for "HKEY_CURRENT_USER\Software" first looks for a value "Software" in the root.
        // When there is none but a key has that name, the answer is an empty value of type "none"
        // and no error.
        if (missing &&
            HostRegistryHasKey(
                store,
                StoreKey(root, path.keys.empty() ? path.value : path.keys + "\\" + path.value)
                    .c_str(),
                exists) &&
            exists)
        {
            // The reference is dropped and cleared before the new text is made, so a failure there
            // leaves null and not a released string.
            RyValueRelease(r_type);
            r_type = nullptr;
            if (!RyStringCreateWithCString("none", r_type)) return false;
            return ClearError(r_error);
        }
        RySystemServicesGet()->SetErrno(missing ? kErrorFileNotFound : int32_t(HostErrorGetLast()));
        return SetError("can't find key", r_error);
    }
    // The new value and type name stay in owners until both exist. If the second cannot be made,
    // the first is released and the caller keeps the empty strings set above.
    RyOwned<RyValue> value;
    bool made = true;
    // A value of no bytes is an empty string whatever its type, but r_type still gets the type's
    // real name.
    if (size == 0 || type == kRegistryNone)
        value.reset(RyValueRetain(RyValueOf(kRyEmptyString)));
    else if (type == kRegistryString || type == kRegistryExpandString ||
             type == kRegistryMultiString || type == kRegistryLink)
        made = TextOfBytes(bytes, size, type, value.out());
    else if (size > UINT32_MAX)
        made = RyErrorThrowOutOfMemory();
    else
    {
        // Numbers are not decoded: a dword reaches the script as its four bytes.
        RyDataRef data;
        made = RyDataCreateWithBytes(bytes, uint32_t(size), data);
        if (made) value.reset(RyValueOf(data));
    }
    // Freed before the result is tested, so success and failure both pass here. The string or data
    // made above has its own copy.
    std::free(bytes);
    RyOwned<RyString> type_name;
    if (!made || !RyStringCreateWithCString(RyRegistryTypeName(type), type_name.out()))
        return false;
    RyValueRelease(r_value);
    RyValueRelease(r_type);
    r_value = value.take();
    r_type = type_name.take();
    return ClearError(r_error);
}

// Creates the key, then deletes the value when the new one is empty, or else writes it with the
// named type. As in QueryRegistry, true with a text in r_error reports a failure to the script.
bool RyWindowsSystemExtension::SetRegistry(RyStringRef key, RyValueRef value, RyStringRef type_name,
                                           RyStringRef &r_error)
{
    RyHostText text;
    RegistryPath path;
    if (!text.Read(key)) return SetError("bad key", r_error);
    // The result is held back so that an unknown root is reported first, even in a path without a
    // "\".
    bool split = path.Split(text.text);
    const char *root = FindRoot(path.root);
    if (root == nullptr) return SetError("bad key", r_error);
    // At least a root, a key and a value name are needed. "HKEY_CURRENT_USER\Name" has one "\" and
    // is refused, although QueryRegistry accepts such a path.
    if (!split || path.separators < 2) return SetError("bad key specified", r_error);

    std::string store_key = StoreKey(root, path.keys);
    HostRegistry *store = Store();
    auto &services = *RySystemServicesGet();
    // This runs for an empty value too, so the delete below works on a key that exists.
    if (store == nullptr || !HostRegistryCreateKey(store, store_key.c_str()))
    {
        services.SetErrno(int32_t(HostErrorGetLast()));
        return SetError("can't create key", r_error);
    }
    RyValueTypeCode kind = RyValueGetTypeCode(value);
    // Only an empty string or empty data asks for deletion. A value of another kind goes on to the
    // type checks.
    bool empty =
        (kind == kRyValueTypeCodeString && RyStringGetLength(RyValueAs<RyString>(value)) == 0) ||
        (kind == kRyValueTypeCodeData && RyDataGetLength(RyValueAs<RyData>(value)) == 0);
    if (empty)
    {
        if (!HostRegistryDeleteValue(store, store_key.c_str(), path.value.c_str()))
        {
            services.SetErrno(int32_t(HostErrorGetLast()));
            return SetError("can't delete value", r_error);
        }
        return ClearError(r_error);
    }

    uint32_t type = RyRegistryTypeFromName(type_name);
    std::u16string units;
    const void *bytes = nullptr;
    size_t size = 0;
    if (type == kRegistryString || type == kRegistryExpandString || type == kRegistryLink ||
        type == kRegistryMultiString)
    {
        // Nothing is converted here: a text type takes only a string, and the other types except
        // none take only data.
        if (kind != kRyValueTypeCodeString) return false;
        auto string = RyValueAs<RyString>(value);
        // One unit more than the text, left at zero, becomes the stored NUL: "ab" is written as 3
        // units, 6 bytes. The range below copies the text alone.
        units.resize(RyStringGetLength(string) + 1, u'\0');
        RyStringGetChars(string, RyRange{0, uint32_t(units.size() - 1)}, units.data());
        // A borrowed pointer: units is declared outside this block so that it still lives when the
        // value is set.
        bytes = units.data();
        size = units.size() * 2;
    }
    else if (type != kRegistryNone)
    {
        if (kind != kRyValueTypeCodeData) return false;
        bytes = RyDataGetBytePtr(RyValueAs<RyData>(value));
        size = RyDataGetLength(RyValueAs<RyData>(value));
    }
    if (!HostRegistrySetValue(store, store_key.c_str(), path.value.c_str(), type, bytes, size))
    {
        services.SetErrno(int32_t(HostErrorGetLast()));
        return SetError("can't set value", r_error);
    }
    return ClearError(r_error);
}

// The whole path names a key here, with no value name at its end, so RegistryPath is not used.
// "HKEY_CURRENT_USER\Software\App\" deletes the key Software\App.
bool RyWindowsSystemExtension::DeleteRegistry(RyStringRef key, RyStringRef &r_error)
{
    RyHostText text;
    if (!text.Read(key)) return SetError("bad key", r_error);
    std::string path = text.text;
    size_t first = path.find('\\');
    std::string keys = first == std::string::npos ? std::string() : path.substr(first + 1);
    // A key may be named with a final "\", as the system allows: it names the same key.
    while (!keys.empty() && keys.back() == '\\')
        keys.pop_back();
    // A root cannot be deleted: the root alone, or with nothing but "\" after it, stops here.
    if (keys.empty()) return SetError("no key", r_error);
    // Keys were found, so first is a real position and the root is the text before it.
    const char *root = FindRoot(path.substr(0, first));
    if (root == nullptr) return SetError("bad key", r_error);
    HostRegistry *store = Store();
    bool exists = false;
    std::string store_key = StoreKey(root, keys);
    // The key is looked up before the delete, so a missing key is reported like a failed delete.
    if (store == nullptr || !HostRegistryHasKey(store, store_key.c_str(), exists) || !exists ||
        !HostRegistryDeleteKey(store, store_key.c_str()))
        return SetError("could not delete key", r_error);
    return ClearError(r_error);
}

namespace
{

// What AddKeyName gathers during one listing: the names so far, joined by line feeds.
struct KeyList
{
    std::u16string names;
    // Tells an engine error raised while adding a name from a failure of the store itself.
    bool failed = false;
};

bool AddKeyName(void *context, const char *name)
{
    auto &list = *static_cast<KeyList *>(context);
    RyOwned<RyString> text;
    if (!RyHostTextToString(name, strlen(name), text.out()))
    {
        list.failed = true;
        return false;
    }
    // The separator goes before each name but the first, so "a" and "b" give "a", a line feed, "b"
    // with none at the end.
    if (!list.names.empty()) list.names += u'\n';
    uint32_t length = RyStringGetLength(text);
    size_t at = list.names.size();
    list.names.resize(at + length);
    RyStringGetChars(text, RyRange{0, length}, list.names.data() + at);
    return true;
}

} // namespace

// Lists the keys directly under a key or a root as one text, a name to a line. The path names a
// key throughout, and final "\" characters are dropped as in DeleteRegistry.
bool RyWindowsSystemExtension::ListRegistry(RyStringRef key, RyStringRef &r_list,
                                            RyStringRef &r_error)
{
    RyHostText text;
    r_list = RyValueRetain(kRyEmptyString);
    if (!text.Read(key)) return SetError("bad key", r_error);
    std::string path = text.text;
    size_t first = path.find('\\');
    std::string keys = first == std::string::npos ? std::string() : path.substr(first + 1);
    while (!keys.empty() && keys.back() == '\\')
        keys.pop_back();
    // For a bare root first is npos, and substr then takes the whole path.
    const char *root = FindRoot(path.substr(0, first));
    HostRegistry *store = root != nullptr ? Store() : nullptr;
    std::string store_key = root != nullptr ? StoreKey(root, keys) : std::string();
    if (store == nullptr || !KeyExists(store, store_key, keys.empty()))
        return SetError("bad key", r_error);
    KeyList list;
    if (!HostRegistryListKeys(store, store_key.c_str(), AddKeyName, &list))
    {
        // A root that holds nothing yet has no key in the store: it lists empty.
        if (!list.failed && keys.empty() && HostErrorGetLastKind() == kHostErrorNotFound)
            return ClearError(r_error);
        // An error from AddKeyName stays raised for the engine, while a failure of the store
        // returns false with no engine error pending.
        if (!list.failed) RyErrorReset();
        return false;
    }
    if (list.names.size() > UINT32_MAX) return RyErrorThrowOutOfMemory();
    RyStringRef names;
    if (!RyStringCreateWithChars(list.names.data(), uint32_t(list.names.size()), names))
        return false;
    RyValueRelease(r_list);
    r_list = names;
    return ClearError(r_error);
}

bool RyWindowsSystemExtension::MciSendString(RyStringRef, RyStringRef &r_result, bool &r_error)
{
    // No media control interface here: the command fails with the interface's own answer.
    r_error = true;
    return RyStringCreateWithCString("not supported", r_result);
}

// The clock belongs to the services and not to this extension, so a reset here moves the base of
// every later GetCurrentTime.
void RyWindowsSystemExtension::ResetTime()
{
    RyWindowsSystemServices::ResetTime();
}
