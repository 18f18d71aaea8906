// A process of a built installer with pipes on its standard input and output, so that a test
// can read its lines as they come and answer them: cancel it, or close its input. The
// sanitizers' own notes go to files of their own, since a back end's standard error reaches
// the pages' reader with its output.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

class RyBackEndRun
{
  public:
    // Runs the program with the arguments and, on top of this process's environment, the
    // "NAME=value" settings; its standard error goes to the file.
    RyBackEndRun(const std::vector<std::string> &arguments,
                 const std::vector<std::string> &settings, const std::string &errors)
    {
        // A back end that ended early must not end the test through its closed input.
        signal(SIGPIPE, SIG_IGN);
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        std::vector<char *> argv, envp;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        // A setting replaces the variable of its name.
        for (char **entry = environ; *entry != nullptr; entry++)
        {
            std::string name(*entry, std::strcspn(*entry, "="));
            bool replaced = false;
            for (const std::string &setting : settings)
                replaced = replaced || setting.compare(0, name.size() + 1, name + "=") == 0;
            if (!replaced) envp.push_back(*entry);
        }
        for (const std::string &setting : settings)
            envp.push_back(const_cast<char *>(setting.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = fdopen(output[0], "r");
    }
    RyBackEndRun(const RyBackEndRun &) = delete;
    RyBackEndRun &operator=(const RyBackEndRun &) = delete;
    ~RyBackEndRun()
    {
        CloseInput();
        if (m_output != nullptr) fclose(m_output);
        if (m_pid > 0 && m_code == -1) (void)Wait();
    }

    bool Started() const { return m_pid > 0 && m_output != nullptr; }
    int Id() const { return m_pid; }
    void Kill()
    {
        if (m_pid > 0 && m_code == -1) kill(m_pid, SIGKILL);
    }

    // The next line without its line feed; false at the end of the output.
    bool ReadLine(std::string &r_line)
    {
        r_line.clear();
        for (int c; (c = fgetc(m_output)) != EOF;)
        {
            if (c == '\n') return true;
            r_line += char(c);
        }
        return !r_line.empty();
    }

    void Send(const std::string &bytes)
    {
        if (m_input < 0) return;
        EXPECT_EQ(write(m_input, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseInput()
    {
        if (m_input >= 0) close(m_input);
        m_input = -1;
    }

    // The exit code, once the process has ended.
    int Wait()
    {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
        return m_code;
    }

  private:
    pid_t m_pid = -1;
    int m_input = -1;
    FILE *m_output = nullptr;
    int m_code = -1;
};
