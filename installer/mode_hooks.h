// The installer's answers to the questions whose answer depends on what the engine is built
// as. The floors beneath it ask through the hooks they declare, which RyInstallerInstallModeHooks
// fills; the program entry and the desktop, above it, call the plain functions here, the place
// that asks named beside each. Most answers are fixed: the installer keeps the command line and
// the environment, makes its own windows, never opens its arguments as stacks and encrypts
// nothing.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// Program entry, right after it sets the error mode: nothing to do.
void RyModeOnEntry();
// Program entry, before anything is initialised: a console program's output already goes to the
// console it was started from, so there is nothing to attach.
void RyModeAttachConsole();
// Engine initialisation: the command name and its arguments are kept (argument 0 and 1 to n-1).
bool RyModeKeepsCommandLine();
// Engine initialisation: the process environment is copied into the engine's.
bool RyModeCopiesEnvironment();
// Command-line parsing: the program name is recorded as script argument 0.
bool RyModeRecordsProgramName();
// Command-line parsing: arguments are never opened as stacks.
bool RyModeOpensCommandLineStacks();
// The report of a failed start-up: the title "Initialization Error" and "the result" when it
// holds a text, else "unknown reason". Both are new strings.
[[nodiscard]] bool RyModeGetStartupErrorTexts(RyStringRef &r_title, RyStringRef &r_message);
// Engine shut-down, after the stack lists are destroyed: nothing.
void RyModeOnShutdown();
// The environment function: "installer command line" without a user interface, else
// "installer". A new reference.
RyStringRef RyModeGetEnvironment();
// Stack-file reader: no extra header words follow the two header bytes.
bool RyModeReadsStackHeaderExtra();
// The engine's string encryption: not in this build.
bool RyModeCanEncryptStrings();
// The current folder as a new native C string (freed with RyMemoryDeallocate), or null when it is
// empty or cannot be had.
char *RyModeGetCurrentFolderCString();

// Windows and input: the engine creates and drives its own windows, tool tips and dialogs, and
// waits in its own loop for a modal stack; the screen may declare itself DPI aware; loaded
// stacks pass their messages past the main stack.
bool RyModeMakesLocalWindows();
bool RyModeRunsModalLoop();
void RyModeOnModalLoopEnd();
bool RyModeAllowsDpiAwareness();
bool RyModeLoadedStacksAreSubstacks();
// The reset command's "reset cursors" form, forwarded to the screen.
void RyModeResetCursors();
// The dispatch root receiving the message "internal": nothing.
void RyModeHandleInternalMessage();

// Network and security: random-seed events are not forwarded.
bool RyModeForwardsRandomEvents();
// Saving an array record: the element count is written without its top bit; loaded arrays need
// no decoding.
bool RyModeFlagsSavedArrays();
bool RyModeArraysNeedDecoding();
void RyModeSetArrayDecoding(bool decoding);
// The capsule reader's compressed input is used as it stands.
void RyModeTransformCapsuleInput(void *bytes, uint32_t length);

// Fills the hooks of the floors beneath with the installer's answers (RyModeStackSaveCheck:
// the stack the installer carries, the dispatch root's first main stack, is never saved over);
// once, before start-up.
void RyInstallerInstallModeHooks();
