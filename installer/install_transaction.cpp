// The two-phase install and its undoing. The record folder in the target holds the run's
// journal, its new files under their numbers ("new/N"), the files they replace moved aside
// under the same numbers ("old/N"), a copy of the earlier manifest, the lock and, when the run
// made folders of the target's path, their count ("made"). What a run has
// done so far can be read from which of these files exist, so that the journal is written once,
// before anything else, and never again: undoing a run cut short puts back every file moved
// aside, removes every new file already in place and the folders the run made, and gives back
// the earlier manifest. The run commits when its manifest takes the earlier one's place; a file
// "committed" made just after tells a later run that only the clearing up is left. The lock
// keeps a second run out while one is at work.
#include "installer/install_transaction.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/install_files_internal.h"
#include "installer/install_record.h"
#include "installer/payload_archive.h"
#include "installer/payload_archive_internal.h"
#include "installer/payload_target_internal.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_links.h"
#include "platform/host/host_modes.h"

namespace
{

// Room each file takes beyond its bytes, at most: the last block it starts.
constexpr uint64_t kBlockSize = 4096;
// Room for the manifest, the journal and the folders' entries.
constexpr uint64_t kRecordRoom = 1 << 20;
constexpr uint64_t kMegabyte = 1 << 20;
// A manifest or journal larger than this is no record of ours.
constexpr uint64_t kMostRecordSize = uint64_t(1) << 30;
// Threads of a check besides the calling one, at most, and the files that make one worth it.
constexpr size_t kMostCheckers = 7;
constexpr size_t kFilesPerChecker = 64;

struct Outcome : RyInstallOutcome
{
    Outcome &Fail(RyInstallCode with, const std::string &why)
    {
        code = with;
        message = why;
        return *this;
    }
};

// The target's record folder and the lock held on it while the run works.
struct Record
{
    std::string target;
    std::string folder;
    HostFile *lock = nullptr;
    // Whether an earlier run left the record folder: it was cut short.
    bool left = false;

    std::string PathOf(const std::string &name) const { return folder + "/" + name; }
    std::string NewFile(uint32_t number) const { return PathOf("new/" + std::to_string(number)); }
    std::string OldFile(uint32_t number) const { return PathOf("old/" + std::to_string(number)); }
    std::string Journal() const { return PathOf("journal"); }
    std::string Committed() const { return PathOf("committed"); }
    std::string Previous() const { return PathOf("previous-manifest"); }
    std::string Made() const { return PathOf("made"); }
    std::string Staged() const { return PathOf("manifest"); }
    std::string Manifest() const { return target + "/" + kRyInstallManifestName; }

    Record() = default;
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    // A run that stops early keeps what its record folder holds for the next one.
    ~Record() { Clear(false); }

    // Empties the record folder but for the lock. The journal goes first: while it is there a
    // later run reads the folder as a run to undo or complete, and a folder half emptied (the
    // mark of the commit gone, say) would mislead it.
    bool Empty() const
    {
        if (!HostFileDelete(Journal().c_str()) &&
            RyInstallKindOf(Journal()) != kRyInstallKindMissing)
            return false;
        return RyInstallRemoveTree(folder, "lock");
    }

