// Runs a reference tool (awk, sed, expand, ...) on a file, for comparing the
// editor's output with it byte for byte.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "TestEnv.h"

namespace zvtest {

// The tool's output with the file as its input, or "<failed>". The locale is
// fixed so that the tool's idea of characters does not depend on the machine.
inline std::string RunTool(const std::vector<std::string>& args, const std::string& input, const std::string& output,
                           const char* locale = "C.UTF-8")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {std::string("LC_ALL=") + locale, "PATH=/usr/bin:/bin"};
    std::vector<char*> env;
    for (std::string& e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<failed>";
    return ReadFile(output);
}

} // namespace zvtest
