// The records an install keeps in its target: the manifest, which lists every file installed
// with its size, CRC-32 and MD5, and the journal of a run, which says before the run changes
// anything what it is about to do, so that a run cut short at any point can be undone or
// completed. Both are read back as outside bytes: a line that does not parse, or names a file
// that could not have been installed, makes the whole record damaged, never a guess. The names
// of these records are reserved: no payload item may take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Below the target: the manifest, and the folder holding a run's journal, its new files, the
// files it replaces and its lock.
inline constexpr char kRyInstallManifestName[] = ".install-manifest";
inline constexpr char kRyInstallRecordFolderName[] = ".install-record";

// Whether a payload item may be installed under its name (its bytes, UTF-8 or not): relative,
// parts separated by "/", none of them empty, "." or "..", no backslash or control character,
// and not one of the reserved names (compared caselessly, as the archive compares names).
bool RyInstallNameIsSafe(const std::string &item);
bool RyInstallNameIsReserved(const std::string &item);
// The name as the records and the messages write it, always UTF-8: each byte that is not part
// of a UTF-8 character, and each "%", as "%" and two hexadecimal digits.
std::string RyInstallNameShown(const std::string &item);

enum RyInstallItemKind : uint8_t
{
    kRyInstallItemFile,
    kRyInstallItemFolder,
    // A symbolic link whose path stays inside the target.
    kRyInstallItemLink,
};

struct RyManifestLine
{
    std::string item;
    uint64_t size;
    uint32_t crc;
    // 32 lower-case hexadecimal digits for a file; what a link holds; empty for a folder.
    std::string md5;
    RyInstallItemKind kind = kRyInstallItemFile;
    // The permission bits the item was given; 0 where the record does not say (an earlier
    // format's), and then not checked.
    uint32_t mode = 0;
};

// `made_levels` counts the folders of the target's own path that the installs made, the
// target first: the target and its parents in turn, up to the first that was there. Their
// removal goes as far up as they do.
std::string RyManifestFormat(const std::vector<RyManifestLine> &lines, uint32_t made_levels = 0);
// False, with the first line that does not parse (or names an unsafe item) in `r_damaged`,
// when the text is no whole manifest. A manifest that says nothing of the folders made above
// the target answers 0 for them.
bool RyManifestParse(const std::string &text, std::vector<RyManifestLine> &r_lines,
                     uint32_t &r_made_levels, std::string &r_damaged);

// One item of a run: its new file waits in the record folder under its number, and the file
// it replaces, when there was one, is moved aside under the same number until the run commits.
struct RyJournalItem
{
    uint32_t number;
    bool replaces;
    std::string item;
};

struct RyJournal
{
    // How many folders of the target's own path the run made: the target, then its parents in
    // turn, up to the first that was there.
    uint32_t made_levels;
    // Whether an earlier install's manifest was kept in the record folder to be given back.
    bool has_previous;
    // The folders the run makes, parents first, below the target.
    std::vector<std::string> folders;
    std::vector<RyJournalItem> items;
};

std::string RyJournalFormat(const RyJournal &journal);
// False, with the first line that does not parse in `r_damaged`, when the text is no whole
// journal: every name safe, every number used once, and the closing line there.
bool RyJournalParse(const std::string &text, RyJournal &r_journal, std::string &r_damaged);
