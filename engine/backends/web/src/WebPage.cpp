#include "engine/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace engine::web {

namespace {

std::function<void()>& hiddenCallback() {
    static std::function<void()> callback;
    return callback;
}

std::function<bool()>& frameCallback() {
    static std::function<bool()> callback;
    return callback;
}

void oneFrame() {
    if (frameCallback() && !frameCallback()()) {
        emscripten_cancel_main_loop();
        frameCallback() = nullptr;
    }
}

}  // namespace

}  // namespace engine::web

// Called by the page's listener below.
extern "C" EMSCRIPTEN_KEEPALIVE void zandrel_page_hidden() {
    if (engine::web::hiddenCallback()) engine::web::hiddenCallback()();
}

// clang-format off
// A listener of its own beside SDL's (which turns the same event into the
// window's hidden and shown events): one registered through emscripten's
// html5 functions before SDL's window was made did not survive its set-up.
EM_JS(void, zandrel_listen_for_hiding, (), {
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') _zandrel_page_hidden();
    });
});

EM_JS(void, zandrel_unlock_audio, (), {
    // SDL keeps its audio context here once the sound device is open.
    var resume = function() {
        var sdl = Module['SDL2'];
        var context = sdl && sdl.audioContext;
        if (context && context.state === 'suspended') context.resume();
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function(name) {
        document.addEventListener(name, resume, true);
    });
});

EM_JS(void, zandrel_console_line, (const char* text), { console.log(UTF8ToString(text)); });
// clang-format on

// In the page's library (Classes/web/page/library.js): what SDL's audio needs.
extern "C" void zandrel_web_library_deps();

namespace engine::web {

void unlockAudioOnFirstGesture() {
    zandrel_web_library_deps();
    zandrel_unlock_audio();
}

void onPageHidden(std::function<void()> hidden) {
    hiddenCallback() = std::move(hidden);
    zandrel_listen_for_hiding();
}

void runFrames(std::function<bool()> frame) {
    frameCallback() = std::move(frame);
    // 0: the browser's animation frames; false: return now, the page runs on.
    emscripten_set_main_loop(oneFrame, 0, false);
}

void cssSize(const std::string& selector, double& width, double& height) {
    width = height = 0;
    if (emscripten_get_element_css_size(selector.c_str(), &width, &height) != EMSCRIPTEN_RESULT_SUCCESS)
        width = height = 0;
}

double devicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

void consoleLine(const std::string& text) { zandrel_console_line(text.c_str()); }

}  // namespace engine::web
