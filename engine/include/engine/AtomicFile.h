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

// Called with the path after every write that put its file in place (one
// listener; null removes it). A platform whose files live in memory until
// it copies them out (the browser's storage) hears from here that a store
// changed.
using AtomicWriteListener = void (*)(const std::string& path);
void setAtomicWriteListener(AtomicWriteListener listener);

// A fault injected into every atomic write while an instance lives, so that
// tests can play a crash, a full disk or a failing device at any step of a
// write. Instances nest; the innermost one is in force.
//
// Steps, in the order a write takes them (a write may make several Write
// steps: see setWriteChunk):
//   Open        creating the temporary file
//   Write       one write call of the bytes into it
//   Sync        fsync of the temporary
//   Close       closing it
//   Rename      renaming it over the target
//   SyncFolder  fsync of the folder (best effort: its failure is not one of
//               the write, the new file is in place by then)
// At the chosen occurrence of the chosen step (counted over every write while
// the fault lives), the step either fails with `error`, as the system call
// would, or the process is killed there with SIGKILL, as a crash or a power
// cut would stop it: tests run that one in a child process.
class AtomicWriteFault {
public:
    enum class Step { Open, Write, Sync, Close, Rename, SyncFolder };
    enum class Effect { Fail, Kill };
    AtomicWriteFault(Step step, int occurrence, Effect effect = Effect::Fail, int error = 5 /* EIO */);

    // The older form, kept for the tests that use it.
    enum class Stage {
        AfterBytes,    // the write stops after `bytes` bytes reached the temporary
        BeforeRename,  // everything is written and synced, the rename never happens
    };
    explicit AtomicWriteFault(Stage stage, std::size_t bytes = 0);
    ~AtomicWriteFault();
    AtomicWriteFault(const AtomicWriteFault&) = delete;
    AtomicWriteFault& operator=(const AtomicWriteFault&) = delete;

    // Each write call sends at most this many bytes (0: all at once), so that
    // a save is made of several Write steps, as a short write would make it.
    void setWriteChunk(std::size_t bytes) { chunk_ = bytes; }

    // How many writes failed through this fault.
    int triggered() const { return triggered_; }
    // How many times a step was reached while the fault lived.
    int reached(Step step) const { return reached_[int(step)]; }

private:
    friend bool writeFileAtomically(const std::string&, std::string_view);
    friend class AtomicWriteSteps;
    Step step_ = Step::Open;
    int occurrence_ = 0;  // 0: no step fault (the older form)
    Effect effect_ = Effect::Fail;
    int error_ = 0;
    bool staged_ = false;
    Stage stage_ = Stage::AfterBytes;
    std::size_t bytes_ = 0;
    std::size_t chunk_ = 0;
    int triggered_ = 0;
    int reached_[6] = {};
    AtomicWriteFault* previous_;
};

}  // namespace engine
