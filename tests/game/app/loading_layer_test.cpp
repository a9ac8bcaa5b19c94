// The loading screen on small resource trees made here: what the catalogues
// hold, the failures that stop it at 50 percent, the hand-over to the home
// screen after about 2.1 s, and the news pop-up.

#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "../support/ResourceTree.h"
#include "AppDelegate.h"
#include "AppGlobal.h"
#include "LoadingLayer.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "host/HostServices.h"
#include "scenes/HomeLayer.h"
#include "utilities/STResManager.h"
#include "utilities/STUserDefault.h"
#include "widgets/STUILayer.h"

namespace {

// A host that counts what it is asked.
class CountingHost : public host::HostServices {
public:
    // Keeps a reference, not a copy, so the counter must live longer than the installed host. In
    // the fixture below TearDown() sees to that.
    explicit CountingHost(int& newsCount) : news_(newsCount) {}
    void sendEvent(const std::string&, const std::string&) override {}
    void sendEvent(const std::string&, const host::EventParameters&) override {}
    void openURL(const std::string&) override {}
    void showPolicy() override {}
    void hiddenRect() override {}
    void sendEmail(const std::string&, const std::string&) override {}
    void rateUs() override {}
    void doNewsBlast() override { ++news_; }

private:
    int& news_;
};

// The column names become the keys of each row's dictionary, so the tests look values up by these
// words.
const char* kCatalogueHeader = "location,folderid,resid,background,thumbnail\n";

// Thirty places and one empty line. Row 15 reads "Place 15,L15,L15,L15_bg,L15_bg_thumb.jpg" and
// the empty line follows it. Counted from 0, the places 1 to 15 take the entries 0 to 14, the
// empty line takes 15 and place 16 takes 16.
std::string catalogueWithBlankLine() {
    std::string csv = kCatalogueHeader;
    for (int i = 1; i <= 30; ++i) {
        const std::string name = (i < 10 ? "L0" : "L") + std::to_string(i);
        csv += "Place " + std::to_string(i) + "," + name + "," + name + "," + name + "_bg," + name + "_bg_thumb.jpg\n";
        if (i == 15) csv += "\n";  // a blank line among the rows
    }
    return csv;
}

class LoadingScreen : public ::testing::Test {
protected:
    // The tree has to be complete before a test launches, because the launch reads the level
    // catalogue at once. The tests remove or add files only after this point.
    void SetUp() override {
        tree.loadingScreen("ui-1024X768", 1024, 768);
        tree.text("ui-1024X768/maps/Description.csv", catalogueWithBlankLine());
        // Only a header, with no row of values: the keys must exist all the same, with empty
        // values.
        tree.text("ui-1024X768/maps/MapsConfig.csv", "Version,Capacity\n");
        // One value has a comma inside quotes and one id occurs twice, to show how the reader
        // treats both.
        tree.text("ui-1024X768/strings/strings.csv",
                  "id,Name\nbutton_ok,\"OK, fine\"\nbutton_yes,Yes\nbutton_yes,Yes!\nexit_content,Leave?\n");
        fresh();
    }
    // The runner goes while the counter and the failure list still exist. Both are declared after
    // it and would otherwise be destroyed first, although the host and the observer refer to them.
    void TearDown() override { run.reset(); }

    // A new runner on the tree (the game's state reset, a data folder of its
    // own), with the counting host and the failure observer installed.
    void fresh() {
        // The old runner must be gone before the new one is built. With the assignment alone, the
        // new one would be constructed first and the old one's clean-up would then run over it.
        run.reset();
        run = std::make_unique<gametest::GameRunner>(
            gametest::GameRunnerConfig{.resources = tree.root(), .launched = false});
        // Installed after the runner is made, as a reset of the game's state removes the current
        // host.
        host::installHost(std::make_unique<CountingHost>(news));
        LoadingLayer::setFailureObserver([this](const std::string& reason) { failures.push_back(reason); });
    }