    // Lets the lock go and, when asked, removes the record folder, the lock file last.
    void Clear(bool remove)
    {
        bool emptied = remove && Empty();
        if (emptied) static_cast<void>(HostFileDelete(PathOf("lock").c_str()));
        if (lock != nullptr) static_cast<void>(HostFileClose(lock));
        lock = nullptr;
        if (emptied) static_cast<void>(HostDirectoryDelete(folder.c_str()));
    }
};

// The target as an absolute path without "." or ".." parts or a trailing "/".
bool MakeAbsolute(const std::string &given, std::string &r_target)
{
    std::string path = given;
    if (path.empty()) return false;
    if (path[0] != '/')
    {
        char *current = HostGetCurrentDirectory();
        if (current == nullptr) return false;
        path = std::string(current) + "/" + path;
        std::free(current);
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty()) parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string absolute;
    for (const std::string &part : parts)
        absolute += "/" + part;
    r_target = absolute.empty() ? "/" : absolute;
    return true;
}

std::string Joined(const std::string &target, const std::string &item)
{
    return target == "/" ? "/" + item : target + "/" + item;
}

std::string ParentOf(const std::string &item)
{
    size_t slash = item.rfind('/');
    return slash == std::string::npos ? "" : item.substr(0, slash);
}

std::string Megabytes(uint64_t bytes, bool up)
{
    return std::to_string(up ? (bytes + kMegabyte - 1) / kMegabyte : bytes / kMegabyte);
}

// Whether every folder of the item's path below the target is a real folder, none a link.
bool FoldersAreReal(const std::string &target, const std::string &item)
{
    for (size_t slash = item.find('/'); slash != std::string::npos;
         slash = item.find('/', slash + 1))
        if (RyInstallKindOf(Joined(target, item.substr(0, slash))) != kRyInstallKindFolder)
            return false;
    return true;
}

// Removes the folder and, in turn, the folders above it: `levels` of them in all, each only
// when it is empty, stopping at the first that stays.
void RemoveMadeFolders(std::string folder, uint32_t levels)
{
    for (; levels > 0 && !folder.empty(); levels--, folder = ParentOf(folder))
        if (!HostDirectoryDelete(folder.c_str())) return;
}

// Makes the missing target and the missing folders above it, the outermost first, and answers
// in `r_levels` how many of them this run made, counted up from the target. A folder another
// process made meanwhile ends the count there: the folders above it serve that process too.
// What a failure made is removed again.
bool MakeTarget(const std::string &target, uint32_t &r_levels, std::string &r_reason)
{
    std::vector<std::string> missing;
    for (std::string path = target;
         path.size() > 1 && RyInstallKindOf(path) == kRyInstallKindMissing; path = ParentOf(path))
        missing.push_back(path);
    r_levels = 0;
    for (auto at = missing.rbegin(); at != missing.rend(); ++at)
    {
        if (HostDirectoryCreate(at->c_str()))
        {
            r_levels++;
            continue;
        }
        r_reason = RyInstallReason();
        if (RyInstallKindOf(*at) != kRyInstallKindFolder)
        {
            RemoveMadeFolders(ParentOf(*at), r_levels);
            r_levels = 0;
            return false;
        }
        r_levels = 0;
    }
    return true;
}

// The target checked (and made, with the folders above it that are missing), the record
// folder made and locked. `r_made` counts the folders of the target's path the run made.
bool Begin(const std::string &given, bool make, Record &r_record, uint32_t &r_made, Outcome &x_out)
{
    r_made = 0;
    r_record.left = false;
    if (!MakeAbsolute(given, r_record.target))
    {
        x_out.Fail(given.empty() ? kRyInstallUsage : kRyInstallFailed,
                   given.empty() ? "the target folder is empty"
                                 : "could not find the current folder: " + RyInstallReason());
        return false;
    }
    const std::string &target = r_record.target;
    x_out.target = target;
    r_record.folder = Joined(target, kRyInstallRecordFolderName);
    switch (RyInstallKindOf(target))
    {
    case kRyInstallKindFolder:
        break;
    case kRyInstallKindMissing:
    {
        if (!make)
        {
            x_out.Fail(kRyInstallFailed, "no install manifest in " + target);
            return false;
        }
        // Another install may make some of it meanwhile: the lock below tells which goes on.
        std::string reason;
        if (!MakeTarget(target, r_made, reason))
        {
            x_out.Fail(kRyInstallFailed, "could not create folder " + target + ": " + reason);
            return false;
        }
        break;
    }
    case kRyInstallKindUnknown:
        x_out.Fail(kRyInstallFailed, "could not use folder " + target + ": " + RyInstallReason());
        return false;
    default:
    {
        // A link to a folder serves as the target; anything else does not.
        HostFileKind kind;
        if (!HostFileGetKind(target.c_str(), true, kind) || kind != kHostFileKindDirectory)
        {
            x_out.Fail(kRyInstallFailed, "could not use folder " + target + ": not a folder");
            return false;
        }
    }
    }
    bool made_folder = RyInstallKindOf(r_record.folder) == kRyInstallKindMissing;
    if (made_folder && !HostDirectoryCreate(r_record.folder.c_str()))
    {
        std::string reason = RyInstallReason();
        // A record folder another install made meanwhile is one this install found there.
        made_folder = false;
        if (RyInstallKindOf(r_record.folder) != kRyInstallKindFolder)
        {
            x_out.Fail(kRyInstallFailed, "could not write to folder " + target + ": " + reason);
            RemoveMadeFolders(target, r_made);
            return false;
        }
    }
    r_record.left = !made_folder;
    if (!HostFileLock(r_record.PathOf("lock").c_str(), r_record.lock))
    {
        bool busy = HostErrorGetLastKind() == kHostErrorBusy;
        x_out.Fail(busy ? kRyInstallBusy : kRyInstallFailed,
                   busy ? "another install into " + target + " is in progress"
                        : "could not write to folder " + target + ": " + RyInstallReason());
        if (made_folder) static_cast<void>(HostDirectoryDelete(r_record.folder.c_str()));
        RemoveMadeFolders(target, r_made);
        return false;
    }
    return true;
}

// A record's lines, or false with why in the outcome. A missing file is an empty record.
// `r_made_levels` counts the folders of the target's path the installs made, as it records them.
bool ReadManifest(const std::string &path, bool &r_present, std::vector<RyManifestLine> &r_lines,
                  uint32_t &r_made_levels, Outcome &x_out)
{
    r_present = false;
    r_lines.clear();
    r_made_levels = 0;
    RyInstallKind kind = RyInstallKindOf(path);
    if (kind == kRyInstallKindMissing) return true;
    std::string text, damaged;
    if (kind != kRyInstallKindFile || !RyInstallReadFile(path, kMostRecordSize, text))
    {
        x_out.Fail(kRyInstallFailed,
                   "could not read " + path + ": " +
                       (kind == kRyInstallKindFile ? RyInstallReason() : "not a file"));
        return false;
    }
    if (!RyManifestParse(text, r_lines, r_made_levels, damaged))
    {
        x_out.Fail(kRyInstallFailed, "install record damaged: " + damaged);
        return false;
    }
    r_present = true;
    return true;
}

// Removes the folders the item's path runs through that are left empty, up to the target.
void RemoveEmptyFolders(const std::string &target, const std::string &item)
{
    for (std::string folder = ParentOf(item); !folder.empty(); folder = ParentOf(folder))
        if (!HostDirectoryDelete(Joined(target, folder).c_str())) return;
}

// A folder item goes when nothing is left in it, and so do the folders above it left empty.
void RemoveFolderItem(const std::string &target, const std::string &item)
{
    if (RyInstallKindOf(Joined(target, item)) == kRyInstallKindFolder &&
        HostDirectoryDelete(Joined(target, item).c_str()))
        RemoveEmptyFolders(target, item);
}

// What the link at the path holds; empty when it is no link.
std::string LinkAt(const std::string &path)
{
    char *where = HostLinkRead(path.c_str());
    if (where == nullptr) return "";
    std::string text = where;
    std::free(where);
    return text;
}

// Whether the file (or link) under the item's name is the one the line records.
bool IsUnchanged(const std::string &path, const RyManifestLine &line)
{
    if (line.kind == kRyInstallItemLink)
        return RyInstallKindOf(path) == kRyInstallKindOther && LinkAt(path) == line.md5;
    std::string md5;
    uint64_t size = 0;
    return RyInstallDigestFile(path, md5, size) && size == line.size && md5 == line.md5;
}

// After the commit: the files moved aside go, and so do the earlier install's files that the
// new manifest no longer lists, unless the user changed them. The record folder is the caller's.
void ClearUp(const Record &record, const RyJournal &journal, bool force, Outcome &x_out)
{
    for (const RyJournalItem &item : journal.items)
        if (item.replaces) static_cast<void>(HostFileDelete(record.OldFile(item.number).c_str()));
    bool present = false;
    std::vector<RyManifestLine> previous, current;
    uint32_t made = 0;
    Outcome ignored;
    if (journal.has_previous && ReadManifest(record.Previous(), present, previous, made, ignored) &&
        ReadManifest(record.Manifest(), present, current, made, ignored))
    {
        std::set<std::string> listed;
        for (const RyManifestLine &line : current)
            listed.insert(line.item);
        for (const RyManifestLine &line : previous)
        {
            if (listed.count(line.item) != 0 || !FoldersAreReal(record.target, line.item)) continue;
            if (line.kind == kRyInstallItemFolder)
            {
                RemoveFolderItem(record.target, line.item);
                continue;
            }
            std::string path = Joined(record.target, line.item);
            if (RyInstallKindOf(path) == kRyInstallKindMissing) continue;
            if (!force && !IsUnchanged(path, line))
            {
                x_out.notes.push_back(RyInstallNameShown(line.item) +
                                      ": kept, changed since it was installed");
                continue;
            }
            if (HostFileDelete(path.c_str()))
                RemoveEmptyFolders(record.target, line.item);
            else
                x_out.notes.push_back(RyInstallNameShown(line.item) +
                                      ": left, could not remove it: " + RyInstallReason());
        }
    }
}

// Puts the target back as it was before the run the journal describes. False, with what is
// left in the outcome, when a step could not be undone.
bool Undo(Record &x_record, const RyJournal &journal, bool remove_record, Outcome &x_out)
{
    const std::string &target = x_record.target;
    std::string left;
    for (auto at = journal.items.rbegin(); at != journal.items.rend(); ++at)
    {
        std::string path = Joined(target, at->item);
        std::string old_file = x_record.OldFile(at->number);
        RyInstallKind kind = RyInstallKindOf(path);
        bool placed = RyInstallKindOf(x_record.NewFile(at->number)) == kRyInstallKindMissing &&
                      (kind == kRyInstallKindFile || kind == kRyInstallKindOther);
        if (!FoldersAreReal(target, at->item)) continue;
        if (at->replaces)
        {
            if (RyInstallKindOf(old_file) != kRyInstallKindMissing &&
                !HostFileRename(old_file.c_str(), path.c_str()) && left.empty())
                left = path + ": " + RyInstallReason();
        }
        else if (placed && !HostFileDelete(path.c_str()) && left.empty())
            left = path + ": " + RyInstallReason();
    }
    // The manifest last: until the earlier one is back, a later run still finds this journal.
    if (journal.has_previous)
    {
        if (RyInstallKindOf(x_record.Previous()) == kRyInstallKindFile &&
            !HostFileRename(x_record.Previous().c_str(), x_record.Manifest().c_str()) &&
            left.empty())
            left = x_record.Manifest() + ": " + RyInstallReason();
    }
    else if (RyInstallKindOf(x_record.Manifest()) == kRyInstallKindFile &&
             !HostFileDelete(x_record.Manifest().c_str()) && left.empty())
        left = x_record.Manifest() + ": " + RyInstallReason();
    for (auto at = journal.folders.rbegin(); at != journal.folders.rend(); ++at)
        static_cast<void>(HostDirectoryDelete(Joined(target, *at).c_str()));
    if (!left.empty())
    {
        x_out.Fail(kRyInstallNotUndone,
                   "the target was changed and could not be put back: " + left +
                       "; the install record in " + x_record.folder + " is kept for the next run");
        x_record.Clear(false);
        return false;
    }
    if (remove_record) x_record.Clear(true);
    if (remove_record) RemoveMadeFolders(target, journal.made_levels);
    return true;
}

enum Recovery
{
    kNothingLeft,
    kUndone,
    kCompleted,
    kRecoveryFailed,
};

// The count of folders a run made, as "made" holds it; none when it is no count.
uint32_t ParsedLevels(const std::string &text)
{
    uint32_t levels = 0;
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
    {
        if (c < '0' || c > '9') return 0;
        levels = levels * 10 + uint32_t(c - '0');
    }
    return levels;
}

// Undoes or completes a run that an earlier process left, as its journal tells. An undone
// run's folders of the target's path stay for the caller, which is at work in the target:
// `r_made_levels` says how many of them that run made.
Recovery Recover(Record &x_record, bool force, Outcome &x_out, bool &r_had_previous,
                 uint32_t &r_made_levels)
{
    r_had_previous = false;
    r_made_levels = 0;
    RyInstallKind kind = RyInstallKindOf(x_record.Journal());
    if (kind == kRyInstallKindMissing)
    {
        // A run killed before its journal was whole changed nothing but its record folder
        // (and the folders of the target's path it made, which its count of them names).
        std::string made;
        if (RyInstallReadFile(x_record.Made(), kMostRecordSize, made))
            r_made_levels = ParsedLevels(made);
        if (!x_record.Empty())
        {
            x_out.Fail(kRyInstallFailed,
                       "could not clear " + x_record.folder + ": " + RyInstallReason());
            x_record.Clear(true);
            return kRecoveryFailed;
        }
        return x_record.left ? kUndone : kNothingLeft;
    }
    std::string text, damaged;
    RyJournal journal;
    if (kind != kRyInstallKindFile || !RyInstallReadFile(x_record.Journal(), kMostRecordSize, text))
    {
        x_out.Fail(kRyInstallFailed,
                   "could not read " + x_record.Journal() + ": " +
                       (kind == kRyInstallKindFile ? RyInstallReason() : "not a file"));
        return kRecoveryFailed;
    }
    if (!RyJournalParse(text, journal, damaged))
    {
        x_out.Fail(kRyInstallFailed, "install record damaged: " + damaged);
        return kRecoveryFailed;
    }
    r_had_previous = journal.has_previous;
    bool committed = RyInstallKindOf(x_record.Committed()) == kRyInstallKindFile;
    if (committed)
        ClearUp(x_record, journal, force, x_out);
    else if (!Undo(x_record, journal, false, x_out))
        return kRecoveryFailed;
    if (!x_record.Empty())
    {
        x_out.Fail(kRyInstallNotUndone,
                   "could not clear " + x_record.folder + ": " + RyInstallReason());
        return kRecoveryFailed;
    }
    // A committed run's manifest records the folders it made.
    if (!committed) r_made_levels = journal.made_levels;
    return committed ? kCompleted : kUndone;
}

// An item of the payload as the run plans it.
struct Planned
{
    // The name's bytes, the path below the target: UTF-8, or as the archive had them.
    std::string item;
    RyOwned<RyString> name;
    const RyPayloadEntry *entry;
    uint32_t crc;
    uint64_t size;
    RyInstallItemKind kind;
    uint32_t mode;
    // What a link holds.
    std::string link;
    bool replaces;
    // The user changed the file the earlier install left: it stays, under its old record.
    const RyManifestLine *kept;
};

// The path bytes of an entry's name: its UTF-8, or the bytes a name that was no UTF-8 had.
bool ItemPathOf(const RyPayloadEntry &entry, std::string &r_path)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    if (!(entry.native_name ? RyStringConvertToNative(entry.name, bytes, length)
                            : RyStringConvertToUTF8(entry.name, bytes, length)))
        return false;
    r_path.assign(bytes, length);
    RyMemoryDeallocate(bytes);
    if (!r_path.empty() && r_path.back() == '/') r_path.pop_back();
    return true;
}

