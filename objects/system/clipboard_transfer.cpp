// File lists travel between programs as URI lists (one URI a line, CR LF after each); the
// decoder is a reader of any program's bytes, so it checks every escape and drops an entry it
// cannot read whole rather than hand back part of a path.
#include "objects/system/clipboard_transfer.h"

namespace
{

// The targets by known type; the two BMP types are whole BMP files.
constexpr const char *kTargets[kRyClipboardKnownTypeCount] = {
    "UTF8_STRING",
    nullptr,
    "text/plain;charset=utf-8",
    "text/plain",
    "STRING",
    "text/rtf",
    "text/html",
    "image/png",
    "image/gif",
    "image/jpeg",
    "image/tiff",
    "image/x-wmf",
    "image/x-emf",
    "image/bmp",
    "image/bmp",
    "com.solbek.vuralith.objects/1",
    "com.solbek.vuralith.text/styled/1",
    nullptr,
    "text/uri-list",
    nullptr,
    nullptr,
};

bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithCaseless(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); i++)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// One URI's path, percent-decoded; false for an entry to skip.
bool DecodeEntry(std::string_view uri, std::string &r_path)
{
    if (!StartsWithCaseless(uri, "file:")) return false;
    std::string_view rest = uri.substr(5);
    if (rest.substr(0, 2) == "//")
    {
        // An authority: none, or this machine by its usual name.
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return false;
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && (host.size() != 9 || !StartsWithCaseless(host, "localhost")))
            return false;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest[0] != '/') return false;
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); i++)
    {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c == '%')
        {
            int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
            int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
            if (low < 0) return false;
            c = static_cast<unsigned char>(high << 4 | low);
            i += 2;
        }
        // A query or fragment ends the path; they name nothing on a disk.
        else if (c == '?' || c == '#')
            break;
        if (c < 0x20 || c == 0x7F) return false;
        path.push_back(static_cast<char>(c));
    }
    r_path = std::move(path);
    return true;
}

} // namespace

const char *RyClipboardKnownTypeTarget(uint32_t type)
{
    return type < kRyClipboardKnownTypeCount ? kTargets[type] : nullptr;
}

std::string RyClipboardEncodeFileList(std::string_view paths)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string list;
    while (!paths.empty())
    {
        size_t end = paths.find('\n');
        std::string_view path = paths.substr(0, end);
        paths.remove_prefix(end == std::string_view::npos ? paths.size() : end + 1);
        if (!path.empty() && path.back() == '\r') path.remove_suffix(1);
        if (path.empty() || path[0] != '/') continue;
        list += "file://";
        for (char ch : path)
        {
            auto c = static_cast<unsigned char>(ch);
            if (IsUnreserved(c))
                list.push_back(ch);
            else
            {
                list.push_back('%');
                list.push_back(kHex[c >> 4]);
                list.push_back(kHex[c & 15]);
            }
        }
        list += "\r\n";
    }
    return list;
}

std::string RyClipboardDecodeFileList(std::string_view uri_list)
{
    std::string paths;
    while (!uri_list.empty())
    {
        size_t end = uri_list.find_first_of("\r\n");
        std::string_view line = uri_list.substr(0, end);
        if (end == std::string_view::npos)
            uri_list = {};
        else
        {
            bool crlf =
                uri_list[end] == '\r' && end + 1 < uri_list.size() && uri_list[end + 1] == '\n';
            uri_list.remove_prefix(end + (crlf ? 2 : 1));
        }
        std::string path;
        if (line.empty() || line[0] == '#' || !DecodeEntry(line, path)) continue;
        if (!paths.empty()) paths.push_back('\n');
        paths += path;
    }
    return paths;
}

std::string RyClipboardCopiedFilesOf(std::string_view uri_list)
{
    std::string files = "copy";
    while (!uri_list.empty())
    {
        size_t end = uri_list.find("\r\n");
        std::string_view line = uri_list.substr(0, end);
        uri_list.remove_prefix(end == std::string_view::npos ? uri_list.size() : end + 2);
        if (line.empty()) continue;
        files.push_back('\n');
        files += line;
    }
    return files;
}

bool RyClipboardLatin1FromUTF8(std::string_view utf8, std::string &r_latin1)
{
    // U+0080 to U+00FF are exactly the two-byte sequences led by C2 and C3; any other lead byte
    // spells a character 8 bits cannot hold, or no character at all.
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); i++)
    {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
        {
            latin1.push_back(char(c));
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return false;
        auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80) return false;
        latin1.push_back(char((c & 0x03) << 6 | (next & 0x3F)));
    }
    r_latin1 = std::move(latin1);
    return true;
}

std::string RyClipboardUTF8FromLatin1(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char ch : latin1)
    {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            utf8.push_back(ch);
        else
        {
            utf8.push_back(char(0xC0 | c >> 6));
            utf8.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

RyClipboardHTMLEncoding RyClipboardSniffHTML(std::string_view bytes, std::string_view &r_text)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
    {
        r_text = bytes.substr(2);
        return RyClipboardHTMLEncoding::kUTF16LE;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
    {
        r_text = bytes.substr(2);
        return RyClipboardHTMLEncoding::kUTF16BE;
    }
    r_text = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
    return RyClipboardHTMLEncoding::kUTF8;
}

namespace
{

// The length of the well-formed UTF-8 sequence at the position, 0 when none starts there.
size_t SequenceAt(std::string_view bytes, size_t i)
{
    auto c = static_cast<unsigned char>(bytes[i]);
    size_t length = c < 0x80                 ? 1
                    : c >= 0xC2 && c <= 0xDF ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    if (length == 0 || i + length > bytes.size()) return 0;
    for (size_t k = 1; k < length; k++)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    if (length >= 3)
    {
        // No overlong forms, surrogates or values past U+10FFFF.
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) ||
            (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90))
            return 0;
    }
    return length;
}

} // namespace

std::string RyClipboardSanitizeUTF8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        size_t length = SequenceAt(bytes, i);
        if (length == 0)
        {
            text += "\xEF\xBF\xBD";
            i++;
            continue;
        }
        text.append(bytes.substr(i, length));
        i += length;
    }
    return text;
}

bool RyClipboardIsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool RyClipboardIsWellFormedUTF8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        // Runs of ASCII, the bulk of most text, are stepped over a byte at a time cheaply.
        if (static_cast<unsigned char>(bytes[i]) < 0x80)
        {
            i++;
            continue;
        }
        size_t length = SequenceAt(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}
