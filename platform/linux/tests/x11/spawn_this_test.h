// The other process of a test that needs two: this test program started again, running only the
// test named, with one more environment variable telling that test what to do.
#pragma once

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

// Answers the child's pid, 0 when it could not be started.
inline pid_t SpawnThisTest(const std::string &test, std::string variable)
{
    std::string filter = "--gtest_filter=" + test;
    std::vector<char *> environment;
    for (char **entry = environ; *entry != nullptr; entry++)
        environment.push_back(*entry);
    environment.push_back(variable.data());
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char *arguments[] = {self, filter.data(), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, self, nullptr, nullptr, arguments, environment.data()) == 0 ? child
                                                                                           : 0;
}
