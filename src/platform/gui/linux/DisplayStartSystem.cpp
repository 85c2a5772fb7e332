#include "platform/gui/DisplayStartSystem.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

extern char** environ;

namespace platform {

void StartProgramAgain(const std::vector<std::string>& arguments, const std::string& variable,
                       const std::string& value)
{
    std::vector<std::string> environment;
    const std::string prefix = variable + "=";
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            environment.emplace_back(*entry);
    }
    environment.push_back(prefix + value);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execve("/proc/self/exe", argv.data(), envp.data());
    if (!words.empty()) {
        environ = envp.data();
        ::execvp(argv[0], argv.data());
    }
}

void IgnoreBrokenConnections()
{
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace platform
