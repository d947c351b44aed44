/*
 * Runs one cdn-serve child process and steers its faults over HTTP. The constructor blocks until
 * the server has printed its port, which BaseUrl and the two fault calls then use. A refused or
 * unanswered fault call throws.
 */
#include "tools/soak/Cdn.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <stdexcept>

#include "tools/soak/Process.h"

namespace soak {

Cdn::Cdn(const std::filesystem::path& executable, const std::filesystem::path& root) {
    _process =
        std::make_unique<Process>(std::vector<std::string>{executable.string(), "--root", root.string(), "--port", "0"},
                                  std::vector<std::pair<std::string, std::string>>{});
    std::string out, err;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Stops at the first full line, after 20 s, or once the child has closed both its outputs.
    while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           _process->Pump(std::chrono::milliseconds(100), out, err)) {
    }
    const std::string prefix = "listening on 127.0.0.1:";
    // A throw here skips ~Cdn, but _process is already built, so its own destructor kills and
    // reaps the child.
    if (out.rfind(prefix, 0) != 0) throw std::runtime_error("cdn-serve did not start: " + out + err);
    _port = std::stoi(out.substr(prefix.size()));
}

Cdn::~Cdn() {
    // Wait marks the process as ended, so the SIGKILL in ~Process is not sent afterwards.
    _process->Kill(SIGTERM);
    _process->Wait();
}

void Cdn::SetFault(const std::string& json) {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Post("/_faults", json, "application/json");
    if (!res || res->status != 200)
        throw std::runtime_error("cdn-serve refused the fault " + json + ": " +
                                 (res ? res->body : std::string("no answer")));
}

void Cdn::ClearFaults() {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Delete("/_faults");
    if (!res || res->status != 200) throw std::runtime_error("cdn-serve: clearing the faults failed");
}

}  // namespace soak
