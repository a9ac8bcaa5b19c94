#pragma once
// The game inside a web page: what the page's browser needs from the engine
// besides the SDL window on its canvas.
//
//     engine::web::unlockAudioOnFirstGesture();  // browsers start sound only from a user's gesture
//     engine::web::onPageHidden([] { engine::web::WebStorage::save(); });
//     engine::web::runFrames([] { return engine::Director::getInstance().mainLoopStep(); });
//     return 0;  // main returns; the browser calls each frame from now on

#include <functional>
#include <string>

namespace engine::web {

// Resumes the page's audio context on the first touch, click or key press,
// and on every later one while the context is still suspended (a browser
// suspends it again when the page goes to the background on some phones).
void unlockAudioOnFirstGesture();

// `hidden` runs whenever the page stops being visible (another tab, the
// phone's home button, the screen locked), before the window's own hidden
// event reaches the game.
void onPageHidden(std::function<void()> hidden);

// Hands the frame loop to the browser: `frame` runs once per animation
// frame of the page until it returns false. Returns at once.
void runFrames(std::function<bool()> frame);

// The CSS size of the element (a selector: "#canvas"), 0 x 0 when there is
// none, and the screen's device pixels per CSS pixel.
void cssSize(const std::string& selector, double& width, double& height);
double devicePixelRatio();

// Writes a line to the browser's console (tests read it).
void consoleLine(const std::string& text);

}  // namespace engine::web
