/*
 * Replaces a file so that readers find either the old content or the new, never a mixture. The
 * bytes go to a temporary file in the same folder, which is synced, closed and then renamed over
 * the target; a reported failure before the rename removes the temporary and leaves the target
 * alone. Once the rename is done the write counts as a success, and folder sync, cleanup of old
 * leftovers and the listener follow. A process-wide fault object can make chosen steps fail or
 * kill the process.
 */
#include "engine/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "files";

AtomicWriteListener& writeListener() {
    static AtomicWriteListener listener = nullptr;
    return listener;
}

AtomicWriteFault*& currentFault() {
    static AtomicWriteFault* fault = nullptr;
    return fault;
}

}  // namespace

// The fault seam: each step of a write asks here first.
class AtomicWriteSteps {
public:
    // False, with errno set, when the step is to fail; never returns when the
    // process is to die at it.
    static bool allow(AtomicWriteFault::Step step) {
        AtomicWriteFault* fault = currentFault();
        if (!fault) return true;
        ++fault->reached_[int(step)];
        // Occurrences count from 1, so 2 lets the first pass through this step succeed and fails
        // the second. With 0, passes are counted but none fails here.
        if (fault->occurrence_ == 0 || fault->step_ != step || fault->reached_[int(step)] != fault->occurrence_)
            return true;
        if (fault->effect_ == AtomicWriteFault::Effect::Kill) ::kill(::getpid(), SIGKILL);
        ++fault->triggered_;
        errno = fault->error_;
        return false;
    }
    static std::size_t chunk() {
        AtomicWriteFault* fault = currentFault();
        return fault ? fault->chunk_ : 0;
    }
};

namespace {

using Step = AtomicWriteFault::Step;

bool writeAll(int fd, const char* data, std::size_t size) {
    const std::size_t chunk = AtomicWriteSteps::chunk();
    while (size > 0) {
        if (!AtomicWriteSteps::allow(Step::Write)) return false;
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // chunk of 0 sets no limit; a chunk of 4 splits 10 bytes into 4, 4 and 2, each asking
        // allow() anew.
        ssize_t n = ::write(fd, data, chunk ? std::min(chunk, size) : size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

void syncFolder(const std::string& folder) {
    if (!AtomicWriteSteps::allow(Step::SyncFolder)) return;  // best effort, as below
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);  // best effort: the rename is done either way
    ::close(dfd);
}

// A process killed between creating its temporary file and renaming it
// leaves ".<name>.tmp-XXXXXX" behind. After a write of <name> has landed,
// such leftovers are removed, but only ones untouched for a minute: a
// younger one may belong to a write still under way in another process.
void removeStaleTemporaries(const std::string& folder, const std::string& base, const std::string& ours) {
    const std::string prefix = "." + base + ".tmp-";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be the prefix plus exactly the six characters that mkostemp() fills in;
        // for "a" that is ".a.tmp-" and 13 characters in total.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = folder + name;
        if (path == ours) continue;
        struct stat st {};
        // lstat() doesn't follow links, so a link with a matching name is left alone. A
        // modification time in the future gives a negative age and is kept too.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < 60) continue;
        if (::unlink(path.c_str()) == 0) logLine(kTag, "Removed %s, left by an interrupted write", path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

AtomicWriteFault::AtomicWriteFault(Step step, int occurrence, Effect effect, int error)
    : step_(step), occurrence_(occurrence), effect_(effect), error_(error), previous_(currentFault()) {
    // Faults nest: the newest is in force, and its destructor puts the previous one back, so they
    // must be destroyed in reverse order of creation.
    currentFault() = this;
}

AtomicWriteFault::AtomicWriteFault(Stage stage, std::size_t bytes)
    : staged_(true), stage_(stage), bytes_(bytes), previous_(currentFault()) {
    currentFault() = this;
}

AtomicWriteFault::~AtomicWriteFault() { currentFault() = previous_; }

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/') {
        logLine(kTag, "Atomic write: not a file path: \"%s\"", path.c_str());
        return false;
    }
    const size_t slash = path.rfind('/');
    // The folder keeps its slash, so names can be appended directly: "a/b.txt" gives "a/" and
    // "b.txt". Without a slash it stays empty, and the folder helpers open "." instead.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // Made beside the target because rename() can't cross file systems.
    std::string tmpl = folder + "." + base + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = AtomicWriteSteps::allow(Step::Open) ? ::mkostemp(name.data(), O_CLOEXEC) : -1;
    if (fd < 0) {
        logLine(kTag, "Can't write %s: can't create a temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string tmp(name.data());

    // For failures while the descriptor is still open. The error comes in as a value, taken before
    // close() and unlink() can change errno; 0 stands for an injected fault.
    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        logLine(kTag, "Can't write %s: %s: %s", path.c_str(), what, err ? std::strerror(err) : "injected fault");
        return false;
    };

    struct stat st {};
    // mkostemp() creates the file for its owner alone, so an existing target's permission bits are
    // copied over; otherwise the rename would change them.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);

    AtomicWriteFault* fault = currentFault();
    if (fault && fault->staged_ && fault->stage_ == AtomicWriteFault::Stage::AfterBytes) {
        std::size_t n = std::min(fault->bytes_, bytes.size());
        if (!writeAll(fd, bytes.data(), n)) return fail("write failed", errno);
        ++fault->triggered_;
        return fail("write interrupted", 0);
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) return fail("write failed", errno);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (!AtomicWriteSteps::allow(Step::Sync) || ::fsync(fd) != 0) return fail("sync failed", errno);
    if (fault && fault->staged_ && fault->stage_ == AtomicWriteFault::Stage::BeforeRename) {
        ++fault->triggered_;
        return fail("rename skipped", 0);
    }
    // The descriptor is closed whatever the step says: a failed close still
    // releases it.
    const bool closeAllowed = AtomicWriteSteps::allow(Step::Close);
    // Saved now, since close() may overwrite errno. From here on fail() can't be used, as it would
    // close the descriptor again.
    const int closeError = closeAllowed ? 0 : errno;
    if (::close(fd) != 0 || !closeAllowed) {
        int err = closeAllowed ? errno : closeError;
        ::unlink(tmp.c_str());
        logLine(kTag, "Can't write %s: close failed: %s", path.c_str(), std::strerror(err));
        return false;
    }
    if (!AtomicWriteSteps::allow(Step::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        logLine(kTag, "Can't write %s: rename failed: %s", path.c_str(), std::strerror(err));
        return false;
    }
    syncFolder(folder);
    removeStaleTemporaries(folder, base, tmp);
    // Reached just after a successful rename, so the listener doesn't hear of failed writes.
    if (AtomicWriteListener listener = writeListener()) listener(path);
    return true;
}

void setAtomicWriteListener(AtomicWriteListener listener) { writeListener() = listener; }

}  // namespace engine