// Whether a link at the item's path holding `where` names something inside the target: relative,
// and its ".." parts, counted from the link's folder, never climbing above the target.
bool LinkStaysInside(const std::string &item, const std::string &where)
{
    if (where.empty() || where[0] == '/') return false;
    for (unsigned char c : where)
        if (c < 32 || c == 127) return false;
    auto depth = size_t(std::count(item.begin(), item.end(), '/'));
    size_t start = 0;
    while (start <= where.size())
    {
        size_t end = where.find('/', start);
        if (end == std::string::npos) end = where.size();
        std::string part = where.substr(start, end - start);
        if (part == "..")
        {
            if (depth == 0) return false;
            depth--;
        }
        else if (!part.empty() && part != ".")
            depth++;
        start = end + 1;
    }
    return true;
}

// What the link entry holds, read from the archive.
bool ReadLink(RyPayloadArchive *archive, const RyPayloadEntry &entry, std::string &r_where)
{
    void *bytes = nullptr;
    uint32_t size = 0;
    if (!RyPayloadArchiveReadItem(archive, entry.name, bytes, size))
    {
        RyErrorReset();
        return false;
    }
    r_where.assign(static_cast<const char *>(bytes), size);
    RyMemoryDeallocate(bytes);
    return true;
}

// The archive's items in its order, read from its index in one pass: searching for each by
// name would make the listing grow with the square of the count. Each item the run cannot
// install under its name is a note, with why.
bool ListItems(RyPayloadArchive *archive, std::vector<Planned> &r_items,
               std::vector<std::string> &r_refused)
{
    uint32_t mask = HostGetUmask();
    for (uint32_t k = 0; k < archive->count; k++)
    {
        const RyPayloadEntry &entry = archive->entries[k];
        std::string path;
        if (!ItemPathOf(entry, path)) return false;
        std::string where;
        bool link = entry.kind == kRyPayloadEntryLink;
        const char *refusal =
            entry.refusal != kRyPayloadNameFine ? RyPayloadNameRefusalText(entry.refusal)
            : RyInstallNameIsReserved(path)     ? "a name the installer keeps for its records"
            : link && !ReadLink(archive, entry, where) ? "a damaged link"
            : link && !LinkStaysInside(path, where)    ? "a link that leaves the target"
                                                       : nullptr;
        if (refusal != nullptr)
        {
            r_refused.push_back(RyInstallNameShown(path) + ": unsafe name: " + refusal);
            continue;
        }
        bool folder = entry.kind == kRyPayloadEntryFolder;
        bool file = entry.kind == kRyPayloadEntryFile;
        Planned planned{std::move(path),
                        RyOwned<RyString>(RyValueRetain(entry.name)),
                        &entry,
                        file ? entry.crc : 0,
                        file ? entry.uncompressed_size : 0,
                        folder ? kRyInstallItemFolder
                        : link ? kRyInstallItemLink
                               : kRyInstallItemFile,
                        folder ? RyPayloadFolderModeOf(&entry, mask)
                        : link ? 0
                               : RyPayloadFileModeOf(entry, mask),
                        std::move(where),
                        false,
                        nullptr};
        r_items.push_back(std::move(planned));
    }
    return true;
}

