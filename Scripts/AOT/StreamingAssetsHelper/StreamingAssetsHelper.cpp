#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsHelper.h"

#include <fmt/format.h>

#include "platform/console/Console.h"
#include "platform/engine/Resources.h"
#include "platform/errors/Exceptions.h"

using platform::console::Console;

using platform::console::Console;

std::unordered_map<std::string, StreamingAssetsHelper::PackageQuery>& StreamingAssetsHelper::_packages() {
    static std::unordered_map<std::string, PackageQuery> packages = [] {
        std::unordered_map<std::string, PackageQuery> map;
        map.reserve(10);
        return map;
    }();
    return packages;
}

void StreamingAssetsHelper::Init() {
    if (_isInit) return;
    // Set before loading, so that a manifest that fails is not tried again.
    _isInit = true;

    auto text = platform::engine::Resources::LoadText(BuildinFileManifest::kResourceName);
    if (!text) return;
    // Tools on other systems may write the file with a byte-order mark.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);

    std::optional<BuildinFileManifest> manifest;
    try {
        manifest = BuildinFileManifest::CreateFromJSON(*text);
    } catch (const platform::Exception& e) {
        Console::LogWarning(fmt::format("BuildinFileManifest is malformed, no file counts as built in: {}", e.what()));
        return;
    }
    if (!manifest) return;

    auto& packages = _packages();
    std::size_t index = 0;
    for (auto& element : manifest->BuildinFiles) {
        const std::size_t position = index++;
        if (!element.PackageName || element.PackageName->empty() || !element.FileName || element.FileName->empty()) {
            Console::LogWarning(
                fmt::format("BuildinFileManifest: element {} has no package or file name, skipped", position));
            continue;
        }
        std::string packageName = *element.PackageName;
        std::string fileName = *element.FileName;
        auto& query = packages[packageName];
        // The first entry of a file stays; a later one cannot tell which is right.
        if (!query.Elements.try_emplace(fileName, std::move(element)).second) {
            Console::LogWarning(fmt::format("BuildinFileManifest: {} is listed twice in {}, the first entry is kept",
                                            fileName, packageName));
        }
    }
}

bool StreamingAssetsHelper::FileExists(const std::string& packageName, const std::string& fileName,
                                       const std::string& fileCRC32) {
    if (!_isInit) Init();
    auto& packages = _packages();
    auto package = packages.find(packageName);
    if (package == packages.end()) return false;
    auto element = package->second.Elements.find(fileName);
    if (element == package->second.Elements.end()) return false;
    if (GameQueryServices::CompareFileCRC) return element->second.FileCRC32 == fileCRC32;
    return true;
}

void StreamingAssetsHelper::ResetForTesting() {
    _isInit = false;
    _packages().clear();
}

bool GameQueryServices::Query(const std::string& packageName, const std::string& fileName, const std::string& fileCRC) {
    return StreamingAssetsHelper::FileExists(packageName, fileName, fileCRC);
}
