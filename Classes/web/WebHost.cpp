#include "web/WebHost.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "host/desktop/AddressOpener.h"
#include "host/desktop/DesktopHost.h"

std::unique_ptr<host::HostServices> webHost() {
    host::DesktopHostSettings settings;
    settings.dataFolder.clear();  // analytics to the log only: the browser's storage keeps records, not a journal
    settings.opener = "tab";
    settings.spawner = [](const std::vector<std::string>& argv) {
        // { opener, address }; the host has checked the address already.
        if (argv.size() != 2 || !host::isOpenableAddress(argv[1])) return false;
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv[1].c_str());
        return true;
    };
    return std::make_unique<host::DesktopHost>(settings);
}