struct Staging
{
    std::vector<Planned *> items;
    const RyPayloadFileItem *files = nullptr;
    RyInstallProgress progress;
    void *context;
    std::atomic<bool> stop{false};
    bool cancelled = false;
};

void Tell(Staging &x_staging, const Planned &item, uint64_t written)
{
    if (x_staging.cancelled || x_staging.progress == nullptr ||
        x_staging.progress(x_staging.context, item.name, written, item.size))
        return;
    x_staging.cancelled = true;
    x_staging.stop.store(true);
}

// Each item written whole is told of once, with its size; one that failed or was cut short is
// not.
void Staged(void *x_staging, uint32_t index)
{
    auto &staging = *static_cast<Staging *>(x_staging);
    if (staging.files[index].outcome == kRyPayloadFileWritten)
        Tell(staging, *staging.items[index], staging.items[index]->size);
}

void Piece(void *x_staging, uint32_t index, uint64_t written)
{
    auto &staging = *static_cast<Staging *>(x_staging);
    Tell(staging, *staging.items[index], written);
}

std::string FailureOf(const RyPayloadFileItem &item, const RyPayloadFileDetail &detail)
{
    if (detail.checksum_mismatch) return "CRC mismatch";
    if (detail.system_error != 0) return RyInstallReasonOf(detail.system_error);
    return item.outcome == kRyPayloadFileNotCreated ? "could not create the file" : "item damaged";
}

