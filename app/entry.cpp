// Program entry. A command line that asks only for the elevated launch service runs that and
// nothing else. Otherwise the foundation, the system layer and the extension VM start, the
// arguments and the environment are captured, the platform and the engine's layers are
// installed, and the engine runs on fibers: one for start-up, then main-loop fibers
// (RyEntryRunMainLoop). A failed start-up is reported and ends the process with -1.
#include <cstdio>
#include <cstdlib>

#include "app/program_entry.h"
#include "controls/field/paragraph.h"
#include "controls/image/image.h"
#include "controls/image/image_pattern.h"
#include "controls/register_kinds.h"
#include "exec/clipboard/pasteboard.h"
#include "exec/engine/engine_hooks.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/system/system.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "graphics/library.h"
#include "installer/installer_startup.h"
#include "installer/internal_verbs.h"
#include "installer/mode_hooks.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/engine_hooks.h"
#include "modules/widget/module.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "objects/system/screen_engine.h"
#include "platform/host/host_environment_block.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_fiber.h"
#include "platform/host/host_files.h"
#include "platform/host/host_interrupt.h"
#include "platform/host/host_mapping.h"
#include "platform/host/host_process.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/desktop_install.h"
#include "platform/linux/elevated_slave.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "stack/core/engine_hooks.h"
#include "statements/statements_install.h"
#include "vm/script.h"
#if defined(RY_SCRIPT_RUNNER)
#include "app/runner/script_runner.h"
#endif

namespace
{

struct StartupRecord
{
    RyEntryArguments *arguments;
    bool success;
};

HostFiber *s_main_fiber = nullptr;

void StartupFiber(void *argument)
{
    StartupRecord &record = *static_cast<StartupRecord *>(argument);
    RyEngineStartupArgs engine = {record.arguments->argc, record.arguments->argv,
                                  record.arguments->envp, nullptr, nullptr};
    record.success = RyEngineStartup(engine);
    HostFiberSwitchTo(s_main_fiber);
}

// The title and the message of a failed start-up, as the build's mode gives them.
[[noreturn]] void ReportStartupError()
{
    RyOwned<RyString> title, message;
    char *title_text = nullptr, *message_text = nullptr;
    uint32_t length = 0;
    if (!RyModeGetStartupErrorTexts(title.out(), message.out()) ||
        !RyStringConvertToNative(title, title_text, length) ||
        !RyStringConvertToNative(message, message_text, length))
        std::exit(-1);
    // Without a screen to show a box, the report goes to standard error either way.
    std::fprintf(stderr, "ERROR: %s: %s\n", title_text, message_text);
    RyMemoryDeallocate(title_text);
    RyMemoryDeallocate(message_text);
    // The font library's set-up is given back on this way out too.
    RyGFinalize();
    std::exit(-1);
}

} // namespace

int main(int argc, char **argv)
{
    HostFileFillClosedStandardStreams();
    RyModeOnEntry();
    HostSetCommandLine(argc, argv);
    char *tail = nullptr;
    if (!RyEntryBuildTail(argc, argv, tail)) return -1;
    bool elevated = RyEntryIsElevatedSlave(tail);
    if (elevated)
    {
        int code = RyElevatedSlaveMain(tail);
        std::free(tail);
        return code;
    }
    std::free(tail);
    RyModeAttachConsole();
    // Tests that run the whole program in a child process arm the host's fault switch through
    // the environment; without the variable this does nothing.
    (void)HostFaultArmFromEnvironment();
    // Without windows the interrupt key is the abort key; without the handler it keeps its
    // default, which ends the process.
    (void)HostInterruptInstall();
    // The graphics library's fonts come up with the foundation: without them text would
    // measure and draw nothing, in windows, printing and off-screen drawing alike.
    if (!RyFoundationStartup() || !RySInitialize() || !RyScriptInitialize() || !RyGInitialize())
        return -1;

    char *module_path = HostGetExecutablePath();
    RyEntryArguments arguments;
    bool captured =
        RyEntryCaptureArguments(argc, argv, module_path != nullptr ? module_path : argv[0],
                                HostEnvironmentGetBlock(), arguments);
    std::free(module_path);
    if (!captured || !HostFiberConvertThread(s_main_fiber)) return -1;

    // The platform beneath the engine: the screen base's engine half, then the desktop of this
    // host with its services, screen, theme, fonts and relaunch.
    RyScreenInstallEngineHooks();
    if (!RyDesktopInstall()) return -1;
    RyStackInstallEngineHooks();
    RyExecInstallEngineHooks();
    RyExtensionInstallEngineHooks();
    RyEngineModuleInstall();
    RyWidgetModuleInstall();
    RyExecInstallStackPaste();
    // The parser makes the nodes of commands, functions and operators through the statements'
    // factories, and "_internal" finds the installer's verbs first.
    RyStatementsInstall();
    RyInstallerInstallInternalVerbs();
    // The control classes that stack files can hold make themselves known to the readers.
    RyControlsRegisterKinds();
    RyParagraphRegisterOperations();
    // Patterns lock the frames of image representations through the image library.
    RyImageRepInstallPatternHooks();
    // Objects whose pattern names an image paint with a pattern the image makes.
    RyImageInstallPatternCacheHooks();
    // The installer's answers to what the engine asks of its deploy mode, in both executables.
    RyInstallerInstallModeHooks();
    // The deploy mode's own start-up is engine start-up's last step: the installer loads the
    // application its executable carries; the script runner, built from the same entry, the
    // script file named first on its command line.
#if defined(RY_SCRIPT_RUNNER)
    RyEngineModeStartup = RyScriptRunnerStartup;
#else
    RyEngineModeStartup = RyInstallerStartup;
#endif
    StartupRecord record = {&arguments, false};
    HostFiber *startup;
    if (!HostFiberCreate(RyEffectiveStackSize, StartupFiber, &record, startup)) return -1;
    HostFiberSwitchTo(startup);
    HostFiberDelete(startup);
    if (!record.success) ReportStartupError();

    if (!RyEntryRunMainLoop(s_main_fiber)) return -1;

    int32_t code = RyEngineShutdown();
    RyEntryReleaseArguments(arguments);
    RyScriptFinalize();
    RyGFinalize();
    RySFinalize();
    RyFoundationShutdown();
    return code;
}
