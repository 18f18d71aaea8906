// Start-up: defaults first, then the command line, then the engine's objects, then the mode.
// Every object start-up makes is checked as it is made: one that cannot be had fails start-up
// with a reason in "the result", never leaves a null for later code to trip on.
#include "objects/engine/startup.h"

#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/text/locale.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/patterns.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_hooks.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "objects/engine/legacy_settings.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/open_tables.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/state.h"
#include "objects/io/primitives.h"
#include "objects/network/network_settings.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "objects/system/clipboard.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/printer.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/secure_mode_mask.h"
#include "script/variable.h"
#include "stack/window/engine_view.h"

RyStringRef RyExecutablePath = nullptr;
RyStringRef RyApplicationFolder = nullptr;
RyStringRef RyCommandName = nullptr;
RyArrayRef RyCommandArguments = nullptr;
RyArrayRef RyEnvironment = nullptr;
RyStringRef *RyStartupArguments = nullptr;
uint32_t RyStartupArgumentCount = 0;
uint32_t RyNumberedGlobalCount = 0;
RyStringRef RyDisplayName = nullptr;
uint32_t RyVisualId = 0;
bool RySecureFlag = false;
bool RyMemoryMappedFiles = true;
bool RyScreenNoPixmaps = false;
bool RyAntialiasedFonts = true;
bool RySharedMemoryOff = false;
bool RySharedMemoryOn = false;
int32_t RyExitCode = 0;
bool RyExiting = false;
RyObjectHandle *RyTraceTarget = nullptr;
RyEngineStackHooks RyEngineStackLayer = {};
uint32_t (*RyEngineModeStartup)() = nullptr;
void (*RyEngineSslFinalize)() = nullptr;

RyLocaleRef RyEnglishLocale = nullptr;
RyLocaleRef RyUserLocale = nullptr;
RyScreenContext *RyEngineScreen = nullptr;
RyPrinter *RyCurrentPrinter = nullptr;
RyPrinter *RySystemPrinter = nullptr;
RyNativeTheme *RyEngineTheme = nullptr;

namespace
{

// The reason start-up stops, in "the result" for the program entry to report.
bool Fail(const char *reason)
{
    RyOwned<RyString> text;
    if (RyTheResult != nullptr && RyStringCreateWithCString(reason, text.out()))
        (void)RyTheResult->SetValue(RyValueOf(text.get()));
    return false;
}

template <typename T> void Release(T *&x_value)
{
    if (x_value != nullptr) RyValueRelease(x_value);
    x_value = nullptr;
}

// The folder part of a path with forward slashes, without the last slash.
bool FolderOf(RyStringRef path, RyStringRef &r_folder)
{
    uint32_t slash;
    if (!RyStringLastIndexOfChar(path, '/', RyStringGetLength(path), kRyStringOptionExact, slash))
        slash = 0;
    return RyStringCopySubstring(path, {0, slash}, r_folder);
}

// The command arguments array: argv[1..] at indexes 1..
bool MakeCommandArguments(int32_t argc, RyStringRef *argv)
{
    RyOwned<RyArray> arguments;
    if (!RyArrayCreateMutable(arguments.out())) return false;
    for (int32_t i = 1; i < argc; i++)
        if (!RyArrayStoreValueAtIndex(arguments, i, RyValueOf(argv[i]))) return false;
    Release(RyCommandName);
    Release(RyCommandArguments);
    RyCommandName = argc > 0 ? RyValueRetain(argv[0]) : RyValueRetain(kRyEmptyString);
    RyCommandArguments = arguments.take();
    return true;
}

// RYNOFILES turns every restriction on unless its value begins with "0".
void ApplyNoFiles()
{
    if (RyEnvironment == nullptr) return;
    RyOwned<RyName> key;
    RyValueRef value;
    if (!RyNameCreateWithNativeChars("RYNOFILES", 9, key.out()) ||
        !RyArrayFetchValue(RyEnvironment, false, key, value))
        return;
    RyStringRef text = RyValueAs<RyString>(value);
    if (RyStringGetLength(text) > 0 && RyStringGetCharAtIndex(text, 0) == '0') return;
    RySecureFlag = true;
    RySecureModeMask = kRySecureModeAll;
}

// The platform's screen when the engine has a user interface; without one installed, the base
// serves as it does without a user interface.
bool OpenScreen()
{
    if (RyNoUI || RyPlatformScreenCreate == nullptr) return true;
    RyScreenContext *screen = RyPlatformScreenCreate();
    if (screen == nullptr) return Fail("out of memory");
    if (!screen->Open())
    {
        delete screen;
        return Fail("can't open the screen");
    }
    RyEngineScreen = screen;
    RyScreenContextSet(screen);
    return true;
}

// A platform look that loads becomes the engine's theme; otherwise only its look-and-feel
// number is kept. Without a platform theme installed the theme without colours stands in.
bool CreateTheme()
{
    RyNativeTheme *theme = RyNativeThemeMake();
    if (theme == nullptr) return Fail("out of memory");
    if (theme->Load())
    {
        RyEngineThemeMakeCurrent(theme);
        RyLookAndFeel = theme->GetLookAndFeel();
        return true;
    }
    if (theme->GetLookAndFeel() == kRyLookWindows95) RyLookAndFeel = kRyLookWindows95;
    delete theme;
    return true;
}

bool CreatePrinter()
{
    RyPrinter *printer = RyScreenContextGet().CreatePrinter();
    if (printer == nullptr) return Fail("out of memory");
    printer->Reset();
    RyCurrentPrinter = RySystemPrinter = printer;
    return true;
}

} // namespace