// Plans where each item goes: the folders to make with their modes, the files it replaces and
// the ones it keeps.
bool Plan(const Record &record, std::vector<Planned> &x_items,
          const std::vector<RyManifestLine> &previous, bool force, RyJournal &x_journal,
          std::map<std::string, uint32_t> &r_modes, Outcome &x_out)
{
    std::map<std::string, const RyManifestLine *> recorded;
    for (const RyManifestLine &line : previous)
        recorded[line.item] = &line;
    // Every folder once, parents before the folders inside them; a folder only the paths name
    // gets the bits of a new folder.
    std::set<std::string> folders;
    uint32_t plain = RyPayloadFolderModeOf(nullptr, HostGetUmask());
    for (const Planned &item : x_items)
    {
        if (item.kind == kRyInstallItemFolder)
        {
            folders.insert(item.item);
            r_modes[item.item] = item.mode;
        }
        for (std::string folder = ParentOf(item.item); !folder.empty(); folder = ParentOf(folder))
            if (!folders.insert(folder).second) break;
    }
    for (const std::string &folder : folders)
        r_modes.emplace(folder, plain);
    std::vector<std::string> ordered(folders.begin(), folders.end());
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const std::string &a, const std::string &b)
        { return std::count(a.begin(), a.end(), '/') < std::count(b.begin(), b.end(), '/'); });
    std::set<std::string> made;
    for (const std::string &folder : ordered)
    {
        std::string parent = ParentOf(folder);
        if (!parent.empty() && made.count(parent) != 0)
        {
            made.insert(folder);
            continue;
        }
        RyInstallKind kind = RyInstallKindOf(Joined(record.target, folder));
        if (kind == kRyInstallKindMissing)
            made.insert(folder);
        else if (kind != kRyInstallKindFolder)
        {
            x_out.Fail(kRyInstallFailed,
                       RyInstallNameShown(folder) + ": could not create folder " +
                           RyInstallNameShown(Joined(record.target, folder)) + ": " +
                           (kind == kRyInstallKindUnknown ? RyInstallReason() : "not a folder"));
            return false;
        }
    }
    for (const std::string &folder : ordered)
        if (made.count(folder) != 0) x_journal.folders.push_back(folder);
    for (Planned &item : x_items)
    {
        // A folder that is there already is the user's: it keeps its bits, and the manifest
        // records them.
        uint32_t mode = 0;
        if (item.kind == kRyInstallItemFolder)
        {
            if (made.count(item.item) == 0 &&
                HostFileGetMode(Joined(record.target, item.item).c_str(), mode))
                item.mode = mode;
            continue;
        }
        if (made.count(ParentOf(item.item)) != 0) continue;
        std::string path = Joined(record.target, item.item);
        RyInstallKind kind = RyInstallKindOf(path);
        if (kind == kRyInstallKindMissing) continue;
        if (kind == kRyInstallKindFolder || kind == kRyInstallKindUnknown)
        {
            x_out.Fail(kRyInstallFailed,
                       RyInstallNameShown(item.item) + ": " +
                           (kind == kRyInstallKindFolder ? "a folder is where the file should go"
                                                         : RyInstallReason()));
            return false;
        }
        auto line = recorded.find(item.item);
        if (!force && line != recorded.end() && !IsUnchanged(path, *line->second))
        {
            item.kept = line->second;
            x_out.notes.push_back(RyInstallNameShown(item.item) +
                                  ": kept, changed since it was installed");
            continue;
        }
        item.replaces = true;
    }
    return true;
}

bool CheckRoom(const Record &record, const std::vector<Planned> &items, Outcome &x_out)
{
    uint64_t needed = kRecordRoom, free = 0;
    // Items may share their data in the archive, so their sizes together may pass any disk and
    // even 64 bits: the sum stops at the largest count rather than wrapping to a small one.
    for (const Planned &item : items)
        if (item.kept == nullptr)
            needed += std::min(UINT64_MAX - needed,
                               (item.size + kBlockSize - 1) / kBlockSize * kBlockSize);
    if (!HostGetFreeSpace(record.target.c_str(), free))
    {
        x_out.Fail(kRyInstallFailed,
                   "could not find the free space of " + record.target + ": " + RyInstallReason());
        return false;
    }
    if (needed <= free) return true;
    x_out.Fail(kRyInstallNoRoom, "not enough space in " + record.target + ": needs " +
                                     Megabytes(needed, true) + " MB, " + Megabytes(free, false) +
                                     " MB free");
    return false;
}

// Writes the journal (and the earlier manifest's copy) and puts them on the disk.
bool WriteJournal(const Record &record, const RyJournal &journal, const std::string &previous,
                  Outcome &x_out)
{
    std::string temporary = record.PathOf("journal.new");
    bool written = (!journal.has_previous || RyInstallWriteFile(record.Previous(), previous)) &&
                   RyInstallWriteFile(temporary, RyJournalFormat(journal)) &&
                   HostFileRename(temporary.c_str(), record.Journal().c_str()) &&
                   HostFileSyncPath(record.folder.c_str());
    if (!written)
        x_out.Fail(kRyInstallFailed, "could not write the install record in " + record.folder +
                                         ": " + RyInstallReason());
    return written;
}

