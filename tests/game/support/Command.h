#pragma once
// Runs one of the project's programs (built next to the test executable) with
// an argument vector, no shell, and collects its exit status, standard
// output and standard error.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct CommandResult {
    int status = -1;  // exit status, -1 when the program didn't exit normally
    std::string out, err;
};

// The folder of the running test executable (build/bin).
inline std::string binaryFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return std::filesystem::path(path).parent_path().string();
}

// The path of a program built beside the tests ("" when it isn't there).
inline std::string builtProgram(const std::string& name) {
    std::string p = binaryFolder() + "/" + name;
    return ::access(p.c_str(), X_OK) == 0 ? p : "";
}

inline std::string readWhole(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
        std::fclose(f);
    }
    return text;
}

// Standard output and error go to files in `scratch` (a folder of the test).
inline CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                                const std::string& scratch, const std::vector<std::string>& extraEnv = {}) {
    CommandResult result;
    const std::string outPath = scratch + "/command.out", errPath = scratch + "/command.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The process's environment, with the extra "NAME=value" entries replacing
    // (or adding) their names; "NAME=" alone removes the variable.
    std::vector<std::string> envStrings;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnv) replaced = replaced || nameOf(extra) == nameOf(entry);
        if (!replaced) envStrings.push_back(entry);
    }
    for (const auto& extra : extraEnv)
        if (extra.size() > nameOf(extra).size()) envStrings.push_back(extra);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int wstatus = 0;
        if (::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readWhole(outPath);
    result.err = readWhole(errPath);
    return result;
}

}  // namespace testsupport
