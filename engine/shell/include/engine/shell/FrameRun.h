#pragma once
// The programs' main loop on simulated time: a number of frames as fast as
// the backend allows, and then, for a screenshot, the last finished frame
// written as a PNG.
//
//     const long frames = engine::shell::framesFor(options.after, director.getAnimationInterval());
//     if (!engine::shell::runThenScreenshot(frames, backend->renderDevice(), options.screenshot)) return 1;

#include <functional>
#include <string>

namespace engine {
class RenderDevice;
}

namespace engine::shell {

// Whole frames for a span of play time: rounded, at least one (so something
// is drawn).
long framesFor(double seconds, double frameInterval);

// Runs the engine's main loop: `frames` frames as fast as the backend allows
// (with frames < 0 until the loop ends), stopping early when `stop` says so.
// `beforeFrame(i, last)` runs before frame i (from 0) when given. Returns the
// number of frames run.
long runFrames(long frames, const std::function<bool()>& stop = {},
               const std::function<void(long frame, bool last)>& beforeFrame = {});

// runFrames(frames) and then the last finished frame of `device` written to
// `file` as a PNG; false (with a log line) when it can't be written.
bool runThenScreenshot(long frames, RenderDevice& device, const std::string& file,
                       const std::function<void(long frame, bool last)>& beforeFrame = {});

}  // namespace engine::shell