// Moves each replaced file aside and each new file into its place.
bool Place(const Record &record, const RyJournal &journal, Outcome &x_out)
{
    for (const RyJournalItem &item : journal.items)
    {
        std::string path = Joined(record.target, item.item);
        if ((item.replaces && !HostFileRename(path.c_str(), record.OldFile(item.number).c_str())) ||
            !HostFileRename(record.NewFile(item.number).c_str(), path.c_str()))
        {
            x_out.Fail(kRyInstallFailed,
                       RyInstallNameShown(item.item) +
                           ": could not put the file in place: " + RyInstallReason());
            return false;
        }
    }
    return true;
}

// Everything on the disk, then the new manifest in the earlier one's place, then the mark.
bool Commit(const Record &record, const std::vector<RyManifestLine> &lines, uint32_t made_levels,
            Outcome &x_out)
{
    auto fail = [&](const std::string &what)
    {
        x_out.Fail(kRyInstallFailed, what + ": " + RyInstallReason());
        return false;
    };
    if (!HostFileSystemSync(record.target.c_str())) return fail("could not sync " + record.target);
    if (!RyInstallWriteFile(record.Staged(), RyManifestFormat(lines, made_levels)) ||
        !HostFileRename(record.Staged().c_str(), record.Manifest().c_str()) ||
        !HostFileSyncPath(record.target.c_str()))
        return fail("could not write " + record.Manifest());
    if (!RyInstallWriteFile(record.Committed(), "") || !HostFileSyncPath(record.folder.c_str()))
        return fail("could not write the install record in " + record.folder);
    return true;
}

// What differs of the item the line records, or empty; `r_file` is raised for a file that is
// whole.
std::string Checked(const std::string &target, const RyManifestLine &line, bool &r_file)
{
    std::string path = Joined(target, line.item);
    std::string md5, shown = RyInstallNameShown(line.item);
    uint64_t size = 0;
    uint32_t mode = 0;
    bool folder = line.kind == kRyInstallItemFolder;
    r_file = false;
    if (line.kind == kRyInstallItemLink)
    {
        if (!FoldersAreReal(target, line.item) || RyInstallKindOf(path) != kRyInstallKindOther)
            return shown + ": missing";
        return LinkAt(path) != line.md5 ? shown + ": link differs" : "";
    }
    if (!FoldersAreReal(target, line.item) ||
        RyInstallKindOf(path) != (folder ? kRyInstallKindFolder : kRyInstallKindFile) ||
        (!folder && !RyInstallDigestFile(path, md5, size)))
        return shown + ": missing";
    if (!folder && size != line.size) return shown + ": size differs";
    if (!folder && md5 != line.md5) return shown + ": MD5 differs";
    if (line.mode != 0 && (!HostFileGetMode(path.c_str(), mode) || mode != line.mode))
        return shown + ": mode differs";
    r_file = !folder;
    return "";
}

} // namespace

