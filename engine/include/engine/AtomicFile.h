#pragma once
// Replacing a file so that a reader sees either the old bytes or the new ones,
// never a mix: the bytes go to a temporary file in the same folder, which is
// flushed and synced to disk and then renamed over the target (the folder is
// synced too). On any failure the previous file is left untouched, the
// temporary is removed, a log line says what failed, and false is returned.
//
// A new file gets the mode 0600 (the stores hold the player's data); a file
// that is replaced keeps its mode.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

bool writeFileAtomically(const std::string& path, std::string_view bytes);

// A fault injected into every atomic write while an instance lives, so that
// tests can play a crash or a full disk in the middle of a write. Instances
// nest; the innermost one is in force.
class AtomicWriteFault {
public:
    enum class Stage {
        AfterBytes,    // the write stops after `bytes` bytes reached the temporary
        BeforeRename,  // everything is written and synced, the rename never happens
    };
    explicit AtomicWriteFault(Stage stage, std::size_t bytes = 0);
    ~AtomicWriteFault();
    AtomicWriteFault(const AtomicWriteFault&) = delete;
    AtomicWriteFault& operator=(const AtomicWriteFault&) = delete;

    // How many writes failed through this fault.
    int triggered() const { return triggered_; }

private:
    friend bool writeFileAtomically(const std::string&, std::string_view);
    Stage stage_;
    std::size_t bytes_;
    int triggered_ = 0;
    AtomicWriteFault* previous_;
};

}  // namespace engine
