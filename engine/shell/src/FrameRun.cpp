/*
 * Runs the director's main loop for a set or open number of frames and can save a screenshot
 * afterwards.
 */
#include "engine/shell/FrameRun.h"

#include "engine/Director.h"
#include "engine/sdl2/Sdl2Screenshot.h"

namespace engine::shell {

long framesFor(double seconds, double frameInterval) {
    // Rounds to the nearest frame: 0.26 s at 0.1 s a frame is 2.6, plus 0.5 cut to 3.
    const long frames = long(seconds / frameInterval + 0.5);
    return frames < 1 ? 1 : frames;
}

long runFrames(long frames, const std::function<bool()>& stop,
               const std::function<void(long frame, bool last)>& beforeFrame) {
    Director& director = Director::getInstance();
    long ran = 0;
    // With a negative count only stop or the director ends the loop, and last is never true.
    for (; frames < 0 || ran < frames; ++ran) {
        if (stop && stop()) break;
        if (beforeFrame) beforeFrame(ran, ran + 1 == frames);
        if (!director.mainLoopStep()) break;
    }
    return ran;
}

bool runThenScreenshot(long frames, RenderDevice& device, const std::string& file,
                       const std::function<void(long frame, bool last)>& beforeFrame) {
    runFrames(frames < 1 ? 1 : frames, {}, beforeFrame);
    return saveScreenshot(device, file);
}

}  // namespace engine::shell