    // Launches the application on a 4:3 desktop in `language`.
    void launch(const std::string& language = "en") {
        // The language comes before the launch, which derives the search paths from it. A failed
        // assertion in the next line leaves only this helper; the calling test goes on.
        engine::Application::getInstance().setLanguageCode(language);
        ASSERT_TRUE(run->launch(app));
    }
    // The loading layer is looked for as the first child of the running scene. A null result
    // covers no scene, an empty scene and a first child of another type.
    LoadingLayer* layer() const {
        engine::Scene* scene = run->runningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<LoadingLayer*>(scene->getChildren()[0]);
    }
    bool logged(const std::string& text) const { return run->log().contains(text); }
    // Whether the home screen's scene node (tag 10) runs; the tree here has
    // none of the home screen's pictures, so the node comes up empty.
    bool homeIsRunning() const {
        engine::Scene* scene = run->runningScene();
        return scene && scene->getTag() == HomeLayer::SCENE_TAG && !layer();
    }
    // Runs frame by frame until the home screen runs (at most `seconds`);
    // the frame of the hand-over, or 0.
    uint64_t runUntilHome(double seconds) {
        // Counts in frames of a sixtieth of a second, so 0.3 seconds allow at most 18 steps. The
        // check after each step gives the exact frame of the change.
        for (int i = 0; i < int(seconds * 60); ++i) {
            run->runFrames(1);
            if (homeIsRunning()) return run->frame();
        }
        return 0;
    }

    testsupport::TempDir dir;
    // Built inside the temporary folder, so it must stay declared after it.
    testsupport::ResourceTree tree{dir.file("res")};
    // Declared before the runner that launches it, so it is destroyed after the runner.
    AppDelegate app;
    std::unique_ptr<gametest::GameRunner> run;
    int news = 0;
    std::vector<std::string> failures;
};

TEST_F(LoadingScreen, ShowsTheBackgroundAndTheBarInTheScaledLayer) {
    launch();
    LoadingLayer* loading = layer();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 2u);
    auto* background = dynamic_cast<engine::Sprite*>(loading->getChildren()[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), engine::Vec2(512, 384));
    EXPECT_FLOAT_EQ(background->getScale(), 1);
    auto* ui = dynamic_cast<STUILayer*>(loading->getChildren()[1]);
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->getChildrenCount(), 2u);
    engine::Node* frame = ui->getChildren()[0];
    engine::Node* caption = ui->getChildren()[1];
    // The frame's position is in the interface layer, at half the design width of 1024.
    EXPECT_EQ(frame->getPosition(), engine::Vec2(512, 345));
    EXPECT_EQ(caption->getPosition(), engine::Vec2(512, 300));
    ASSERT_NE(loading->getProgressBar(), nullptr);
    EXPECT_EQ(loading->getProgressBar()->getParent(), frame);
    // The bar is a child of the frame, so this position counts from the frame's own corner and not
    // from the screen's.
    EXPECT_EQ(loading->getProgressBar()->getPosition(), engine::Vec2(210, 22));
    engine::ProgressTimer* bar = loading->getProgressBar();
    EXPECT_EQ(bar->getType(), engine::ProgressType::Bar);
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 1));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 5);
    // The sheets stay loaded for the screens after this one.
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("ui07_bar.png"), nullptr);
    run->runFrames(1);
    EXPECT_GE(run->renderer().lastFrame().size(), 1u);
}

