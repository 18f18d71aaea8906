// The two-phase install and its undoing. The record folder in the target holds the run's
// journal, its new files under their numbers ("new/N"), the files they replace moved aside
// under the same numbers ("old/N"), a copy of the earlier manifest and the lock. What a run has
// done so far can be read from which of these files exist, so that the journal is written once,
// before anything else, and never again: undoing a run cut short puts back every file moved
// aside, removes every new file already in place and the folders the run made, and gives back
// the earlier manifest. The run commits when its manifest takes the earlier one's place; a file
// "committed" made just after tells a later run that only the clearing up is left. The lock
// keeps a second run out while one is at work.
#include "installer/install_transaction.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/install_files_internal.h"
#include "installer/install_record.h"
#include "installer/payload_archive.h"
#include "installer/payload_archive_internal.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

// Room each file takes beyond its bytes, at most: the last block it starts.
constexpr uint64_t kBlockSize = 4096;
// Room for the manifest, the journal and the folders' entries.
constexpr uint64_t kRecordRoom = 1 << 20;
constexpr uint64_t kMegabyte = 1 << 20;
// A manifest or journal larger than this is no record of ours.
constexpr uint64_t kMostRecordSize = uint64_t(1) << 30;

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

// The target checked (and made when its parent is there), the record folder made and locked.
bool Begin(const std::string &given, bool make, Record &r_record, bool &r_made, Outcome &x_out)
{
    r_made = false;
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
        if (!make)
        {
            x_out.Fail(kRyInstallFailed, "no install manifest in " + target);
            return false;
        }
        if (HostDirectoryCreate(target.c_str()))
            r_made = true;
        else
        {
            std::string reason = RyInstallReason();
            // Another install may have made it meanwhile: the lock below tells which goes on.
            if (RyInstallKindOf(target) != kRyInstallKindFolder)
            {
                x_out.Fail(kRyInstallFailed, "could not create folder " + target + ": " + reason);
                return false;
            }
        }
        break;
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
            if (r_made) static_cast<void>(HostDirectoryDelete(target.c_str()));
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
        if (r_made) static_cast<void>(HostDirectoryDelete(target.c_str()));
        return false;
    }
    return true;
}

