// Desktop entries carry two layers of escaping on an Exec line: the argument is quoted, with
// '"', '`', '$' and '\' escaped by a backslash and '%' doubled, and the whole value is then a
// string whose backslashes are doubled again. Both layers are written and undone here, so that
// a target survives whatever characters it holds. A URL holds the path percent-encoded.
#include "platform/host/host_desktop_entry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/host/host_files.h"
#include "platform/host/host_utf8_internal.h"

namespace
{

// Entries are small; a larger file is not one of ours.
constexpr size_t kLargestEntry = 1 << 20;

bool Invalid()
{
    errno = EINVAL;
    return false;
}

// UTF-8 without control characters, not empty.
bool IsAcceptableText(const char *text)
{
    auto *bytes = reinterpret_cast<const uint8_t *>(text);
    size_t length = std::strlen(text);
    for (size_t at = 0; at < length;)
    {
        uint32_t point;
        if (!HostUtf8Next(bytes, length, at, point) || point < 0x20 ||
            (point >= 0x7f && point < 0xa0))
            return false;
    }
    return length > 0;
}

// The value as a desktop-entry string: backslashes doubled, a leading space kept as "\s".
std::string EscapeString(const std::string &value)
{
    std::string escaped;
    for (size_t at = 0; at < value.size(); at++)
    {
        if (value[at] == '\\')
            escaped += "\\\\";
        else if (value[at] == ' ' && at == 0)
            escaped += "\\s";
        else
            escaped += value[at];
    }
    return escaped;
}

bool UnescapeString(const std::string &value, std::string &r_text)
{
    r_text.clear();
    for (size_t at = 0; at < value.size(); at++)
    {
        if (value[at] != '\\')
        {
            r_text += value[at];
            continue;
        }
        if (++at == value.size()) return false;
        switch (value[at])
        {
        case 's':
            r_text += ' ';
            break;
        case 'n':
            r_text += '\n';
            break;
        case 't':
            r_text += '\t';
            break;
        case 'r':
            r_text += '\r';
            break;
        case '\\':
            r_text += '\\';
            break;
        // A backslash the argument layer needs passes through to it.
        case '"':
        case '`':
        case '$':
            r_text += '\\';
            r_text += value[at];
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string QuoteArgument(const std::string &argument)
{
    std::string quoted = "\"";
    for (char c : argument)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

bool IsReserved(char c)
{
    return std::strchr(" \t\n\"'\\><~|&;$*?#()`", c) != nullptr;
}

// The first argument of an Exec line, its string layer already undone.
bool FirstArgument(const std::string &line, std::string &r_argument)
{
    r_argument.clear();
    size_t at = 0;
    while (at < line.size() && line[at] == ' ')
        at++;
    if (at == line.size()) return false;
    bool quoted = line[at] == '"';
    if (quoted) at++;
    for (; at < line.size(); at++)
    {
        char c = line[at];
        if (quoted && c == '"')
        {
            at++;
            return at == line.size() || line[at] == ' ';
        }
        if (!quoted && c == ' ') return true;
        if (quoted && c == '\\')
        {
            if (++at == line.size()) return false;
            c = line[at];
            if (c != '"' && c != '`' && c != '$' && c != '\\') return false;
        }
        else if (c == '%')
        {
            if (++at == line.size() || line[at] != '%') return false;
        }
        else if (!quoted && IsReserved(c))
            return false;
        r_argument += c;
    }
    return !quoted;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string FileUrl(const std::string &path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path)
        if (IsUnreserved(c))
            url += char(c);
        else
        {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    return url;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool PathOfUrl(const std::string &url, std::string &r_path)
{
    std::string rest;
    if (url.compare(0, 8, "file:///") == 0)
        rest = url.substr(7);
    else if (url.compare(0, 17, "file://localhost/") == 0)
        rest = url.substr(16);
    else
        return false;
    r_path.clear();
    for (size_t at = 0; at < rest.size(); at++)
    {
        if (rest[at] != '%')
        {
            r_path += rest[at];
            continue;
        }
        if (at + 2 >= rest.size()) return false;
        int high = HexValue(rest[at + 1]);
        int low = HexValue(rest[at + 2]);
        if (high < 0 || low < 0) return false;
        r_path += char(high * 16 + low);
        at += 2;
    }
    return true;
}

bool Hand(const std::string &text, char *&r_text, size_t *r_size)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    r_text = copy;
    if (r_size != nullptr) *r_size = text.size();
    return true;
}

bool Format(HostDesktopEntryKind kind, const char *target, const char *name, std::string &r_text)
{
    if (target == nullptr || target[0] != '/' || !IsAcceptableText(target) ||
        (name != nullptr && !IsAcceptableText(name)))
        return Invalid();
    std::string path = target;
    size_t slash = path.rfind('/');
    std::string shown = name != nullptr ? name : path.substr(slash + 1);
    if (shown.empty()) shown = path;
    r_text = "[Desktop Entry]\nVersion=1.0\n";
    r_text += kind == kHostDesktopEntryLink ? "Type=Link\n" : "Type=Application\n";
    r_text += "Name=" + EscapeString(shown) + "\n";
    if (kind == kHostDesktopEntryLink)
        r_text += "URL=" + FileUrl(path) + "\n";
    else
    {
        r_text += "Exec=" + EscapeString(QuoteArgument(path)) + "\n";
        r_text += "Path=" + EscapeString(slash == 0 ? "/" : path.substr(0, slash)) + "\n";
    }
    return true;
}

bool Parse(const char *text, size_t size, HostDesktopEntryKind &r_kind, std::string &r_target)
{
    if (size > kLargestEntry || std::memchr(text, '\0', size) != nullptr) return Invalid();
    std::string type, exec, url;
    bool in_entry = false;
    bool seen_group = false;
    for (size_t at = 0; at < size;)
    {
        const char *end = static_cast<const char *>(std::memchr(text + at, '\n', size - at));
        size_t length = end == nullptr ? size - at : size_t(end - (text + at));
        std::string line(text + at, length);
        at += length + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[')
        {
            // The main group comes first; the groups after it are actions and the like.
            if (line.back() != ']') return Invalid();
            in_entry = !seen_group && line == "[Desktop Entry]";
            if (!seen_group && !in_entry) return Invalid();
            seen_group = true;
            continue;
        }
        if (!seen_group) return Invalid();
        size_t equals = line.find('=');
        if (equals == std::string::npos) return Invalid();
        if (!in_entry) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        size_t start = equals + 1;
        while (start < line.size() && line[start] == ' ')
            start++;
        std::string value = line.substr(start);
        std::string *slot = key == "Type"   ? &type
                            : key == "Exec" ? &exec
                            : key == "URL"  ? &url
                                            : nullptr;
        if (slot == nullptr) continue;
        if (!UnescapeString(value, *slot)) return Invalid();
    }
    std::string target;
    if (type == "Application")
    {
        r_kind = kHostDesktopEntryApplication;
        if (!FirstArgument(exec, target)) return Invalid();
    }
    else if (type == "Link")
    {
        r_kind = kHostDesktopEntryLink;
        if (!PathOfUrl(url, target)) return Invalid();
    }
    else
        return Invalid();
    if (target.empty() || target.find('\0') != std::string::npos) return Invalid();
    r_target = target;
    return true;
}

} // namespace

bool HostDesktopEntryFormat(HostDesktopEntryKind kind, const char *target, const char *name,
                            char *&r_text, size_t &r_size)
{
    try
    {
        std::string text;
        return Format(kind, target, name, text) && Hand(text, r_text, &r_size);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}

bool HostDesktopEntryParse(const char *text, size_t size, HostDesktopEntryKind &r_kind,
                           char *&r_target)
{
    try
    {
        std::string target;
        HostDesktopEntryKind kind;
        if (!Parse(text, size, kind, target) || !Hand(target, r_target, nullptr)) return false;
        r_kind = kind;
        return true;
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}

bool HostDesktopEntryWrite(const char *path, HostDesktopEntryKind kind, const char *target,
                           const char *name)
{
    char *text = nullptr;
    size_t size = 0;
    if (!HostDesktopEntryFormat(kind, target, name, text, size)) return false;
    char *temporary = nullptr;
    HostFile *file = nullptr;
    bool ok = HostFileCreateTemporary(path, temporary, file);
    if (ok)
    {
        ok = HostFileWrite(file, text, size);
        ok = HostFileClose(file) && ok;
        ok = ok && HostFileRename(temporary, path);
        if (!ok)
        {
            int code = errno;
            (void)HostFileDelete(temporary);
            errno = code;
        }
        std::free(temporary);
    }
    std::free(text);
    return ok;
}

bool HostDesktopEntryRead(const char *path, HostDesktopEntryKind &r_kind, char *&r_target)
{
    HostFile *file = HostFileOpen(path, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (file == nullptr) return false;
    uint64_t size = 0;
    bool ok = HostFileGetSize(file, size);
    if (ok && size > kLargestEntry)
    {
        errno = EFBIG;
        ok = false;
    }
    char *text = ok ? static_cast<char *>(std::malloc(size_t(size) + 1)) : nullptr;
    if (ok && text == nullptr)
    {
        errno = ENOMEM;
        ok = false;
    }
    size_t got = 0;
    ok = ok && HostFileRead(file, text, size_t(size), got);
    int code = errno;
    (void)HostFileClose(file);
    errno = code;
    ok = ok && HostDesktopEntryParse(text, got, r_kind, r_target);
    std::free(text);
    return ok;
}
