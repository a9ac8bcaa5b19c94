/*
 * Mirrors a folder of the in-memory file system to IndexedDB with at most one copy out running at
 * a time. Opening stores the callback, hooks the atomic writes and mounts the folder; the
 * JavaScript then reports back through the exported C functions. Each atomic write leads to a
 * save, which either starts a copy or marks one as owed, and the end of a copy starts the owed
 * one. All of this shares a single static state.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace engine::web {

namespace {

struct StorageState {
    std::function<void(bool)> ready;
    bool inFlight = false;  // a copy out under way
    bool again = false;     // something was written during it
    // A copy counts in one of the two: done for a success, failed for an error.
    int done = 0, failed = 0;
};

StorageState& state() {
    static StorageState s;
    return s;
}

void startCopyOut();

}  // namespace

}  // namespace engine::web

// Called back by the browser's storage (the JS below).
extern "C" {

// The callback is moved out and cleared before it runs, so it fires once per open and may itself
// store a new one.
EMSCRIPTEN_KEEPALIVE void zandrel_storage_loaded(int ok) {
    auto& s = engine::web::state();
    if (!ok) engine::logLine("web", "The browser's storage can't be read: the records last for this visit only");
    std::function<void(bool)> ready = std::move(s.ready);
    s.ready = nullptr;
    if (ready) ready(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void zandrel_storage_saved(int ok) {
    auto& s = engine::web::state();
    // Cleared before the owed copy starts, because startCopyOut sets it again.
    s.inFlight = false;
    if (ok) ++s.done;
    else {
        ++s.failed;
        engine::logLine("web", "Can't copy the records to the browser's storage; trying again with the next save");
    }
    // However many saves came during the copy, one more covers them all, as it takes the folder's
    // latest contents. A failed copy is not repeated by itself unless a save is owed.
    if (s.again) {
        s.again = false;
        engine::web::startCopyOut();
    }
}

}  // extern "C"

// clang-format off
EM_JS(void, zandrel_storage_mount, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    try {
        FS.mkdir(folder);
    } catch (e) {
        // already there
    }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn('zandrel: the browser storage can not be mounted: ' + e);
        _zandrel_storage_loaded(0);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn('zandrel: reading the browser storage failed: ' + error);
        _zandrel_storage_loaded(error ? 0 : 1);
    });
});

// False makes syncfs copy from memory to IndexedDB, the reverse of the call at mount.
EM_JS(void, zandrel_storage_copy_out, (), {
    FS.syncfs(false, function(error) {
        if (error) console.warn('zandrel: writing the browser storage failed: ' + error);
        _zandrel_storage_saved(error ? 0 : 1);
    });
});
// clang-format on

namespace engine::web {

namespace {

void startCopyOut() {
    // Set before the copy begins, so that the completion callback is what clears it last.
    state().inFlight = true;
    zandrel_storage_copy_out();
}

void writeLanded(const std::string&) { WebStorage::save(); }

}  // namespace

void WebStorage::open(const std::string& folder, std::function<void(bool)> ready) {
    // Must be stored before mounting: when the mount throws, zandrel_storage_loaded is called
    // before the mount function returns.
    state().ready = std::move(ready);
    setAtomicWriteListener(writeLanded);
    zandrel_storage_mount(folder.c_str());
}

void WebStorage::save() {
    StorageState& s = state();
    if (s.inFlight) {
        s.again = true;
        return;
    }
    startCopyOut();
}

bool WebStorage::saving() { return state().inFlight || state().again; }
int WebStorage::savesDone() { return state().done; }
int WebStorage::savesFailed() { return state().failed; }

}  // namespace engine::web
