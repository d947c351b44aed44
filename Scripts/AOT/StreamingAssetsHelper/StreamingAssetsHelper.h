#pragma once
// Which bundle files ship inside the application: the built-in manifest, loaded once and
// indexed by package name and file name (exact, case-sensitive texts).
#include <string>
#include <unordered_map>

#include "Scripts/AOT/StreamingAssetsHelper/BuildinFileManifest.h"
#include "platform/assets/BuiltinQueryService.h"

class StreamingAssetsHelper {
public:
    class PackageQuery {
    public:
        PackageQuery() { Elements.reserve(1000); }
        std::unordered_map<std::string, BuildinFileManifest::Element> Elements;
    };

    // Loads and indexes the manifest, once per process: a missing or unreadable manifest is
    // not looked for again. A malformed manifest leaves the index empty, with a warning.
    static void Init();
    static bool FileExists(const std::string& packageName, const std::string& fileName, const std::string& fileCRC32);

    // Tests only: forgets the index so that the next query loads the manifest again.
    static void ResetForTesting();

private:
    static inline bool _isInit = false;
    static std::unordered_map<std::string, PackageQuery>& _packages();
};

// The query service handed to the asset-package manager in host mode.
class GameQueryServices : public platform::assets::BuiltinQueryService {
public:
    // When true, a listed file counts as shipped only if its CRC text matches exactly.
    static inline bool CompareFileCRC = false;

    bool Query(const std::string& packageName, const std::string& fileName, const std::string& fileCRC) override;
};
