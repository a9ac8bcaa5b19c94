#include "host/desktop/AddressOpener.h"

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace host {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool isOpenableAddress(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // controls and spaces
    }
    for (std::string_view web : {std::string_view("http://"), std::string_view("https://")}) {
        if (startsWithNoCase(url, web)) return url.size() > web.size();
    }
    return startsWithNoCase(url, "mailto:");
}

std::vector<std::string> openerCommand(const std::string& opener, const std::string& url) { return {opener, url}; }

#if defined(__EMSCRIPTEN__)
// A web page starts no programs: its host opens addresses in a new tab
// through a spawner of its own (Classes/web/WebHost.cpp).
bool spawnDetached(const std::vector<std::string>& argv) {
    engine::logLine("host", "Can't start %s in a web page", argv.empty() ? "a program" : argv[0].c_str());
    return false;
}
#else
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        engine::logLine("host", "Can't start a program: empty command");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        engine::logLine("host", "Can't start %s: %s", argv[0].c_str(), std::strerror(rc));
        return false;
    }
    // The opener may run for as long as the page it opened; reap it whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif

}  // namespace host
