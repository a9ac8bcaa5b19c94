/*
 * Keeps string records in a map that mirrors one text file, with typed getters and setters on top.
 * The file is read at the first access, and a change to a record rewrites it whole through
 * writeFileAtomically. loaded_ says whether the file's records are known, dirty_ whether memory
 * holds something the file may lack. While the file can't be read, changes gather in
 * unreadChanges_ and are laid over its records once it can. The methods named Locked expect the
 * caller to hold mutex_.
 */
#include "engine/KeyValueStore.h"
#include "engine/NumberChars.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

#include <sys/stat.h>

#include "engine/AtomicFile.h"
#include "engine/DamagedCopy.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "store";
constexpr std::string_view kHeader = "# zandrel key-value store 1";
constexpr std::string_view kTrailer = "# end ";

std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> instance;
    return instance;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

// Tab and line feed separate fields and records in the file, so inside a key or value they must be
// escaped. Other control bytes become a backslash, x and two hex digits, 0x1F for example "\x1F".
// Bytes from 0x80 up pass unchanged, which leaves UTF-8 text readable.
void escapeInto(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reverse of escapeInto, and strict: a raw control byte, an unknown escape or one cut short
// makes the whole text invalid, which parse takes as damage.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            if ((unsigned char)c < 0x20 || c == 0x7F) return std::nullopt;  // never written raw
            out += c;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'x': {
                // i stands on the 'x', so both digits, at i + 1 and i + 2, must lie inside the
                // text.
                if (i + 2 >= text.size()) return std::nullopt;
                int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += char(hi * 16 + lo);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

template <typename T>
std::string formatNumber(T value) {
    char buf[64];
    auto r = engine::toChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end) return std::nullopt;
    auto r = engine::fromChars(begin, end, value);
    // The number must fill the whole text: "12abc" gives nullopt and the getter its default, not
    // 12.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) {}

KeyValueStore& KeyValueStore::getInstance() {
    std::lock_guard lock(instanceMutex());
    auto& slot = instanceSlot();
    // The path is fixed when the store is first made, so a writable folder set later has no effect
    // until destroyInstance has dropped this one.
    if (!slot) slot = std::make_unique<KeyValueStore>(FileUtils::getInstance().getWritablePath() + kFileName);
    return *slot;
}

// Writes pending changes, then deletes the store: references from getInstance dangle afterwards.
// The next getInstance makes a new store that reads the file again.
void KeyValueStore::destroyInstance() {
    std::lock_guard lock(instanceMutex());
    auto& slot = instanceSlot();
    if (slot) slot->flush();
    slot.reset();
}

// ---------------------------------------------------------------------------
// File form

std::string KeyValueStore::serialize(const std::map<std::string, std::string>& records) {
    // One record "a" = "1" gives three lines: the header, "a", a tab and "1", and "# end 1". The
    // map keeps the keys sorted, so equal records give equal bytes.
    std::string out;
    out += kHeader;
    out += '\n';
    for (const auto& [key, value] : records) {
        escapeInto(out, key);
        out += '\t';
        escapeInto(out, value);
        out += '\n';
    }
    out += kTrailer;
    out += std::to_string(records.size());
    out += '\n';
    return out;
}

std::optional<std::map<std::string, std::string>> KeyValueStore::parse(const std::string& text) {
    // serialize ends its text with a line feed, so a text without one was cut short.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    std::vector<std::string_view> lines;
    std::string_view rest(text.data(), text.size() - 1);  // without the last LF
    while (true) {
        size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    if (lines.size() < 2 || lines.front() != kHeader) return std::nullopt;
    // Header and trailer are known by their place, so a key that begins with "# end " is still
    // read as a record.
    std::string_view last = lines.back();
    if (last.substr(0, kTrailer.size()) != kTrailer) return std::nullopt;
    std::string_view countText = last.substr(kTrailer.size());
    size_t count = 0;
    auto r = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // The two lines taken off are the header and the trailer: a file of 4 lines must say 2. This
    // catches lost or added lines that would each parse well.
    if (r.ec != std::errc() || r.ptr != countText.data() + countText.size() || count != lines.size() - 2)
        return std::nullopt;
    std::map<std::string, std::string> records;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The first tab is the separator. A second one would fall into the value, where unescape
        // refuses it.
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        auto key = unescape(line.substr(0, tab));
        auto value = unescape(line.substr(tab + 1));
        if (!key || !value) return std::nullopt;
        if (!records.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;  // duplicate
    }
    return records;
}

// ---------------------------------------------------------------------------
// Loading and writing

void KeyValueStore::loadLocked() {
    if (loaded_) return;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {  // no file yet: an empty store
        loaded_ = true;
        return;
    }
    auto text = FileUtils::readFile(path_);
    if (!text) {
        // There, but not readable now (permissions, an I/O error, no file
        // descriptor left): its records are unknown, so the file is neither
        // taken as empty nor replaced. Every access tries again.
        if (!unreadableLogged_)
            logLine(kTag, "Can't read the key-value store %s; it is kept as it is and read again at the next access",
                    path_.c_str());
        unreadableLogged_ = true;
        return;
    }
    // Set even if the text turns out damaged: its bytes are then copied aside, and the store goes
    // on as an empty one that may be written.
    loaded_ = true;
    unreadableLogged_ = false;
    auto records = parse(*text);
    if (records) {
        records_ = std::move(*records);
    } else {
        const std::string kept = keepDamagedCopy(path_, *text);
        if (kept.empty())
            logLine(kTag, "The key-value store %s is damaged; reading defaults (no copy of it could be kept)",
                    path_.c_str());
        else
            logLine(kTag, "The key-value store %s is damaged; reading defaults (a copy is kept as %s)", path_.c_str(),
                    kept.c_str());
        records_.clear();  // the next write replaces the file whole
    }
    // Changes made while the file couldn't be read go over what it holds.
    for (auto& [key, value] : unreadChanges_) {
        // A change without a value is a removal. storeLocked had also put its values in records_,
        // but loading has just replaced that map, so they are applied again here.
        if (value) records_[key] = std::move(*value);
        else records_.erase(key);
    }
    // The merged records differ from the file, and the next store or flush has to write them.
    if (!unreadChanges_.empty()) dirty_ = true;
    unreadChanges_.clear();
}

std::optional<std::string> KeyValueStore::findLocked(const std::string& key) {
    loadLocked();
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

bool KeyValueStore::writeLocked() {
    if (!loaded_) {  // never write over records we could not read
        dirty_ = true;
        return false;
    }
    // The whole map is written each time, so a success also carries changes left over from earlier
    // failed writes. After a failure they stay in memory, still readable, and dirty_ makes a later
    // call try again.
    if (writeFileAtomically(path_, serialize(records_))) {
        dirty_ = false;
        return true;
    }
    dirty_ = true;
    return false;
}

bool KeyValueStore::storeLocked(const std::string& key, std::string value) {
    loadLocked();
    auto it = records_.find(key);
    // Storing the same value costs no write, unless an earlier write is still owed; then even an
    // unchanged value is a reason to retry.
    if (it != records_.end() && it->second == value && !dirty_) return true;
    // Noted apart from records_, which is replaced when the file can be read. Until then the value
    // is served from records_, while the setter returns false because nothing reached the disk.
    if (!loaded_) unreadChanges_[key] = value;
    records_[key] = std::move(value);
    return writeLocked();
}

// ---------------------------------------------------------------------------
// Getters and setters

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard lock(mutex_);
    auto v = findLocked(key);
    if (!v) return defaultValue;
    // The match is exact: "1" or "True" gives the default.
    if (*v == "true") return true;
    if (*v == "false") return false;
    return defaultValue;
}

// The file holds no types, just text. A value that doesn't parse as the type asked for reads as if
// the key were absent.
int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto v = findLocked(key);
    if (!v) return defaultValue;
    return parseNumber<int>(*v).value_or(defaultValue);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex_);
    auto v = findLocked(key);
    if (!v) return defaultValue;
    return parseNumber<float>(*v).value_or(defaultValue);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard lock(mutex_);
    auto v = findLocked(key);
    if (!v) return defaultValue;
    return parseNumber<double>(*v).value_or(defaultValue);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    return findLocked(key).value_or(defaultValue);
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    return storeLocked(key, value ? "true" : "false");
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    return storeLocked(key, formatNumber(value));
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    return storeLocked(key, formatNumber(value));
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard lock(mutex_);
    return storeLocked(key, formatNumber(value));
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    return storeLocked(key, value);
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return findLocked(key).has_value();
}

bool KeyValueStore::removeKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    // With the file unread, nobody can tell whether it holds the key, so the removal is noted and
    // carried out on loading.
    if (!loaded_) unreadChanges_[key] = std::nullopt;
    // Removing a key that isn't there succeeds without a write, provided that the file's records
    // are known and no write is owed.
    if (records_.erase(key) == 0 && !dirty_ && loaded_) return true;
    return writeLocked();
}

bool KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    // The pending changes may be waiting for an unreadable file; another attempt to load it has to
    // come before the write.
    loadLocked();
    return writeLocked();
}

}  // namespace engine
