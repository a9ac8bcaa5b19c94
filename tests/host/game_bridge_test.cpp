#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "AnalyticsEvents.h"
#include "Interstitial.h"
#include "RectManager.h"
#include "STSystemFunction.h"
#include "desktop/DesktopHost.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

TEST(AnalyticsEvent, CompletedLevelSendsFourKeysInByteOrder) {
    host::EventParameters p = AnalyticsEvent::gameCompleted(0, "01:23", "4560", 2);
    std::vector<std::string> keys, values;
    for (const auto& [k, v] : p) {
        keys.push_back(k);
        values.push_back(v);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"game_mode", "scene_ID", "score", "time"}));
    EXPECT_EQ(values, (std::vector<std::string>{"word", "0", "4560", "01:23"}));

    host::EventParameters failed = AnalyticsEvent::gameFailed(41, 1);
    EXPECT_EQ(failed, (host::EventParameters{{"game_mode", "silhouette"}, {"scene_ID", "41"}}));
    EXPECT_EQ(AnalyticsEvent::userChoice("no"), (host::EventParameters{{"user_choice", "no"}}));
}

TEST(AnalyticsEvent, ModeNamesAndTable) {
    EXPECT_STREQ(AnalyticsEvent::modeName(0), "picture");
    EXPECT_STREQ(AnalyticsEvent::modeName(1), "silhouette");
    EXPECT_STREQ(AnalyticsEvent::modeName(2), "word");
    EXPECT_STREQ(AnalyticsEvent::modeName(3), "");
    EXPECT_STREQ(AnalyticsEvent::modeName(-1), "");

    const char* names[] = {AnalyticsEvent::GAME_COMPLETED, AnalyticsEvent::GAME_FAILED,
                           AnalyticsEvent::RATE_US, AnalyticsEvent::GAME_REPLAY,
                           AnalyticsEvent::ADS_RECTANGLE, AnalyticsEvent::GAME_PAUSE,
                           AnalyticsEvent::GAME_HINT, AnalyticsEvent::GAME_HINT_INVALID,
                           AnalyticsEvent::PLAY_MODE_SELECT, AnalyticsEvent::SETTINGS_SHARE,
                           AnalyticsEvent::SETTINGS_DELETE_DATA, AnalyticsEvent::MORE_GAMES};
    std::set<std::string_view> inTable;
    for (const auto& e : AnalyticsEvent::ALL) inTable.insert(e.name);
    EXPECT_EQ(inTable.size(), AnalyticsEvent::ALL.size());
    for (const char* n : names) EXPECT_TRUE(inTable.count(n)) << n;
    EXPECT_STREQ(AnalyticsEvent::GAME_COMPLETED, "game_competed");
}

TEST(GameBridge, WithoutAHostEveryCallReturnsWithoutEffect) {
    host::installHost(nullptr);
    engine::LogCapture log;
    STSystemFunction sf;
    sf.sendEvent("game_hint", "");
    sf.sendEvent("game_failed", AnalyticsEvent::gameFailed(1, 0));
    sf.openURL("https://example.org/");
    sf.sendEmail("s", "b");
    sf.rateUs();
    sf.doNewsBlast();
    RectManager::getInstance()->show();
    RectManager::getInstance()->remove();
    RectManager::getInstance()->removePerformence();
    RectManager::getInstance()->showPolicy();
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameBridge, CallsReachTheInstalledHost) {
    std::string pattern = (fs::temp_directory_path() / "host-bridge-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::vector<std::vector<std::string>> spawned;
    host::DesktopHostSettings s;
    s.dataFolder = pattern;
    s.policyUrl = "https://example.org/privacy";
    s.spawner = [&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    };
    host::installHost(std::make_unique<host::DesktopHost>(s));
    engine::LogCapture log;

    STSystemFunction().sendEvent(AnalyticsEvent::GAME_COMPLETED, AnalyticsEvent::gameCompleted(4, "00:10", "99", 0));
    STSystemFunction().sendEvent(AnalyticsEvent::SETTINGS_SHARE, AnalyticsEvent::VALUE_START_SCREEN);
    STSystemFunction().openURL("https://example.org/maker");
    STSystemFunction().sendEmail("Hi", "There");
    RectManager::getInstance()->show();  // nothing
    RectManager::getInstance()->remove();
    RectManager::getInstance()->showPolicy();
    STSystemFunction().rateUs();
    STSystemFunction().doNewsBlast();
    host::installHost(nullptr);

    std::ifstream in(fs::path(pattern) / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["name"], "game_competed");
    EXPECT_EQ(a["parameters"], (nlohmann::json{{"game_mode", "picture"}, {"scene_ID", "4"}, {"score", "99"},
                                               {"time", "00:10"}}));
    EXPECT_EQ(nlohmann::json::parse(second)["value"], "start_screen");

    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[0][1], "https://example.org/maker");
    EXPECT_EQ(spawned[1][1], "mailto:?subject=Hi&body=There");
    EXPECT_EQ(spawned[2][1], "https://example.org/privacy");
    EXPECT_TRUE(log.contains("Rectangle view hidden"));
    EXPECT_TRUE(log.contains("Rating prompt requested"));
    EXPECT_TRUE(log.contains("News pop-up requested"));
    fs::remove_all(pattern);
}

// Listeners by event name, dispatched at once: what the engine's dispatcher
// does with custom events.
struct NamedListeners {
    std::map<std::string, std::vector<std::function<void()>>> byName;
    void post(const std::string& name) {
        auto it = byName.find(name);
        if (it == byName.end()) return;
        auto listeners = it->second;
        for (auto& l : listeners) l();
    }
};

TEST(Interstitial, ShowRunsTheListenersOfThatNameBeforeReturning) {
    NamedListeners listeners;
    Interstitial::setEventPoster([&](const std::string& name) { listeners.post(name); });
    std::vector<std::string> ran;
    listeners.byName[Interstitial::MODE_INTERSTITIAL].push_back([&] { ran.push_back("start game"); });
    listeners.byName[Interstitial::GAME_INTERSTITIAL].push_back([&] { ran.push_back("next level"); });

    Interstitial* interstitial = Singleton<Interstitial>::getInstance();
    EXPECT_EQ(interstitial, Interstitial::getInstance());
    interstitial->show("Mode_Interstitial");
    EXPECT_EQ(ran, (std::vector<std::string>{"start game"}));
    EXPECT_EQ(interstitial->getName(), "Mode_Interstitial");

    interstitial->show("Game_Interstitial");
    EXPECT_EQ(ran, (std::vector<std::string>{"start game", "next level"}));

    // No listener under the name: nothing runs, nothing is reported, the name is kept.
    engine::LogCapture log;
    interstitial->show("Nobody_Listens");
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(interstitial->getName(), "Nobody_Listens");
    EXPECT_TRUE(log.lines().empty());

    // A listener may hand off again while it runs.
    listeners.byName["First"].push_back([&] { interstitial->show("Second"); });
    listeners.byName["Second"].push_back([&] { ran.push_back("second"); });
    interstitial->show("First");
    EXPECT_EQ(ran.back(), "second");
    EXPECT_EQ(interstitial->getName(), "Second");

    Interstitial::setEventPoster(nullptr);
    interstitial->show("Mode_Interstitial");
    EXPECT_EQ(interstitial->getName(), "Mode_Interstitial");
    EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
