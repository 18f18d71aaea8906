// What the tests of built installers share: running a shell command, and building an installer
// of the sample application with tools/make-installer.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

const std::string kRySource = RY_SOURCE_DIR;
const std::string kRySample = kRySource + "/installer/sample/";

struct RyShellOutcome
{
    int exit_code;
    std::string output;
};

// Runs the shell command and answers its exit code and standard output, without the
// sanitizers' own notes.
inline RyShellOutcome RunShell(const std::string &command)
{
    RyShellOutcome outcome{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        if (std::string(buffer).rfind("==", 0) != 0) outcome.output += buffer;
    int status = pclose(pipe);
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    return outcome;
}

inline std::string Quoted(const std::string &path)
{
    return "'" + path + "'";
}

inline std::string StartupFailure(const std::string &reason)
{
    return "ERROR: Initialization Error: " + reason + "\n";
}

// The builder's command for an installer of the sample application; `payload` is
// "--payload FOLDER" or "--payload-zip ZIP", `options` anything more.
inline std::string SampleInstallerCommand(const std::string &output, const std::string &payload,
                                          const std::string &options = "")
{
    return RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
           RY_MAKE_CAPSULE + " " + payload + " --main-script " + kRySample +
           "Installer.script --aux-script " + kRySample + "InstallerUtilities.script --startup " +
           kRySample + "startup.script --output " + Quoted(output) + " " + options;
}