// A record's lines, or false with why in the outcome. A missing file is an empty record.
bool ReadManifest(const std::string &path, bool &r_present, std::vector<RyManifestLine> &r_lines,
                  Outcome &x_out)
{
    r_present = false;
    r_lines.clear();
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
    if (!RyManifestParse(text, r_lines, damaged))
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

// Whether the file under the item's name is the one the line records.
bool IsUnchanged(const std::string &path, const RyManifestLine &line)
{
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
    Outcome ignored;
    if (journal.has_previous && ReadManifest(record.Previous(), present, previous, ignored) &&
        ReadManifest(record.Manifest(), present, current, ignored))
    {
        std::set<std::string> listed;
        for (const RyManifestLine &line : current)
            listed.insert(line.item);
        for (const RyManifestLine &line : previous)
        {
            if (listed.count(line.item) != 0 || !FoldersAreReal(record.target, line.item)) continue;
            std::string path = Joined(record.target, line.item);
            if (RyInstallKindOf(path) == kRyInstallKindMissing) continue;
            if (!force && !IsUnchanged(path, line))
            {
                x_out.notes.push_back(line.item + ": kept, changed since it was installed");
                continue;
            }
            if (HostFileDelete(path.c_str()))
                RemoveEmptyFolders(record.target, line.item);
            else
                x_out.notes.push_back(line.item +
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
        bool placed = RyInstallKindOf(x_record.NewFile(at->number)) == kRyInstallKindMissing &&
                      RyInstallKindOf(path) == kRyInstallKindFile;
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
    if (remove_record && journal.made_target)
        static_cast<void>(HostDirectoryDelete(target.c_str()));
    return true;
}

enum Recovery
{
    kNothingLeft,
    kUndone,
    kCompleted,
    kRecoveryFailed,
};

// Undoes or completes a run that an earlier process left, as its journal tells.
Recovery Recover(Record &x_record, bool force, Outcome &x_out, bool &r_had_previous)
{
    r_had_previous = false;
    RyInstallKind kind = RyInstallKindOf(x_record.Journal());
    if (kind == kRyInstallKindMissing)
    {
        // A run killed before its journal was whole changed nothing but its record folder
        // (and the target, when it made it).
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
    return committed ? kCompleted : kUndone;
}

// An item of the payload as the run plans it.
struct Planned
{
    std::string item;
    RyOwned<RyString> name;
    const RyPayloadEntry *entry;
    uint32_t crc;
    uint64_t size;
    bool replaces;
    // The user changed the file the earlier install left: it stays, under its old record.
    const RyManifestLine *kept;
};

// The archive's items in its order, read from its index in one pass: searching for each by
// name would make the listing grow with the square of the count.
bool ListItems(RyPayloadArchive *archive, std::vector<Planned> &r_items)
{
    for (uint32_t k = 0; k < archive->count; k++)
    {
        const RyPayloadEntry &entry = archive->entries[k];
        char *native = nullptr;
        if (!RyStringConvertToUTF8String(entry.name, native)) return false;
        Planned planned{native,
                        RyOwned<RyString>(RyValueRetain(entry.name)),
                        &entry,
                        entry.crc,
                        entry.uncompressed_size,
                        false,
                        nullptr};
        RyMemoryDeallocate(native);
        r_items.push_back(std::move(planned));
    }
    return true;
}

struct Staging
{
    std::vector<Planned *> items;
    RyInstallProgress progress;
    void *context;
    std::atomic<bool> stop{false};
    bool cancelled = false;
};

void Staged(void *x_staging, uint32_t index)
{
    auto &staging = *static_cast<Staging *>(x_staging);
    const Planned &item = *staging.items[index];
    if (staging.progress != nullptr && !staging.progress(staging.context, item.name, item.size))
    {
        staging.cancelled = true;
        staging.stop.store(true);
    }
}

std::string FailureOf(const RyPayloadFileItem &item, const RyPayloadFileDetail &detail)
{
    if (detail.checksum_mismatch) return "CRC mismatch";
    if (detail.system_error != 0) return RyInstallReasonOf(detail.system_error);
    return item.outcome == kRyPayloadFileNotCreated ? "could not create the file" : "item damaged";
}

// Plans where each item goes: the folders to make, the files it replaces and the ones it keeps.
bool Plan(const Record &record, std::vector<Planned> &x_items,
          const std::vector<RyManifestLine> &previous, bool force, RyJournal &x_journal,
          Outcome &x_out)
{
    std::map<std::string, const RyManifestLine *> recorded;
    for (const RyManifestLine &line : previous)
        recorded[line.item] = &line;
    // Every folder once, parents before the folders inside them.
    std::set<std::string> folders;
    for (const Planned &item : x_items)
        for (std::string folder = ParentOf(item.item); !folder.empty(); folder = ParentOf(folder))
            if (!folders.insert(folder).second) break;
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
                       folder + ": could not create folder " + Joined(record.target, folder) +
                           ": " +
                           (kind == kRyInstallKindUnknown ? RyInstallReason() : "not a folder"));
            return false;
        }
    }
    for (const std::string &folder : ordered)
        if (made.count(folder) != 0) x_journal.folders.push_back(folder);
    for (Planned &item : x_items)
    {
        if (made.count(ParentOf(item.item)) != 0) continue;
        std::string path = Joined(record.target, item.item);
        RyInstallKind kind = RyInstallKindOf(path);
        if (kind == kRyInstallKindMissing) continue;
        if (kind == kRyInstallKindFolder || kind == kRyInstallKindUnknown)
        {
            x_out.Fail(kRyInstallFailed,
                       item.item + ": " +
                           (kind == kRyInstallKindFolder ? "a folder is where the file should go"
                                                         : RyInstallReason()));
            return false;
        }
        auto line = recorded.find(item.item);
        if (!force && line != recorded.end() && !IsUnchanged(path, *line->second))
        {
            item.kept = line->second;
            x_out.notes.push_back(item.item + ": kept, changed since it was installed");
            continue;
        }
        item.replaces = true;
    }
    return true;
}

bool CheckRoom(const Record &record, const std::vector<Planned> &items, Outcome &x_out)
{
    uint64_t needed = kRecordRoom, free = 0;
    for (const Planned &item : items)
        if (item.kept == nullptr) needed += (item.size + kBlockSize - 1) / kBlockSize * kBlockSize;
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
                   HostFileSyncPath(record.folder.c_str()) &&
                   HostDirectoryCreate(record.PathOf("new").c_str()) &&
                   HostDirectoryCreate(record.PathOf("old").c_str());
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
                       item.item + ": could not put the file in place: " + RyInstallReason());
            return false;
        }
    }
    return true;
}

