#pragma once
// What the end-to-end players share: where the screens put the buttons a
// player taps, and reading the analytics journal the game writes.
//
//     const e2etest::Buttons at(e2etest::Screen::of(false));
//     script.tap(at.play());
//     auto finished = e2etest::journalLines(dir.file("data/analytics.jsonl"), "game_competed");
//     EXPECT_EQ(e2etest::field(finished[0], "game_mode"), "picture");

#include <fstream>
#include <string>
#include <vector>

#include "LevelScript.h"

namespace e2etest {

inline const char* const kModes[] = {"picture", "silhouette", "word"};

// Where the screens put the buttons the player taps (design units, y up; u
// is the profile's unit). The home screen's play button stands at the
// middle, 363 / 727 high; the tutorial's skip button hangs from the top
// right corner, 15 in; the level selection's slots are a 3 x 3 grid over
// 0.9 x 0.8 of the screen, centred, the first in the top row; the mode
// buttons stand on 130 / 260 with their bottoms; the finish panel's home
// button sits in the box's lower left; the hint button at the bar's right.
struct Buttons {
    explicit Buttons(const Screen& s) : w(s.width), h(s.height), u(s.unit) {}
    engine::Vec2 play() const { return {w / 2, 363 * u}; }
    engine::Vec2 skip() const { return {w - 15 - 60, h - 15 - 25}; }
    // Slot 0 to 8 of the level selection's page on show.
    engine::Vec2 levelSlot(int slot) const {
        return {w * (0.2f + 0.3f * float(slot % 3)), h * (0.7667f - 0.2667f * float(slot / 3))};
    }
    // A page turn of the level selection: a drag to the left between the
    // first two rows of slots (on none of them), over 0.6 of the width, more
    // than the pager's threshold.
    engine::Vec2 pageTurnFrom() const { return {w * 0.8f, h * 0.6333f}; }
    engine::Vec2 pageTurnTo() const { return {w * 0.2f, h * 0.6333f}; }
    engine::Vec2 mode(int m) const { return {(m == 0 ? 245 : m == 1 ? 512 : 776) * u, 280 * u}; }
    engine::Vec2 finishHome() const { return {w / 2 - 200 * u, h / 2 - 190 * u}; }
    // The next button mirrors home at the box's right; the last level's
    // panel spreads home and replay evenly over the box (760 / 1520 wide,
    // 110 / 220 buttons) and has no next.
    engine::Vec2 finishNext() const { return {w / 2 + 200 * u, h / 2 - 190 * u}; }
    engine::Vec2 lastFinishHome() const { return {w / 2 - 145 * u, h / 2 - 190 * u}; }
    // Inside the next button's place, right of where the last panel's
    // replay button ends.
    engine::Vec2 besideLastReplay() const { return {w / 2 + 235 * u, h / 2 - 190 * u}; }
    engine::Vec2 hint() const { return {w - 60 * u, 48 * u}; }
    // The home screen's settings button (105 / 210 high); on the settings
    // panel its delete button, the question's yes and the panel's close
    // button.
    engine::Vec2 settings() const { return {w / 2, 105 * u}; }
    engine::Vec2 deleteData() const { return {w / 2 - 172 * u, h / 2 - 181 * u}; }
    engine::Vec2 yes() const { return {w / 2 - 134 * u, h / 2 - 101 * u}; }
    engine::Vec2 closeSettings() const { return {w / 2 + 330 * u, h / 2 + 247 * u}; }
    float w, h, u;
};

// One game from the level selection: the level in slot `slot`, mode `m`
// (0 to 2), a hint first when asked, every listed object found, then the
// finish panel's home button (`home`) and home's play button, back on the
// level selection; false when an object is out of reach for this seed.
inline bool writeOneGame(ScriptWriter& script, const Buttons& at, const Level& level, uint64_t seed, int slot, int m,
                         bool hint, engine::Vec2 home, std::string& why) {
    script.tap(at.levelSlot(slot));
    script.wait(1.0);
    script.tap(at.mode(m));
    script.wait(1.5);
    if (hint) {
        script.comment("a hint");
        script.tap(at.hint());
        script.wait(1.0);
    }
    if (!script.findAll(level, listedObjects(level, seed, m + 1), why)) {
        why = std::string(kModes[m]) + ": out of reach:" + why;
        return false;
    }
    script.wait(2.0);  // the last fade-out, then the finish panel
    script.comment("finish panel: home; home: play");
    script.tap(home);
    script.wait(1.5);
    script.tap(at.play());
    script.wait(1.5);
    return true;
}

// The journal's lines of one event, in order.
inline std::vector<std::string> journalLines(const std::string& journal, const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"name\":\"" + name + "\"", 0) == 0) lines.push_back(line);
    return lines;
}

// The text of `"key":"..."` in a journal line, or "".
inline std::string field(const std::string& line, const std::string& key) {
    const std::string head = "\"" + key + "\":\"";
    const size_t at = line.find(head);
    if (at == std::string::npos) return "";
    const size_t start = at + head.size();
    return line.substr(start, line.find('"', start) - start);
}

inline size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace e2etest
