// What the installer asks of the system before an uninstall removes files: which running
// programs use a module, whether a registry key or a file can be removed, and a balloon on the
// notification icon; and the sync a script asks for before it replaces a file. None of them
// reports an error text: they answer false, skip what they cannot read, or do nothing.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// Answers false to stop the enumeration.
typedef bool (*RyProcessCallback)(void *context, uint32_t id, RyStringRef image_path,
                                  RyStringRef description);
typedef bool (*RyModuleCallback)(void *context, RyStringRef module_path);

// Once per process that can be inspected, in the order of their ids; answers the last callback
// answer (true when none stopped), false when the process list cannot be read.
[[nodiscard]] bool RyEnumerateProcesses(RyProcessCallback callback, void *context);
// Once per module the process has loaded, its image first; false when the process cannot be
// read.
[[nodiscard]] bool RyEnumerateProcessModules(uint32_t id, RyModuleCallback callback, void *context);
// A program's description, empty when the file has none: executables here carry no version
// resource, so it is always empty.
[[nodiscard]] bool RyGetFileDescription(RyStringRef path, RyStringRef &r_text);
// One line per process that has the module loaded (its path compared caselessly): the image
// path, a comma and the description; lines joined by line feeds, each process once. The same
// processes go to r_programs as their ids, a tab and the image path, which a description
// holding a comma cannot make ambiguous.
[[nodiscard]] bool RyFindProcessesWithModule(RyStringRef module_path, RyStringRef &r_lines,
                                             RyStringRef &r_programs);
// Whether the key, written with one of the prefixes "HKCU\", "HKCR\" or "HKLM\" (in any case),
// can be deleted. The registry store has no rights of its own: every key under those roots can
// be deleted, one that does not exist included.
bool RyCanDeleteRegistryKey(RyStringRef key);
// Whether the file exists, its folder lets us remove it, and no process, this one included,
// holds it open.
bool RyCanDeleteFile(RyStringRef path);
// Waits until the file (or the folder's entries) at the path is on the disk, so that a script
// can make a file it wrote durable before a rename puts it in another's place.
bool RySyncFile(RyStringRef path);

// The texts a balloon shows: the title cut to 63 UTF-16 units, the message to 255, each one
// fewer when the cut would split a surrogate pair; a missing one is empty.
[[nodiscard]] bool RyBalloonMakeTexts(RyStringRef title, RyStringRef message, RyStringRef &r_title,
                                      RyStringRef &r_message);
// Shows the balloon on the status icon, through the screen; nothing without the icon.
void RyShowBalloon(RyStringRef title, RyStringRef message);
