#include "engine/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/InputScript.h"
#include "engine/Log.h"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::open(Backend& inner, const std::string& path,
                                                   const std::vector<std::string>& header, std::string& error,
                                                   double frameInterval) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "can't write the input recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const double interval = frameInterval > 0 && std::isfinite(frameInterval) ? frameInterval : 1.0 / 60.0;
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(inner, file, path, interval));
    for (const std::string& line : header) std::fprintf(file, "%s\n", line.c_str());
    if (std::fflush(file) != 0) {
        error = "can't write the input recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return recorder;
}

InputRecorder::InputRecorder(Backend& inner, FILE* file, std::string path, double frameInterval)
    : inner_(inner), file_(file), path_(std::move(path)), interval_(frameInterval) {}

InputRecorder::~InputRecorder() {
    if (file_ && std::fclose(file_) != 0 && !writeFailed_)
        logLine("input", "Can't finish the input recording %s: %s", path_.c_str(), std::strerror(errno));
}

void InputRecorder::write(const std::string& line) {
    if (std::fprintf(file_, "%s\n", line.c_str()) < 0 && !writeFailed_) {
        writeFailed_ = true;
        logLine("input", "Can't write the input recording %s: %s", path_.c_str(), std::strerror(errno));
    }
    ++lines_;
}

void InputRecorder::pollInput(std::vector<InputEvent>& out) {
    const size_t first = out.size();
    inner_.pollInput(out);
    const uint64_t frame = polled_++;
    const uint64_t linesBefore = lines_;
    using Type = InputEvent::Type;
    using Kind = ScriptEvent::Kind;
    for (size_t i = first; i < out.size(); ++i) {
        const InputEvent& e = out[i];
        ScriptEvent s;
        s.frame = frame;
        switch (e.type) {
            case Type::TouchBegan: s.kind = Kind::Down; break;
            case Type::TouchMoved: s.kind = Kind::Move; break;
            case Type::TouchEnded: s.kind = Kind::Up; break;
            case Type::EnterBackground: s.kind = Kind::Background; break;
            case Type::EnterForeground: s.kind = Kind::Foreground; break;
            case Type::KeyPressed:
                if (e.keyCode == KEY_BACK) backPressedFrame_ = int64_t(frame);
                continue;
            case Type::KeyReleased: {
                if (e.keyCode != KEY_BACK) continue;
                // Replayed, the press comes at the line's frame and the
                // release one frame later: put the line where that release
                // lands on this one, but never before the press or an
                // earlier line.
                uint64_t at = frame > 0 ? frame - 1 : 0;
                if (backPressedFrame_ >= 0) at = std::max(at, uint64_t(backPressedFrame_));
                s.frame = std::max(at, lastWrittenFrame_);
                s.kind = Kind::KeyBack;
                backPressedFrame_ = -1;
                break;
            }
            case Type::TouchCancelled:  // a background line cancels them on replay
            case Type::Quit: continue;
        }
        s.touchId = e.touchId;
        s.position = e.position;
        s.time = double(s.frame) * interval_;
        lastWrittenFrame_ = std::max(lastWrittenFrame_, s.frame);
        write(formatScriptEvent(s));
    }
    if (lines_ != linesBefore && std::fflush(file_) != 0 && !writeFailed_) {
        writeFailed_ = true;
        logLine("input", "Can't write the input recording %s: %s", path_.c_str(), std::strerror(errno));
    }
}

}  // namespace engine
