// host-sim: a native host stand-in. Starts the launcher on the host channel, answers its
// requests, prints every message it receives, and exits with the launcher's exit code.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/LineReader.h"
#include "platform/cli/CommandLine.h"
#include "platform/text/OneLine.h"
#include "tools/host-sim/HostSession.h"
#include "tools/host-sim/LauncherProcess.h"

namespace {

using namespace platform::bridge;

// One report line on standard output; line breaks inside are shown escaped.
void Report(const std::string& prefix, const std::string& text) {
    std::string line = prefix + platform::text::OneLine(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void Warn(const std::string& text) { std::fprintf(stderr, "host-sim: %s\n", text.c_str()); }

// Asks on the controlling terminal, so that the question never mixes with the channel.
bool AskOnTerminal(const std::string& question) {
    std::FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) {
        Warn("no terminal to ask \"" + question + "\"; not answering");
        return false;
    }
    std::fprintf(tty, "%s [Y/n] ", question.c_str());
    std::fflush(tty);
    char buffer[64] = {};
    bool yes = false;
    if (std::fgets(buffer, sizeof buffer, tty)) {
        std::string answer(buffer);
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' '))
            answer.pop_back();
        yes = answer.empty() || answer == "y" || answer == "Y" || answer == "yes";
    }
    std::fclose(tty);
    return yes;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int Run(hostsim::HostSettings settings, hostsim::LauncherProcess& launcher) {
    hostsim::HostSession session(settings, AskOnTerminal);
    bool inputOpen = true;

    auto send = [&](const std::string& envelope) {
        Report("host -> ", envelope);
        if (!inputOpen) return;
        std::string line;
        try {
            line = WriteInboundLine({settings.object, "NativeMessage", envelope}) + "\n";
        } catch (const std::exception& e) {
            Warn(std::string("cannot send: ") + e.what());
            return;
        }
        if (!WriteAll(launcher.Input(), line)) {
            Warn(std::string("the launcher's input closed: ") + std::strerror(errno));
            inputOpen = false;
        }
    };

    LineReader reader(
        LineReader::kDefaultMaxLineBytes,
        [&](std::string_view text) {
            if (text.empty()) return;
            std::string error;
            auto call = ReadOutboundLine(text, error);
            if (!call) {
                Warn("dropped a malformed line from the launcher: " + error);
                return;
            }
            if (call->method != kChannelActivityMethod) {
                Warn("the launcher called an unknown method " + call->method);
                return;
            }
            Report("host <- ", call->arg);
            auto answers = session.Answer(call->arg, error);
            if (!error.empty()) Warn("cannot read the launcher's message: " + error);
            for (const auto& answer : answers) send(answer);
        },
        [](std::size_t max) { Warn("dropped a line from the launcher longer than " + std::to_string(max) + " bytes"); });

    std::string buffer(64 * 1024, '\0');
    for (;;) {
        ssize_t got = ::read(launcher.Output(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    reader.Finish();
    launcher.CloseInput();
    return launcher.Wait();
}

}  // namespace

int main(int argc, char** argv) {
    platform::cli::CommandLine cli("host-sim",
                                   "Native host stand-in: starts the launcher on the host channel and answers it.");
    CLI::App& app = cli.App();
    hostsim::HostSettings settings;
    std::string confirm = "auto";
    std::vector<std::string> command;
    app.add_option("--app-version", settings.appVersion, "Application version of the remote-version answer")
        ->capture_default_str();
    app.add_flag("--release", settings.release, "Answer that this is a release package");
    app.add_option("--package-version", settings.packageVersion, "Package version of the base information");
    app.add_option("--predownload", settings.predownloadDir, "Folder of files downloaded in advance (base information)");
    app.add_option("--confirm", confirm, "Reply to found files and failures: auto, ask (on the terminal) or never")
        ->check(CLI::IsMember({"auto", "ask", "never"}))
        ->capture_default_str();
    app.add_option("--object", settings.object, "Scene object that receives the answers")->capture_default_str();
    app.add_option("command", command, "The launcher and its arguments, after --")->required();
    cli.Note("Usage: host-sim [OPTIONS] -- aot-launcher --host stdio ... (the launcher's options after --).");
    cli.Note("--confirm ask needs a controlling terminal; without one nothing is confirmed.");
    cli.Note("Once the launcher runs, the exit code is the launcher's (3: its --max-seconds passed);");
    cli.Note("2 also when the launcher cannot be started.");
    if (auto code = cli.Parse(argc, argv)) return *code;

    static const std::map<std::string, hostsim::Confirm> confirms = {
        {"auto", hostsim::Confirm::Auto}, {"ask", hostsim::Confirm::Ask}, {"never", hostsim::Confirm::Never}};
    settings.confirm = confirms.at(confirm);
    return cli.Run([&] {
        // A launcher that has gone must not take us with it; its exit code is what we report.
        std::signal(SIGPIPE, SIG_IGN);
        std::unique_ptr<hostsim::LauncherProcess> launcher;
        try {
            launcher = std::make_unique<hostsim::LauncherProcess>(command);
        } catch (const hostsim::CannotStart& e) {
            throw platform::cli::UsageError(e.what());
        }
        return Run(settings, *launcher);
    });
}
