/*
 * Walks the arguments one at a time: next() loads one, then value() or flag() settles whether it
 * carries a value. Errors go through fail(), which keeps the message and returns false for the
 * caller to pass on.
 */
#include "engine/shell/CommandLine.h"

namespace engine::shell {

bool CommandLine::next() {
    if (next_ >= args_.size()) return false;
    name_ = args_[next_++];
    inline_.reset();
    // Only options split at '=': a bare argument keeps its '=' (a file name).
    if (name_.rfind("--", 0) == 0) {
        // The first '=' splits: --a=b=c gives the value b=c, and --a= gives an empty value that
        // still counts as one.
        if (const size_t eq = name_.find('='); eq != std::string::npos) {
            inline_ = name_.substr(eq + 1);
            name_.resize(eq);
        }
    }
    return true;
}

bool CommandLine::value(std::string& out) {
    if (inline_) {
        out = *inline_;
        return true;
    }
    if (next_ < args_.size()) {
        out = args_[next_++];
        return true;
    }
    return fail("option " + name_ + " needs a value (see --help)");
}

bool CommandLine::flag() {
    if (!inline_) return true;
    return fail("option " + name_ + " takes no value");
}

bool CommandLine::unknown() {
    return fail((isOption() ? "unknown option '" : "unexpected argument '") + name_ + "' (see --help)");
}

bool CommandLine::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

}  // namespace engine::shell
