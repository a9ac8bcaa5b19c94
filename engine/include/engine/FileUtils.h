#pragma once
// Where the engine finds its files and where it may write.
//
// Read-only resources live under one resources root (a folder). Names such as
// "maps/Description.csv" are looked up along an ordered list of search paths
// (relative entries are folders under the resources root, absolute entries
// are folders of their own), then in the resources root itself. The first
// existing regular file wins; its full path is cached until the search paths
// or the root change.
//
// Relative names come from data (tables, maps, sheets): one that would climb
// out of the folder it is joined to ("../x", "a/../../x", "./../x") or that
// holds a NUL byte (a name that reads differently as a C string) is refused
// with a log line and an empty result. Absolute paths are the program's own
// (the writable folder, a folder from the command line): they pass through
// unchanged.
//
// The writable folder is the player's own: the one set from the command line
// (setWritablePath), else $XDG_DATA_HOME/zandrel/, else ~/.local/share/zandrel/.
// It is created on first use.
//
// One process-wide instance serves the engine and the game (getInstance());
// tests may build instances of their own. All members may be called from any
// thread; the main thread is the usual caller.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Whole-file reads larger than this are refused (64 MiB by default).
    static constexpr std::size_t kDefaultMaxReadSize = 64u * 1024u * 1024u;

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    static FileUtils& getInstance();

    // --- Resources -------------------------------------------------------
    // The folder that relative search paths and bare names are relative to.
    // A relative argument is taken relative to the current directory. Clears
    // the lookup cache.
    void setResourceRoot(const std::string& folder);
    std::string resourceRoot() const;

    // Replaces the search paths as a whole, in order (first wins). Entries
    // are relative to the resources root unless absolute; an entry that
    // climbs out of the root is dropped with a log line. Clears the cache.
    void setSearchPaths(const std::vector<std::string>& paths);
    // The entries as given (after dropping refused ones).
    std::vector<std::string> searchPaths() const;

    // The full path of a resource, or "" when it is missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the name resolves to an existing regular file.
    bool isFileExist(const std::string& name) const;
    // True for an existing folder (absolute, or relative to the current
    // directory; no search-path lookup).
    static bool isDirectoryExist(const std::string& path);

    // Whole-file reads through fullPathForFilename. A missing, refused,
    // unreadable or oversized file gives nullopt and a log line; an empty
    // file gives an empty buffer.
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // The same on a real path (no lookup): a missing file gives nullopt
    // without a log line, any other failure logs.
    static std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path,
                                                                  std::size_t limit = kDefaultMaxReadSize);
    static std::optional<std::string> readFile(const std::string& path, std::size_t limit = kDefaultMaxReadSize);

    void setMaxReadSize(std::size_t bytes);
    std::size_t maxReadSize() const;

    // Forgets every cached lookup (for example after files were added).
    void purgeCachedEntries();

    // --- The writable folder ----------------------------------------------
    // Sets the folder (from the command line). "" returns to the default.
    void setWritablePath(const std::string& folder);
    // The folder with a trailing '/', created (with its parents) if missing.
    // A folder that can't be created is still returned, after a log line
    // (one per folder, however often it is asked for):
    // writes into it then fail and say so.
    std::string getWritablePath() const;
    // The default folder from the environment, without creating it.
    static std::string defaultWritablePath();

    // --- Small helpers on real paths ----------------------------------------
    // mkdir -p; true when the folder exists afterwards.
    static bool createDirectories(const std::string& path);
    static bool removeFile(const std::string& path);

    // Lexical checks used by the lookup, public for the loaders that resolve
    // names relative to another file.
    // Joins a relative name onto a folder and folds "." and "..": nullopt
    // when the name climbs above the folder or holds a NUL byte.
    static std::optional<std::string> joinInside(const std::string& folder, std::string_view name);
    // Folds "." and ".." of any path ("a/b/../c" -> "a/c"); a path climbing
    // above its start keeps its leading "..".
    static std::string normalize(std::string_view path);
    static std::string directoryOf(const std::string& path);  // "a/b/c.tmx" -> "a/b/"

private:
    std::optional<std::string> resolveLocked(const std::string& name) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;                // absolute, no trailing '/'
    std::vector<std::string> searchPaths_;    // as given
    std::vector<std::string> searchFolders_;  // absolute, no trailing '/'
    std::string writablePath_;                // as set, "" for the default
    mutable std::string reportedFolder_;      // the folder whose failure was logged
    std::size_t maxReadSize_ = kDefaultMaxReadSize;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace engine
