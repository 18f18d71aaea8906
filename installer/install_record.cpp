// The manifest's and the journal's text: UTF-8 lines of fields separated by tabs, a heading line
// first. Item names hold neither a tab nor a line break (a control character makes a name
// unsafe), so no field needs quoting; a name's bytes that are no UTF-8 are written escaped, so
// that the record stays UTF-8 and the name comes back byte for byte. The first format wrote
// names as they were and no kinds or modes; it is still read. A manifest of an install that
// made folders above its target says how many in a line after its heading, under a heading of
// its own, so that a reader that does not know the line refuses it instead of losing it; every
// other manifest keeps the heading it had. The journal ends with a line of
// its own, so that one cut short is told from a whole one.
#include "installer/install_record.h"

#include <set>

#include "installer/payload_archive_internal.h"

namespace
{

constexpr char kManifestHeading[] = "installer manifest 2";
constexpr char kFirstManifestHeading[] = "installer manifest 1";
constexpr char kMadeManifestHeading[] = "installer manifest 3";
constexpr char kJournalHeading[] = "installer journal 2";
constexpr char kFirstJournalHeading[] = "installer journal 1";
constexpr uint32_t kMostMode = 07777;
constexpr char kJournalEnd[] = "end";
// Far above any payload: the archive's count is 16 bits, or 32 with ZIP64.
constexpr uint64_t kMostNumber = UINT32_MAX;
constexpr uint64_t kMostMadeLevels = 4096;

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Lower(const std::string &text)
{
    std::string lower = text;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// A decimal number of at most `most`, digits only.
bool ReadNumber(const std::string &text, uint64_t most, uint64_t &r_number)
{
    if (text.empty() || text.size() > 20) return false;
    uint64_t number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9') return false;
        uint64_t digit = uint64_t(c - '0');
        if (number > (most - digit) / 10) return false;
        number = number * 10 + digit;
    }
    r_number = number;
    return true;
}

// The journal's "made-target" line: "no", "yes" (the target alone), or how many folders of the
// target's path the run made when it made parents too; a path's length bounds their number.
bool MadeLevels(const std::vector<std::string> &fields, uint32_t &r_levels)
{
    uint64_t levels = 0;
    if (fields.size() != 2 || fields[0] != "made-target") return false;
    if (fields[1] == "no" || fields[1] == "yes")
        levels = fields[1] == "yes" ? 1 : 0;
    else if (!ReadNumber(fields[1], kMostMadeLevels, levels) || levels < 2 || fields[1][0] == '0')
        return false;
    r_levels = uint32_t(levels);
    return true;
}

bool IsDigest(const std::string &text)
{
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The lines of a record, the last one's break optional.
std::vector<std::string> LinesOf(const std::string &text)
{
    std::vector<std::string> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a name written by RyInstallNameShown; false when an escape is not whole.
bool Unescape(const std::string &shown, std::string &r_item)
{
    std::string item;
    for (size_t k = 0; k < shown.size(); k++)
    {
        if (shown[k] != '%')
        {
            item += shown[k];
            continue;
        }
        int high = k + 2 < shown.size() ? HexValue(shown[k + 1]) : -1;
        int low = high < 0 ? -1 : HexValue(shown[k + 2]);
        if (low < 0) return false;
        item += char(high << 4 | low);
        k += 2;
    }
    r_item = std::move(item);
    return true;
}

// An item's name as a record holds it: escaped in this format, as it is in the first.
bool ReadName(const std::string &field, bool escaped, std::string &r_item)
{
    if (!escaped)
    {
        r_item = field;
        return RyInstallNameIsSafe(field);
    }
    return Unescape(field, r_item) && RyInstallNameIsSafe(r_item);
}

bool ReadMode(const std::string &text, uint32_t &r_mode)
{
    if (text.size() != 4) return false;
    uint32_t mode = 0;
    for (char c : text)
    {
        if (c < '0' || c > '7') return false;
        mode = mode * 8 + uint32_t(c - '0');
    }
    r_mode = mode;
    return mode <= kMostMode;
}

std::string ModeText(uint32_t mode)
{
    std::string text(4, '0');
    for (size_t k = 4; k-- > 0; mode >>= 3)
        text[k] = char('0' + (mode & 7));
    return text;
}

} // namespace

std::string RyInstallNameShown(const std::string &item)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    const auto *bytes = reinterpret_cast<const uint8_t *>(item.data());
    for (size_t k = 0; k < item.size();)
    {
        uint32_t length = RyPayloadUtf8CharLength(bytes + k, uint32_t(item.size() - k));
        if (length > 0 && bytes[k] != '%')
        {
            shown.append(item, k, length);
            k += length;
            continue;
        }
        shown += '%';
        shown += kHex[bytes[k] >> 4];
        shown += kHex[bytes[k] & 15];
        k++;
    }
    return shown;
}

bool RyInstallNameIsReserved(const std::string &item)
{
    std::string first = Lower(item.substr(0, item.find('/')));
    return first == kRyInstallManifestName || first == kRyInstallRecordFolderName;
}

bool RyInstallNameIsSafe(const std::string &item)
{
    if (item.empty() || item.find('\\') != std::string::npos) return false;
    for (unsigned char c : item)
        if (c < 32 || c == 127) return false;
    for (const std::string &part : Split(item, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return !RyInstallNameIsReserved(item);
}

std::string RyManifestFormat(const std::vector<RyManifestLine> &lines, uint32_t made_levels)
{
    // The target alone goes with the install whether it made it or not.
    std::string text = made_levels < 2 ? std::string(kManifestHeading) + "\n"
                                       : std::string(kMadeManifestHeading) + "\nmade-target\t" +
                                             std::to_string(made_levels) + "\n";
    for (const RyManifestLine &line : lines)
    {
        const char *kind = line.kind == kRyInstallItemFolder ? "folder"
                           : line.kind == kRyInstallItemLink ? "link"
                                                             : "file";
        std::string detail = line.kind == kRyInstallItemFolder ? "-"
                             : line.kind == kRyInstallItemLink ? RyInstallNameShown(line.md5)
                                                               : line.md5;
        text += std::string(kind) + "\t" + ModeText(line.mode) + "\t" + std::to_string(line.size) +
                "\t" + std::to_string(line.crc) + "\t" + detail + "\t" +
                RyInstallNameShown(line.item) + "\n";
    }
    return text;
}

bool RyManifestParse(const std::string &text, std::vector<RyManifestLine> &r_lines,
                     uint32_t &r_made_levels, std::string &r_damaged)
{
    std::vector<std::string> lines = LinesOf(text);
    bool first = !lines.empty() && lines[0] == kFirstManifestHeading;
    bool made = !lines.empty() && lines[0] == kMadeManifestHeading;
    if (lines.empty() || (!first && !made && lines[0] != kManifestHeading))
    {
        r_damaged = lines.empty() ? "" : lines[0];
        return false;
    }
    uint32_t made_levels = 0;
    // Under its own heading the count is always there and always more than the target.
    if (made &&
        (lines.size() < 2 || !MadeLevels(Split(lines[1], '\t'), made_levels) || made_levels < 2))
    {
        r_damaged = lines.size() < 2 ? lines[0] : lines[1];
        return false;
    }
    std::vector<RyManifestLine> parsed;
    for (size_t k = made ? 2 : 1; k < lines.size(); k++)
    {
        std::vector<std::string> fields = Split(lines[k], '\t');
        RyManifestLine line{"", 0, 0, "", kRyInstallItemFile, 0};
        uint64_t crc = 0;
        bool whole;
        if (first)
            whole = fields.size() == 4 && ReadName(fields[0], false, line.item) &&
                    ReadNumber(fields[1], UINT64_MAX, line.size) &&
                    ReadNumber(fields[2], UINT32_MAX, crc) && IsDigest(fields[3]);
        else
        {
            bool folder = fields.size() == 6 && fields[0] == "folder";
            bool link = fields.size() == 6 && fields[0] == "link";
            line.kind = folder ? kRyInstallItemFolder
                        : link ? kRyInstallItemLink
                               : kRyInstallItemFile;
            // What a link holds is only ever compared, never followed.
            whole = fields.size() == 6 && (folder || link || fields[0] == "file") &&
                    ReadMode(fields[1], line.mode) &&
                    ReadNumber(fields[2], UINT64_MAX, line.size) &&
                    ReadNumber(fields[3], UINT32_MAX, crc) &&
                    (folder ? fields[4] == "-"
                     : link ? !fields[4].empty() && Unescape(fields[4], line.md5)
                            : IsDigest(fields[4])) &&
                    ReadName(fields[5], true, line.item);
        }
        if (!whole)
        {
            r_damaged = lines[k];
            return false;
        }
        line.crc = uint32_t(crc);
        if (line.kind == kRyInstallItemFile) line.md5 = fields[first ? 3 : 4];
        if (line.kind == kRyInstallItemLink && line.md5.empty())
        {
            r_damaged = lines[k];
            return false;
        }
        parsed.push_back(std::move(line));
    }
    r_lines = std::move(parsed);
    r_made_levels = made_levels;
    return true;
}

std::string RyJournalFormat(const RyJournal &journal)
{
    std::string text = std::string(kJournalHeading) + "\n";
    // A target made without its parents keeps the flag that earlier journals held.
    text += "made-target\t" +
            (journal.made_levels < 2 ? std::string(journal.made_levels == 1 ? "yes" : "no")
                                     : std::to_string(journal.made_levels)) +
            "\n";
    text += std::string("previous-manifest\t") + (journal.has_previous ? "yes" : "no") + "\n";
    for (const std::string &folder : journal.folders)
        text += "folder\t" + RyInstallNameShown(folder) + "\n";
    for (const RyJournalItem &item : journal.items)
        text += "item\t" + std::to_string(item.number) + "\t" +
                (item.replaces ? "replaces" : "new") + "\t" + RyInstallNameShown(item.item) + "\n";
    return text + kJournalEnd + "\n";
}

bool RyJournalParse(const std::string &text, RyJournal &r_journal, std::string &r_damaged)
{
    std::vector<std::string> lines = LinesOf(text);
    RyJournal journal{0, false, {}, {}};
    std::set<uint64_t> numbers;
    auto damaged = [&](const std::string &line)
    {
        r_damaged = line;
        return false;
    };
    auto flag = [](const std::vector<std::string> &fields, const char *name, bool &r_flag)
    {
        if (fields.size() != 2 || fields[0] != name || (fields[1] != "yes" && fields[1] != "no"))
            return false;
        r_flag = fields[1] == "yes";
        return true;
    };
    bool escaped = lines.size() >= 4 && lines[0] == kJournalHeading;
    if (lines.size() < 4 || (!escaped && lines[0] != kFirstJournalHeading))
        return damaged(lines.empty() ? "" : lines[0]);
    if (!MadeLevels(Split(lines[1], '\t'), journal.made_levels)) return damaged(lines[1]);
    if (!flag(Split(lines[2], '\t'), "previous-manifest", journal.has_previous))
        return damaged(lines[2]);
    for (size_t k = 3; k < lines.size(); k++)
    {
        const std::string &line = lines[k];
        if (k + 1 == lines.size())
        {
            if (line != kJournalEnd) return damaged(line);
            break;
        }
        std::vector<std::string> fields = Split(line, '\t');
        uint64_t number = 0;
        std::string name;
        if (fields.size() == 2 && fields[0] == "folder" && journal.items.empty() &&
            ReadName(fields[1], escaped, name))
            journal.folders.push_back(name);
        else if (fields.size() == 4 && fields[0] == "item" &&
                 ReadNumber(fields[1], kMostNumber, number) && numbers.insert(number).second &&
                 (fields[2] == "replaces" || fields[2] == "new") &&
                 ReadName(fields[3], escaped, name))
            journal.items.push_back({uint32_t(number), fields[2] == "replaces", name});
        else
            return damaged(line);
    }
    r_journal = std::move(journal);
    return true;
}
