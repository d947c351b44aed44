/*
 * Installs a clock, a preference store and a host through the static setters of other classes,
 * starts the chosen services, and undoes this on destruction. The object itself keeps only the
 * clock to put back; a single static pointer marks which context is live.
 */
#include "platform/services/Context.h"

#include <utility>

#include "platform/assets/AssetManager.h"
#include "platform/assets/FrameLoop.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/Player.h"
#include "platform/engine/RoutineHost.h"
#include "platform/errors/Exceptions.h"
#include "platform/events/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"

namespace platform::services {
namespace {

// Returns the pointer by reference, so the constructor and destructor can assign to it.
Context*& Live() {
    static Context* live = nullptr;
    return live;
}

}  // namespace

Context::Context(Settings settings) {
    if (Live()) throw InvalidOperationException("A service context is live already.");
    Live() = this;
    if (settings.clock) SetClock(std::move(settings.clock));
    engine::Player::Reset();
    prefs::PlayerPrefs::SetStore(std::move(settings.prefs));
    bridge::Bridge::SetHost(std::move(settings.host));
    Start(settings.services);
}

Context::~Context() {
    engine::Player::Reset();
    assets::AssetManager::Destroy();
    engine::RoutineHost::Destroy();
    events::EventBus::Destroy();
    bridge::Bridge::SetHost(nullptr);
    prefs::PlayerPrefs::SetStore(nullptr);
    // Without a replacement `_previousClock` is empty, so the current clock is left in place.
    if (_clockReplaced) engine::Clock::SetCurrent(std::move(_previousClock));
    // Cleared last, so Current still finds this context during tear-down.
    Live() = nullptr;
}

Context* Context::Current() { return Live(); }

void Context::Start(const Services& which) {
    if (which.frameLoop) assets::InstallIntoFrameLoop();
    // A bus or manager that already runs is kept with its state, so Start can be called again to
    // add services.
    if (which.events && !events::EventBus::IsInitialized()) events::EventBus::Initialize();
    if (which.routines) engine::RoutineHost::Initialize();
    if (which.assets && !assets::AssetManager::Initialized()) assets::AssetManager::Initialize();
}

void Context::Restart(const Services& which) {
    // Everything asked for is destroyed before anything is initialised, so no new service meets an
    // old one.
    if (which.events) events::EventBus::Destroy();
    if (which.routines) engine::RoutineHost::Destroy();
    if (which.assets) assets::AssetManager::Destroy();
    if (which.events) events::EventBus::Initialize();
    if (which.routines) engine::RoutineHost::Initialize();
    if (which.assets) assets::AssetManager::Initialize();
}

void Context::SetClock(std::shared_ptr<engine::Clock> clock) {
    // If the process had clock A and B then C are set, the second call leaves `_previousClock` at
    // A.
    auto previous = engine::Clock::SetCurrent(std::move(clock));
    // The one from before the context is the one put back.
    if (!std::exchange(_clockReplaced, true)) _previousClock = std::move(previous);
}

void Context::SetPrefs(std::shared_ptr<prefs::Prefs> prefs) { prefs::PlayerPrefs::SetStore(std::move(prefs)); }

void Context::SetHost(std::shared_ptr<bridge::AndroidHost> host) { bridge::Bridge::SetHost(std::move(host)); }

}  // namespace platform::services
