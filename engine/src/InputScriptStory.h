#pragma once
// What the lines of an input script so far did to the touches and the
// window, so that the parser can refuse a line that a player's hands could
// not make: a touch that moves or lifts without being down, or goes down
// twice; a tap or drag on touch 0 while it is held; a background while a tap
// or drag goes on, or twice; a foreground without a background. A background
// lifts the touches held by "down" (the window cancels them).
//
// Each check gives "" when the line is fine, else the reason, and the
// caller records the line's effect.

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class ScriptStory {
public:
    // "" when `touch` can go down at `frame`, else why not.
    std::string whyBusy(int touch, uint64_t frame) const {
        auto it = touches_.find(touch);
        if (it == touches_.end()) return "";
        const State& s = it->second;
        if (s.heldByDown)
            return "touch " + std::to_string(touch) + " is already down (line " + std::to_string(s.line) + ")";
        if (frame < s.freeFrom)
            return "touch " + std::to_string(touch) + " is busy with the " + s.what + " of line " +
                   std::to_string(s.line);
        return "";
    }
    bool heldByDown(int touch) const {
        auto it = touches_.find(touch);
        return it != touches_.end() && it->second.heldByDown;
    }
    void down(int touch, int line) { touches_[touch] = State{true, 0, line, "down"}; }
    void up(int touch, uint64_t frame) { touches_[touch] = State{false, frame, 0, ""}; }
    void occupy(int touch, uint64_t freeFrom, int line, const char* what) {
        touches_[touch] = State{false, freeFrom, line, what};
    }
    // "" when the window can go to the background at `frame`; then the touches
    // held by down are cancelled.
    std::string background(uint64_t frame) {
        if (inBackground_) return "already in the background (line " + std::to_string(backgroundLine_) + ")";
        for (const auto& [touch, s] : touches_)
            if (!s.heldByDown && frame < s.freeFrom)
                return "the " + s.what + " of line " + std::to_string(s.line) + " is still going on";
        for (auto& [touch, s] : touches_)
            if (s.heldByDown) s = State{false, frame, 0, ""};
        return "";
    }
    void markBackground(int line) {
        inBackground_ = true;
        backgroundLine_ = line;
    }
    bool inBackground() const { return inBackground_; }
    void foreground() { inBackground_ = false; }

private:
    struct State {
        bool heldByDown = false;
        uint64_t freeFrom = 0;  // a tap or drag holds the touch until this frame
        int line = 0;
        std::string what;
    };
    std::map<int, State> touches_;
    bool inBackground_ = false;
    int backgroundLine_ = 0;
};

}  // namespace engine