// Everything on the disk, then the new manifest in the earlier one's place, then the mark.
bool Commit(const Record &record, const std::vector<RyManifestLine> &lines, Outcome &x_out)
{
    auto fail = [&](const std::string &what)
    {
        x_out.Fail(kRyInstallFailed, what + ": " + RyInstallReason());
        return false;
    };
    if (!HostFileSystemSync(record.target.c_str())) return fail("could not sync " + record.target);
    if (!RyInstallWriteFile(record.Staged(), RyManifestFormat(lines)) ||
        !HostFileRename(record.Staged().c_str(), record.Manifest().c_str()) ||
        !HostFileSyncPath(record.target.c_str()))
        return fail("could not write " + record.Manifest());
    if (!RyInstallWriteFile(record.Committed(), "") || !HostFileSyncPath(record.folder.c_str()))
        return fail("could not write the install record in " + record.folder);
    return true;
}

} // namespace

RyInstallOutcome RyInstallRun(RyPayloadArchive *archive, const std::string &given, bool force,
                              RyInstallProgress progress, void *context)
{
    Outcome out;
    Record record;
    bool made = false, had_previous = false;
    if (!Begin(given, true, record, made, out)) return out;
    if (Recover(record, false, out, had_previous) == kRecoveryFailed) return out;

    std::vector<Planned> items;
    std::vector<RyManifestLine> previous;
    bool has_previous = false;
    std::string previous_text;
    RyJournal journal{made, false, {}, {}};
    auto give_up = [&](Outcome &with) -> RyInstallOutcome
    {
        record.Clear(true);
        if (made) static_cast<void>(HostDirectoryDelete(record.target.c_str()));
        return with;
    };
    if (!ListItems(archive, items))
    {
        RyErrorReset();
        return give_up(out.Fail(kRyInstallFailed, "could not open payload"));
    }
    for (const Planned &item : items)
        if (!RyInstallNameIsSafe(item.item))
            return give_up(out.Fail(kRyInstallFailed, item.item + ": unsafe name"));
    if (!ReadManifest(record.Manifest(), has_previous, previous, out) ||
        (has_previous && !RyInstallReadFile(record.Manifest(), kMostRecordSize, previous_text)) ||
        !Plan(record, items, previous, force, journal, out) || !CheckRoom(record, items, out))
        return give_up(out);
    journal.has_previous = has_previous;
    std::vector<Planned *> staged;
    for (Planned &item : items)
        if (item.kept == nullptr)
        {
            journal.items.push_back({uint32_t(staged.size()), item.replaces, item.item});
            staged.push_back(&item);
        }
    if (!WriteJournal(record, journal, previous_text, out)) return give_up(out);

    // From here on the journal tells how to undo what the run did.
    auto undo = [&](Outcome &with) -> RyInstallOutcome
    {
        Outcome undone = with;
        if (!Undo(record, journal, true, undone)) return undone;
        return with;
    };
    for (const std::string &folder : journal.folders)
        if (!HostDirectoryCreate(Joined(record.target, folder).c_str()))
            return undo(out.Fail(kRyInstallFailed, folder + ": could not create folder " +
                                                       Joined(record.target, folder) + ": " +
                                                       RyInstallReason()));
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
    if (!RyPayloadArchiveExtractToFilesUntilFailure(archive, files.data(), entries.data(),
                                                    details.data(), uint32_t(files.size()), Staged,
                                                    &staging, staging.stop))
    {
        RyErrorReset();
        return undo(out.Fail(kRyInstallFailed, "could not open payload"));
    }
    if (staging.cancelled)
        return undo(out.Fail(kRyInstallCancelled, "cancelled; the target is as it was"));
    for (size_t k = 0; k < files.size(); k++)
        if (files[k].outcome != kRyPayloadFileWritten && files[k].outcome != kRyPayloadFileSkipped)
            return undo(out.Fail(kRyInstallFailed, staged[k]->item + ": extract failed: " +
                                                       FailureOf(files[k], details[k])));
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
        lines.push_back({item.item, item.size, item.crc, RyInstallHex(files[next++].md5)});
        out.files++;
        out.bytes += item.size;
    }
    if (!Commit(record, lines, out)) return undo(out);
    ClearUp(record, journal, force, out);
    record.Clear(true);
    return out;
}