RyInstallOutcome RyInstallRun(RyPayloadArchive *archive, const std::string &given, bool force,
                              RyInstallProgress progress, void *context)
{
    Outcome out;
    Record record;
    uint32_t made = 0;
    bool had_previous = false;
    if (!Begin(given, true, record, made, out)) return out;
    // A record folder this run made holds nothing an earlier run left, only the lock just taken.
    // The folders a run that was undone made serve this one now: they are this run's to remove
    // when it stops, and its install's when it commits.
    uint32_t recovered_levels = 0;
    if (record.left)
    {
        Recovery recovery = Recover(record, false, out, had_previous, recovered_levels);
        if (recovery == kRecoveryFailed) return out;
        if (recovery == kUndone) made = std::max(made, recovered_levels);
    }
    // Until the journal reaches the disk only this count tells a later run which folders to
    // remove; the journal takes its place.
    if (made > 0 && (!RyInstallWriteFile(record.PathOf("made.new"), std::to_string(made)) ||
                     !HostFileRename(record.PathOf("made.new").c_str(), record.Made().c_str())))
    {
        out.Fail(kRyInstallFailed, "could not write the install record in " + record.folder + ": " +
                                       RyInstallReason());
        record.Clear(true);
        RemoveMadeFolders(record.target, made);
        return out;
    }

    std::vector<Planned> items;
    std::vector<RyManifestLine> previous;
    bool has_previous = false;
    std::string previous_text;
    RyJournal journal{made, false, {}, {}};
    auto give_up = [&](Outcome &with) -> RyInstallOutcome
    {
        record.Clear(true);
        RemoveMadeFolders(record.target, made);
        return with;
    };
    std::vector<std::string> refused;
    if (!ListItems(archive, items, refused))
    {
        RyErrorReset();
        return give_up(out.Fail(kRyInstallFailed, "could not open payload"));
    }
    for (const Planned &item : items)
        if (!RyInstallNameIsSafe(item.item))
            refused.push_back(RyInstallNameShown(item.item) + ": unsafe name");
    // Every item that cannot be installed is named, not only the first.
    if (!refused.empty())
    {
        out.notes = refused;
        return give_up(out.Fail(kRyInstallFailed, refused.size() == 1
                                                      ? refused[0]
                                                      : refused[0] + ", and " +
                                                            std::to_string(refused.size() - 1) +
                                                            " more items refused"));
    }
    std::map<std::string, uint32_t> modes;
    uint32_t previous_levels = 0;
    if (!ReadManifest(record.Manifest(), has_previous, previous, previous_levels, out) ||
        (has_previous && !RyInstallReadFile(record.Manifest(), kMostRecordSize, previous_text)) ||
        !Plan(record, items, previous, force, journal, modes, out) ||
        !CheckRoom(record, items, out))
        return give_up(out);
    journal.has_previous = has_previous;
    // The files are numbered first, then the links, which wait in the record folder as links.
    std::vector<Planned *> staged, links;
    for (Planned &item : items)
        if (item.kind != kRyInstallItemFolder && item.kept == nullptr)
            (item.kind == kRyInstallItemFile ? staged : links).push_back(&item);
    for (Planned *item : staged)
        journal.items.push_back({uint32_t(journal.items.size()), item->replaces, item->item});
    for (Planned *item : links)
        journal.items.push_back({uint32_t(journal.items.size()), item->replaces, item->item});
    // The new files wait in the record folder, where they change nothing of the target, so the
    // journal goes to the disk on a thread of its own while they are written: only the target's
    // first change, the making of its folders, must wait for it.
    if (!HostDirectoryCreate(record.PathOf("new").c_str()) ||
        !HostDirectoryCreate(record.PathOf("old").c_str()))
        return give_up(out.Fail(kRyInstallFailed, "could not write the install record in " +
                                                      record.folder + ": " + RyInstallReason()));
    Outcome journaled;
    bool journal_written = false;
    auto write_journal = [&]
    { journal_written = WriteJournal(record, journal, previous_text, journaled); };
    std::thread journaling;
    try
    {
        journaling = std::thread(write_journal);
    }
    catch (const std::system_error &)
    {
        write_journal();
    }
    std::vector<std::string> paths;
    std::vector<RyPayloadFileItem> files;
    std::vector<RyPayloadFileDetail> details(staged.size());
    std::vector<const RyPayloadEntry *> entries;
    for (size_t k = 0; k < staged.size(); k++)
    {
        paths.push_back(record.NewFile(uint32_t(k)));
        entries.push_back(staged[k]->entry);
    }
    for (size_t k = 0; k < staged.size(); k++)
        files.push_back({staged[k]->name, paths[k].c_str(), 0, kRyPayloadFileFailed, {}});
    Staging staging;
    staging.items = staged;
    staging.progress = progress;
    staging.context = context;
    staging.files = files.data();
    bool started = RyPayloadArchiveExtractToFilesUntilFailure(
        archive, files.data(), entries.data(), details.data(), uint32_t(files.size()), Staged,
        Piece, &staging, staging.stop);
    if (journaling.joinable()) journaling.join();
    if (!journal_written)
    {
        RyErrorReset();
        return give_up(out.Fail(journaled.code, journaled.message));
    }

    // From here on the journal tells how to undo what the run did.
    auto undo = [&](Outcome &with) -> RyInstallOutcome
    {
        Outcome undone = with;
        if (!Undo(record, journal, true, undone)) return undone;
        return with;
    };
    if (!started)
    {
        RyErrorReset();
        return undo(out.Fail(kRyInstallFailed, "could not open payload"));
    }
    if (staging.cancelled)
        return undo(out.Fail(kRyInstallCancelled, "cancelled; the target is as it was"));
    for (size_t k = 0; k < files.size(); k++)
        if (files[k].outcome != kRyPayloadFileWritten && files[k].outcome != kRyPayloadFileSkipped)
            return undo(out.Fail(kRyInstallFailed,
                                 RyInstallNameShown(staged[k]->item) +
                                     ": extract failed: " + FailureOf(files[k], details[k])));
    for (const std::string &folder : journal.folders)
    {
        std::string path = Joined(record.target, folder);
        if (!HostDirectoryCreate(path.c_str()) ||
            !HostFileSetPermissions(path.c_str(), modes[folder]))
            return undo(out.Fail(kRyInstallFailed,
                                 RyInstallNameShown(folder) + ": could not create folder " +
                                     RyInstallNameShown(path) + ": " + RyInstallReason()));
    }
    for (size_t k = 0; k < links.size(); k++)
        if (!HostLinkCreate(links[k]->link.c_str(),
                            record.NewFile(uint32_t(staged.size() + k)).c_str()))
            return undo(
                out.Fail(kRyInstallFailed, RyInstallNameShown(links[k]->item) +
                                               ": could not make the link: " + RyInstallReason()));
        else if (progress != nullptr &&
                 !progress(context, links[k]->name, links[k]->entry->uncompressed_size,
                           links[k]->entry->uncompressed_size))
            return undo(out.Fail(kRyInstallCancelled, "cancelled; the target is as it was"));
    if (!Place(record, journal, out)) return undo(out);

    std::vector<RyManifestLine> lines;
    size_t next = 0;
    for (const Planned &item : items)
    {
        if (item.kept != nullptr)
        {
            lines.push_back(*item.kept);
            continue;
        }
        if (item.kind != kRyInstallItemFile)
        {
            lines.push_back({item.item, 0, 0, item.link, item.kind, item.mode});
            continue;
        }
        lines.push_back({item.item, item.size, item.crc, RyInstallHex(files[next++].md5),
                         kRyInstallItemFile, item.mode});
        out.files++;
        out.bytes += item.size;
    }
    // An update's install made what the earlier one made.
    if (!Commit(record, lines, std::max(journal.made_levels, previous_levels), out))
        return undo(out);
    ClearUp(record, journal, force, out);
    record.Clear(true);
    return out;
}

