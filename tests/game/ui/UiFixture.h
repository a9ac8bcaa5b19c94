#pragma once
// What the tests of the game bar, the item list and the pause panel share: a
// host that notes every analytics event and rectangle-view call, the game's
// process-wide state reset around each test, and the in-game sheet loaded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SpriteFrameCache.h"
#include "host/HostServices.h"
#include "widgets/BackStack.h"
#include "widgets/STButton.h"

namespace uitest {

struct HostJournal {
    std::vector<std::pair<std::string, std::string>> events;  // name, value
    int rectHidden = 0;

    size_t count(const std::string& name) const {
        size_t n = 0;
        for (auto& e : events) n += e.first == name;
        return n;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
};

class RecordingHost : public host::HostServices {
public:
    explicit RecordingHost(HostJournal& journal) : journal_(journal) {}
    void sendEvent(const std::string& name, const std::string& value) override {
        journal_.events.emplace_back(name, value);
    }
    void sendEvent(const std::string& name, const host::EventParameters&) override {
        journal_.events.emplace_back(name, "{parameters}");
    }
    void openURL(const std::string&) override {}
    void showPolicy() override {}
    void hiddenRect() override { ++journal_.rectHidden; }
    void sendEmail(const std::string&, const std::string&) override {}
    void rateUs() override {}
    void doNewsBlast() override {}

private:
    HostJournal& journal_;
};

// Installs the recording host for the life of the object; the toolkit's
// process-wide press flag and back stack start clean.
struct HostScope {
    HostJournal journal;
    HostScope() {
        STButton::s_b_DelayEnable = false;
        BackStack::destroy();
        host::installHost(std::make_unique<RecordingHost>(journal));
    }
    ~HostScope() {
        host::installHost(nullptr);
        BackStack::destroy();
        STButton::s_b_DelayEnable = false;
    }
};

}  // namespace uitest
