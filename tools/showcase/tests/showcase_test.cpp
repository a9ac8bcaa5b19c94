// The showcase program run as a player would: offscreen with --screenshot,
// then the PNG it wrote is read back and looked at in a few places whose
// colours the scene fixes (background, panels, the scroll view's picture,
// the progress timers after three seconds, the labels). Bad command lines
// end with a one-line reason and status 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShowcaseAssets.h"
#include "ShowcaseScene.h"
#include "engine/ImageDecoder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the showcase with `args` (an argument vector, no shell).
ProgramRun runShowcase(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> all{SHOWCASE_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "stdout.txt").string(), err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "showcase-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

struct Rgb {
    int r, g, b;
};

Rgb pixel(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const engine::Image& image, int x, int y, Rgb want, int tolerance) {
    const Rgb got = pixel(image, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << " " << got.g << " "
                                         << got.b << ", expected about " << want.r << " " << want.g << " " << want.b;
}

// Frame pixels (y down) of a 1024 x 768 screenshot from design units (y up).
constexpr int kFrameH = 768;
int frameY(float designY) { return kFrameH - int(designY); }

TEST_F(ShowcaseTest, OffscreenScreenshotShowsTheScene) {
    const fs::path shot = folder_ / "shot.png";
    const ProgramRun run = runShowcase({"--screenshot", shot.string(), "--after", "3"}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    std::optional<engine::Image> decoded = engine::loadImageFile(shot.string());
    ASSERT_TRUE(decoded);
    const engine::Image image = engine::toRGBA8888(*decoded);
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, kFrameH);

    // The background runs from (30, 34, 50) at the top to (14, 16, 24) at the foot.
    EXPECT_TRUE(near(image, 4, 4, {30, 34, 50}, 3));
    EXPECT_TRUE(near(image, 1020, 764, {14, 16, 24}, 3));
    // An empty corner of the menu's panel.
    EXPECT_TRUE(near(image, 230, frameY(28), {36, 40, 58}, 2));

    // The scroll view shows the landscape at the initial zoom and offset:
    // where no sprite lies, each pixel is the picture's own.
    const engine::Image map = showcase::paintMap();
    const float zoom = showcase::Layout::kInitialZoom;
    const engine::Vec2 offset(showcase::Layout::kMapViewWidth / 2 - showcase::Layout::kInitialLook.x * zoom,
                              showcase::Layout::kMapViewHeight / 2 - showcase::Layout::kInitialLook.y * zoom);
    for (const auto& [fx, fy] : {std::pair{330, 40}, {150, 200}, {520, 200}, {60, 460}}) {
        const float mx = (float(fx) - showcase::Layout::kMargin - offset.x) / zoom;
        const float my = (float(kFrameH - fy) - showcase::Layout::kMapViewBottom - offset.y) / zoom;
        const int ix = int(mx), iy = showcase::kMapHeight - 1 - int(my);
        ASSERT_TRUE(ix >= 0 && iy >= 0 && ix < map.width && iy < map.height);
        const uint8_t* p = &map.pixels[(size_t(iy) * size_t(map.width) + size_t(ix)) * 3];
        EXPECT_TRUE(near(image, fx, fy, {p[0], p[1], p[2]}, 16)) << "map point " << mx << ", " << my;
    }

    // After 3 s the bar (4 s to fill) shows 75 %: filled at a fifth of its
    // length, empty at nine tenths.
    EXPECT_TRUE(near(image, 728, 470, {64, 174, 250}, 12));
    EXPECT_TRUE(near(image, 952, 470, {22, 25, 36}, 6));
    // The ring (3.5 s a turn) has swept past three o'clock but not eleven.
    EXPECT_TRUE(near(image, 778, 560, {254, 193, 83}, 16));
    EXPECT_TRUE(near(image, 700, 515, {22, 25, 36}, 6));

    // Every line of the labels' panel has white ink.
    for (int row = 0; row < 5; ++row) {
        int ink = 0;
        for (int y = 135 + 50 * row; y < 168 + 50 * row; ++y)
            for (int x = 660; x < 992; ++x) {
                const Rgb p = pixel(image, x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) ++ink;
            }
        EXPECT_GT(ink, 150) << "label row " << row;
    }
}

TEST_F(ShowcaseTest, BadCommandLinesEndWithOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "12x"},
        {"--window", "32x32"},
        {"--window"},
        {"--after", "2"},
        {"--screenshot", "x.png", "--after", "-1"},
        {"--screenshot", "x.png", "--after", "soon"},
        {"--fullscreen", "--screenshot", "x.png"},
        {"--colour"},
        {"extra"},
        {"--help=yes"},
    };
    for (const auto& args : cases) {
        const ProgramRun run = runShowcase(args, folder_);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        ASSERT_FALSE(run.err.empty()) << shown;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
        EXPECT_EQ(run.err.rfind("engine-showcase: ", 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder_ / "x.png"));
}

TEST_F(ShowcaseTest, HelpListsTheOptions) {
    const ProgramRun run = runShowcase({"--help"}, folder_);
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--window", "--fullscreen", "--screenshot", "--after", "--help"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST_F(ShowcaseTest, UnwritableScreenshotFailsCleanly) {
    const fs::path shot = folder_ / "missing-folder" / "shot.png";
    const ProgramRun run = runShowcase({"--screenshot", shot.string(), "--after", "0.1"}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("can't write the screenshot"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
