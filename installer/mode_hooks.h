// The installer's answers to every question whose answer depends on what the engine is built
// as. Each hook is one plain function; the place that asks is named beside it. Most answers
// are fixed: the installer keeps the command line and the environment, makes its own windows,
// never opens its arguments as stacks, restricts the network and encrypts nothing.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyStatement;
class RyExpression;
class RyExecContext;
class RyStack;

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
// The do command's "in browser" form: execution error 702, status 0 (error).
uint32_t RyModeRunScriptInBrowser(RyExecContext &context);
// The do command's "as" form, a script in another language: execution error 702 and false.
[[nodiscard]] bool RyModeDoAlternateLanguage(RyExecContext &context, RyStringRef script,
                                             RyStringRef language);
// The engine's string encryption: not in this build.
bool RyModeCanEncryptStrings();
// A statement node for a command id that only the build variant knows; null when none.
RyStatement *RyModeNewStatement(uint16_t id);
// A function node for a function id that only the build variant knows; null when none.
RyExpression *RyModeNewFunction(uint16_t id);
// The current folder as a new native C string (freed with RyMemoryDeallocate), or null when it is
// empty or cannot be had.
char *RyModeGetCurrentFolderCString();

// Windows and input: the engine creates and drives its own windows, tool tips and dialogs, and
// waits in its own loop for a modal stack; the screen may scale pixels and declare itself DPI
// aware; loaded stacks pass their messages past the main stack.
bool RyModeMakesLocalWindows();
bool RyModeRunsModalLoop();
void RyModeOnModalLoopEnd();
bool RyModeEnablesPixelScaling();
bool RyModeAllowsDpiAwareness();
bool RyModeLoadedStacksAreSubstacks();
// The reset command's "reset cursors" form, forwarded to the screen.
void RyModeResetCursors();
// The selected field's input-method composition started, moved its caret or ended: with set,
// the composition window goes to the point (card coordinates of the stack), which the screen
// takes where it places such windows itself; without, the screen cancels the input method's
// composition string in the stack's window.
void RyModeSetImeComposition(RyStack *stack, bool set, int16_t x, int16_t y);
// Start-up, before "startUp": whether the default stack (its script or a behaviour) handles
// "relaunch"; when it does, r_name is a new reference to its name.
[[nodiscard]] bool RyModeHandleRelaunch(RyStringRef &r_name);
// Every pass of the wait loop: nothing.
void RyModeOnWaitPass();
// The dispatch root receiving the message "internal": nothing.
void RyModeHandleInternalMessage();

// Network and security: no host may be reached while access is restricted, and random-seed
// events are not forwarded.
bool RyModeCanAccessHost(RyStringRef host);
bool RyModeForwardsRandomEvents();
// Saving an array record: the element count is written without its top bit; loaded arrays need
// no decoding.
bool RyModeFlagsSavedArrays();
bool RyModeArraysNeedDecoding();
void RyModeSetArrayDecoding(bool decoding);
// The capsule reader's compressed input is used as it stands.
void RyModeTransformCapsuleInput(void *bytes, uint32_t length);

constexpr uint16_t kRyExecErrorBrowserNotSupported = 702;
