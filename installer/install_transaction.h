// What the sample installer's scripts ask of an install: put the payload into a target folder,
// take it out again and check it. An install runs in two phases: every item is first written
// whole into the target's record folder and its CRC-32 checked, and only then are the items
// renamed into place, the files they replace moved aside, and the new manifest committed last.
// A journal written and put on the disk before anything else tells what the run is about to
// do, so that a run that fails, is killed or finds the disk full is undone (by itself, by the
// next install or by an uninstall) down to the target as it was. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/strings.h"

struct RyPayloadArchive;

// How a run ended; the numbers are the installer's exit codes.
enum RyInstallCode : uint32_t
{
    kRyInstallDone = 0,
    // The run failed and left the target as it was.
    kRyInstallFailed = 1,
    kRyInstallUsage = 2,
    kRyInstallNoRoom = 3,
    // The target was changed and the run could not undo it; the message says what is left.
    kRyInstallNotUndone = 4,
    kRyInstallCancelled = 5,
    // Another run holds the target.
    kRyInstallBusy = 6,
};

struct RyInstallOutcome
{
    RyInstallCode code = kRyInstallDone;
    // Why the run failed, one line; empty when it did not.
    std::string message;
    // The target made absolute, as it is recorded.
    std::string target;
    // The regular files installed, removed or found whole; links and folders are not counted.
    uint32_t files = 0;
    uint64_t bytes = 0;
    // One line each for what the run left alone and why (a file the user changed), or, for a
    // check, what differs.
    std::vector<std::string> notes;
};

// Told as an item is written, with its bytes written so far and its size: after pieces of a
// large item, and once when it is whole; answers false to cancel the run, which stops at the
// item's next piece.
typedef bool (*RyInstallProgress)(void *context, RyStringRef item, uint64_t done, uint64_t total);

// Installs every item of the archive below the target. With `force`, files the user changed
// since the earlier install are replaced too.
RyInstallOutcome RyInstallRun(RyPayloadArchive *archive, const std::string &target, bool force,
                              RyInstallProgress progress, void *context);
// Removes what the manifest lists, or, after a run cut short, undoes that run. With `force`,
// files the user changed are removed too. The progress, when given, is told of the files taken
// at most every 30 ms and after the last: the last one's name and their bytes as both done and
// total. Its answer is not heeded, for a removal cannot put back what it took.
RyInstallOutcome RyInstallRemove(const std::string &target, bool force,
                                 RyInstallProgress progress = nullptr, void *context = nullptr);
// Checks every file of the manifest; each one missing or different is a note.
RyInstallOutcome RyInstallVerify(const std::string &target);
