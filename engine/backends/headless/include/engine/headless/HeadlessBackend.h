#pragma once
// The tests' backend: a virtual clock that moves by exactly one frame
// interval per frame and never sleeps, a recording render device, a
// recording audio device, and a queue of injected input (frame pixels, y
// down, as a real window would deliver it).

#include <cstdint>
#include <vector>

#include "engine/Backend.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/RecordingAudioDevice.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int frameWidth, int frameHeight, float dpi = 160);

    RenderDevice& renderDevice() override { return render_; }
    AudioDevice& audioDevice() override { return audio_; }
    HeadlessRenderDevice& renderer() { return render_; }
    RecordingAudioDevice& audio() { return audio_; }

    void pollInput(std::vector<InputEvent>& out) override;
    double now() const override;
    void waitForNextFrame(double frameInterval) override;
    float dpi() const override { return dpi_; }
    void setDpi(float dpi) { dpi_ = dpi; }

    // Input waiting for the next poll.
    void push(const InputEvent& event) { queue_.push_back(event); }
    void pushTouch(InputEvent::Type type, int touchId, Vec2 framePixels);
    void pushKey(bool pressed, int keyCode);
    void pushSimple(InputEvent::Type type);  // background, foreground, quit
    size_t pendingInput() const { return queue_.size(); }

    uint64_t framesWaited() const { return framesWaited_; }

private:
    HeadlessRenderDevice render_;
    RecordingAudioDevice audio_;
    std::vector<InputEvent> queue_;
    float dpi_;
    // now = base + steps * interval, recomputed exactly from whole steps.
    double base_ = 0;
    double interval_ = 0;
    uint64_t steps_ = 0;
    uint64_t framesWaited_ = 0;
};

}  // namespace engine
