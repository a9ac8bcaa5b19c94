// The testers' input scripts (--input). Beyond the sanitizers: a script that
// parses, written back event by event, parses to the same events on the
// same frames; a refused one names a line of the text.
#include <algorithm>

#include "FuzzSupport.h"
#include "engine/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::text(data, size);
    engine::InputScriptError error;
    auto script = engine::parseInputScript(text, error);
    if (!script) {
        const auto lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
        FUZZ_CHECK(error.line >= 1 && size_t(error.line) <= lines);
        FUZZ_CHECK(!error.message.empty());
        return 0;
    }
    std::string written;
    for (const auto& event : script->events) written += engine::formatScriptEvent(event) + "\n";
    engine::InputScriptError again;
    auto reread = engine::parseInputScript(written, again);
    FUZZ_CHECK(reread);
    FUZZ_CHECK(reread->events.size() == script->events.size());
    for (size_t i = 0; i < script->events.size(); ++i) {
        const auto& a = script->events[i];
        const auto& b = reread->events[i];
        FUZZ_CHECK(a.kind == b.kind && a.frame == b.frame && a.touchId == b.touchId);
        FUZZ_CHECK(a.position.x == b.position.x && a.position.y == b.position.y);
        FUZZ_CHECK(a.end.x == b.end.x && a.end.y == b.end.y);
        FUZZ_CHECK(a.dragFrames == b.dragFrames && a.steps == b.steps && a.file == b.file);
    }
    FUZZ_CHECK(reread->lastFrame() == script->lastFrame());
    return 0;
}