TEST_F(LoadingScreen, ReadsTheCataloguesAndHandsOverAfterAboutTwoSeconds) {
    launch();
    // The catalogue is read during creation, before the first frame.
    ASSERT_TRUE(AppGlobal::stAllLevelsInformation);
    // Thirty places plus the blank line, which is kept as an entry of its own and not skipped.
    ASSERT_EQ(AppGlobal::stAllLevelsInformation->count(), 31u);
    const AppGlobal::TextDictionary* first = AppGlobal::stAllLevelsInformation->at(0);
    EXPECT_EQ(first->valueForKey("location"), "Place 1");
    EXPECT_EQ(first->valueForKey("folderid"), "L01");
    EXPECT_EQ(first->valueForKey("resid"), "L01");
    EXPECT_EQ(first->valueForKey("background"), "L01_bg");
    EXPECT_EQ(first->valueForKey("thumbnail"), "L01_bg_thumb.jpg");
    const AppGlobal::TextDictionary* blank = AppGlobal::stAllLevelsInformation->at(15);
    EXPECT_EQ(blank->count(), 5u);  // every key, every value empty
    for (const auto& [key, value] : blank->entries()) EXPECT_EQ(value, "") << key;
    EXPECT_EQ(AppGlobal::stAllLevelsInformation->at(16)->valueForKey("folderid"), "L16");
    ASSERT_TRUE(AppGlobal::stMapsConfig);
    EXPECT_EQ(AppGlobal::stMapsConfig->valueForKey("Version"), "");
    // An empty value alone would not show whether the key is there, hence the separate question
    // for the key.
    EXPECT_TRUE(AppGlobal::stMapsConfig->hasKey("Capacity"));
    EXPECT_EQ(AppGlobal::getCapacity(), 0);  // a configuration with only its header
    EXPECT_FALSE(AppGlobal::stAllStrings);

    // The bar: 5 -> 50 percent in 0.5 s, 85 at 1.0 s, a pause, 100 at 1.8 s.
    engine::ProgressTimer* bar = layer()->getProgressBar();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 5);
    run->runSeconds(0.25);
    // Halfway through the first fill: 5 + 45 / 2 = 27.5. The bar gains 1.5 percent per frame here,
    // so the tolerance of 1 is less than one frame.
    EXPECT_NEAR(bar->getPercentage(), 27.5, 1);
    run->runSeconds(0.25);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_TRUE(AppGlobal::stAllStrings);  // read at the end of the first fill
    run->runSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 85);
    run->runSeconds(0.3);
    // Second 1.3 lies in the pause, so the value must not have moved since second 1.0.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 85);
    run->runSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    ASSERT_TRUE(AppGlobal::stAllStrings);
    EXPECT_EQ(AppGlobal::getString("button_ok"), "OK, fine");
    EXPECT_EQ(AppGlobal::getString("button_yes"), "Yes!");  // the later row wins
    // An id that the table does not hold gives an empty text.
    EXPECT_EQ(AppGlobal::getString("tips_not_play_pre"), "");

    EXPECT_FALSE(homeIsRunning());
    run->runSeconds(0.2);  // 2.0 s
    EXPECT_FALSE(homeIsRunning());
    const uint64_t handOverFrame = runUntilHome(0.3);
    ASSERT_NE(handOverFrame, 0u);
    // The hand-over is due at frame 126. A tolerance of 0.03 seconds allows one frame either way,
    // as two frames are already 0.033.
    EXPECT_NEAR(double(handOverFrame) / 60.0, 2.1, 0.03);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(news, 0);  // the first run: no news pop-up
}

TEST_F(LoadingScreen, AsksForTheNewsOnlyOnceThePlayerHasPlayed) {
    // Written before the launch but after the runner was made, so it lands in the data folder this
    // run uses. Without the key the run counts as the first one, as in the test above, and no news
    // is asked for.
    engine::KeyValueStore::getInstance().setBoolForKey("key_first_play_game", false);
    launch();
    run->runSeconds(2.0);
    EXPECT_EQ(news, 0);
    run->runSeconds(0.2);
    EXPECT_TRUE(homeIsRunning());
    EXPECT_EQ(news, 1);
    // A further second on the home screen shows that the request is made once and not repeated
    // with the frames.
    run->runSeconds(1);
    EXPECT_EQ(news, 1);
}

