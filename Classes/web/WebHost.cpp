#include "web/WebHost.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "host/desktop/AddressOpener.h"
#include "host/desktop/DesktopHost.h"

// A new tab that can't reach back into the game's page.
EM_JS(void, zandrel_open_tab, (const char* address), { window.open(UTF8ToString(address), '_blank', 'noopener'); });

std::unique_ptr<host::HostServices> webHost() {
    host::DesktopHostSettings settings;
    settings.dataFolder.clear();  // analytics to the log only: the browser's storage keeps records, not a journal
    settings.opener = "tab";
    settings.spawner = [](const std::vector<std::string>& argv) {
        // { opener, address }; the host has checked the address already.
        if (argv.size() != 2 || !host::isOpenableAddress(argv[1])) return false;
        zandrel_open_tab(argv[1].c_str());
        return true;
    };
    return std::make_unique<host::DesktopHost>(settings);
}
