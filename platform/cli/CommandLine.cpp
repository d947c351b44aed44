#include "platform/cli/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/text/OneLine.h"

namespace platform::cli {

CommandLine::CommandLine(std::string program, std::string description)
    : _program(std::move(program)), _app(std::move(description), _program) {
    _app.footer([this] {
        std::string codes = "Exit codes: 0 done, " + std::to_string(kExitBadInput) + " bad input, " +
                            std::to_string(kExitBadCommandLine) + " bad command line";
        if (_app.get_option_no_throw("--max-seconds"))
            codes += ", " + std::to_string(kExitTimeLimit) + " --max-seconds reached";
        return _notes + codes + ".";
    });
}

void CommandLine::Note(const std::string& line) { _notes += line + "\n"; }

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
    // Each option on one line: the name column is as wide as the widest name.
    auto formatter = std::make_shared<CLI::Formatter>();
    std::size_t width = 0;
    for (const CLI::Option* option : _app.get_options())
        width = std::max(width, formatter->make_option_name(option, option->get_positional()).size() +
                                    formatter->make_option_opts(option).size());
    formatter->column_width(width + 4);
    _app.formatter(formatter);
    try {
        _app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::cout << _app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp& help) {
        std::cout << _app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& error) {
        Error(Explain(error) + " (see " + _program + " --help)");
        return kExitBadCommandLine;
    }
    return std::nullopt;
}

std::string CommandLine::Explain(const CLI::ParseError& error) const {
    // An argument the program does not know says more than a required option missing, which
    // is often its consequence (a misspelt name): it comes first.
    std::vector<std::string> unknown = _app.remaining();
    // What follows "--" is the program's to take, not unknown.
    unknown.erase(std::find(unknown.begin(), unknown.end(), "--"), unknown.end());
    for (const std::string& argument : unknown) {
        if (argument.size() > 1 && argument[0] == '-') return "unknown option " + argument.substr(0, argument.find('='));
    }
    if (!unknown.empty()) return "unexpected argument \"" + unknown.front() + "\"";
    std::string message = error.what();
    // "--out: 1 required TEXT missing": the option was given without its value.
    if (error.get_name() == "ArgumentMismatch" && message.ends_with(" missing")) {
        if (auto colon = message.find(':'); colon != std::string::npos)
            return message.substr(0, colon) + " is missing its value";
    }
    return message;
}

void CommandLine::Error(std::string_view message) const {
    std::cout.flush();
    std::string line = _program + ": " + platform::text::OneLine(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

int CommandLine::Run(const std::function<int()>& work) const {
    try {
        return work();
    } catch (const UsageError& e) {
        Error(e.what());
        return kExitBadCommandLine;
    } catch (const std::exception& e) {
        Error(e.what());
        return kExitBadInput;
    }
}

int CommandLine::StoppedByTimeLimit(double seconds, std::string_view unfinished) const {
    std::string limit = std::to_string(seconds);
    // 60.000000 reads as 60; 2.500000 as 2.5.
    limit.erase(limit.find_last_not_of('0') + 1);
    if (limit.back() == '.') limit.pop_back();
    Error("stopped after --max-seconds " + limit + ": " + std::string(unfinished));
    return kExitTimeLimit;
}

}  // namespace platform::cli
