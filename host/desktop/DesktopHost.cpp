/*
 * Turns host requests into lines in the analytics journal, starts of the opener program, or log
 * messages. Events go through record(); web and mail addresses go through open(), which checks
 * them before the spawner sees them. The constructor fills in missing settings that the other
 * methods rely on.
 */
#include "host/desktop/DesktopHost.h"

#include <filesystem>
#include <utility>

#include "engine/Log.h"
#include "host/desktop/FileAddress.h"
#include "host/desktop/MailtoAddress.h"

namespace host {

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)) {
    // Without both a folder and a file name eventsPath_ stays empty, which record() takes as log
    // only.
    if (!settings_.dataFolder.empty() && !settings_.eventsFileName.empty()) {
        eventsPath_ = (std::filesystem::path(settings_.dataFolder) / settings_.eventsFileName).string();
    }
    // Calling an empty std::function throws, so both defaults are set here and later calls need no
    // check.
    if (!settings_.spawner) settings_.spawner = spawnDetached;
    if (!settings_.clock) settings_.clock = [] { return Clock::now(); };
}

void DesktopHost::record(const std::string& line) {
    engine::logLine("analytics", "%s", line.c_str());
    if (!eventsPath_.empty()) EventJournal(eventsPath_).append(line);
}

void DesktopHost::sendEvent(const std::string& name, const std::string& value) {
    record(eventLine(name, value, settings_.clock()));
}

void DesktopHost::sendEvent(const std::string& name, const EventParameters& parameters) {
    record(eventLine(name, parameters, settings_.clock()));
}

bool DesktopHost::open(const std::string& url) {
    if (!isOpenableAddress(url)) {
        engine::logLine("host", "Not opening \"%s\": only http, https and mailto addresses are opened", url.c_str());
        return false;
    }
    // True means that the spawner reported a start, not that a page appeared.
    return settings_.spawner(openerCommand(settings_.opener, url));
}

void DesktopHost::openURL(const std::string& url) { open(url); }

void DesktopHost::pageOrLog(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::logLine("host", "%s requested", what);
    } else {
        engine::logLine("host", "%s: opening %s", what, url.c_str());
        open(url);
    }
}

void DesktopHost::showPolicy() {
    if (settings_.policyUrl.empty() && settings_.policyPage) {
        const std::string path = settings_.policyPage();
        const std::string address = localPageAddress(path);
        if (!address.empty()) {
            engine::logLine("host", "Privacy policy: opening %s", address.c_str());
            settings_.spawner(openerCommand(settings_.opener, address));
            return;
        }
        engine::logLine("host", "Privacy policy: no page at \"%s\"", path.c_str());
        return;
    }
    pageOrLog(settings_.policyUrl, "Privacy policy");
}

void DesktopHost::hiddenRect() { engine::logLine("host", "Rectangle view hidden"); }

// Percent-encoding leaves no spaces or control characters in the address, so it passes the check
// in open().
void DesktopHost::sendEmail(const std::string& subject, const std::string& body) { open(mailtoAddress(subject, body)); }

void DesktopHost::rateUs() { pageOrLog(settings_.ratingUrl, "Rating prompt"); }

void DesktopHost::doNewsBlast() { pageOrLog(settings_.newsUrl, "News pop-up"); }

}  // namespace host
