/*
 * Launches the server as a child process on port 0, reads the port it reports from the child's
 * standard output, and stores only that number. Each later request opens its own HTTP client to
 * that port, so fault settings and counters live in the child and not in this object. A
 * constructor that returns has seen the listening line, so requests can follow at once. Start-up
 * and request failures surface as std::runtime_error, which fails the test that made the call.
 */
#pragma once
// Starts tools/cdn-serve on a free loopback port for one test (or fixture), sets its faults,
// reads its counters, and stops it when it goes out of scope.
#include <httplib.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace testsupport {

inline std::string CdnServeExecutable() { return std::string(AOT_BINARY_DIR) + "/tools/cdn-serve"; }

class CdnServer {
public:
    struct Stats {
        long requests = 0;
        int inFlight = 0;
        int maxInFlight = 0;
    };

    explicit CdnServer(const std::filesystem::path& root) {
        platform::process::ChildOptions options;
        // Only standard output is left for this class to read; the server's error text goes
        // straight to the test's own standard error.
        options.input = options.error = platform::process::Stream::Inherit;
        _child.emplace(std::vector<std::string>{CdnServeExecutable(), "--root", root.string(), "--port", "0"}, options);
        const int fd = _child->Output();
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The address may arrive in pieces, so chunks are joined until a newline appears. Polling
        // for 100 ms at a time lets the 20 second deadline be checked even when the child stays
        // silent. End of output leaves the loop early with whatever text was gathered.
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        _child->CloseOutput();
        auto colon = line.rfind(':');
        if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
            // The destructor does not run for an object whose constructor throws, so the child is
            // stopped here first.
            Stop();
            throw std::runtime_error("cdn-serve did not start: " + line);
        }
        _port = std::stoi(line.substr(colon + 1));
    }
    ~CdnServer() { Stop(); }
    CdnServer(const CdnServer&) = delete;
    CdnServer& operator=(const CdnServer&) = delete;

    int Port() const { return _port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string Url(const std::string& path) const { return BaseUrl() + "/" + path; }

    // `json` is a fault object without its "file" member, e.g. R"("status":500)".
    void SetFault(const std::string& file, const std::string& members) {
        // Both arguments are pasted in unescaped, so they must already be valid inside JSON. File
        // a.bin with members "status":500 becomes {"file":"a.bin","status":500}.
        Post("/_faults", "{\"file\":\"" + file + "\"" + (members.empty() ? "" : "," + members) + "}");
    }
    void ClearFaults() {
        httplib::Client client("127.0.0.1", _port);
        auto res = client.Delete("/_faults");
        if (!res || res->status != 200) throw std::runtime_error("cdn-serve: clearing faults failed");
    }
    void ResetStats() { Post("/_stats/reset", ""); }
    Stats GetStats() {
        httplib::Client client("127.0.0.1", _port);
        auto res = client.Get("/_stats");
        if (!res || res->status != 200) throw std::runtime_error("cdn-serve: no stats");
        rapidjson::Document doc;
        doc.Parse(res->body.c_str());
        Stats stats;
        stats.requests = doc["requests"].GetInt64();
        stats.inFlight = doc["inFlight"].GetInt();
        stats.maxInFlight = doc["maxInFlight"].GetInt();
        return stats;
    }
    int RequestsFor(const std::string& file) {
        httplib::Client client("127.0.0.1", _port);
        auto res = client.Get("/_stats");
        if (!res) throw std::runtime_error("cdn-serve: no stats");
        rapidjson::Document doc;
        doc.Parse(res->body.c_str());
        auto& files = doc["files"];
        auto found = files.FindMember(file.c_str());
        // A file that the server does not list counts as zero requests, not as an error.
        return found == files.MemberEnd() ? 0 : found->value.GetInt();
    }

    // Allows about 3 seconds (300 waits of 10 ms) after SIGTERM before SIGKILL. Emptying _child
    // makes a further call return at once, so the destructor may follow an explicit Stop.
    void Stop() {
        if (!_child) return;
        _child->Kill(SIGTERM);
        int code = 0;
        for (int i = 0; i < 300 && !_child->TryWait(code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        _child->Kill(SIGKILL);
        _child.reset();
    }

private:
    void Post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", _port);
        auto res = client.Post(path.c_str(), body, "application/json");
        if (!res || res->status != 200)
            throw std::runtime_error("cdn-serve: " + path + " refused: " + (res ? res->body : std::string("no answer")));
    }

    std::optional<platform::process::ChildProcess> _child;
    int _port = 0;
};

}  // namespace testsupport
