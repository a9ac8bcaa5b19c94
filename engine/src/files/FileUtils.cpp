/*
 * Turns resource names into paths, reads the files behind them and picks the folder the program
 * writes to. A relative name is refused if it climbs out, then tried in the search folders in
 * order and last in the resource root; hits are remembered in cache_. An absolute path skips that
 * lookup. mutex_ guards the root, the search lists, the cache, the read limit and the writable
 * folder, and is released before file contents are read. Changing the root or the search paths
 * empties the cache.
 */
#include "engine/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "files";
constexpr const char* kAppFolder = "zandrel";

bool isAbsolute(std::string_view p) { return !p.empty() && p.front() == '/'; }

// A lone "/" is left as it is, since stripping it would turn the root into an empty, relative
// path.
std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The buffer doubles from 4096 bytes while getcwd reports ERANGE; the last try has 2 MiB. On
// failure the result is ".", so callers get a usable path, though a relative one.
std::string currentDirectory() {
    std::vector<char> buf(4096);
    while (true) {
        if (::getcwd(buf.data(), buf.size())) return buf.data();
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
}

// Splits on '/', folding "." and empty segments and resolving "..". `depth`
// goes negative when a ".." climbs above the start.
std::vector<std::string_view> foldSegments(std::string_view path, int& lowestDepth) {
    // The segments are views into `path`, which must outlive them. For "a/../../b" the depth runs
    // 1, 0, -1, 0: the result is "..", "b" and lowestDepth is -1, although the path ends at depth
    // 0. That is why the lowest point is reported and not the last.
    std::vector<std::string_view> out;
    int depth = 0;
    lowestDepth = 0;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view seg = path.substr(i, j - i);
        if (seg.empty() || seg == ".") {
            // nothing
        } else if (seg == "..") {
            --depth;
            if (depth < lowestDepth) lowestDepth = depth;
            // A ".." cancels the name before it; with no name left to cancel it is kept, so
            // "../../a" stays whole.
            if (!out.empty() && out.back() != "..") out.pop_back();
            else out.push_back(seg);
        } else {
            ++depth;
            out.push_back(seg);
        }
        i = j + 1;
    }
    return out;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils::FileUtils() : resourceRoot_(stripTrailingSlashes(currentDirectory())) {}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// ---------------------------------------------------------------------------
// Lexical helpers

std::string FileUtils::normalize(std::string_view path) {
    // The depth isn't used here: a relative path may keep its leading "..". "a//b/./../c" becomes
    // "a/c", and "a/.." becomes ".".
    int lowest = 0;
    auto segs = foldSegments(path, lowest);
    std::string out = isAbsolute(path) ? "/" : "";
    for (size_t i = 0; i < segs.size(); ++i) {
        if (isAbsolute(path) && segs[i] == "..") continue;  // "/.." is "/"
        if (!out.empty() && out.back() != '/') out += '/';
        out += segs[i];
    }
    if (out.empty()) out = isAbsolute(path) ? "/" : ".";
    return out;
}

// Joins by text alone, without asking the filesystem. "img/../a.png" in "res/" gives "res/a.png";
// "a/../../res/b" is refused even though it would come back, because it passes above the folder. A
// name that folds to nothing gives the folder itself.
std::optional<std::string> FileUtils::joinInside(const std::string& folder, std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    if (isAbsolute(name)) return std::nullopt;
    int lowest = 0;
    auto segs = foldSegments(name, lowest);
    // Past this check the segments hold no "..", so appending them can't leave the folder.
    if (lowest < 0) return std::nullopt;
    // An empty folder is the current one: the result stays relative (a
    // leading '/' here would turn "a.png" into "/a.png" at the filesystem root).
    std::string out = stripTrailingSlashes(folder);
    for (auto s : segs) {
        if (!out.empty() && out.back() != '/') out += '/';
        out += s;
    }
    return out;
}

// The slash stays on the result, so a file name can be appended directly; a path without a slash
// gives "", the current folder.
std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

// ---------------------------------------------------------------------------
// Resources

void FileUtils::setResourceRoot(const std::string& folder) {
    std::string root = folder.empty()       ? currentDirectory()
                       : isAbsolute(folder) ? folder
                                            : currentDirectory() + "/" + folder;
    root = stripTrailingSlashes(normalize(root));
    std::vector<std::string> paths;
    {
        std::lock_guard lock(mutex_);
        resourceRoot_ = root;
        // A copy is needed: setSearchPaths clears searchPaths_ before it walks its argument. It
        // also takes mutex_ itself, so it is called after this block has released the lock.
        paths = searchPaths_;
    }
    setSearchPaths(paths);  // relative entries follow the new root
}

std::string FileUtils::resourceRoot() const {
    std::lock_guard lock(mutex_);
    return resourceRoot_;
}

// searchPaths_ keeps the entries as given and searchFolders_ the folders they stand for, index by
// index. The given form is what lets setResourceRoot resolve relative entries again. A refused
// entry is dropped from both lists and the rest still count.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    searchFolders_.clear();
    for (const std::string& p : paths) {
        std::string folder;
        if (p.find('\0') != std::string::npos) {
            logLine(kTag, "Refusing search path with a NUL byte");
            continue;
        }
        if (isAbsolute(p)) {
            folder = stripTrailingSlashes(normalize(p));
        } else {
            auto joined = joinInside(resourceRoot_, p);
            if (!joined) {
                logLine(kTag, "Refusing search path \"%s\": it leaves the resources root", p.c_str());
                continue;
            }
            folder = stripTrailingSlashes(*joined);
        }
        searchPaths_.push_back(p);
        searchFolders_.push_back(folder);
    }
    // Cached paths were found through the old folders and might now be shadowed by another file.
    cache_.clear();
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

// Call with mutex_ held. There are three outcomes: nullopt for a refused name, an empty string for
// one not found, and otherwise a path. An absolute path comes back without a look at the disk, so
// its file may not exist.
std::optional<std::string> FileUtils::resolveLocked(const std::string& name) const {
    if (name.empty()) return std::string();  // nothing by that name
    if (name.find('\0') != std::string::npos) {
        logLine(kTag, "Refusing file name with a NUL byte");
        return std::nullopt;
    }
    if (isAbsolute(name)) return name;  // the program's own path, not a resource name
    int lowest = 0;
    foldSegments(name, lowest);
    if (lowest < 0) {
        logLine(kTag, "Refusing file name \"%s\": it leaves the resource folders", name.c_str());
        return std::nullopt;
    }
    // Hits are cached but misses are not, so a file that appears later is found without a purge. A
    // cached path isn't checked again here.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    for (const std::string& folder : searchFolders_) {
        auto candidate = joinInside(folder, name);
        if (candidate && isRegularFile(*candidate)) {
            cache_.emplace(name, *candidate);
            return candidate;
        }
    }
    auto candidate = joinInside(resourceRoot_, name);
    if (candidate && isRegularFile(*candidate)) {
        cache_.emplace(name, *candidate);
        return candidate;
    }
    return std::string();  // not found: not an error
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // A refused name and a missing file look the same to the caller: both give "".
    return resolveLocked(name).value_or(std::string());
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    // The path may be absolute or cached, and neither was checked against the disk just now, so
    // the file is tested again.
    return !full.empty() && isRegularFile(full);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::setMaxReadSize(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    maxReadSize_ = bytes;
}

std::size_t FileUtils::maxReadSize() const {
    std::lock_guard lock(mutex_);
    return maxReadSize_;
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string full;
    std::size_t limit = 0;
    {
        // The path and the limit are taken under one lock; the read itself runs without it, so a
        // slow disk doesn't hold up other threads' lookups.
        std::lock_guard lock(mutex_);
        auto resolved = resolveLocked(name);
        if (!resolved) return std::nullopt;  // refused, already logged
        full = *resolved;
        limit = maxReadSize_;
    }
    auto data = full.empty() ? std::nullopt : readFileBytes(full, limit);
    // A file that is there but couldn't be read has had its reason logged by readFileBytes, so
    // this message is kept for a missing one.
    if (!data && (full.empty() || !isRegularFile(full))) logLine(kTag, "File not found: %s", name.c_str());
    return data;
}

std::optional<std::vector<std::uint8_t>> FileUtils::readFileBytes(const std::string& full, std::size_t limit) {
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is left to the caller to report, as for some callers it is no error.
        if (errno != ENOENT) logLine(kTag, "Can't open %s: %s", full.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Asking the open descriptor, not the path, makes sure that the type and size belong to the
    // file being read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logLine(kTag, "Not a regular file: %s", full.c_str());
        ::close(fd);
        return std::nullopt;
    }
    if (std::uint64_t(st.st_size) > limit) {
        logLine(kTag, "File too large (%lld bytes, limit %zu): %s", (long long)st.st_size, limit, full.c_str());
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    // The size is a hint for the allocation; the loop reads to the end of the file, which may have
    // shrunk or grown since.
    data.reserve(size_t(st.st_size));
    std::uint8_t chunk[65536];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            logLine(kTag, "Read error in %s: %s", full.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + size_t(n) > limit) {  // the file grew while read
            logLine(kTag, "File too large (limit %zu): %s", limit, full.c_str());
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

// Takes the path as it stands, with no search folders and no cache; getStringFromFile is the form
// that goes through the lookup.
std::optional<std::string> FileUtils::readFile(const std::string& path, std::size_t limit) {
    auto data = readFileBytes(path, limit);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

// ---------------------------------------------------------------------------
// The writable folder

void FileUtils::setWritablePath(const std::string& folder) {
    std::string path;
    // An empty folder clears the setting, and getWritablePath then falls back to the default.
    // Otherwise the stored path ends in '/', because callers append file names to it.
    if (!folder.empty()) {
        path = isAbsolute(folder) ? folder : currentDirectory() + "/" + folder;
        path = stripTrailingSlashes(normalize(path));
        if (path != "/") path += '/';
    }
    std::lock_guard lock(mutex_);
    writablePath_ = path;
}

std::string FileUtils::defaultWritablePath() {
    // XDG: $XDG_DATA_HOME only counts when it is an absolute path.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && isAbsolute(xdg)) {
        base = xdg;
    } else {
        // The order is HOME, the user's passwd entry, then /tmp. With HOME=/home/u the result is
        // "/home/u/.local/share/zandrel/".
        const char* home = std::getenv("HOME");
        std::string h = (home && isAbsolute(home)) ? home : "";
        if (h.empty()) {
            if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && isAbsolute(pw->pw_dir)) h = pw->pw_dir;
        }
        if (h.empty()) h = "/tmp";
        base = stripTrailingSlashes(h) + "/.local/share";
    }
    return stripTrailingSlashes(normalize(base)) + "/" + kAppFolder + "/";
}

// Creates the folder when it is missing, and returns the path even if that fails; the caller then
// learns of it when its own write fails.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path = writablePath_;
    }
    if (path.empty()) path = defaultWritablePath();
    if (!isDirectoryExist(path) && !createDirectories(path)) {
        // Read at once, because the calls below may change errno.
        const int error = errno;
        // Said once per folder: every store asks for the folder again.
        std::lock_guard lock(mutex_);
        if (reportedFolder_ != path) {
            reportedFolder_ = path;
            logLine(kTag, "Can't create the writable folder %s (%s): settings and records will not be kept",
                    path.c_str(), std::strerror(error));
        }
    }
    return path;
}

// Makes the missing folders from the top down: for "/a/b" first "/a", then "/a/b". Folders made
// before a failure are left in place.
bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string p = stripTrailingSlashes(path);
    if (isDirectoryExist(p)) return true;
    size_t pos = 1;
    while (true) {
        size_t slash = p.find('/', pos);
        std::string prefix = slash == std::string::npos ? p : p.substr(0, slash);
        if (!prefix.empty() && !isDirectoryExist(prefix)) {
            // EEXIST is accepted since another process may have made the folder just now. If
            // something other than a folder is in the way, the check at the end returns false.
            // Mode 0700 keeps the folders to the user.
            if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return isDirectoryExist(p);
}

// False also when there was no such file; errno then holds the reason.
bool FileUtils::removeFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

}  // namespace engine
