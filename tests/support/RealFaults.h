#pragma once
// Real faults for the stores' tests: a child process that dies where it is
// told (or is killed from outside), a file-size limit and a small memory
// file system for a full disk, and a folder that its owner can't write to
// even when the tests run as root.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/AtomicFile.h"

// A check inside a child process: the child says what failed and exits 1.
#define CHILD_CHECK(condition)                                                                \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "child check failed: %s (line %d)\n", #condition, __LINE__); \
            return 1;                                                                         \
        }                                                                                     \
    } while (0)

namespace testsupport {

// A child's exit code for "this fault can't be made here".
constexpr int kChildSkip = 77;

// The steps of an atomic write, and what the one log line of a failed one says.
struct AtomicWriteStep {
    engine::AtomicWriteFault::Step step;
    const char* name;
    const char* logged;  // null for the folder sync: best effort, the write is done
};
inline constexpr AtomicWriteStep kAtomicWriteSteps[] = {
    {engine::AtomicWriteFault::Step::Open, "open", "can't create a temporary file"},
    {engine::AtomicWriteFault::Step::Write, "write", "write failed"},
    {engine::AtomicWriteFault::Step::Sync, "fsync", "sync failed"},
    {engine::AtomicWriteFault::Step::Close, "close", "close failed"},
    {engine::AtomicWriteFault::Step::Rename, "rename", "rename failed"},
    {engine::AtomicWriteFault::Step::SyncFolder, "folder sync", nullptr},
};

// How a child ended.
struct ChildEnd {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;  // the signal that killed it, or 0
    bool killedBy(int s) const { return !exited && signal == s; }
};

inline ChildEnd waitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

// Runs `body` in a child process; its return value is the exit code. The
// child leaves with _exit, so nothing of the test process (gtest's state,
// static destructors) runs twice.
inline pid_t startChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}
inline ChildEnd runChild(const std::function<int()>& body) { return waitChild(startChild(body)); }

// A full disk for this process: files can't grow past `bytes`, and a write
// that would gets EFBIG instead of the signal (as ENOSPC would come on a
// full disk). Call in a child only: it can't be undone.
inline void limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
        bytes, bytes
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// A memory file system of `bytes` mounted on `folder`, seen by this process
// only (a mount namespace of its own, gone with the process). Call in a
// child; false where mounting isn't allowed.
inline bool mountSmallDisk(const std::string& folder, size_t bytes) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Root writes into a folder of mode 0555 anyway (CAP_DAC_OVERRIDE). Drops
// the capabilities that bypass file modes from this process's effective
// set, so that chmod means what it says; true when modes now hold. Call in
// a child.
inline bool honourFileModes() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace testsupport