TEST_F(LoadingScreen, EachMissingTableStopsTheLoadingWithItsLogLine) {
    struct Case {
        const char* missing;
        const char* line;
        size_t levels;
        bool config;         // stMapsConfig exists
        size_t configCount;  // and holds this many values
        bool strings;        // stAllStrings exists
    };
    // The tables are read in the order of the rows, and a failure leaves the later ones unread.
    // The object of the missing table exists nevertheless: without Description.csv there is a
    // level list with 0 entries, and without MapsConfig.csv a configuration with 0 values. In the
    // last row the 2 values are the two header keys.
    const Case cases[] = {
        {"ui-1024X768/maps/Description.csv", "Can't load CSV file: maps/Description.csv", 0, false, 0, false},
        {"ui-1024X768/maps/MapsConfig.csv", "Can't load MapsConfig file: maps/MapsConfig.csv", 31, true, 0, false},
        {"ui-1024X768/strings/strings.csv", "Can't load CSV file: strings/strings.csv", 31, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // The text is kept so that the file can be put back at the end of the round; each row then
        // has exactly one table missing.
        const std::string saved = testsupport::readAll(tree.path(c.missing));
        std::filesystem::remove(tree.path(c.missing));
        failures.clear();
        // A new runner clears the tables and the log of the row before, which could otherwise
        // satisfy the checks of this one.
        fresh();
        launch();
        // Well beyond the usual hand-over at 2.1 seconds, so a home screen that came in spite of
        // the failure would be seen.
        run->runSeconds(3);
        EXPECT_TRUE(logged(c.line));
        EXPECT_FALSE(homeIsRunning());
        ASSERT_NE(layer(), nullptr);  // the loading screen stays up
        // This holds for Description.csv too: it is read during creation, yet the first fill still
        // runs to its end before the loading stops.
        EXPECT_FLOAT_EQ(layer()->getProgressBar()->getPercentage(), 50);
        ASSERT_TRUE(AppGlobal::stAllLevelsInformation);
        EXPECT_EQ(AppGlobal::stAllLevelsInformation->count(), c.levels);
        EXPECT_EQ(bool(AppGlobal::stMapsConfig), c.config);
        // Without Description.csv there is no configuration object at all, and asking it for its
        // count would go through a null pointer.
        if (c.config) {
            EXPECT_EQ(AppGlobal::stMapsConfig->count(), c.configCount);
        }
        EXPECT_EQ(bool(AppGlobal::stAllStrings), c.strings);
        ASSERT_EQ(failures.size(), 1u);
        tree.text(c.missing, saved);
    }
}

// The launch itself still succeeds, as the helper asserts. The scene runs without a layer, so the
// failure reaches the observer once and the hand-over never comes.
TEST_F(LoadingScreen, WithoutItsBackgroundTheFirstSceneStaysEmpty) {
    std::filesystem::remove(tree.path("ui-1024X768/ui01_menu_bg.jpg"));
    launch();
    ASSERT_NE(run->runningScene(), nullptr);
    EXPECT_EQ(run->runningScene()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("Can't load the picture ui01_menu_bg.jpg"));
    EXPECT_FALSE(AppGlobal::stAllLevelsInformation);  // nothing was read
    run->runSeconds(3);
    EXPECT_NE(run->runningScene()->getTag(), HomeLayer::SCENE_TAG);
    EXPECT_EQ(failures.size(), 1u);
}

// Here the background picture is present and the bar's frames are not; the layer is given up as a
// whole and not shown without its bar.
TEST_F(LoadingScreen, WithoutTheBarsFramesTheFirstSceneStaysEmptyToo) {
    std::filesystem::remove(tree.path("ui-1024X768/load-home.plist"));
    launch();
    EXPECT_EQ(run->runningScene()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("frames of load-home.plist are missing"));
    run->runSeconds(3);
    EXPECT_NE(run->runningScene()->getTag(), HomeLayer::SCENE_TAG);
}

// Three files of the same name compete. For "fr" the one in ui-fr wins, for "nl" the one in ui-en,
// since Dutch falls back on it, and the general file with "OK, fine" is hidden in both cases by
// the order of the search paths.
TEST_F(LoadingScreen, TheStringsOfThePlayersLanguageWinWhenThereAreAny) {
    tree.text("ui-1024X768/ui-fr/strings/strings.csv", "id,Name\nbutton_ok,\"D'accord, oui\"\n");
    tree.text("ui-1024X768/ui-en/strings/strings.csv", "id,Name\nbutton_ok,OK\n");
    for (auto [language, text] : {std::pair{"fr", "D'accord, oui"}, std::pair{"nl", "OK"}}) {
        SCOPED_TRACE(language);
        // Each language needs its own runner, because the strings read for the first would still
        // be loaded for the second.
        fresh();
        launch(language);
        // The strings are read when the first fill ends at 0.5 seconds, so 0.6 is late enough and
        // there is no need to wait for the home screen.
        run->runSeconds(0.6);
        EXPECT_EQ(AppGlobal::getString("button_ok"), text);
    }
}

}  // namespace
