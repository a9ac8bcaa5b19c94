/*
 * Follows calls from the game's side through the bridge to whatever host is installed. The event
 * helpers build names and parameters, and STSystemFunction and RectManager pass requests on to the
 * one global host, or drop them when there is none. Interstitial takes another path: it keeps the
 * name it was shown with and runs the listeners registered under that name in the engine's
 * dispatcher. The host, the singletons and the Director outlive a single test, so the tests set
 * them up and clear them explicitly.
 */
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

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "host/AnalyticsEvents.h"
#include "host/Interstitial.h"
#include "host/RectManager.h"
#include "host/STSystemFunction.h"
#include "host/desktop/DesktopHost.h"

namespace fs = std::filesystem;

namespace {

TEST(AnalyticsEvent, CompletedLevelSendsFourKeysInByteOrder) {
    // The arguments are scene, time, score and mode, and mode 2 gives "word". Time and score are
    // both strings, so swapping them would still compile; the values check catches that. Scene 0
    // is sent as "0", not left out.
    host::EventParameters p = host::AnalyticsEvent::gameCompleted(0, "01:23", "4560", 2);
    std::vector<std::string> keys, values;
    for (const auto& [k, v] : p) {
        keys.push_back(k);
        values.push_back(v);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"game_mode", "scene_ID", "score", "time"}));
    EXPECT_EQ(values, (std::vector<std::string>{"word", "0", "4560", "01:23"}));

    // Scene first, then mode: 41 is the scene and mode 1 gives "silhouette".
    host::EventParameters failed = host::AnalyticsEvent::gameFailed(41, 1);
    EXPECT_EQ(failed, (host::EventParameters{{"game_mode", "silhouette"}, {"scene_ID", "41"}}));
    EXPECT_EQ(host::AnalyticsEvent::userChoice("no"), (host::EventParameters{{"user_choice", "no"}}));
}

TEST(AnalyticsEvent, ModeNamesAndTable) {
    EXPECT_STREQ(host::AnalyticsEvent::modeName(0), "picture");
    EXPECT_STREQ(host::AnalyticsEvent::modeName(1), "silhouette");
    EXPECT_STREQ(host::AnalyticsEvent::modeName(2), "word");
    // A mode outside 0 to 2, on either side, gives an empty string and not a null pointer, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(host::AnalyticsEvent::modeName(3), "");
    EXPECT_STREQ(host::AnalyticsEvent::modeName(-1), "");

    const char* names[] = {host::AnalyticsEvent::GAME_COMPLETED,
                           host::AnalyticsEvent::GAME_FAILED,
                           host::AnalyticsEvent::RATE_US,
                           host::AnalyticsEvent::GAME_REPLAY,
                           host::AnalyticsEvent::ADS_RECTANGLE,
                           host::AnalyticsEvent::GAME_PAUSE,
                           host::AnalyticsEvent::GAME_HINT,
                           host::AnalyticsEvent::GAME_HINT_INVALID,
                           host::AnalyticsEvent::PLAY_MODE_SELECT,
                           host::AnalyticsEvent::SETTINGS_SHARE,
                           host::AnalyticsEvent::SETTINGS_DELETE_DATA,
                           host::AnalyticsEvent::MORE_GAMES};
    // A set drops duplicates, so equal sizes prove that no name occurs twice in the table. The
    // loop after it proves that each constant listed above is in there.
    std::set<std::string_view> inTable;
    for (const auto& e : host::AnalyticsEvent::ALL) inTable.insert(e.name);
    EXPECT_EQ(inTable.size(), host::AnalyticsEvent::ALL.size());
    for (const char* n : names) EXPECT_TRUE(inTable.count(n)) << n;
    EXPECT_STREQ(host::AnalyticsEvent::GAME_COMPLETED, "game_competed");
}

