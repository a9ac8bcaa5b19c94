#pragma once
// The engine's key-value store: bools, integers, floats, doubles and strings
// under text keys, kept in one text file in the writable folder.
//
// File form (UTF-8 or any bytes; one record per line, lines end with LF):
//
//     # zandrel key-value store 1
//     key<TAB>value
//     ...
//     # end <number of records>
//
// Keys and values are stored as text ("true"/"false", decimal integers,
// shortest round-trip decimals for floats and doubles, strings as they are)
// with backslash escapes for the bytes that would break a line:
// "\\" backslash, "\t" tab, "\n" line feed, "\r" carriage return and "\xHH"
// for any other byte below 0x20 and for 0x7F. The closing line with the
// count catches a truncated file.
//
// Reading: the file is read once, on first use. A missing file is an empty
// store. A file that breaks the form (truncated, damaged, not ours) reads as
// empty: every getter returns its default, a log line names the file, and a
// copy of the damaged bytes is kept beside it as "<file>.damaged" (the next
// damaged file as "<file>.damaged.2", and so on: DamagedCopy.h); the next
// write replaces the file whole. A file that is there but can't be read
// (permissions, an I/O error, no descriptor left) is another matter: its
// records are unknown, so it is never replaced. Getters return their
// defaults or what was set meanwhile, setters keep their values in memory
// and return false (the store's log line comes once until the file reads
// again, the reader's reason with every try), and every access tries the
// file again; once it reads, the values set meanwhile go
// over its records and are written by the next setter or flush().
//
// Writing and flush: every setter that changes the store rewrites the whole
// file at once through writeFileAtomically, so when a setter returns true the
// value is on disk, and an interrupted write leaves the previous file as it
// was. When a write fails (log line, false), the new value stays in memory
// and is written by the next successful setter or by flush(), which retries
// pending changes and returns true when the disk holds the store.
//
// A getter whose stored text isn't of the asked type (an integer asked of
// "abc", a bool of "1") returns the default.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "KeyValueStore.txt";

    explicit KeyValueStore(std::string filePath);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store, in FileUtils' writable folder, opened on first
    // use. destroyInstance() flushes and drops it; the next getInstance()
    // opens the file again (tests use it after changing the writable folder).
    static KeyValueStore& getInstance();
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    bool removeKey(const std::string& key);

    // Writes pending changes; true when nothing is pending afterwards.
    bool flush();

    const std::string& filePath() const { return path_; }

    // The file form, public for tests and tools.
    static std::string serialize(const std::map<std::string, std::string>& records);
    static std::optional<std::map<std::string, std::string>> parse(const std::string& text);

private:
    void loadLocked();
    std::optional<std::string> findLocked(const std::string& key);
    bool storeLocked(const std::string& key, std::string value);
    bool writeLocked();

    std::string path_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool unreadableLogged_ = false;
    std::map<std::string, std::string> records_;
    // Sets (a value) and removals (none) made while the file couldn't be read.
    std::map<std::string, std::optional<std::string>> unreadChanges_;
};

}  // namespace engine
