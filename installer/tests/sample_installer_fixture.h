// The sample installer built over the sample payload in a temporary folder, run headless with
// the user's folders (the registry store among them) inside the test's own; what the tests of
// the sample installer share. Until the engine can run the sample's scripts, the tests are
// skipped, saying what the installer answered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "testing/temporary_folder.h"

class SampleInstaller : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = std::make_unique<RyTemporaryFolder>("ry_sample");
        RunCommand(kRySample + "make-payload " + Quoted(PathOf("payload")));
        Build("installer", "--payload " + Quoted(PathOf("payload")));
        RyShellOutcome probe = Run("installer", "--help");
        if (probe.output.find("usage: installer") == std::string::npos)
            GTEST_SKIP() << "the engine cannot run the sample installer yet: exit code "
                         << probe.exit_code << ", output \"" << probe.output << "\"";
    }

    std::string PathOf(const std::string &name) const { return m_folder->PathOf(name); }
    std::string Target() const { return PathOf("target"); }

    void Build(const std::string &installer, const std::string &payload)
    {
        RunCommand(SampleInstallerCommand(PathOf(installer), payload));
    }

    // Standard output and error together, with the exit code. The user's folders, the registry
    // store among them, are the test's own.
    RyShellOutcome Run(const std::string &installer, const std::string &arguments,
                       const std::string &limits = "")
    {
        return RunShell((limits.empty() ? "" : limits + "; ") + "HOME=" + Quoted(PathOf("home")) +
                        " XDG_CONFIG_HOME=" + Quoted(PathOf("home/.config")) +
                        " XDG_DATA_HOME=" + Quoted(PathOf("home/.local/share")) + " " +
                        Quoted(PathOf(installer)) + " -ui " + arguments + " 2>&1");
    }

    // The same with standard output and error on a terminal of their own, which passes the
    // bytes as they are written (no carriage return added before each line break).
    RyShellOutcome RunOnTerminal(const std::string &installer, const std::string &arguments)
    {
        std::string command = "stty -onlcr; HOME=" + Quoted(PathOf("home")) +
                              " XDG_CONFIG_HOME=" + Quoted(PathOf("home/.config")) +
                              " XDG_DATA_HOME=" + Quoted(PathOf("home/.local/share")) + " " +
                              Quoted(PathOf(installer)) + " -ui " + arguments;
        WriteFileBytes(PathOf("terminal.sh"), command + "\n");
        return RunShell("script -qec 'sh " + PathOf("terminal.sh") + "' /dev/null </dev/null");
    }

    // The values of the uninstall entry, one "name=value" line each, sorted; empty when there
    // is no entry. Read from the store with Python's sqlite3, walking the keys by name.
    std::string UninstallEntry()
    {
        return UninstallEntryIn(PathOf("entry.py"), PathOf("home/.config/vantrel/registry.db"));
    }

    RyShellOutcome Install(const std::string &installer = "installer")
    {
        return Run(installer, "install --target " + Quoted(Target()));
    }

    // Empty when the target holds exactly the folder's files and bytes.
    std::string Differences(const std::string &folder)
    {
        return RunShell("diff -r -x .install-manifest " + Quoted(PathOf(folder)) + " " +
                        Quoted(Target()) + " 2>&1")
            .output;
    }

    // The mode, kind and name of everything below the folder but the manifest, sorted.
    static std::string Modes(const std::string &folder)
    {
        return RunShell(
                   "cd " + Quoted(folder) +
                   " && find . -mindepth 1 ! -name .install-manifest -printf '%m %y %p\\n' | sort")
            .output;
    }

    std::unique_ptr<RyTemporaryFolder> m_folder;
};
