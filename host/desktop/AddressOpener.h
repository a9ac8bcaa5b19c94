#pragma once
// Opening an address on the desktop: the desktop's opener program (xdg-open)
// is started with the address as its one argument, straight from an argument
// vector (never through a shell), and not waited for. Only web and mail
// addresses are opened.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// True for "http://...", "https://..." and "mailto:..." (scheme in any case)
// without spaces or control characters; everything else is refused.
bool isOpenableAddress(std::string_view url);

// The argument vector that opens `url` with `opener`: { opener, url }.
std::vector<std::string> openerCommand(const std::string& opener, const std::string& url);

// Starts a program from an argument vector (argv[0] is looked up along PATH)
// and returns at once; false, with a log line, when it could not be started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// The real spawner: posix_spawnp with this process's environment; the child
// is reaped in the background, so no zombie is left behind.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace host
