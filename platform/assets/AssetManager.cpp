/*
 * Keeps one state for the whole process behind static functions: a flag, the packages in order of
 * creation and the default package. Initialize raises the flag, lifts the time limit and hooks the
 * operation system into the frame loop; starting operations and the package calls throw until
 * then. Destroy winds the same state down, after which Initialize can run again.
 */
#include "platform/assets/AssetManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/assets/FrameLoop.h"
#include "platform/assets/OperationSystem.h"
#include "platform/assets/Package.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

namespace platform::assets {
namespace {

struct State {
    bool initialized = false;
    std::vector<std::shared_ptr<Package>> packages;
    std::shared_ptr<AssetPackage> defaultPackage;
};

State& S() {
    // Built on the first call, so code that runs before main does not depend on the order in which
    // files set up their statics.
    static State state;
    return state;
}

void RequireInitialized() {
    if (!S().initialized) throw InvalidOperationException("The asset-package manager is not initialised");
}

}  // namespace

void AssetManager::Initialize() {
    auto& s = S();
    if (s.initialized) {
        console::Console::LogWarning("The asset-package manager is initialised already");
        return;
    }
    s.initialized = true;
    // The largest value means no practical limit per frame until SetOperationSystemMaxTimeSlice
    // sets one. A limit set before this point is overwritten; a repeated Initialize returns
    // earlier and leaves it alone.
    OperationSystem::SetMaxTimeSlice(std::numeric_limits<std::int64_t>::max());
    InstallIntoFrameLoop();
    console::Console::Log("The asset-package manager is initialised");
}

void AssetManager::Destroy() {
    auto& s = S();
    if (!s.initialized) return;
    // Operations stop first, while the packages they may be working on still exist.
    OperationSystem::AbortAll();
    for (auto& package : s.packages) package->Destroy();
    s.packages.clear();
    s.defaultPackage.reset();
    s.initialized = false;
}

bool AssetManager::Initialized() { return S().initialized; }

void AssetManager::SetOperationSystemMaxTimeSlice(std::int64_t milliseconds) {
    OperationSystem::SetMaxTimeSlice(milliseconds);
}

void AssetManager::StartOperation(std::shared_ptr<GameAsyncOperation> operation) {
    RequireInitialized();
    if (!operation) throw ArgumentException("No operation to start");
    OperationSystem::Start(std::move(operation));
}

std::shared_ptr<AssetPackage> AssetManager::TryGetPackage(std::string_view packageName) {
    RequireInitialized();
    for (auto& package : S().packages)
        if (package->PackageName() == packageName) return package;
    return nullptr;
}

std::shared_ptr<AssetPackage> AssetManager::CreatePackage(std::string packageName) {
    RequireInitialized();
    if (packageName.empty()) throw ArgumentException("A package needs a name");
    // Keeps names unique, so the first match in TryGetPackage is the only one. The name is moved
    // away just below, so the message has to be built here.
    if (TryGetPackage(packageName)) throw InvalidOperationException("Package \"" + packageName + "\" exists already");
    auto package = std::make_shared<Package>(std::move(packageName));
    S().packages.push_back(package);
    return package;
}

std::shared_ptr<AssetPackage> AssetManager::GetPackage(std::string_view packageName) {
    auto package = TryGetPackage(packageName);
    if (!package) throw InvalidOperationException("There is no package \"" + std::string(packageName) + "\"");
    return package;
}

void AssetManager::SetDefaultPackage(std::shared_ptr<AssetPackage> package) {
    RequireInitialized();
    if (!package) throw ArgumentException("No package to make the default");
    S().defaultPackage = std::move(package);
}

std::shared_ptr<AssetPackage> AssetManager::GetDefaultPackage() {
    RequireInitialized();
    if (!S().defaultPackage) throw InvalidOperationException("There is no default package");
    return S().defaultPackage;
}

}  // namespace platform::assets