void RyEngineThemeMakeCurrent(RyNativeTheme *theme)
{
    RyEngineTheme = theme;
    RyNativeThemeSet(theme);
    // Every themed-drawing check reads this, so it must follow the theme both ways.
    RyThemeEmulatedLook = theme != nullptr ? theme->GetLookAndFeel() : 0;
}

void RyEngineResetDefaults()
{
    RyQuitFlag = 0;
    RyQuitting = false;
    RyExiting = false;
    RyExitCode = 0;
    RyWaitDepth = 0;
    RyPendingActions = 0;
    RyPendingInterrupt = false;
    RyAllowInterrupts = true;
    RyIdleRate = 200;
    RySyncRate = 20;
    RyMoveSpeed = 200;
    RyRecursionCheck = true;
    RyRecursionLimit = 400000;
    RyNoUI = false;
    RySecureFlag = false;
    RySecureModeMask = 0;
    RyMemoryMappedFiles = true;
    RyScreenNoPixmaps = false;
    RyAntialiasedFonts = true;
    RySharedMemoryOff = false;
    RySharedMemoryOn = false;
    Release(RyDisplayName);
    RyVisualId = 0;
    RyLockMessages = false;
    RyLockErrorDialogs = false;
    RyExitToTop = false;
    RyErrorLock = 0;
    RyTryDepth = 0;
    RyGrid = true;
    RyGridSize = 4;
    RySocketTimeoutInterval = 10;
    RyNetworkSettingsReset();
    RyNumberedGlobalCount = 0;
    // Start-up sets it once the engine's tables exist.
    (void)RyIOByteOrderSwitch(false);
    RyEventHooksClear();
    RyObjectHandle::AssignFromObject(RyTraceTarget, nullptr);
    RyDebugResetState();
    RyLegacySettingsReset();
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
    RyObjectHandle::AssignFromObject(RyErrorDialogObject, nullptr);
    if (RyEngineRuntime.reset_defaults != nullptr) RyEngineRuntime.reset_defaults();
}

void RyEngineSetStackFileByteOrder()
{
    (void)RyIOByteOrderSwitch(true);
}

bool RyEngineStartup(const RyEngineStartupArgs &args)
{
    RyEngineResetDefaults();
    if (!RyPredefinedNamesInitialize()) return false;
    RyEventQueueInitialize();
    RyEngineSetStackFileByteOrder();
    // No object is open yet, so no pattern is in use.
    RyPatternCacheClear();
    if (!RySystemServicesInitialize()) return false;
    if (args.argc < 1 || args.argv == nullptr || args.argv[0] == nullptr) return false;
    RyExecutablePath = RyValueRetain(args.argv[0]);
    if (args.application_folder != nullptr)
        RyApplicationFolder = RyValueRetain(args.application_folder);
    else if (!FolderOf(RyExecutablePath, RyApplicationFolder))
        return false;
    RyOwned<RyString> english;
    if (!RyStringCreateWithCString("en_US", english.out()) ||
        !RyLocaleCreateWithName(english, RyEnglishLocale) || !RyLocaleCreateForUser(RyUserLocale))
        return false;
    // The variables exist before the first "$" global is made.
    if (!RyEngineGlobalsInitialize()) return false;
    if (!RyEngineAddArgumentGlobal(args.argv[0]) || !RyEngineReadCommandLine(args.argc, args.argv))
        return false;
    return RyEngineInitialize(args.argc, args.argv, args.envp);
}

bool RyEngineInitialize(int32_t argc, RyStringRef *argv, RyStringRef *envp)
{
    if (RyParseErrors == nullptr) RyParseErrors = new (std::nothrow) RyDiagnosticList;
    if (RyExecErrors == nullptr) RyExecErrors = new (std::nothrow) RyDiagnosticList;
    if (RyParseErrors == nullptr || RyExecErrors == nullptr) return Fail("out of memory");
    if (RyTheResult == nullptr && !RyEngineGlobalsInitialize()) return false;
    RyUtilitiesInitialize();
    if (!RyEngineBuildEnvironment(envp)) return Fail("can't read the environment");
    ApplyNoFiles();
    if (!MakeCommandArguments(argc, argv)) return Fail("out of memory");
    if (!RyDeletionPoolsInitialize()) return Fail("out of memory");
    // The dispatch root owns the main stacks and ends every message path.
    if (RyDispatcher == nullptr)
    {
        RyDispatcher = new (std::nothrow) RyDispatch;
        if (RyDispatcher == nullptr) return Fail("out of memory");
    }
    if (RyEngineDefaultContext == nullptr)
    {
        RyEngineDefaultContext = new (std::nothrow) RyExecContext(RyDispatcher);
        if (RyEngineDefaultContext == nullptr) return Fail("out of memory");
    }
    if (RyEngineStackLayer.create != nullptr && !RyEngineStackLayer.create())
        return Fail("can't create the engine's templates and lists");
    RyScreenContextGet().SetupPixelScaling();
    if (!OpenScreen()) return false;
    // After the screen: with a display open the boards are the X selections.
    if (!RyClipboardsCreate()) return Fail("out of memory");
    // The screen now in effect decides the scaling.
    RyScreenContextGet().SetupPixelScaling();
    // Open, the root holds the font that stacks drawing with their owner's font share.
    (void)RyDispatcher->Open();
    if (!CreateTheme() || !CreatePrinter()) return false;
    if (RyEngineWidgets.create_router != nullptr && !RyEngineWidgets.create_router())
        return Fail("out of memory");
    if (RyEngineExtensions.initialize != nullptr && !RyEngineExtensions.initialize())
        return Fail("can't initialize the extensions");
    RyTheResult->Clear();
    uint32_t mode = RyEngineModeStartup != nullptr ? RyEngineModeStartup() : 0;
    return mode == 0;
}
