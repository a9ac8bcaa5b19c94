#pragma once
// The writable folder in a web page: a folder of the in-memory file system
// backed by the browser's IndexedDB, so what the stores write survives a
// reload.
//
// The browser's storage is asynchronous while the stores read and write
// synchronously, so the folder is copied in once before the game starts and
// copied out after the game wrote something:
//
//     engine::web::WebStorage::open("/data", [](bool loaded) { ... start the game ... });
//     // every file the stores put in place (writeFileAtomically) schedules a copy out;
//     engine::web::WebStorage::save();   // also when the page is hidden
//
// A copy out while another is under way waits for it and then runs once
// more, so the last write always reaches the browser's storage and two
// copies never overlap.

#include <functional>
#include <string>

namespace engine::web {

class WebStorage {
public:
    // Mounts the browser's storage at `folder` (created when missing) and
    // copies in what an earlier visit left there. `ready` runs from the
    // browser's event loop once the files are in place: true when they were
    // read, false when the storage could not be reached (a private window
    // may refuse it; the game then keeps its records for this visit only).
    // Listens to the atomic writes from then on.
    static void open(const std::string& folder, std::function<void(bool loaded)> ready);

    // Copies the folder out to the browser's storage (see above).
    static void save();

    // Whether a copy out is under way or waiting.
    static bool saving();
    // Copies out that ended, and those that failed, since the page opened.
    static int savesDone();
    static int savesFailed();
};

}  // namespace engine::web
