#pragma once
// The process's services in one object: the clock, the preference store, the host, the frame
// loop's service hooks, the event bus, the routine host and the asset-package manager. The
// executable builds one at start and each test fixture one of its own, with fakes where it
// needs them; the services' static accessors read what the live context installed. Services
// are set up and torn down here only, so that their order is known in one place:
//   set-up:    clock, a fresh frame loop, prefs, host, then those of `Services` asked for:
//              frame-loop hooks (HTTP, the manager's pass), event bus, routine host, manager
//   tear-down: the frame loop stops first (scene cleared, routines ended, hooks dropped), so
//              that nothing runs on a service that is going; then the manager, the routine
//              host and the event bus; then host, prefs and clock are put back.
// Tear-down takes every service down, whether it was asked for at set-up or started later.
#include <memory>

#include "platform/bridge/AndroidHost.h"
#include "platform/engine/Clock.h"
#include "platform/prefs/Prefs.h"

namespace platform::services {

// The services started with the context (or later by Start); clock, prefs and host always are.
struct Services {
    bool frameLoop = false;  // HTTP and the asset manager's pass as frame hooks, HTTP's idle waiter
    bool events = false;
    bool routines = false;
    bool assets = false;
};

struct Settings {
    std::shared_ptr<engine::Clock> clock{};       // null: the process's real clock
    std::shared_ptr<prefs::Prefs> prefs{};        // null: the file under persistent data
    std::shared_ptr<bridge::AndroidHost> host{};  // null: no host
    Services services;
};

class Context {
public:
    // Invalid-operation error while another context lives: there is one set of services.
    explicit Context(Settings settings = {});
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The live context, or null.
    static Context* Current();

    // Starts those of `which` that are not running, in the set-up order.
    static void Start(const Services& which);
    // Destroys those of `which` in the order a load sequence resets them (event bus, routine
    // host, manager), then initialises them again in the same order. The frame-loop hooks
    // are not touched: they outlive a load sequence.
    static void Restart(const Services& which);
    // What a load sequence resets: event bus, routine host and manager.
    static constexpr Services kLoadSequence{.frameLoop = false, .events = true, .routines = true, .assets = true};

    // Replace the installed ones for the rest of the context's life.
    void SetClock(std::shared_ptr<engine::Clock> clock);
    void SetPrefs(std::shared_ptr<prefs::Prefs> prefs);
    void SetHost(std::shared_ptr<bridge::AndroidHost> host);

private:
    bool _clockReplaced = false;
    std::shared_ptr<engine::Clock> _previousClock;
};

}  // namespace platform::services
