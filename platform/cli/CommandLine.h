#pragma once
// The command-line front of the project's programs. Every program reports the same way:
// errors as one "PROGRAM: message" line on standard error, one set of exit codes, and a
// --help that lists each option on one line, followed by the notes of the program.
#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;        // an input file or what it holds
inline constexpr int kExitBadCommandLine = 2;  // options, their values, their combination
inline constexpr int kExitTimeLimit = 3;       // --max-seconds passed first

// A command line that parses but that the program refuses: a value it cannot take, or
// options that do not go together. Ends the program with kExitBadCommandLine.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    CommandLine(std::string program, std::string description);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::App& App() { return _app; }
    const std::string& Program() const { return _program; }

    // A line under the options in --help, such as which options work only with others.
    void Note(const std::string& line);

    // Parses the command line. nullopt: the program goes on. Otherwise the program ends with
    // the code given: 0 after --help, kExitBadCommandLine after a message on what is wrong.
    std::optional<int> Parse(int argc, const char* const* argv);

    // "PROGRAM: message" on standard error (after what standard output holds so far).
    void Error(std::string_view message) const;

    // Runs the program's work: a UsageError ends it with kExitBadCommandLine, any other error
    // with kExitBadInput, each after its message; otherwise the work's own code.
    int Run(const std::function<int()>& work) const;

    // The one line of a run that --max-seconds stopped; gives kExitTimeLimit.
    int StoppedByTimeLimit(double seconds, std::string_view unfinished) const;

    // The message of a parse error as this front words it (exposed for its tests).
    std::string Explain(const CLI::ParseError& error) const;

private:
    std::string _program;
    CLI::App _app;
    std::string _notes;
};

}  // namespace platform::cli
