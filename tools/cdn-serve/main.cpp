// cdn-serve: a static file server on loopback for the demo and the tests, with faults set per
// file name at run time:
//   POST   /_faults        {"file":"name","status":500} (see Faults.h for every member)
//   DELETE /_faults        removes every fault
//   GET    /_stats         {"requests":N,"inFlight":N,"maxInFlight":N,"files":{"name":N}}
//   POST   /_stats/reset   counts anew
// Everything else is a file below --root. The first line on standard output is
// "listening on 127.0.0.1:PORT".
#include "Faults.h"

#include <httplib.h>

#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cli/CommandLine.h"

namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_stopping{false};

// The file below `root` that a request path names, or nullopt when it names none or would
// leave the root.
std::optional<fs::path> Resolve(const fs::path& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    fs::path relative;
    std::size_t start = 1;
    while (start <= requestPath.size()) {
        std::size_t end = requestPath.find('/', start);
        if (end == std::string::npos) end = requestPath.size();
        std::string part = requestPath.substr(start, end - start);
        if (part == "." || part == ".." || part.find('\\') != std::string::npos || part.find('\0') != std::string::npos)
            return std::nullopt;
        if (!part.empty()) relative /= part;
        start = end + 1;
    }
    if (relative.empty()) return std::nullopt;
    std::error_code ec;
    fs::path file = fs::weakly_canonical(root / relative, ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    auto rootText = root.string();
    auto fileText = file.string();
    if (fileText.compare(0, rootText.size(), rootText) != 0 || fileText.size() <= rootText.size() ||
        fileText[rootText.size()] != '/')
        return std::nullopt;
    return file;
}

// The server library listens with a backlog of 5, which drops connections when a test or a
// benchmark opens many at once; the listening socket's backlog is widened in place.
void WidenBacklog(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
            ntohs(address.sin_port) == port)
            listen(fd, SOMAXCONN);
    }
}

void Stall(std::int64_t ms, httplib::DataSink& sink) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!g_stopping && std::chrono::steady_clock::now() < until && sink.is_writable())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void ServeFile(cdnserve::FaultTable& table, const fs::path& file, const std::string& name, httplib::Response& res) {
    auto fault = table.Take(name);
    if (fault && fault->status) {
        res.status = fault->status;
        res.set_content("fault " + std::to_string(fault->status) + " for " + name + "\n", "text/plain");
        table.End();
        return;
    }
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::error_code ec;
    auto size = static_cast<std::int64_t>(fs::file_size(file, ec));
    if (!*stream || ec) {
        res.status = 500;
        res.set_content("cannot read " + name + "\n", "text/plain");
        table.End();
        return;
    }
    cdnserve::Fault f = fault.value_or(cdnserve::Fault{});
    auto stalled = std::make_shared<bool>(false);
    res.set_content_provider(
        static_cast<std::size_t>(size), "application/octet-stream",
        [stream, f, size, stalled](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            auto position = static_cast<std::int64_t>(offset);
            if (f.stallMs > 0 && !*stalled && position >= f.stallAfter) {
                *stalled = true;
                Stall(f.stallMs, sink);
                if (g_stopping) return false;
            }
            if (f.cutAfter && position >= *f.cutAfter) return false;
            std::int64_t chunk = std::min<std::int64_t>(static_cast<std::int64_t>(length), 64 * 1024);
            if (f.cutAfter) chunk = std::min(chunk, *f.cutAfter - position);
            if (f.stallMs > 0 && !*stalled && position < f.stallAfter) chunk = std::min(chunk, f.stallAfter - position);
            std::vector<char> buffer(static_cast<std::size_t>(chunk));
            stream->seekg(position);
            stream->read(buffer.data(), chunk);
            if (stream->gcount() != chunk) return false;
            std::int64_t flipped = f.corruptAt.value_or(size / 2);
            if ((f.corrupt || f.corruptAt) && flipped >= position && flipped < position + chunk)
                buffer[static_cast<std::size_t>(flipped - position)] ^= static_cast<char>(0xFF);
            return sink.write(buffer.data(), buffer.size());
        },
        [&table](bool) { table.End(); });
}

}  // namespace

int main(int argc, char** argv) {
    platform::cli::CommandLine cli("cdn-serve", "Static file server on 127.0.0.1 with faults for tests.");
    CLI::App& app = cli.App();
    std::string root;
    int port = 0;
    app.add_option("--root", root, "Folder to serve (must exist)")->required()->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "Port on 127.0.0.1; 0 picks a free one")->required()->check(CLI::Range(0, 65535));
    cli.Note("The first line on standard output is \"listening on 127.0.0.1:PORT\". Faults are set at run time:");
    cli.Note("  POST /_faults {\"file\":NAME,...}, DELETE /_faults; counts at GET /_stats, POST /_stats/reset.");
    cli.Note("Runs until SIGINT or SIGTERM.");
    if (auto code = cli.Parse(argc, argv)) return *code;

    // Signals are taken by one thread, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    fs::path rootPath = fs::canonical(root);
    cdnserve::FaultTable table;
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The library's default also sets SO_REUSEPORT, with which a second server on a taken port
    // would share it and serve its own folder for part of the connections: a taken port fails.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes: without this, Nagle and the client's delayed
    // acknowledgement hold every small response back by about 40 ms.
    server.set_tcp_nodelay(true);
    // Idle kept-alive connections hold a worker until this passes, also when stopping.
    server.set_keep_alive_timeout(1);

    server.Post("/_faults", [&](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        auto fault = cdnserve::ParseFault(req.body, error);
        if (!fault) {
            res.status = 400;
            res.set_content(error + "\n", "text/plain");
            return;
        }
        table.Set(fault->first, fault->second);
        res.set_content("ok\n", "text/plain");
    });
    server.Delete("/_faults", [&](const httplib::Request&, httplib::Response& res) {
        table.Clear();
        res.set_content("ok\n", "text/plain");
    });
    server.Get("/_stats", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(table.StatsJson(), "application/json");
    });
    server.Post("/_stats/reset", [&](const httplib::Request&, httplib::Response& res) {
        table.ResetStats();
        res.set_content("ok\n", "text/plain");
    });
    server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        table.Begin();
        auto file = Resolve(rootPath, req.path);
        if (!file) {
            table.Take(req.path.substr(req.path.rfind('/') + 1));
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            table.End();
            return;
        }
        ServeFile(table, *file, file->filename().string(), res);
    });

    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        cli.Error("cannot listen on 127.0.0.1:" + std::to_string(port));
        return platform::cli::kExitBadInput;
    }
    WidenBacklog(bound);
    std::cout << "listening on 127.0.0.1:" << bound << std::endl;

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        g_stopping = true;
        server.stop();
    });
    bool ok = server.listen_after_bind();
    if (!g_stopping) {
        // The server ended by itself: let the stopper thread go.
        g_stopping = true;
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    if (!ok) cli.Error("the server stopped with an error");
    return ok ? platform::cli::kExitOk : platform::cli::kExitBadInput;
}
