#pragma once
// The arguments of a program, read one at a time, in both forms of an option
// with a value ("--after 2" and "--after=2"). Each program's parser walks
// them with next() and asks for a value or checks for a flag; a failure is
// one line (no trailing newline) in error(), which the program prints after
// its name before exiting with status 2.
//
//     engine::shell::CommandLine line(args);
//     while (line.next()) {
//         if (line.is("--lang")) { if (!line.value(o.language)) return std::nullopt; }
//         else if (line.is("--fullscreen")) { if (!line.flag()) return std::nullopt; o.fullscreen = true; }
//         else return line.unknown(), std::nullopt;
//     }

#include <optional>
#include <string>
#include <vector>

namespace engine::shell {

class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

    // Steps to the next argument; false after the last.
    bool next();
    // The current argument's name (for "--name=value", the part before '=').
    const std::string& name() const { return name_; }
    bool is(const char* option) const { return name_ == option; }
    // Whether the current argument starts with a dash.
    bool isOption() const { return !name_.empty() && name_[0] == '-'; }

    // The value of the current option: the inline one, else the next
    // argument. False ("option NAME needs a value (see --help)") at the end.
    bool value(std::string& out);
    // False ("option NAME takes no value") when a flag was given "=value".
    bool flag();
    // Sets the error to "unknown option 'NAME' (see --help)", or for an
    // argument without a dash "unexpected argument 'NAME' (see --help)";
    // false.
    bool unknown();
    // Sets the error to `message`; false.
    bool fail(std::string message);

    const std::string& error() const { return error_; }

private:
    std::vector<std::string> args_;
    size_t next_ = 0;
    std::string name_;
    std::optional<std::string> inline_;
    std::string error_;
};

}  // namespace engine::shell
