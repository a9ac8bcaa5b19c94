#pragma once
// Plays an input script (InputScript.h) into a running game: a backend that
// wraps the real one and, at each poll, hands the scene runner the script's
// events of that frame. Frames are counted by polls (the runner polls once
// per frame, the first poll being frame 0), so a script plays the same frames
// on every backend.
//
//     engine::HeadlessBackend real(1024, 768);
//     engine::InputPlayer player(real, script);
//     director.setFixedStep(true);
//     application.launch(player);
//     while (!player.finished() && director.mainLoopStep())
//         for (const std::string& file : player.takeShots()) saveScreenshot(..., file);
//
// What the player makes of each line (at the line's frame f):
// - tap: touch 0 down at f, up at f + 1, at the same point;
// - down / move / up: that touch;
// - drag: touch 0 down at f on the start, then frames f + 1 .. f + n (n the
//   drag's frames) each move it 1/n of the way, the last onto the end, and
//   it lifts there in frame f + n;
// - wheel: the pinch gesture of WheelPinch.h, all in frame f;
// - key back: pressed at f, released at f + 1;
// - background: the touches held by down are cancelled, then the background
//   event; foreground: the foreground event (as a window reports them);
// - shot: listed by takeShots() once frame f has been drawn.
// Events of the same frame keep the script's order. While a script plays,
// the real backend's touches, keys and window events are dropped (a hand on
// the mouse must not change a replayed game); its Quit still ends the run.
// Time, drawing and sound are the real backend's.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/InputScript.h"

namespace engine {

class InputPlayer final : public Backend {
public:
    // `inner` must outlive the player.
    InputPlayer(Backend& inner, const InputScript& script);

    RenderDevice& renderDevice() override { return inner_.renderDevice(); }
    AudioDevice& audioDevice() override { return inner_.audioDevice(); }
    void pollInput(std::vector<InputEvent>& out) override;
    double now() const override { return inner_.now(); }
    void waitForNextFrame(double frameInterval) override { inner_.waitForNextFrame(frameInterval); }
    float dpi() const override { return inner_.dpi(); }

    // Frames polled so far (the next poll is frame `framesPolled()`).
    uint64_t framesPolled() const { return polled_; }
    // The frames the whole script needs: its last frame + 1.
    uint64_t framesNeeded() const { return framesNeeded_; }
    // Every event has been handed over and every shot taken.
    bool finished() const;
    // The shots of the frames polled so far that were not yet taken, in order.
    // Call after the frame has been drawn.
    std::vector<std::string> takeShots();

private:
    struct Timed {
        uint64_t frame;
        size_t order;  // made from the script in this order
        InputEvent event;
    };
    struct Shot {
        uint64_t frame;
        std::string file;
    };
    void expand(const InputScript& script);

    Backend& inner_;
    std::vector<Timed> timeline_;  // by frame, the script's order within one
    std::vector<Shot> shots_;
    size_t nextEvent_ = 0;
    size_t nextShot_ = 0;
    uint64_t polled_ = 0;
    uint64_t framesNeeded_ = 0;
    std::vector<InputEvent> scratch_;
};

}  // namespace engine
