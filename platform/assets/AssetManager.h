#pragma once
// The asset-package manager: packages by name, a default package, and the operation system
// that runs operations within a time slice of each frame (its update pass is a frame hook of
// the player). Reset is Destroy() then Initialize(); a request in flight outlives it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetPackage.h"
#include "platform/assets/Operation.h"

namespace platform::assets {

class AssetManager {
public:
    // With the default logging (the console).
    static void Initialize();
    // Aborts the running operations, unloads every package (closing the bundle streams it
    // keeps) and forgets them.
    static void Destroy();
    static bool Initialized();

    // The most time the update pass spends on operations per frame.
    static void SetOperationSystemMaxTimeSlice(std::int64_t milliseconds);
    // Status Processing and the start hook at once, inside this call.
    static void StartOperation(std::shared_ptr<GameAsyncOperation> operation);

    // Null when there is no package of that name.
    static std::shared_ptr<AssetPackage> TryGetPackage(std::string_view packageName);
    // InvalidOperationException when the name is taken.
    static std::shared_ptr<AssetPackage> CreatePackage(std::string packageName);
    // InvalidOperationException when there is none.
    static std::shared_ptr<AssetPackage> GetPackage(std::string_view packageName);
    static void SetDefaultPackage(std::shared_ptr<AssetPackage> package);
    // InvalidOperationException when none was set.
    static std::shared_ptr<AssetPackage> GetDefaultPackage();

    // Editor simulation: indexes the package's source folder (under the application data
    // path) as a build of `buildPipeline` would lay it out, writes a manifest and returns its path.
    static std::string SimulateBuild(const std::string& buildPipeline, const std::string& packageName);
};

}  // namespace platform::assets