RyInstallOutcome RyInstallRemove(const std::string &given, bool force)
{
    Outcome out;
    Record record;
    bool made = false, had_previous = false;
    if (!Begin(given, false, record, made, out)) return out;
    Recovery recovery = Recover(record, force, out, had_previous);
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
    if (!ReadManifest(record.Manifest(), present, lines, out))
    {
        record.Clear(true);
        return out;
    }
    if (!present)
    {
        // Nothing is installed; a target left empty (as a run killed just after making it
        // leaves it) goes, as it would at the end of an uninstall.
        record.Clear(true);
        static_cast<void>(HostDirectoryDelete(record.target.c_str()));
        if (recovery == kUndone) return out;
        return out.Fail(kRyInstallFailed, "no install manifest in " + record.target);
    }
    for (const RyManifestLine &line : lines)
    {
        // Nothing outside the target is reached: a folder of the path that became a link is
        // passed by, and so is a link under the item's name.
        std::string path = Joined(record.target, line.item);
        if (!FoldersAreReal(record.target, line.item) ||
            RyInstallKindOf(path) == kRyInstallKindMissing)
            continue;
        if (RyInstallKindOf(path) != kRyInstallKindFile || (!force && !IsUnchanged(path, line)))
        {
            out.notes.push_back(line.item + ": kept, changed since it was installed");
            continue;
        }
        if (!HostFileDelete(path.c_str()))
        {
            out.notes.push_back(line.item + ": kept, could not remove it: " + RyInstallReason());
            continue;
        }
        out.files++;
        RemoveEmptyFolders(record.target, line.item);
    }
    if (!HostFileDelete(record.Manifest().c_str()))
    {
        record.Clear(true);
        return out.Fail(kRyInstallFailed,
                        "could not remove " + record.Manifest() + ": " + RyInstallReason());
    }
    record.Clear(true);
    static_cast<void>(HostDirectoryDelete(record.target.c_str()));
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
    if (!ReadManifest(Joined(out.target, kRyInstallManifestName), present, lines, out)) return out;
    if (!present) return out.Fail(kRyInstallFailed, "no install manifest in " + out.target);
    for (const RyManifestLine &line : lines)
    {
        std::string path = Joined(out.target, line.item);
        std::string md5;
        uint64_t size = 0;
        if (!FoldersAreReal(out.target, line.item) || RyInstallKindOf(path) != kRyInstallKindFile ||
            !RyInstallDigestFile(path, md5, size))
            out.notes.push_back(line.item + ": missing");
        else if (size != line.size)
            out.notes.push_back(line.item + ": size differs");
        else if (md5 != line.md5)
            out.notes.push_back(line.item + ": MD5 differs");
        else
            out.files++;
    }
    if (!out.notes.empty()) out.code = kRyInstallFailed;
    return out;
}
