#include "engine/InputPlayer.h"

#include <algorithm>
#include <map>

#include "engine/WheelPinch.h"

namespace engine {

namespace {
using Type = InputEvent::Type;
using Kind = ScriptEvent::Kind;

InputEvent touch(Type type, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.touchId = id;
    e.position = position;
    return e;
}

InputEvent simple(Type type, int keyCode = 0) {
    InputEvent e;
    e.type = type;
    e.keyCode = keyCode;
    return e;
}
}  // namespace

InputPlayer::InputPlayer(Backend& inner, const InputScript& script) : inner_(inner) {
    expand(script);
    framesNeeded_ = script.events.empty() ? 0 : script.lastFrame() + 1;
    scratch_.reserve(16);
}

void InputPlayer::expand(const InputScript& script) {
    std::map<int, Vec2> held;  // touches down through "down", and where they are
    for (const ScriptEvent& s : script.events) {
        const uint64_t f = s.frame;
        auto at = [this](uint64_t frame, const InputEvent& e) { timeline_.push_back({frame, timeline_.size(), e}); };
        switch (s.kind) {
            case Kind::Tap:
                at(f, touch(Type::TouchBegan, 0, s.position));
                at(f + 1, touch(Type::TouchEnded, 0, s.position));
                break;
            case Kind::Down:
                held[s.touchId] = s.position;
                at(f, touch(Type::TouchBegan, s.touchId, s.position));
                break;
            case Kind::Move:
                held[s.touchId] = s.position;
                at(f, touch(Type::TouchMoved, s.touchId, s.position));
                break;
            case Kind::Up:
                held.erase(s.touchId);
                at(f, touch(Type::TouchEnded, s.touchId, s.position));
                break;
            case Kind::Drag: {
                const uint64_t n = std::max<uint64_t>(1, s.dragFrames);
                at(f, touch(Type::TouchBegan, 0, s.position));
                for (uint64_t i = 1; i <= n; ++i) {
                    const float t = float(double(i) / double(n));
                    const Vec2 p = i == n ? s.end : s.position + (s.end - s.position) * t;
                    at(f + i, touch(Type::TouchMoved, 0, p));
                }
                at(f + n, touch(Type::TouchEnded, 0, s.end));
                break;
            }
            case Kind::Wheel: {
                std::vector<InputEvent> gesture;
                appendWheelPinch(s.position, s.steps, gesture);
                for (const InputEvent& e : gesture) at(f, e);
                break;
            }
            case Kind::KeyBack:
                at(f, simple(Type::KeyPressed, KEY_BACK));
                at(f + 1, simple(Type::KeyReleased, KEY_BACK));
                break;
            case Kind::Background:
                // A window going away cancels the fingers on it first.
                for (const auto& [id, position] : held) at(f, touch(Type::TouchCancelled, id, position));
                held.clear();
                at(f, simple(Type::EnterBackground));
                break;
            case Kind::Foreground: at(f, simple(Type::EnterForeground)); break;
            case Kind::Shot: shots_.push_back({f, s.file}); break;
        }
    }
    // By frame, the script's order within one (an in-place sort: no buffer).
    std::sort(timeline_.begin(), timeline_.end(), [](const Timed& a, const Timed& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
}

void InputPlayer::pollInput(std::vector<InputEvent>& out) {
    scratch_.clear();
    inner_.pollInput(scratch_);
    for (const InputEvent& e : scratch_)
        if (e.type == Type::Quit) out.push_back(e);
    const uint64_t frame = polled_++;
    while (nextEvent_ < timeline_.size() && timeline_[nextEvent_].frame <= frame)
        out.push_back(timeline_[nextEvent_++].event);
}

bool InputPlayer::finished() const { return nextEvent_ >= timeline_.size() && nextShot_ >= shots_.size(); }

std::vector<std::string> InputPlayer::takeShots() {
    std::vector<std::string> due;
    while (nextShot_ < shots_.size() && polled_ > 0 && shots_[nextShot_].frame <= polled_ - 1)
        due.push_back(shots_[nextShot_++].file);
    return due;
}

}  // namespace engine
