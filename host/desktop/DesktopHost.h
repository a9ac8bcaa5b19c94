#pragma once
// The host on the desktop:
// - analytics events: one JSON line each (desktop/EventJournal.h), appended
//   to "analytics.jsonl" in the data folder and written to the log (tag
//   "analytics");
// - addresses: opened with the desktop's opener from an argument vector;
//   only http, https and mailto addresses are opened, others are refused with
//   a log line;
// - the e-mail share: a mailto: address with subject and body;
// - the privacy policy: the page of the settings when one is set, else the
//   local page that `policyPage` names (the one shipped with the resources,
//   opened as a file:// address), else a log line;
// - the rating prompt and the news pop-up: the page of the settings when
//   one is set, otherwise a log line;
// - hiding the rectangle view: a log line (there is none on the desktop).
//
//     host::DesktopHostSettings settings;
//     settings.dataFolder = fileUtils.writablePath();
//     settings.policyUrl = "https://example.org/privacy";
//     host::installHost(std::make_unique<host::DesktopHost>(settings));

#include <string>

#include "HostServices.h"
#include "desktop/AddressOpener.h"
#include "desktop/EventJournal.h"

namespace host {

struct DesktopHostSettings {
    // Folder of the analytics file; empty: events go to the log only.
    std::string dataFolder;
    std::string eventsFileName = "analytics.jsonl";
    // The desktop's opener, looked up along PATH.
    std::string opener = "xdg-open";
    // Pages for the privacy policy, the rating prompt and the news pop-up;
    // an empty one makes the request a log line.
    std::string policyUrl;
    std::string ratingUrl;
    std::string newsUrl;
    // The path of the local privacy page, asked when the player opens it
    // (the language, and so the page, is known only then); empty function or
    // path: none.
    std::function<std::string()> policyPage;
    // Starts the opener; empty: spawnDetached. Tests put a recorder here.
    Spawner spawner;
    // The time of an event; empty: the system clock.
    std::function<Clock::time_point()> clock;
};

class DesktopHost : public HostServices {
public:
    explicit DesktopHost(DesktopHostSettings settings);

    void sendEvent(const std::string& name, const std::string& value) override;
    void sendEvent(const std::string& name, const EventParameters& parameters) override;
    void openURL(const std::string& url) override;
    void showPolicy() override;
    void hiddenRect() override;
    void sendEmail(const std::string& subject, const std::string& body) override;
    void rateUs() override;
    void doNewsBlast() override;

    // The analytics file, empty without a data folder.
    const std::string& eventsPath() const { return eventsPath_; }

private:
    void record(const std::string& line);
    // Opens `url` if it is a web or mail address; false otherwise.
    bool open(const std::string& url);
    void pageOrLog(const std::string& url, const char* what);

    DesktopHostSettings settings_;
    std::string eventsPath_;
};

}  // namespace host
