// The manifest's and the journal's text: UTF-8 lines of fields separated by tabs, a heading line
// first. Item names hold neither a tab nor a line break (a control character makes a name
// unsafe), so no field needs quoting. The journal ends with a line of its own, so that one cut
// short is told from a whole one.
#include "installer/install_record.h"

#include <set>

namespace
{

constexpr char kManifestHeading[] = "installer manifest 1";
constexpr char kJournalHeading[] = "installer journal 1";
constexpr char kJournalEnd[] = "end";
// Far above any payload: the archive's count is 16 bits, or 32 with ZIP64.
constexpr uint64_t kMostNumber = UINT32_MAX;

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

} // namespace

bool RyInstallNameIsReserved(const std::string &item)
{
    std::string first = Lower(item.substr(0, item.find('/')));
    return first == kRyInstallManifestName || first == kRyInstallRecordFolderName;
}

bool RyInstallNameIsSafe(const std::string &item)
{
    if (item.empty() || item.find('\\') != std::string::npos || item.find(':') != std::string::npos)
        return false;
    for (unsigned char c : item)
        if (c < 32 || c == 127) return false;
    for (const std::string &part : Split(item, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return !RyInstallNameIsReserved(item);
}

std::string RyManifestFormat(const std::vector<RyManifestLine> &lines)
{
    std::string text = std::string(kManifestHeading) + "\n";
    for (const RyManifestLine &line : lines)
        text += line.item + "\t" + std::to_string(line.size) + "\t" + std::to_string(line.crc) +
                "\t" + line.md5 + "\n";
    return text;
}

bool RyManifestParse(const std::string &text, std::vector<RyManifestLine> &r_lines,
                     std::string &r_damaged)
{
    std::vector<std::string> lines = LinesOf(text);
    if (lines.empty() || lines[0] != kManifestHeading)
    {
        r_damaged = lines.empty() ? "" : lines[0];
        return false;
    }
    std::vector<RyManifestLine> parsed;
    for (size_t k = 1; k < lines.size(); k++)
    {
        std::vector<std::string> fields = Split(lines[k], '\t');
        uint64_t size = 0, crc = 0;
        if (fields.size() != 4 || !RyInstallNameIsSafe(fields[0]) ||
            !ReadNumber(fields[1], UINT64_MAX, size) || !ReadNumber(fields[2], UINT32_MAX, crc) ||
            !IsDigest(fields[3]))
        {
            r_damaged = lines[k];
            return false;
        }
        parsed.push_back({fields[0], size, uint32_t(crc), fields[3]});
    }
    r_lines = std::move(parsed);
    return true;
}

std::string RyJournalFormat(const RyJournal &journal)
{
    std::string text = std::string(kJournalHeading) + "\n";
    text += std::string("made-target\t") + (journal.made_target ? "yes" : "no") + "\n";
    text += std::string("previous-manifest\t") + (journal.has_previous ? "yes" : "no") + "\n";
    for (const std::string &folder : journal.folders)
        text += "folder\t" + folder + "\n";
    for (const RyJournalItem &item : journal.items)
        text += "item\t" + std::to_string(item.number) + "\t" +
                (item.replaces ? "replaces" : "new") + "\t" + item.item + "\n";
    return text + kJournalEnd + "\n";
}

bool RyJournalParse(const std::string &text, RyJournal &r_journal, std::string &r_damaged)
{
    std::vector<std::string> lines = LinesOf(text);
    RyJournal journal{false, false, {}, {}};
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
    if (lines.size() < 4 || lines[0] != kJournalHeading)
        return damaged(lines.empty() ? "" : lines[0]);
    if (!flag(Split(lines[1], '\t'), "made-target", journal.made_target)) return damaged(lines[1]);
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
        if (fields.size() == 2 && fields[0] == "folder" && journal.items.empty() &&
            RyInstallNameIsSafe(fields[1]))
            journal.folders.push_back(fields[1]);
        else if (fields.size() == 4 && fields[0] == "item" &&
                 ReadNumber(fields[1], kMostNumber, number) && numbers.insert(number).second &&
                 (fields[2] == "replaces" || fields[2] == "new") && RyInstallNameIsSafe(fields[3]))
            journal.items.push_back({uint32_t(number), fields[2] == "replaces", fields[3]});
        else
            return damaged(line);
    }
    r_journal = std::move(journal);
    return true;
}
