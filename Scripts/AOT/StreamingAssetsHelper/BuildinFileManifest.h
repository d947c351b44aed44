#pragma once
// The list of files shipped inside the application, written when the application is built.
// Its stored form is the built-in resource "BuildinFileManifest":
//     {"BuildinFiles":[{"PackageName":"...","FileName":"...","FileCRC32":"..."}]}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

class BuildinFileManifest {
public:
    class Element {
    public:
        std::optional<std::string> PackageName;
        std::optional<std::string> FileName;
        std::optional<std::string> FileCRC32;

        static constexpr auto Fields = platform::json::fields(&Element::PackageName, "PackageName", &Element::FileName,
                                                              "FileName", &Element::FileCRC32, "FileCRC32");
    };

    std::vector<Element> BuildinFiles;

    static constexpr auto Fields = platform::json::fields(&BuildinFileManifest::BuildinFiles, "BuildinFiles");

    // Name of the built-in resource that holds the manifest.
    static constexpr const char* kResourceName = "BuildinFileManifest";

    static std::optional<BuildinFileManifest> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};