namespace
{

// What a removal tells: a message for each file would cost more than removing it, so the files
// taken are told together at most every 30 ms and once at the end, named by the last of them,
// their bytes as done and total.
class RemovalTelling
{
  public:
    RemovalTelling(RyInstallProgress progress, void *context)
        : m_progress(progress), m_context(context), m_told(std::chrono::steady_clock::now())
    {
    }
    void Took(const RyManifestLine &line)
    {
        if (m_progress == nullptr) return;
        m_item = &line.item;
        m_bytes += line.size;
        m_untold = true;
        if (std::chrono::steady_clock::now() - m_told >= std::chrono::milliseconds(30)) Tell();
    }
    // The answer is not heeded: a removal cannot put back what it took, and runs to its end.
    void Tell()
    {
        if (!m_untold) return;
        m_untold = false;
        m_told = std::chrono::steady_clock::now();
        RyOwned<RyString> item;
        if (RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_item->data()),
                                    uint32_t(m_item->size()), kRyStringEncodingUTF8, false,
                                    item.out()))
            static_cast<void>(m_progress(m_context, item.get(), m_bytes, m_bytes));
        m_bytes = 0;
    }

  private:
    RyInstallProgress m_progress;
    void *m_context;
    std::chrono::steady_clock::time_point m_told;
    const std::string *m_item = nullptr;
    uint64_t m_bytes = 0;
    bool m_untold = false;
};

} // namespace

RyInstallOutcome RyInstallRemove(const std::string &given, bool force, RyInstallProgress progress,
                                 void *context)
{
    Outcome out;
    Record record;
    uint32_t made = 0;
    bool had_previous = false;
    if (!Begin(given, false, record, made, out)) return out;
    uint32_t recovered_levels = 0;
    Recovery recovery = Recover(record, force, out, had_previous, recovered_levels);
    if (recovery == kRecoveryFailed) return out;
    // An upgrade cut short is undone down to the earlier install, which stays.
    if (recovery == kUndone && had_previous)
    {
        record.Clear(true);
        out.notes.push_back("undid an install cut short; the earlier install is back");
        return out;
    }
    bool present = false;
    std::vector<RyManifestLine> lines;
    uint32_t made_levels = 0;
    if (!ReadManifest(record.Manifest(), present, lines, made_levels, out))
    {
        record.Clear(true);
        return out;
    }
    if (!present)
    {
        // Nothing is installed; a target left empty (as a run killed just after making it
        // leaves it) goes, as it would at the end of an uninstall, and so do the folders above
        // it that the undone run made.
        record.Clear(true);
        RemoveMadeFolders(record.target, std::max<uint32_t>(recovered_levels, 1));
        if (recovery == kUndone) return out;
        return out.Fail(kRyInstallFailed, "no install manifest in " + record.target);
    }
    RemovalTelling telling{progress, context};
    for (const RyManifestLine &line : lines)
    {
        // Nothing outside the target is reached: a folder of the path that became a link is
        // passed by, and so is a link under the item's name.
        std::string path = Joined(record.target, line.item);
        if (line.kind == kRyInstallItemFolder || !FoldersAreReal(record.target, line.item) ||
            RyInstallKindOf(path) == kRyInstallKindMissing)
            continue;
        bool link = line.kind == kRyInstallItemLink;
        if (RyInstallKindOf(path) != (link ? kRyInstallKindOther : kRyInstallKindFile) ||
            ((!force || link) && !IsUnchanged(path, line)))
        {
            out.notes.push_back(RyInstallNameShown(line.item) +
                                ": kept, changed since it was installed");
            continue;
        }
        if (!HostFileDelete(path.c_str()))
        {
            out.notes.push_back(RyInstallNameShown(line.item) +
                                ": kept, could not remove it: " + RyInstallReason());
            continue;
        }
        // Links go too, but are no files in the counts, as the install counts them.
        if (!link)
        {
            out.files++;
            telling.Took(line);
        }
        RemoveEmptyFolders(record.target, line.item);
    }
    telling.Tell();
    // The folders the payload held, each once its files are gone, those inside first.
    for (auto at = lines.rbegin(); at != lines.rend(); ++at)
        if (at->kind == kRyInstallItemFolder && FoldersAreReal(record.target, at->item))
            RemoveFolderItem(record.target, at->item);
    if (!HostFileDelete(record.Manifest().c_str()))
    {
        record.Clear(true);
        return out.Fail(kRyInstallFailed,
                        "could not remove " + record.Manifest() + ": " + RyInstallReason());
    }
    record.Clear(true);
    // The target goes when nothing else is in it, and the folders above it that the install
    // made, each once it is empty.
    RemoveMadeFolders(record.target, std::max<uint32_t>(made_levels, 1));
    return out;
}

RyInstallOutcome RyInstallVerify(const std::string &given)
{
    Outcome out;
    if (!MakeAbsolute(given, out.target))
        return out.Fail(given.empty() ? kRyInstallUsage : kRyInstallFailed,
                        "the target folder is empty");
    bool present = false;
    std::vector<RyManifestLine> lines;
    uint32_t made_levels = 0;
    if (!ReadManifest(Joined(out.target, kRyInstallManifestName), present, lines, made_levels, out))
        return out;
    if (!present) return out.Fail(kRyInstallFailed, "no install manifest in " + out.target);
    // Most of a check is waiting for the file system, so several files are checked at once;
    // the notes keep the manifest's order.
    std::vector<std::string> notes(lines.size());
    std::atomic<size_t> next{0};
    std::atomic<uint32_t> whole{0};
    auto check = [&]
    {
        for (size_t k; (k = next.fetch_add(1)) < lines.size();)
        {
            bool file = false;
            notes[k] = Checked(out.target, lines[k], file);
            if (file) whole.fetch_add(1);
        }
    };
    std::vector<std::thread> checkers;
    size_t wanted = std::min<size_t>(kMostCheckers, lines.size() / kFilesPerChecker);
    try
    {
        while (checkers.size() < wanted)
            checkers.emplace_back(check);
    }
    catch (const std::system_error &)
    {
    }
    check();
    for (std::thread &checker : checkers)
        checker.join();
    out.files = whole.load();
    for (std::string &note : notes)
        if (!note.empty()) out.notes.push_back(std::move(note));
    if (!out.notes.empty()) out.code = kRyInstallFailed;
    return out;
}
