#pragma once
// Records what a player does as an input script (InputScript.h): a backend
// that wraps the real one and writes each touch, back key and background /
// foreground of a frame as a line at that frame's time, so that playing the
// file back (InputPlayer) repeats the same events at the same frames.
//
//     std::string error;
//     auto recorder = engine::InputRecorder::open(window, "game.input", {"# --seed 7"}, error);
//     if (!recorder) { fprintf(stderr, "%s\n", error.c_str()); return 2; }
//     director.setFixedStep(true);
//     application.launch(*recorder);
//
// Frames are counted by polls, as the player counts them. Touches are written
// as down / move / up with their ids (the wheel's and ctrl-drag's pinches as
// their two made-up touches), cancelled touches not at all (a background
// line cancels them on replay). The back key is written once, when it is
// released, at the frame before (the game reacts to the release, which the
// player gives one frame after the press); other keys are not written.
// Lines go out at the end of every frame that has any, so a game that stops
// abruptly still leaves every frame before it in the file.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class InputRecorder final : public Backend {
public:
    // Creates (or empties) `path` and writes the header lines (comments, each
    // should start with '#'); null with `error` set to one line when the file
    // can't be opened. `inner` must outlive the recorder.
    static std::unique_ptr<InputRecorder> open(Backend& inner, const std::string& path,
                                               const std::vector<std::string>& header, std::string& error,
                                               double frameInterval = 1.0 / 60.0);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    RenderDevice& renderDevice() override { return inner_.renderDevice(); }
    AudioDevice& audioDevice() override { return inner_.audioDevice(); }
    void pollInput(std::vector<InputEvent>& out) override;
    double now() const override { return inner_.now(); }
    void waitForNextFrame(double frameInterval) override { inner_.waitForNextFrame(frameInterval); }
    float dpi() const override { return inner_.dpi(); }

    uint64_t framesPolled() const { return polled_; }
    // Lines written so far (not counting the header).
    uint64_t linesWritten() const { return lines_; }

private:
    InputRecorder(Backend& inner, FILE* file, std::string path, double frameInterval);
    void write(const std::string& line);

    Backend& inner_;
    FILE* file_;
    std::string path_;
    double interval_;
    uint64_t polled_ = 0;
    uint64_t lastWrittenFrame_ = 0;
    int64_t backPressedFrame_ = -1;
    uint64_t lines_ = 0;
    bool writeFailed_ = false;
};

}  // namespace engine
