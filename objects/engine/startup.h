// Engine start-up, the main loop's iteration and shut-down, in their fixed order: start-up gives
// every engine-wide setting its default, reads the command line and the environment, makes the
// engine's objects and hands over to the mode's start-up; the main loop waits and does the
// bookkeeping between waits; shut-down takes everything down so that no script runs while its
// objects go.
#pragma once

#include <cstdint>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/text/locale.h"
#include "objects/object/handle.h"

// What the program entry hands to start-up. argv[0] is the executable's path with forward
// slashes; envp is null-terminated, one "name=value" per entry. A null application folder takes
// the executable's folder.
struct RyEngineStartupArgs
{
    int32_t argc;
    RyStringRef *argv;
    RyStringRef *envp;
    RyStringRef application_folder;
    void *window;
};

// False when start-up failed: a bad switch has said so on standard error, anything else left
// its reason in "the result".
[[nodiscard]] bool RyEngineStartup(const RyEngineStartupArgs &args);
// Every engine-wide value back to its default.
void RyEngineResetDefaults();
// Start-up's step for the stack files: their integers are big-endian and the hosts
// little-endian, so the byte-stream primitives swap from here on. The test environments and
// fuzz targets that read or write stack files take the same step, so that they read the form
// the engine reads.
void RyEngineSetStackFileByteOrder();
// Makes the engine's objects and runs the mode's start-up.
[[nodiscard]] bool RyEngineInitialize(int32_t argc, RyStringRef *argv, RyStringRef *envp);
// Answers the process's exit code.
int32_t RyEngineShutdown();
// One pass of the main loop: with nothing left to wait for, "shutDown" and the quit flag (and
// false); otherwise a wait of at most a minute for the next event, then the bookkeeping.
bool RyMainLoopIteration();

// The command line, argv[1] on: switches set their flags, every other argument becomes the
// next "$n" global. False after a bad switch, with its message on standard error.
[[nodiscard]] bool RyEngineReadCommandLine(int32_t argc, RyStringRef *argv);
// Makes the next numbered global "$n" hold the argument and keeps it for stack opening.
[[nodiscard]] bool RyEngineAddArgumentGlobal(RyStringRef argument);
// The environment array from "name=value" entries; the first definition of a name wins, an
// entry without "=" is the empty string unless defined, and every name that could be a variable
// name also makes the global "$name".
[[nodiscard]] bool RyEngineBuildEnvironment(RyStringRef *envp);
[[nodiscard]] bool RyEngineStoreEnvironmentEntry(RyArrayRef array, RyStringRef name,
                                                 RyStringRef value, bool make_global);

// What start-up found out.
extern RyStringRef RyExecutablePath;
extern RyStringRef RyApplicationFolder;
extern RyStringRef RyCommandName;
extern RyArrayRef RyCommandArguments;
// Name to value, caseless; null without an environment.
extern RyArrayRef RyEnvironment;
// The arguments that were no switch, "$0" first, kept for opening stacks named on them.
extern RyStringRef *RyStartupArguments;
extern uint32_t RyStartupArgumentCount;
// The numbered globals made so far: counted in 32 bits, so no argument list wraps back to "$0".
extern uint32_t RyNumberedGlobalCount;
// "-display" and "-visualid".
extern RyStringRef RyDisplayName;
extern uint32_t RyVisualId;
// "-files" or RYNOFILES: no file or process access.
extern bool RySecureFlag;
// Off with "-mmap".
extern bool RyMemoryMappedFiles;
// "screennopixmaps" ("-nopixmaps"), the anti-aliased fonts ("-xftoff"), and the shared-memory
// switches: only recorded.
extern bool RyScreenNoPixmaps;
extern bool RyAntialiasedFonts;
extern bool RySharedMemoryOff;
extern bool RySharedMemoryOn;

// The locales comparisons and formats fall back on, and the screen start-up made (null while the
// base serves: without a user interface, or with no platform screen installed).
extern RyLocaleRef RyEnglishLocale;
extern RyLocaleRef RyUserLocale;
extern class RyScreenContext *RyEngineScreen;
// The printer print commands use and the one the screen gave, the same at start-up; and the
// native theme, kept only while a platform look loaded.
extern class RyPrinter *RyCurrentPrinter;
extern class RyPrinter *RySystemPrinter;
extern class RyNativeTheme *RyEngineTheme;
// Makes theme (null for none) the engine's current theme: what the controls draw through, and
// the look they emulate under it (`RyThemeEmulatedLook`), 0 while there is none. The caller
// owns the theme it replaces.
void RyEngineThemeMakeCurrent(RyNativeTheme *theme);

// Set by quit: the code the process ends with, and that the engine is on its way out.
extern int32_t RyExitCode;
extern bool RyExiting;
// The object owed "traceDone" after the debugger's trace; a handle, since it may go first.
extern RyObjectHandle *RyTraceTarget;

// What start-up, the main loop and shut-down ask of the stack layer, which lies above the object
// model and installs these before start-up. Left null, there are no templates, lists or stacks.
struct RyEngineStackHooks
{
    // The templates and the engine's object lists; false fails start-up.
    bool (*create)();
    // Frees what create made.
    void (*free)();
    bool (*has_open_stacks)();
    // Closes every open stack, each close taking it off the list.
    void (*close_all_stacks)();
    // Deletes the stacks awaiting deletion.
    void (*delete_pending_stacks)();
    // The lock flags back to their top-level state.
    void (*reset_lock_state)(bool full);
    // The selection emptied without messages and every undo record freed.
    void (*clear_selection_and_undo)();
    // The sound being played stopped.
    void (*stop_sound)();
};
extern RyEngineStackHooks RyEngineStackLayer;
// The mode's start-up, after everything else: loads and opens the application's stacks. Null
// opens nothing and answers 0; anything else fails start-up.
extern uint32_t (*RyEngineModeStartup)();
// Set by the runtime library while it holds the security library it loads at run time, so that
// shut-down lets it go; null while nothing is loaded.
extern void (*RyEngineSslFinalize)();
