// Runs a shell command line for a test and answers its exit code with what it printed on
// standard output and standard error. The sanitizers' own notes (lines beginning "==", a fiber
// switch is one) are not the program's output and are left out.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

inline int RyRunCommand(const std::string &command_line, std::string &r_output)
{
    std::string command = command_line + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1000;
    char buffer[256];
    r_output.clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        if (std::string(buffer).rfind("==", 0) != 0) r_output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1001;
}
