#pragma once
// What the tests of the home screen and the settings panel add to the menu
// screens' fixture: the desktop host with its opener recorded instead of
// started (and the privacy page looked up in the resources as the program
// does), and ways to reach the home screen's buttons and the panel's pieces.
//
//     hometest::Home h;
//     h.show(false);
//     h.tapButton(HomeLayer::TAG_SETTINGS);

#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "desktop/DesktopHost.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "scenes/HomeLayer.h"
#include "scenes/SettingsLayer.h"

namespace hometest {

struct Home : screentest::Screens {
    // Argument vectors the desktop host handed to the opener.
    std::vector<std::vector<std::string>> opened;

    explicit Home(const gametest::GameRunnerConfig& config = {}) : Screens(config) {
        host::DesktopHostSettings settings;
        settings.dataFolder = run.dataDir();
        settings.spawner = [this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        };
        settings.policyPage = [] { return engine::FileUtils::getInstance().fullPathForFilename("privacy-policy.html"); };
        host::installHost(std::make_unique<host::DesktopHost>(settings));
    }

    // Runs the home screen (one frame drawn).
    HomeLayer* show(bool withResume) {
        run.runScene(HomeLayer::scene(withResume));
        run.runFrames(1);
        return home();
    }
    HomeLayer* home() const { return screen<HomeLayer>(); }

    // Every menu item of the screen with this tag (the UI layer's and the
    // corner menus'), in drawing order.
    std::vector<engine::MenuItem*> items(int tag) const {
        std::vector<engine::MenuItem*> found;
        collect(home(), tag, found);
        return found;
    }
    engine::MenuItem* item(int tag) const {
        auto all = items(tag);
        return all.size() == 1 ? all[0] : nullptr;
    }
    // A real tap in the middle of the button.
    void tapButton(int tag) {
        engine::MenuItem* button = item(tag);
        ASSERT_NE(button, nullptr) << "no single button tagged " << tag;
        run.tap(centreOf(button));
    }

    SettingsLayer* panel() const {
        HomeLayer* h = home();
        return h ? dynamic_cast<SettingsLayer*>(h->getChildByTag(HomeLayer::COVER_TAG)) : nullptr;
    }

    size_t eventCount(const std::string& name) const {
        size_t n = 0;
        for (const std::string& line : analytics()) n += line.find("\"name\":\"" + name + "\"") != std::string::npos;
        return n;
    }

private:
    static void collect(engine::Node* node, int tag, std::vector<engine::MenuItem*>& found) {
        if (!node) return;
        for (engine::Node* child : node->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (item && item->getTag() == tag && dynamic_cast<engine::Menu*>(node)) found.push_back(item);
            collect(child, tag, found);
        }
    }
};

}  // namespace hometest