TEST(GameBridge, WithoutAHostEveryCallReturnsWithoutEffect) {
    // The host is global, so one left installed would answer these calls. A desktop host logs its
    // events and prompts, which is why an empty log shows that none was reached.
    host::installHost(nullptr);
    engine::LogCapture log;
    host::STSystemFunction sf;
    sf.sendEvent("game_hint", "");
    sf.sendEvent("game_failed", host::AnalyticsEvent::gameFailed(1, 0));
    sf.openURL("https://example.org/");
    sf.sendEmail("s", "b");
    sf.rateUs();
    sf.doNewsBlast();
    host::RectManager::getInstance()->show();
    host::RectManager::getInstance()->remove();
    host::RectManager::getInstance()->removePerformence();
    host::RectManager::getInstance()->showPolicy();
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameBridge, CallsReachTheInstalledHost) {
    std::string pattern = (fs::temp_directory_path() / "host-bridge-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::vector<std::vector<std::string>> spawned;
    host::DesktopHostSettings s;
    s.dataFolder = pattern;
    s.policyUrl = "https://example.org/privacy";
    // Captures the local list by reference, so this host must be uninstalled before the test
    // returns.
    s.spawner = [&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    };
    host::installHost(std::make_unique<host::DesktopHost>(s));
    engine::LogCapture log;

    host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_COMPLETED,
                                       host::AnalyticsEvent::gameCompleted(4, "00:10", "99", 0));
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::SETTINGS_SHARE, host::AnalyticsEvent::VALUE_START_SCREEN);
    host::STSystemFunction().openURL("https://example.org/maker");
    host::STSystemFunction().sendEmail("Hi", "There");
    host::RectManager::getInstance()->show();  // nothing
    host::RectManager::getInstance()->remove();
    host::RectManager::getInstance()->showPolicy();
    host::STSystemFunction().rateUs();
    host::STSystemFunction().doNewsBlast();
    // Ends the host's use of the local list; the file and the captured log are read only after
    // this.
    host::installHost(nullptr);

    std::ifstream in(fs::path(pattern) / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["name"], "game_competed");
    // A braced list of string and value pairs becomes a JSON object, so this compares keys and
    // values without regard to their order.
    EXPECT_EQ(a["parameters"],
              (nlohmann::json{{"game_mode", "picture"}, {"scene_ID", "4"}, {"score", "99"}, {"time", "00:10"}}));
    EXPECT_EQ(nlohmann::json::parse(second)["value"], "start_screen");

    // The web address, the mail and the policy page each start the opener. Rating and news have no
    // address in these settings, so they show up in the log instead.
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[0][1], "https://example.org/maker");
    EXPECT_EQ(spawned[1][1], "mailto:?subject=Hi&body=There");
    EXPECT_EQ(spawned[2][1], "https://example.org/privacy");
    EXPECT_TRUE(log.contains("Rectangle view hidden"));
    EXPECT_TRUE(log.contains("Rating prompt requested"));
    EXPECT_TRUE(log.contains("News pop-up requested"));
    fs::remove_all(pattern);
}

TEST(Interstitial, ShowRunsTheListenersOfThatNameBeforeReturning) {
    using host::Interstitial;
    // Nothing running yet: the name is kept and nobody is told.
    engine::Director::reset();
    Interstitial* interstitial = host::Singleton<Interstitial>::getInstance();
    // Both ways of asking lead to the same object, so the name it keeps is shared.
    EXPECT_EQ(interstitial, Interstitial::getInstance());
    interstitial->show("Mode_Interstitial");
    EXPECT_EQ(interstitial->getName(), "Mode_Interstitial");
    // Showing must not create a Director as a side effect; it only looks for an existing one.
    EXPECT_EQ(engine::Director::instanceIfAny(), nullptr);

    // The engine's dispatcher runs the listeners of the name at once.
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().eventDispatcher();
    std::vector<std::string> ran;
    // These listeners hold references to locals of this test, so the Director is reset at the end,
    // before they could run again.
    dispatcher.addCustomListener(Interstitial::MODE_INTERSTITIAL,
                                 [&](engine::CustomEvent*) { ran.push_back("start game"); });
    dispatcher.addCustomListener(Interstitial::GAME_INTERSTITIAL,
                                 [&](engine::CustomEvent*) { ran.push_back("next level"); });
    // Only the listener of this name runs, and it has finished by the time show returns, so the
    // list can be checked without running a frame.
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
    dispatcher.addCustomListener("First", [&](engine::CustomEvent*) { interstitial->show("Second"); });
    dispatcher.addCustomListener("Second", [&](engine::CustomEvent*) { ran.push_back("second"); });
    // The outer call keeps "First", then its listener calls show again, which keeps "Second" and
    // runs that listener. The outer call doesn't put its own name back afterwards, so "Second"
    // remains.
    interstitial->show("First");
    EXPECT_EQ(ran.back(), "second");
    EXPECT_EQ(interstitial->getName(), "Second");

    // The singleton lives on after the test, so its name is cleared for whoever uses it next.
    interstitial->reset();
    EXPECT_EQ(interstitial->getName(), "");
    engine::Director::reset();
}

}  // namespace
