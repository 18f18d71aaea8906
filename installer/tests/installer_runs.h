// What the tests of built installers share: running a shell command, and building an installer
// of the sample application with tools/make-installer.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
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

// The values of the sample application's uninstall entry in the registry store, one
// "name=value" line each, sorted; empty when there is no entry. Read with Python's sqlite3,
// walking the keys by name, from a script written to script_path.
inline std::string UninstallEntryIn(const std::string &script_path, const std::string &store)
{
    std::ofstream(script_path, std::ios::binary)
        << "import sqlite3, sys, os\n"
           "path = sys.argv[1]\n"
           "if not os.path.exists(path): sys.exit(0)\n"
           "db = sqlite3.connect(path)\n"
           "key = 0\n"
           "for name in ['HKEY_CURRENT_USER', 'Software', 'Microsoft', 'Windows',\n"
           "             'CurrentVersion', 'Uninstall', 'Sample Application']:\n"
           "    row = db.execute('select id from keys where parent = ? and name = ?',\n"
           "                     (key, name)).fetchone()\n"
           "    if row is None: sys.exit(0)\n"
           "    key = row[0]\n"
           "for name, data in sorted(db.execute(\n"
           "        'select name, data from entries where key = ?', (key,))):\n"
           "    print(name + '=' + data.decode('utf-16-le').rstrip('\\0'))\n";
    return RunShell("python3 " + Quoted(script_path) + " " + Quoted(store)).output;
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
