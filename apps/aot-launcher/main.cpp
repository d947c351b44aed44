// aot-launcher: the player with the launcher. Builds the start scene, reaches the host (none,
// or the process that started us over standard input and output), presents the patch window
// and runs frames until the game code asks to quit.
//
// Exit codes: 0 when the game asks to quit, 3 when --max-seconds passes first, 2 for a bad
// command line or a start scene that cannot be read, 1 for other start-up failures.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "Scripts/AOT/ComponentTypes.h"
#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "apps/aot-launcher/StartScene.h"
#include "platform/bridge/ChannelHost.h"
#include "platform/bridge/SceneDispatcher.h"
#include "platform/cli/CommandLine.h"
#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/Resources.h"
#include "platform/errors/Exceptions.h"
#include "platform/services/Context.h"
#include "platform/text/OneLine.h"
#include "platform/ui/Presenter.h"

using platform::console::Console;
using platform::console::LogLevel;

namespace {

namespace fs = std::filesystem;
using platform::console::Console;
using platform::console::LogLevel;
using platform::engine::Application;
using platform::engine::Player;

using platform::cli::CommandLine;

// One line per entry on standard error, the message last; line breaks inside a message are
// written as \n and \r so that an entry never spans lines.
void WriteEntry(LogLevel level, std::string_view message) {
    std::string line = "[";
    line += platform::console::LogLevelName(level);
    line += "] ";
    line += platform::text::OneLine(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// The built-in resources installed beside the executable.
fs::path DefaultResources(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) self = fs::absolute(argv0, error);
    return self.parent_path() / "resources";
}

struct Options {
    std::string scene;
    std::string data;
    std::string builtin;
    std::string persistent;
    std::string resources;
    std::string host = "none";
    std::string ui = "terminal";
    double maxSeconds = std::numeric_limits<double>::infinity();
};

int Run(const CommandLine& cli, const Options& options, const char* argv0) {
    Console::SetSink(WriteEntry);

    // The scene first: a scene that cannot be read ends the run before anything is made.
    launcher::StartScene scene;
    try {
        scene = launcher::StartScene::Load(options.scene);
    } catch (const std::exception& e) {
        cli.Error(e.what());
        return platform::cli::kExitBadCommandLine;
    }

    Application::dataPath = options.data;
    Application::streamingAssetsPath = options.builtin;
    Application::persistentDataPath = options.persistent;
    std::error_code made;
    fs::create_directories(options.persistent, made);
    if (made) {
        cli.Error(options.persistent + ": cannot make the persistent data folder: " + made.message());
        return platform::cli::kExitBadInput;
    }
    platform::engine::Resources::SetFolder(options.resources.empty() ? DefaultResources(argv0)
                                                                     : fs::path(options.resources));

    RegisterAotComponentTypes();
    // The services, with HTTP and the asset-package manager in the frame loop before the first
    // request; ended explicitly at the end of the run.
    std::optional<platform::services::Context> services;
    services.emplace(platform::services::Settings{.services = {.frameLoop = true}});

    for (const auto& member : scene.unknownMembers)
        Console::LogWarning("Start scene: ignored the unknown member " + member);

    // The host first, so that the first frame's requests reach it.
    std::shared_ptr<platform::bridge::ChannelHost> channel;
    if (options.host == "stdio") {
        channel = std::make_shared<platform::bridge::ChannelHost>(
            STDIN_FILENO, STDOUT_FILENO, [](std::function<void()> call) { Player::Post(std::move(call)); });
        channel->SetDispatcher(platform::bridge::DeliverToScene);
    }
    if (channel) services->SetHost(channel);

    std::unique_ptr<platform::ui::Presenter> presenter;
    try {
        platform::ui::PresenterOptions ui;
        ui.layout = PatchWindow::UiLayout();
        if (options.ui == "terminal") {
            ui.mode = platform::ui::PresenterMode::Terminal;
        } else if (options.ui == "lines") {
            ui.mode = platform::ui::PresenterMode::Lines;
            // Standard input presses buttons only when it is not the host channel.
            ui.inputFd = channel ? -1 : STDIN_FILENO;
        }
        presenter = platform::ui::Presenter::Install(ui);
    } catch (const std::exception& e) {
        cli.Error(std::string("cannot present the window: ") + e.what() + " (try --ui lines)");
        return platform::cli::kExitBadInput;
    }

    scene.Instantiate();
    auto result = Player::Run({}, options.maxSeconds);

    // The presenter and the channel go before the scene they look at.
    presenter.reset();
    if (channel) channel->SetDispatcher(nullptr);
    // A run stopped by the time limit still has routines waiting, and operations in the
    // manager: end them here, so that what they hold is released rather than dropped at exit.
    services.reset();
    if (result == Player::RunResult::TimeLimit)
        return cli.StoppedByTimeLimit(options.maxSeconds, "the game had not asked to quit");
    return platform::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cli("aot-launcher",
                    "The game launcher: brings the code and asset packages up to date and starts the game.");
    CLI::App& app = cli.App();
    Options options;
    app.add_option("--scene", options.scene, "Start scene: a JSON file with the settings of Boot (see below)")
        ->required();
    app.add_option("--data", options.data, "Application data folder")->required();
    app.add_option("--builtin", options.builtin, "Built-in files folder")->required();
    app.add_option("--persistent", options.persistent, "Persistent data folder (cache, preferences); made if missing")
        ->required();
    app.add_option("--resources", options.resources,
                   "Built-in resources folder (default: resources beside the executable)");
    app.add_option("--host", options.host, "How the host is reached: none, or stdio (standard input and output)")
        ->check(CLI::IsMember({"none", "stdio"}))
        ->capture_default_str();
    app.add_option("--ui", options.ui, "The window: terminal (/dev/tty), lines (standard error) or none")
        ->check(CLI::IsMember({"terminal", "lines", "none"}))
        ->capture_default_str();
    app.add_option("--max-seconds", options.maxSeconds, "Stop after this many seconds of running (exit code 3)")
        ->check(CLI::PositiveNumber);
    cli.Note("--host stdio: only under a host process that started the launcher on a pipe (tools/host-sim).");
    cli.Note("--ui lines: Enter on standard input presses the window's button only with --host none.");
    cli.Note("--ui terminal needs a controlling terminal; without one use --ui lines.");
    cli.Note("The start scene: {\"objectName\": \"Boot\", \"debugConsole\": false, \"Boot\": {\"PlayMode\": 2,");
    cli.Note("  \"releasePackage\": false, \"appVersion\": \"1.0.0\", \"hostServerIP\": \"https://cdn.example\",");
    cli.Note("  \"backupHostServerIP\": \"https://cdn2.example\"}}; every member optional; PlayMode 0 editor");
    cli.Note("  simulation, 1 offline, 2 host, 3 web.");
    if (auto code = cli.Parse(argc, argv)) return *code;
    return cli.Run([&] { return Run(cli, options, argv[0]); });
}
