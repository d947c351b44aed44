#pragma once
// Built-in resources: files in the resources folder installed beside the executable (or
// named on the command line). A resource is found by its path without extension; its stored
// form is a JSON file ("PatchWindow" is <folder>/PatchWindow.json).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::engine {

class Template;

class Resources {
public:
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // The file of the resource at `path`, or nullopt when there is no such resource (or the
    // path would leave the resources folder).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The whole text of the resource at `path`, or nullopt.
    static std::optional<std::string> LoadText(std::string_view path);
    // The object template stored at `path`; null when there is no such resource, and null with
    // a console error when its text is not a template.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
};

}  // namespace platform::engine
